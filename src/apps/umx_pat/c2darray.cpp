/*
 * Computes an emitter array's directional pattern by summing the emitters' complex contributions
 * at each angle of a table. Calculate fills the table, from the cache when that still matches, and
 * then CalcPattern integrates over the full turn for the directivity and divides the amplitudes by
 * the norm. The tables must be sized for the current angle count and the emitters and frequency
 * set beforehand. A failure sets an error flag on which the later computing steps return at once;
 * Reset clears it.
 */
#include "c2darray.h"

#include "c2darrayconstants.h"
#include "umxexpression.h"
#include "umxliberror.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

using namespace patconst;

constexpr int kMaxSteps = 4000000;
// A full turn divided by kMaxSteps: 2 pi / 4000000 is about 1.5708e-6.
constexpr double kCappedStep = 1.5707963267945e-6;
constexpr size_t kMaxError = 1999;
const char kZeroPattern[] = "Directional pattern is identically zero or not a finite number";

// Measures f upward from dFiMin modulo a full turn, so a sector may cross zero. In degrees, a
// sector from 350 to 10 has width -340 + 360 = 20, and f = 5 gives d = -345 + 360 = 15, which is
// inside.
bool InsideSector(const cIzl &emitter, double f)
{
    double width = emitter.dFiMax - emitter.dFiMin;
    if (width < 0)
        width += kFullTurn;
    if (width >= kFullTurnLess)
        return true;
    double start = std::fmod(emitter.dFiMin, kFullTurn);
    if (start < 0)
        start += kFullTurn;
    double d = std::fmod(f - start, kFullTurn);
    if (d < 0)
        d += kFullTurn;
    // The tolerances keep both edges inside: rounding can put an f meant to equal the start just
    // below it, where d wraps to almost a full turn.
    return d <= width + 1e-12 || d >= kFullTurnLess;
}

// Evaluates a copy: the evaluator compacts and marks its buffer.
bool Evaluate(const std::string &text, double &value)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return EvaluateExpression(buffer.data(), &value) == 0;
}

}  // namespace

// The centre is a and the half-width b: a draw of 0 gives a - b, one of 2147483647 gives a + b.
double RandomInRange(double a, double b)
{
    return a + b * (2.0 * static_cast<double>(std::rand()) / 2147483647.0 - 1.0);
}

c2DArray::c2DArray() : dKND(kTiny), dKip(kTiny)
{
    AllocTables();
    SetAngleUnit(1);
}

// A large array's rows file is left on disk as the cache for a later object, while a small array's
// is removed. The output file is removed in both cases, so it must be used or copied while the
// object lives.
c2DArray::~c2DArray()
{
    if (!IsLargeArray() && !szTempFile.empty())
        std::remove(szTempFile.c_str());
    if (!szOutputFile.empty())
        std::remove(szOutputFile.c_str());
}

// A later error replaces the text of an earlier one.
void c2DArray::SetErrorText(const std::string &text)
{
    bError = 1;
    szError = text.substr(0, kMaxError);
}

// The angle count, the tables and the progress receiver stay as they are.
void c2DArray::Reset()
{
    pEmitters.clear();
    nEmitters = 0;
    nRows = 0;
    nFineSteps = 1000;
    dFrequency = 0;
    bStatsDone = 0;
    dNorm = -1;
    bError = 0;
    szError = "No Error";
    szInputFile.clear();
    szOutputFile.clear();
    szExpression.clear();
    dKND = kTiny;
    dKip = kTiny;
}

// Spreads the angles evenly from 0 to pi with both ends included: 5 angles lie 45 degrees apart. A
// single angle stays at 0, which also avoids dividing by nAngles - 1 = 0.
void c2DArray::AllocTables()
{
    const size_t count = nAngles > 0 ? static_cast<size_t>(nAngles) : 0;
    pdAngle.assign(count, 0.0);
    pdAmplitude.assign(count, 0.0);
    pdRequired.assign(count, 0.0);
    pdPhase.assign(count, 0.0);
    for (size_t i = 0; i < count && nAngles > 1; ++i)
        pdAngle[i] = static_cast<double>(i) * kPi / (nAngles - 1);
}

