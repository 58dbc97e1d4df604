/*
 * Evaluates a formula over data files by text substitution. Parse cuts the text at its outer
 * brackets into literal parts and file names and makes a count, an x array and a value array for
 * each reference; the caller then fills these. Evaluate turns each file's sample into a number of
 * the wanted kind, puts the numbers between the parts and hands the text to EvaluateExpression.
 * HasSample guards the arrays, so a sample that some file lacks gives 0.
 */
#include "umxgrexpression.h"

#include "umxexpression.h"
#include "umxttoslocale.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int g_phaseUnwrap = 0;

namespace {

const char kBadFormula[] = "Bad_Nvar_or_Bad_Bracket[]";
// The thresholds of the unwrapping are these shorter constants, not full pi.
const double kUnwrapPi = 3.141592653589;
const double kUnwrapTwoPi = 6.283185307178;
const double kDegreesPerRadian = 57.29577951309679;
const size_t kFormulaBuffer = 10000;

}  // namespace

double ComplexAbs(double re, double im)
{
    // Dividing by the larger part keeps the squares at 1 or below, so they can't overflow: 3 and 4
    // give 4 * sqrt(1 + 0.5625) = 5.
    const double a = std::fabs(re);
    const double b = std::fabs(im);
    if (a > b)
        return a * std::sqrt((im / a) * (im / a) + (re / a) * (re / a));
    if (im == 0)
        return 0;
    return b * std::sqrt((im / b) * (im / b) + (re / b) * (re / b));
}

double ComplexPhase(double re, double im)
{
    // atan(im / re) can't tell opposite quadrants apart, so each side gets its own shift: (1, 1)
    // gives pi/4 - 2 pi = -7 pi/4, and (-1, 1) gives -pi/4 - pi = -5 pi/4. The axes come first,
    // which also avoids dividing by zero.
    if (re == 0) {
        if (im == 0)
            return 0;
        return im > 0 ? -4.71238898038469 : -1.5707963267948966;
    }
    if (im == 0)
        return re > 0 ? 0 : -3.141592653589793;
    if (re > 0)
        return im > 0 ? std::atan(im / re) - 6.283185307179586 : std::atan(im / re);
    return std::atan(im / re) - 3.141592653589793;
}

CUMXGrExpression::CUMXGrExpression(const char *text) : m_sText(text ? text : "") {}

CUMXGrExpression::~CUMXGrExpression() = default;

const char *CUMXGrExpression::Parse()
{
    m_bParsed = false;
    m_nFiles = 0;
    m_Parts.clear();
    m_Names.clear();
    if (m_sText.empty())
        return kBadFormula;
    int depth = 0;
    int references = 0;
    for (char c : m_sText) {
        if (c == '[') {
            if (depth == 0)
                ++references;
            ++depth;
        } else if (c == ']') {
            if (depth == 0)
                return kBadFormula;
            --depth;
        }
    }
    if (depth > 0 || references == 0)
        return kBadFormula;

    std::string current;
    depth = 0;
    for (char c : m_sText) {
        if (c == '[') {
            // Only outer brackets cut the text; inner ones stay in the name. "{[a]-[b[1]]}" gives
            // the parts "{", "-" and "}" and the names "a" and "b[1]". There is one part more than
            // there are names, and Evaluate relies on that.
            if (depth == 0) {
                m_Parts.push_back(current);
                current.clear();
            } else {
                current += c;
            }
            ++depth;
        } else if (c == ']') {
            --depth;
            if (depth == 0) {
                m_Names.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        } else {
            current += c;
        }
    }
    m_Parts.push_back(current);
    m_nFiles = references;
    m_Counts.assign(static_cast<size_t>(references), 0);
    m_Xs.assign(static_cast<size_t>(references), {});
    m_Values.assign(static_cast<size_t>(references), {});
    m_bParsed = true;
    return nullptr;
}

const char *CUMXGrExpression::FileName(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_Names.size()))
        return nullptr;
    return m_Names[static_cast<size_t>(i)].c_str();
}

int *CUMXGrExpression::CountSlot(int i)
{
    if (!m_bParsed || i < 0 || i >= m_nFiles)
        return nullptr;
    return &m_Counts[static_cast<size_t>(i)];
}

std::vector<double> *CUMXGrExpression::FrequencySlot(int i)
{
    if (!m_bParsed || i < 0 || i >= m_nFiles)
        return nullptr;
    return &m_Xs[static_cast<size_t>(i)];
}

std::vector<SmtComplex> *CUMXGrExpression::ValueSlot(int i)
{
    if (!m_bParsed || i < 0 || i >= m_nFiles)
        return nullptr;
    return &m_Values[static_cast<size_t>(i)];
}

int CUMXGrExpression::SameFrequencies() const
{
    if (!m_bParsed || m_nFiles < 1)
        return 0;
    const int c0 = m_Counts[0];
    const std::vector<double> &x0 = m_Xs[0];
    for (int i = 1; i < m_nFiles; ++i) {
        if (m_Counts[static_cast<size_t>(i)] != c0)
            return 0;
        const std::vector<double> &xi = m_Xs[static_cast<size_t>(i)];
        if (static_cast<int>(xi.size()) < c0 || static_cast<int>(x0.size()) < c0)
            return 0;
        for (int k = 0; k < c0; ++k) {
            const double a = xi[static_cast<size_t>(k)];
            const double b = x0[static_cast<size_t>(k)];
            // Two zeros agree, and skipping them avoids 0 / 0, which the test below would refuse.
            if (a == 0 && b == 0)
                continue;
            // Written as a negated <=, so that NaN and the infinite quotient of a nonzero a over a
            // zero b count as different.
            if (!(std::fabs((a - b) / b) <= 1e-15))
                return 0;
        }
    }
    return 1;
}