// SetAngleCount changes nAngles without resizing the tables, so until the next AllocTables the
// sizes disagree and indexing up to nAngles would be out of bounds.
bool c2DArray::HasTables() const
{
    return nAngles >= 1 && pdAngle.size() == static_cast<size_t>(nAngles)
           && pdAmplitude.size() == static_cast<size_t>(nAngles) && pdPhase.size() == static_cast<size_t>(nAngles);
}

void c2DArray::AllocEmitters(int count)
{
    if (bError)
        return;
    if (count < 1) {
        SetErrorText(FormatText("Error Number of emitter = %d < 1 ", count));
        return;
    }
    pEmitters.clear();
    // Stays 0 until the allocation has succeeded, so a failed one leaves no count without records
    // behind it.
    nEmitters = 0;
    try {
        pEmitters.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc &) {
        SetErrorText("Error when allocation memory for emitter array ");
        return;
    }
    nEmitters = count;
    // The stored pattern belonged to the former emitters.
    if (nAngles >= 2 && HasTables()) {
        std::fill(pdAmplitude.begin(), pdAmplitude.end(), 0.0);
        std::fill(pdPhase.begin(), pdPhase.end(), 0.0);
    }
}

double c2DArray::ElementValue(const cIzl &emitter, double f) const
{
    const double amplitude = emitter.dAmplitude;
    if (std::fabs(amplitude) < kTiny)
        return 0;
    // Without a formula the emitter radiates alike in all directions and its sector is not
    // consulted.
    if (emitter.GetFormula().empty())
        return amplitude;
    if (!InsideSector(emitter, f))
        return amplitude * kTiny;
    // The recognised formulas spare the evaluator, which otherwise runs twice per emitter at each
    // angle.
    switch (emitter.GetFormulaKind()) {
    case cIzl::kFormulaConstant:
        return amplitude;
    case cIzl::kFormulaSin:
        return amplitude * std::sin(f);
    case cIzl::kFormulaCos:
        return amplitude * std::cos(f);
    default:
        break;
    }
    double value = 0;
    // The first evaluation assigns f, which the second one reads, so their order matters. A
    // formula that fails counts as 0 here and sets no error.
    if (!Evaluate(FormatText("f=(%lg);", f), value) || !Evaluate("(" + emitter.GetFormula() + ");", value))
        value = 0;
    return amplitude * value;
}

// Adds g * exp(i * phase) for each emitter, the phase being the path difference k * r * cos(f -
// bearing) plus the emitter's own. Seen along its bearing, an emitter a quarter wavelength out has
// k * r = pi / 2 and, with zero phase of its own, adds to im alone.
void c2DArray::Factor(double f, bool uniform, double &re, double &im) const
{
    re = 0;
    im = 0;
    if (bError || nEmitters <= 0 || pEmitters.empty())
        return;
    const double k = kTwoPi * dFrequency / kLight;
    for (const cIzl &emitter : pEmitters) {
        const double g = uniform ? 1.0 : ElementValue(emitter, f);
        const double phase = k * emitter.GetRadius() * std::cos(f - emitter.GetBearing()) + (uniform ? 0.0 : emitter.dFaza);
        re += g * std::cos(phase);
        im += g * std::sin(phase);
    }
}

double c2DArray::ArrayFactorRe(double f) const
{
    double re, im;
    Factor(f, false, re, im);
    return re;
}

double c2DArray::ArrayFactorIm(double f) const
{
    double re, im;
    Factor(f, false, re, im);
    return im;
}

double c2DArray::UniformFactorRe(double f) const
{
    double re, im;
    Factor(f, true, re, im);
    return re;
}

double c2DArray::UniformFactorIm(double f) const
{
    double re, im;
    Factor(f, true, re, im);
    return im;
}

bool c2DArray::ArrayExpression(double f, bool setByText, double &value)
{
    value = 1;
    if (szExpression == "1.")
        return true;
    bool ok = true;
    // By text, f reaches the evaluator with six significant digits, 1.23456789 as 1.23457;
    // SetVariable passes the double itself.
    if (setByText)
        ok = Evaluate(FormatText("f=(%lg);", f), value);
    else
        SetVariable("f", f);
    if (ok) {
        // Evaluated in place: the first evaluation leaves it compacted.
        std::vector<char> buffer(szExpression.begin(), szExpression.end());
        buffer.push_back('\0');
        ok = EvaluateExpression(buffer.data(), &value) == 0;
        szExpression = buffer.data();
    }
    if (!ok) {
        SetErrorText(FormatText("Error when calculate expression for one Directional Pattern {%s}",
                                ExpressionErrorText()));
        return false;
    }
    return true;
}

void c2DArray::Calculate()
{
    if (bError || !HasTables())
        return;
    // Announced before CalcPattern sets bStatsDone, after which StatisticsWork would return 0.
    if (pProgress)
        pProgress->StartPattern(nAngles + StatisticsWork(), nEmitters);
    if (CheckCache()) {
        // ReadTempPattern overwrites pdAngle row by row, so the requested angles are kept in case
        // it fails partway.
        const std::vector<double> angles = pdAngle;
        ReadTempPattern();
        ReportWork(nRows);
        if (!bError) {
            if (nAngles > 1)
                CalcPattern();
            return;
        }
        // A cache that cannot be read is dropped and the table computed.
        bError = 0;
        szError = "No Error";
        std::remove(szTempFile.c_str());
        std::remove((szTempFile + ".chk").c_str());
        pdAngle = angles;
    }
    // CheckCache also returns 0 with the error set, when the emitter file cannot be opened.
    if (bError)
        return;
    nRows = 0;
    for (int n = 0; n < nAngles; ++n) {
        const double f = pdAngle[n];
        double g = 1;
        if (!ArrayExpression(f, true, g))
            return;
        double re, im;
        Factor(f, false, re, im);
        re *= g;
        im *= g;
        pdAmplitude[n] = std::sqrt(re * re + im * im);
        pdPhase[n] = std::atan2(im, re);
        // Counts finished rows, so after a failure nRows tells how far the table is valid.
        nRows = n + 1;
        ReportWork(nRows);
    }
    if (!bError && nAngles > 1)
        CalcPattern();
}

// Call it once per filled table: every successful call divides the amplitudes by the norm again.
// The statistics themselves are computed only the first time.
void c2DArray::CalcPattern()
{
    if (bError || !HasTables())
        return;
    // A further table of the same array takes the norm of the first, so both are on one scale.
    if (bStatsDone) {
        for (double &a : pdAmplitude)
            a /= dNorm;
        return;
    }
    bStatsDone = 1;
    double step;
    const int steps = StatisticsSteps(step);
    // Progress goes on from the table rows, which are already counted as done.
    int done = nAngles;

    double pMax = 0, power = 0;
    for (int j = 0; j < steps; ++j, ReportWork(++done)) {
        const double f = j * step;
        double g = 1;
        if (!ArrayExpression(f, false, g))
            return;
        double re, im;
        Factor(f, false, re, im);
        re *= g;
        im *= g;
        const double p = re * re + im * im;
        pMax = std::max(pMax, p);
        power += step * p;
    }
    // The uniform pass serves only Kip's ratio, so a large array is spared the second round.
    const bool small = nEmitters <= nLargeArray;
    double qMax = 0, uniformPower = 0;
    if (small) {
        for (int j = 0; j < steps; ++j, ReportWork(++done)) {
            double re, im;
            Factor(j * step, true, re, im);
            const double q = re * re + im * im;
            qMax = std::max(qMax, q);
            uniformPower += step * q;
        }
    }
    // NaN fails every comparison, so the negated tests reject it along with zero.
    if (!(pMax > kSmallestNormal) || !std::isfinite(pMax) || !(power > 0) || !std::isfinite(power)) {
        SetErrorText(kZeroPattern);
        return;
    }
    // The peak over the mean power around the turn. A constant p = 1 has power 2 pi and gives 1; p
    // = cos^2 f has power pi and gives 2.
    const double knd = kTwoPi * pMax / power;
    dKND = knd;
    if (small) {
        dKip = uniformPower > 0 && qMax > 0 ? knd / (kTwoPi * qMax / uniformPower) : kTiny;
        // The margin allows for a table angle that falls between the steps and slightly above
        // their highest sample; the sampled peak itself becomes 1 / 1.001, about 0.999.
        dNorm = std::sqrt(pMax) * 1.001;
    } else {
        dKip = power;
        double highest = 0;
        // A large array is scaled by the highest amplitude in its own table. The value -1 marks a
        // non-finite entry and ends the scan, as std::max(highest, NaN) would return highest and
        // hide it.
        for (int i = 0; i < nAngles; ++i) {
            if (highest < 0)
                break;
            if (!std::isfinite(pdAmplitude[i]))
                highest = -1;
            else
                highest = std::max(highest, pdAmplitude[i]);
        }
        if (nAngles < 1 || !(highest > kSmallestNormal)) {
            SetErrorText(kZeroPattern);
            return;
        }
        dNorm = highest;
    }
    for (double &a : pdAmplitude)
        a /= dNorm;
}