bool CUMXGrExpression::HasSample(int k) const
{
    if (!m_bParsed || m_nFiles < 1 || k < 0)
        return false;
    for (int i = 0; i < m_nFiles; ++i) {
        const size_t n = static_cast<size_t>(i);
        if (k >= m_Counts[n] || static_cast<size_t>(k) >= m_Values[n].size() || static_cast<size_t>(k) >= m_Xs[n].size())
            return false;
    }
    return true;
}

void CUMXGrExpression::SetFrequency(int k) const
{
    if (!HasSample(k))
        return;
    CTtoSLocaleScope locale;
    char text[64];
    // 17 significant digits are enough to identify a double exactly.
    std::snprintf(text, sizeof text, "{f=(%.17g)}", m_Xs[0][static_cast<size_t>(k)]);
    double ignored = 0;
    EvaluateExpression(text, &ignored);
}

double CUMXGrExpression::UnwrappedPhase(int i, int k) const
{
    if (!HasSample(k) || i < 0 || i >= m_nFiles)
        return 0;
    const std::vector<SmtComplex> &v = m_Values[static_cast<size_t>(i)];
    double previous = ComplexPhase(v[0].re, v[0].im);
    double phase = previous;
    int jumps = 0;
    // Walks from sample 0 at each call, so a whole curve costs quadratic time. With phases -6.2
    // then -0.1 both modes count one wrap and give -0.1 - 6.283 = -6.383; from -3.0 to -2.9 only
    // mode 0 counts one, giving -9.183.
    for (int m = 1; m <= k; ++m) {
        phase = ComplexPhase(v[static_cast<size_t>(m)].re, v[static_cast<size_t>(m)].im);
        const double step = phase - previous;
        if (g_phaseUnwrap == 1) {
            if (step > kUnwrapPi)
                ++jumps;
            else if (step < -kUnwrapPi)
                --jumps;
        } else if (phase > previous) {
            ++jumps;
        }
        previous = phase;
    }
    return phase - jumps * kUnwrapTwoPi;
}

double CUMXGrExpression::TermValue(Term term, int i, int k) const
{
    // No range check here: Evaluate calls HasSample first.
    const SmtComplex &z = m_Values[static_cast<size_t>(i)][static_cast<size_t>(k)];
    const double m = ComplexAbs(z.re, z.im);
    switch (term) {
    case Term::Magnitude:
        return m;
    case Term::LossDb:
        return -20 * std::log10(m);
    case Term::RealValue:
        return z.re;
    case Term::Vswr:
        // At m = 1 the quotient has no value, so near it the result is held at about what m =
        // 0.9999 gives: 1.9999 / 0.0001 = 19999. Away from it, m = 0.5 gives 1.5 / 0.5 = 3.
        return std::fabs(m - 1) < 1e-4 ? 19999.0000000022 : (1 + m) / (1 - m);
    case Term::PhaseDeg:
        return UnwrappedPhase(i, k) * kDegreesPerRadian;
    case Term::PhaseRad:
        return UnwrappedPhase(i, k);
    case Term::WrappedPhaseDeg:
        return ComplexPhase(z.re, z.im) * kDegreesPerRadian;
    case Term::WrappedPhaseRad:
        return ComplexPhase(z.re, z.im);
    }
    return 0;
}

// The conversion comes before the formula: for magnitudes 0.1 and 0.01, LossDb evaluates
// "{[a]-[b]}" as "{(20)-(40)}", not as the loss of a difference.
double CUMXGrExpression::Evaluate(Term term, int k) const
{
    if (!HasSample(k))
        return 0;
    SetFrequency(k);
    CTtoSLocaleScope locale;
    std::string text = m_Parts[0];
    char number[64];
    for (int i = 0; i < m_nFiles; ++i) {
        // The parentheses keep a negative sample apart from the operator before it: "-[a]" with -3
        // becomes "-(-3)".
        std::snprintf(number, sizeof number, "(%.17g)", TermValue(term, i, k));
        text += number;
        text += m_Parts[static_cast<size_t>(i) + 1];
    }
    if (text.size() >= kFormulaBuffer)
        text.resize(kFormulaBuffer - 1);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    double value = 0;
    // A failed evaluation gives 0, which a caller can't tell from a true zero.
    if (EvaluateExpression(buffer.data(), &value) != 0)
        return 0;
    return value;
}

double CUMXGrExpression::Magnitude(int k) const { return Evaluate(Term::Magnitude, k); }
double CUMXGrExpression::LossDb(int k) const { return Evaluate(Term::LossDb, k); }
double CUMXGrExpression::RealValue(int k) const { return Evaluate(Term::RealValue, k); }
double CUMXGrExpression::Vswr(int k) const { return Evaluate(Term::Vswr, k); }
double CUMXGrExpression::PhaseDeg(int k) const { return Evaluate(Term::PhaseDeg, k); }
double CUMXGrExpression::PhaseRad(int k) const { return Evaluate(Term::PhaseRad, k); }
double CUMXGrExpression::WrappedPhaseDeg(int k) const { return Evaluate(Term::WrappedPhaseDeg, k); }
double CUMXGrExpression::WrappedPhaseRad(int k) const { return Evaluate(Term::WrappedPhaseRad, k); }