// The step count grows with the largest radius in wavelengths, so that the finer lobes of a wider
// array are still sampled. With nFineSteps at 1000, a radius of 1 wavelength gives nf = 403 and
// takes 1000 steps, while 10 wavelengths give 4022. The cap is reached near 9947 wavelengths.
int c2DArray::StatisticsSteps(double &step) const
{
    double rMax = 0;
    for (const cIzl &emitter : pEmitters)
        rMax = std::max(rMax, emitter.GetRadius());
    const double nf = 402.123859659392 * dFrequency * rMax / kLight + 1;
    if (nf <= nFineSteps) {
        const int steps = std::max(nFineSteps, 16);
        step = kTwoPi / steps;
        return steps;
    }
    // Tested as a double before the cast below, since converting a value beyond int's range is
    // undefined.
    if (nf > kMaxSteps) {
        step = kCappedStep;
        return kMaxSteps;
    }
    const int steps = std::max(static_cast<int>(nf), 16);
    step = kTwoPi / steps;
    return steps;
}

// Must match the loops of CalcPattern, or the progress would not end at its announced total: 400
// angles and 1000 steps make 400 + 2 * 1000 = 2400 for a small array.
int c2DArray::StatisticsWork() const
{
    if (bStatsDone || nAngles <= 1)
        return 0;
    double step;
    // A small array's statistics go round twice: its own and the uniform one.
    return StatisticsSteps(step) * (nEmitters <= nLargeArray ? 2 : 1);
}

void c2DArray::ReportWork(int done)
{
    if (pProgress)
        pProgress->SetDone(done);
}

void c2DArray::CalcToFile(const char *input, const char *outBase)
{
    Load(input);
    if (bError)
        return;
    // A final large array already has its pattern, so neither the calculation nor the writing is
    // repeated.
    if (!IsFinal() && nAngles > 1 && HasTables())
        Calculate();
    if (bError)
        return;
    SetOutputAndWrite(outBase);
}

void c2DArray::SetOutputAndWrite(const char *outBase)
{
    if (bError)
        return;
    const std::string base = outBase ? outBase : "";
    if (base.size() > 800) {
        SetErrorText(FormatText("Output file name is too long (%d characters)", static_cast<int>(base.size())));
        return;
    }
    if (base.empty()) {
        SetErrorText("Output File name is NULL");
        return;
    }
    szOutputFile = FormatText("%s%d", base.c_str(), bUseSectors);
    if (!IsFinal())
        WritePatternFile();
}

// Needs the output name from an earlier SetOutputAndWrite, which is checked only after the
// calculation. A final large array keeps its table, and a and b are then ignored.
void c2DArray::CalcForDocument(double a, double b)
{
    if (bError || nAngles < 2 || !HasTables() || IsFinal())
        return;
    // Both ends are included: 3 angles from 0 to pi are 0, pi / 2 and pi.
    for (int i = 0; i < nAngles; ++i)
        pdAngle[i] = a + i * (b - a) / (nAngles - 1);
    Calculate();
    if (bError || IsFinal())
        return;
    if (szOutputFile.empty()) {
        SetErrorText("Output File name is NULL");
        return;
    }
    WritePatternFile();
}

// Stores metres and radians: 15 mm becomes 0.015 and 90 degrees about 1.5708. GetEmitter converts
// back.
void c2DArray::SetEmitter(int i, double xMm, double yMm, double amplitude, double fazaDegree)
{
    if (bError)
        return;
    if (i < 0 || i >= nEmitters || pEmitters.empty()) {
        SetErrorText(FormatText("Error when set emitter %d", i));
        return;
    }
    cIzl &emitter = pEmitters[static_cast<size_t>(i)];
    emitter.SetPosition(xMm / 1000, yMm / 1000);
    emitter.dAmplitude = amplitude;
    emitter.dFaza = fazaDegree * kPi / 180;
}

// Null pointers are skipped, and on an error the caller's variables keep their values.
void c2DArray::GetEmitter(int i, double *xMm, double *yMm, double *amplitude, double *fazaDegree)
{
    if (bError)
        return;
    if (i < 0 || i >= nEmitters || pEmitters.empty()) {
        SetErrorText(FormatText("Error when get emitter %d", i));
        return;
    }
    const cIzl &emitter = pEmitters[static_cast<size_t>(i)];
    if (xMm)
        *xMm = emitter.GetX() * 1000;
    if (yMm)
        *yMm = emitter.GetY() * 1000;
    if (amplitude)
        *amplitude = emitter.dAmplitude;
    if (fazaDegree)
        *fazaDegree = emitter.dFaza * 180 / kPi;
}

void c2DArray::CopyEmitters(const c2DArray *other, int i)
{
    if (bError)
        return;
    // The index must be valid in both arrays, as the record goes to the same place it came from.
    if (!other || i < 0 || i >= nEmitters || pEmitters.empty() || i >= other->nEmitters || other->pEmitters.empty()) {
        SetErrorText(FormatText("Error when copy emitter %d", i));
        return;
    }
    const cIzl &from = other->pEmitters[static_cast<size_t>(i)];
    cIzl &to = pEmitters[static_cast<size_t>(i)];
    to.dFiMin = from.dFiMin;
    to.dFiMax = from.dFiMax;
    to.SetFormula(from.GetFormula().c_str());
}

double c2DArray::GetAngle(int i) const
{
    // std::max(i, 1) makes a table of a single angle answer 0 even for index 0.
    if (bError || !HasTables() || i < 0 || std::max(i, 1) >= nAngles)
        return 0;
    return pdAngle[static_cast<size_t>(i)];
}

double c2DArray::GetAmplitude(int i) const
{
    if (bError || !HasTables() || i < 0 || std::max(i, 1) >= nAngles)
        return 0;
    return pdAmplitude[static_cast<size_t>(i)];
}

double c2DArray::GetPhase(int i) const
{
    if (bError || !HasTables() || i < 0 || std::max(i, 1) >= nAngles)
        return 0;
    return pdPhase[static_cast<size_t>(i)];
}

double c2DArray::GetKNDdB() const
{
    // A power ratio, hence the factor 10: a directivity of 2 is about 3.01 dB.
    return bError ? 0 : 10 * std::log10(dKND);
}

double c2DArray::GetRequired(int i) const
{
    // HasTables does not cover pdRequired, so its size is tested here.
    if (bError || i < 0 || i >= nAngles || pdRequired.size() != static_cast<size_t>(nAngles))
        return 0;
    return pdRequired[static_cast<size_t>(i)];
}

// The pointer goes into the vector and is invalid after Reset or AllocEmitters. The error flag is
// not consulted.
const cIzl *c2DArray::GetEmitterRecord(int i) const
{
    if (i < 0 || i >= nEmitters || static_cast<size_t>(i) >= pEmitters.size())
        return nullptr;
    return &pEmitters[static_cast<size_t>(i)];
}

void c2DArray::SetExpression(const char *text)
{
    if (bError)
        return;
    // Null becomes an empty expression, and a longer text is cut at kMaxExpression.
    szExpression = std::string(text ? text : "").substr(0, kMaxExpression);
}
