/*
 * Turns one port-signal file into S-matrix columns at many frequencies. Convert runs the steps in
 * a fixed order, each skipped once an error is set: header, signals, time window, tones, analysis.
 * The window step also decides whether the incident wave is a steady sum of tones or a pulse that
 * dies away; tones are then fitted jointly by least squares, pulses go through a Fourier sum. The
 * analysis divides outgoing by incident amplitudes, corrects the excited port and merges one
 * column per tone into the file.
 */
#include "umxwideband.h"

#include "filenocase.h"
#include "umxliberror.h"
#include "umxttoslocale.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const double kTwoPi = 6.283185307179586;
const int kLineBuffer = 1024;
const double kLightSpeed = 299792458;

bool IsDataRow(const char *line)
{
    return line[0] == ' ';
}

int CountWords(const char *text)
{
    int words = 0;
    bool inWord = false;
    for (const char *p = text; *p; ++p) {
        const bool blank = *p == ' ' || *p == '\t' || *p == '\n';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

// Multiplies by the conjugate of b and divides by its squared size. b must not be zero: both
// callers test its size first.
SmtComplex Divide(const SmtComplex &a, const SmtComplex &b)
{
    const double norm = b.re * b.re + b.im * b.im;
    return SmtComplex{(a.re * b.re + a.im * b.im) / norm, (a.im * b.re - a.re * b.im) / norm};
}

}  // namespace

// Looks only at the lines before the first data row. A file that cannot be opened counts as not
// wideband.
int IsWidebandFile(const char *tFileName)
{
    if (!tFileName)
        return 0;
    FILE *file = OpenInputFileNoCase(tFileName, "r", nullptr);
    if (!file)
        return 0;
    CTtoSLocaleScope locale;
    char line[kLineBuffer];
    int wideband = 0;
    while (std::fgets(line, sizeof line, file) && !IsDataRow(line)) {
        int value = 0;
        if (std::strncmp(line, "#UMX_GROTS_Wideband ", 20) == 0 && std::sscanf(line + 20, "%d", &value) == 1
            && value != 0)
            wideband = 1;
    }
    std::fclose(file);
    return wideband;
}

// Gaussian elimination with row exchanges on a row-major matrix. The solution replaces b and a is
// destroyed; on a return of 0 both are left half changed. For a = {2, 1, 1, 3} and b = {3, 5} the
// second row becomes 2.5 and 3.5, giving 1.4 and then 0.8.
int SolveLinear(std::vector<double> &a, std::vector<double> &b, int order)
{
    double diagonal = 0;
    for (int i = 0; i < order; ++i)
        diagonal = std::max(diagonal, std::fabs(a[static_cast<size_t>(i) * order + i]));
    for (int col = 0; col < order; ++col) {
        int pivot = col;
        for (int row = col + 1; row < order; ++row) {
            if (std::fabs(a[static_cast<size_t>(row) * order + col]) > std::fabs(a[static_cast<size_t>(pivot) * order + col]))
                pivot = row;
        }
        const double p = std::fabs(a[static_cast<size_t>(pivot) * order + col]);
        // A pivot far below the largest original diagonal element means nearly dependent
        // equations, as from two tones too close for the window. Going on would yield huge,
        // meaningless amplitudes.
        if (p < 1e-300 || p < 1e-6 * diagonal)
            return 0;
        if (pivot != col) {
            for (int k = 0; k < order; ++k)
                std::swap(a[static_cast<size_t>(pivot) * order + k], a[static_cast<size_t>(col) * order + k]);
            std::swap(b[pivot], b[col]);
        }
        for (int row = col + 1; row < order; ++row) {
            const double factor = a[static_cast<size_t>(row) * order + col] / a[static_cast<size_t>(col) * order + col];
            if (factor == 0)
                continue;
            for (int k = col; k < order; ++k)
                a[static_cast<size_t>(row) * order + k] -= factor * a[static_cast<size_t>(col) * order + k];
            b[row] -= factor * b[col];
        }
    }
    // Solves from the last row up, so each b[k] used here is already a result.
    for (int row = order - 1; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < order; ++k)
            sum -= a[static_cast<size_t>(row) * order + k] * b[k];
        b[row] = sum / a[static_cast<size_t>(row) * order + row];
    }
    return 1;
}

CUmxWideband::CUmxWideband()
{
    sError = "No error";
}

CUmxWideband::~CUmxWideband() = default;

void CUmxWideband::Clear()
{
    TFileName.clear();
    SFileName.clear();
    sError = "No error";
    nError = 0;
    sWarning.clear();
    nWideband = nSteady = nPoint = nInput = 0;
    pdTime.clear();
    pdUp.clear();
    pdUo.clear();
    Tmin = Tmax = dStart = 0;
    nHeaderTone = nTone = nPort = 0;
    std::fill(std::begin(dTone), std::end(dTone), 0.0);
    std::fill(std::begin(nPortBlock), std::end(nPortBlock), 0);
    std::fill(std::begin(dPortDelta), std::end(dPortDelta), 0.0);
    std::fill(std::begin(dPortAperture), std::end(dPortAperture), 0.0);
    std::fill(std::begin(dPortFreq), std::end(dPortFreq), 0.0);
}

// A later error replaces the text of an earlier one. Analyse counts on being able to reset nError
// and sError between tones.
void CUmxWideband::SetError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    sError = FormatTextV(format, args);
    va_end(args);
    nError = 1;
}

// The order matters: the header gives the tones and ports, CheckWindow sets nSteady and trims the
// rows, and FindTones sets dStart, all of which Analyse uses.
void CUmxWideband::Convert(const char *tFileName, const char *sFileName, double tMin, double tMax)
{
    Clear();
    TFileName = tFileName ? tFileName : "";
    SFileName = sFileName ? sFileName : "";
    Tmin = tMin;
    Tmax = tMax;
    ReadHeaderChecked();
    ReadSignalsChecked();
    CheckWindowChecked();
    FindTonesChecked();
    AnalyseChecked();
}

void CUmxWideband::ReadHeader()
{
    bool special = false;
    FILE *file = OpenInputFileNoCase(TFileName.c_str(), "r", &special);
    if (!file)
        return special ? SetError("%s", NotRegularFileText(TFileName.c_str()).c_str())
                       : SetError("Wideband: can not open signal file");
    CTtoSLocaleScope locale;
    nPort = 0;
    char line[kLineBuffer];
    while (std::fgets(line, sizeof line, file) && !IsDataRow(line)) {
        if (std::strncmp(line, "#UMX_GROTS_Wideband ", 20) == 0) {
            int value = 0;
            nWideband = std::sscanf(line + 20, "%d", &value) == 1 && value != 0 ? 1 : 0;
        } else if (std::strncmp(line, "#UMX_GROTS_SigFreq ", 19) == 0) {
            // A repeated line starts the list again. Values that are zero or negative are passed
            // over, and reading stops at the first word that is not a number.
            nHeaderTone = 0;
            const char *p = line + 19;
            double value = 0;
            int used = 0;
            while (nHeaderTone < kMaxTones && std::sscanf(p, "%lg%n", &value, &used) == 1) {
                // %n gives the characters consumed, so the next scan starts behind the number just
                // read.
                p += used;
                if (value > 0)
                    dTone[nHeaderTone++] = value;
            }
        } else if (std::strncmp(line, "#UMX_GROTS_Port ", 16) == 0 && nPort < kMaxPorts) {
            int block = 0, fromFile = 0;
            double delta = 0, aperture = 0, freq = 0;
            // A port line counts only with all five values. The ports are numbered in the order of
            // their lines, and PortMismatch finds them by that position.
            if (std::sscanf(line + 16, "%d %lg %lg %lg %d", &block, &delta, &aperture, &freq, &fromFile) == 5) {
                nPortBlock[nPort] = block;
                dPortDelta[nPort] = delta;
                dPortAperture[nPort] = aperture;
                dPortFreq[nPort] = freq;
                ++nPort;
            }
        }
    }
    std::fclose(file);
    if (!nWideband)
        SetError("Wideband: file is not marked as wideband");
}

void CUmxWideband::ReadHeaderChecked()
{
    if (!nError)
        ReadHeader();
}

// Reads the file twice: the first pass finds the number of inputs and rows, the second fills
// arrays of exactly that size. pdUp and pdUo hold the inputs of a row side by side, input k of row
// i at i * nInput + k.
void CUmxWideband::ReadSignals()
{
    bool special = false;
    FILE *file = OpenInputFileNoCase(TFileName.c_str(), "r", &special);
    if (!file)
        return special ? SetError("%s", NotRegularFileText(TFileName.c_str()).c_str())
                       : SetError("Wideband: can not open signal file");
    CTtoSLocaleScope locale;
    char line[kLineBuffer];
    int rows = 0;
    nInput = 0;
    while (std::fgets(line, sizeof line, file)) {
        if (!IsDataRow(line))
            continue;
        if (nInput == 0) {
            const int words = CountWords(line);
            // A row has two leading numbers and three for each input, so 5 words mean one input
            // and 8 mean two.
            if (words < 5 || (words - 2) % 3 != 0)
                continue;
            nInput = (words - 2) / 3;
        }
        ++rows;
    }
    if (rows < 8 || nInput == 0) {
        std::fclose(file);
        return SetError("Wideband: not enough data in the signal file");
    }
    try {
        pdTime.assign(rows, 0.0);
        pdUp.assign(static_cast<size_t>(rows) * nInput, 0.0);
        pdUo.assign(static_cast<size_t>(rows) * nInput, 0.0);
    } catch (const std::bad_alloc &) {
        std::fclose(file);
        return SetError("Wideband: not enough memory for the signals");
    }
    std::rewind(file);
    int stored = 0;
    while (stored < rows && std::fgets(line, sizeof line, file)) {
        if (!IsDataRow(line))
            continue;
        double nT = 0, t = 0;
        int used = 0;
        // Rows whose first two numbers cannot be read are passed over, so fewer rows may be stored
        // than counted; the arrays are cut to size at the end.
        if (std::sscanf(line, "%lg %lg%n", &nT, &t, &used) != 2)
            continue;
        pdTime[stored] = t;
        const char *p = line + used;
        for (int k = 0; k < nInput; ++k) {
            double block = 0, up = 0, uo = 0;
            int n = 0;
            const size_t at = static_cast<size_t>(stored) * nInput + k;
            if (std::sscanf(p, "%lg %lg %lg%n", &block, &up, &uo, &n) == 3) {
                p += n;
                pdUp[at] = up;
                pdUo[at] = uo;
            } else {
                // The scan position does not move on a failure, so the remaining inputs of a short
                // row become zero as well.
                pdUp[at] = 0;
                pdUo[at] = 0;
            }
        }
        ++stored;
    }
    std::fclose(file);
    nPoint = stored;
    pdTime.resize(stored);
    pdUp.resize(static_cast<size_t>(stored) * nInput);
    pdUo.resize(static_cast<size_t>(stored) * nInput);
}

void CUmxWideband::ReadSignalsChecked()
{
    if (!nError)
        ReadSignals();
}

// Steady means that the incident wave in the last quarter still exceeds 1 % of its overall peak.
// With 100 rows head is 75 and rows 76 to 99 form the tail. A single row has no tail and is never
// steady.
int CUmxWideband::IsSteady() const
{
    const int n = nPoint;
    if (n < 1)
        return 0;
    const int head = std::min(3 * n / 4, n - 1);
    double e = 0, tail = 0;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < nInput; ++k) {
            const double v = std::fabs(pdUp[static_cast<size_t>(i) * nInput + k]);
            e = std::max(e, v);
            if (i > head)
                tail = std::max(tail, v);
        }
    }
    return e > 0 && tail > 0.01 * e ? 1 : 0;
}

void CUmxWideband::CheckWindow()
{
    bool startsLate = false;
    if (Tmax > Tmin) {
        // Taken before the loop overwrites pdTime[0]. Only a window that really cuts off rows can
        // start in the middle of the pulse.
        startsLate = nPoint > 0 && Tmin > pdTime[0];
        int kept = 0;
        for (int i = 0; i < nPoint; ++i) {
            if (!(Tmin <= pdTime[i] && pdTime[i] <= Tmax))
                continue;
            // Rows are moved forward in place; kept never exceeds i, so no unread row is
            // overwritten.
            pdTime[kept] = pdTime[i];
            for (int k = 0; k < nInput; ++k) {
                pdUp[static_cast<size_t>(kept) * nInput + k] = pdUp[static_cast<size_t>(i) * nInput + k];
                pdUo[static_cast<size_t>(kept) * nInput + k] = pdUo[static_cast<size_t>(i) * nInput + k];
            }
            ++kept;
        }
        nPoint = kept;
        pdTime.resize(kept);
        pdUp.resize(static_cast<size_t>(kept) * nInput);
        pdUo.resize(static_cast<size_t>(kept) * nInput);
        if (kept <= 7)
            return SetError("Wideband: only %d points of the .t in the window Tmin=%lg; Tmax=%lg s", kept, Tmin, Tmax);
    } else if (nPoint == 0) {
        nSteady = 0;
        return;
    }

    // A steady wave is meant to last to the end, so the checks below apply to pulses alone.
    if (IsSteady()) {
        nSteady = 1;
        return;
    }
    nSteady = 0;
    const int n = nPoint;
    // The first and last twentieth of the rows are compared with the peak, at least one row each:
    // 10 rows of 200.
    const int k = n < 20 ? 1 : n / 20;
    double b = 0, a = 0, c = 0;
    for (int i = 0; i < n; ++i) {
        double peak = 0;
        for (int j = 0; j < nInput; ++j) {
            const size_t at = static_cast<size_t>(i) * nInput + j;
            peak = std::max(peak, std::max(std::fabs(pdUp[at]), std::fabs(pdUo[at])));
        }
        b = std::max(b, peak);
        if (i >= n - k)
            a = std::max(a, peak);
        if (i < k)
            c = std::max(c, peak);
    }
    if (!(b > 0))
        return;
    // A warning only: the conversion goes on. Incident and outgoing waves both count, so a
    // structure that rings on after the pulse is reported too.
    if (a > 0.01 * b) {
        sWarning = FormatText("Wideband: the response has not died away by the end of the window (t = %lg s): %.1f%% "
                              "of its peak - the spectrum is distorted; make TIME (or Tmax of SMATRIX) longer",
                              pdTime[n - 1], 100 * a / b);
    }
    if (startsLate && c > 0.01 * b) {
        if (!sWarning.empty())
            sWarning += " ";
        sWarning += FormatText("Wideband: the window starts while the pulse is running (t = %lg s): %.1f%% of its "
                               "peak - the spectrum is distorted; make Tmin of SMATRIX smaller",
                               pdTime[0], 100 * c / b);
    }
}

void CUmxWideband::CheckWindowChecked()
{
    if (!nError)
        CheckWindow();
}

// The Fourier integral of the samples as a sum, each value weighted by the step before it, so
// uneven time steps are allowed. The result is not normalised; this cancels when Analyse divides
// two such sums.
void CUmxWideband::PulseSpectrum(const double *y, double &re, double &im, double f) const
{
    const double w = kTwoPi * f;
    re = im = 0;
    for (int k = 1; k < nPoint; ++k) {
        const double dt = pdTime[k] - pdTime[k - 1];
        re += y[k] * std::cos(w * pdTime[k]) * dt;
        im += y[k] * -std::sin(w * pdTime[k]) * dt;
    }
}

// Amplitude of one tone between times a and b. Over whole periods cos squared averages one half,
// so the sum is divided by half the summed time: 3 cos(wt) gives re = 3, im = 0. Other tones leak
// in unless the interval suits them too.
void CUmxWideband::ToneAmplitude(const double *y, double &re, double &im, double f, double a, double b) const
{
    const double w = kTwoPi * f;
    double sr = 0, si = 0, weight = 0;
    for (int k = 1; k < nPoint; ++k) {
        const double t = pdTime[k];
        if (!(a <= t && t <= b))
            continue;
        const double dt = t - pdTime[k - 1];
        sr += y[k] * std::cos(w * t) * dt;
        si += y[k] * -std::sin(w * t) * dt;
        weight += dt;
    }
    weight *= 0.5;
    // No time step inside the interval, so there is nothing to divide by and the amplitude is
    // given as zero.
    if (!(weight > 0)) {
        re = im = 0;
        return;
    }
    re = sr / weight;
    im = si / weight;
}

// Least squares for all tones at once, with two unknowns per tone: three tones make a 6 x 6
// system. Fitting jointly keeps the tones apart even when the window does not hold whole periods
// of each. Returns 0, with amplitudes untouched, when they cannot be separated.
int CUmxWideband::FitTones(const double *y, SmtComplex *amplitudes, double a, double b) const
{
    const int order = 2 * nTone;
    if (order < 2)
        return 0;
    std::vector<double> matrix(static_cast<size_t>(order) * order, 0.0), rhs(order, 0.0), v(order);
    for (int i = 0; i < nPoint; ++i) {
        const double t = pdTime[i];
        if (!(a <= t && t <= b))
            continue;
        for (int j = 0; j < nTone; ++j) {
            const double w = kTwoPi * dTone[j];
            // The signal is modelled as re cos(wt) - im sin(wt), the same sign convention as in
            // PulseSpectrum and ToneAmplitude.
            v[2 * j] = std::cos(w * t);
            v[2 * j + 1] = -std::sin(w * t);
        }
        for (int r = 0; r < order; ++r) {
            // Builds the normal equations sample by sample: the products of the basis functions go
            // into the matrix, their products with the signal into the right side.
            rhs[r] += y[i] * v[r];
            for (int c = 0; c < order; ++c)
                matrix[static_cast<size_t>(r) * order + c] += v[r] * v[c];
        }
    }
    if (!SolveLinear(matrix, rhs, order))
        return 0;
    for (int j = 0; j < nTone; ++j)
        amplitudes[j] = SmtComplex{rhs[2 * j], rhs[2 * j + 1]};
    return 1;
}

std::vector<double> CUmxWideband::Column(const std::vector<double> &values, int k) const
{
    std::vector<double> column(nPoint);
    for (int i = 0; i < nPoint; ++i)
        column[i] = values[static_cast<size_t>(i) * nInput + k];
    return column;
}

// The first input whose incident wave exceeds 1e-12 in the kept rows, or -1. If several are
// driven, the lowest index wins.
int CUmxWideband::ExcitedInput() const
{
    for (int k = 0; k < nInput; ++k) {
        for (int i = 0; i < nPoint; ++i) {
            if (std::fabs(pdUp[static_cast<size_t>(i) * nInput + k]) > 1e-12)
                return k;
        }
    }
    return -1;
}

void CUmxWideband::Spectrum(const double *signal, std::vector<double> &h, double df) const
{
    const double end = pdTime[nPoint - 1];
    h.assign(kBins, 0.0);
    // Bin c stands for (c + 1) * df, so zero frequency is left out. FindPeaks and FindTones
    // convert bins back in the same way.
    for (int c = 0; c < kBins; ++c) {
        double re = 0, im = 0;
        if (nSteady)
            ToneAmplitude(signal, re, im, (c + 1) * df, dStart, end);
        else
            PulseSpectrum(signal, re, im, (c + 1) * df);
        h[c] = std::hypot(re, im);
    }
}

// Peaks of the spectrum; -1 when nothing in it carries energy.
int CUmxWideband::FindPeaks(const std::vector<double> &h, double df, double span, double *tones) const
{
    const double top = *std::max_element(h.begin(), h.end());
    if (!(top > 0))
        return -1;
    // Two peaks closer than 1 / span cannot be told apart, so this is the resolution in bins, at
    // least 3. With a span of 10 ns it is 100 MHz, which at df = 10 MHz makes 10 bins.
    const int u = std::max(3, static_cast<int>(1 / (df * span) + 0.5));
    const double threshold = 0.1 * top;
    int count = 0;
    for (int c = 1; c <= kBins - 2 && count < kMaxTones; ++c) {
        // On a flat top the last bin is taken, since the left side may be equal but the right side
        // must be lower. The loop limits leave both neighbours inside the array.
        if (!(h[c] > threshold && h[c] >= h[c - 1] && h[c] > h[c + 1]))
            continue;
        bool highest = true;
        for (int m = std::max(0, c - u); m <= std::min(c + u, kBins - 1) && highest; ++m) {
            if (m != c && h[m] > h[c])
                highest = false;
        }
        if (!highest)
            continue;
        // Puts a parabola through the three bins and takes its vertex as the tone. Heights 2, 4, 3
        // give a denominator of -6 and d = 1/6, a shift towards the higher neighbour. A shift of
        // more than one bin is dropped.
        const double denominator = 2 * (h[c - 1] - 2 * h[c] + h[c + 1]);
        double d = 0;
        if (std::fabs(denominator) > 1e-300) {
            d = (h[c - 1] - h[c + 1]) / denominator;
            if (!(d >= -1 && d <= 1))
                d = 0;
        }
        tones[count++] = (c + 1 + d) * df;
    }
    return count;
}

void CUmxWideband::FindTones()
{
    if (nPoint < 1)
        return SetError("Wideband: no frequency carries energy in this file");
    const double t0 = pdTime[0], end = pdTime[nPoint - 1];
    if (nHeaderTone >= 1) {
        nTone = nHeaderTone;
        dStart = t0;
        if (nSteady) {
            // Uses the second half of the record, where the start-up has had time to settle.
            dStart = end - (end - t0) / 2;
            if (nTone > 1) {
                const double d = (dTone[nTone - 1] - dTone[0]) / (nTone - 1);
                if (d > 0) {
                    // Rounds the interval to whole periods of the mean tone spacing d. At 100 MHz
                    // spacing a period is 10 ns, so 24 ns becomes 20 ns. Rounding up is allowed
                    // here as long as the record is long enough.
                    const double g = std::floor((end - dStart) * d + 0.5) / d;
                    if (g > 0 && g <= end - t0)
                        dStart = end - g;
                }
            }
        }
        return;
    }

    const int e = ExcitedInput();
    if (e < 0)
        return SetError("Wideband: no excited port in the signal file");
    if (t0 >= end)
        return SetError("Wideband: bad time column in the signal file");
    // A quarter of the mean sampling rate, half of what the samples could carry in theory: 1,001
    // points over 10 ns give 25 GHz. The first port's frequency, if given, lowers the limit to
    // three times its value.
    double fmax = 0.25 * (nPoint - 1) / (end - t0);
    if (nPort >= 1 && dPortFreq[0] > 0)
        fmax = std::min(fmax, 3 * dPortFreq[0]);
    const double df = fmax / kBins;
    dStart = nSteady ? end - (end - t0) / 2 : t0;

    const std::vector<double> up = Column(pdUp, e);
    std::vector<double> h;
    Spectrum(up.data(), h, df);
    double tones[kMaxTones];
    int count = FindPeaks(h, df, end - dStart, tones);
    nTone = 0;
    // Two peaks or fewer are taken as one broad band rather than separate tones. It is then
    // covered by 21 evenly spaced frequencies between the outermost bins above 10 % of the top.
    if (count >= 0 && count <= 2) {
        const double top = *std::max_element(h.begin(), h.end());
        int first = -1, last = -1;
        for (int c = 0; c < kBins; ++c) {
            if (h[c] > 0.1 * top) {
                if (first < 0)
                    first = c;
                last = c;
            }
        }
        // A band of a single bin has no width to divide, so count becomes -1 and the
        // missing-energy error at the end follows.
        if (first < 0 || last <= first) {
            count = -1;
        } else {
            count = 21;
            // With first = 9 and last = 29 the tones are 10, 11 and so on up to 30 times df.
            for (int i = 0; i <= 20; ++i)
                tones[i] = (first + 1 + i * (last - first) / 20.0) * df;
        }
    }
    if (count > 0) {
        nTone = count;
        std::copy(tones, tones + count, dTone);
        if (nSteady) {
            // count is at least 3 here, from the peak search or the 21 band points, so the
            // division is defined.
            const double d = (dTone[nTone - 1] - dTone[0]) / (nTone - 1);
            if (d > 0) {
                const double g = std::floor((end - dStart) * d + 0.5) / d;
                // Unlike with listed tones, the interval may not grow beyond the second half; the
                // factor only absorbs rounding.
                if (g > 0 && g <= 1.0001 * (end - dStart)) {
                    dStart = end - g;
                    // The window now holds whole periods of the spacing, which reduces leakage
                    // between tones, so the peaks are searched again and replace the first
                    // estimates. If none is left, nTone is 0 and the error below is set.
                    Spectrum(up.data(), h, df);
                    count = FindPeaks(h, df, end - dStart, tones);
                    nTone = std::max(count, 0);
                    std::copy(tones, tones + nTone, dTone);
                }
            }
        }
    }
    if (nTone == 0)
        SetError("Wideband: no frequency carries energy in this file");
}

void CUmxWideband::FindTonesChecked()
{
    if (!nError)
        FindTones();
}

// Reflection factor between the port's behaviour at f and at its own frequency, (yf - yFreq) / (yf
// + yFreq): 0 when the two are equal, 0.5 for 3 and 1. A port without a line or with unusable
// numbers gives 0, meaning no correction.
double CUmxWideband::PortMismatch(int port, double f)
{
    if (port < 0 || port >= nPort)
        return 0;
    const double delta = dPortDelta[port], aperture = dPortAperture[port], freq = dPortFreq[port];
    if (delta <= 0 || aperture <= 0 || freq <= 0 || f <= 0)
        return 0;
    auto theta = [delta](double x) { return 4.442882938158366 * delta * x / kLightSpeed; };
    const double sf = std::sin(theta(f));
    if (std::fabs(sf) < 1e-30)
        return 0;
    const double e = std::cos(3.141592653589793 * delta / aperture);
    const double q = 2 * std::cos(theta(f)) - e;
    // acos needs a value from -1 to 1. Outside it f is reported as an error, while the same case
    // at the port's own frequency below only turns the correction off.
    if (q < -1 || q > 1) {
        SetError("Wideband: frequency %lg Hz is below the cutoff of port %d (aperture %lg m)", f, port + 1, aperture);
        return 0;
    }
    const double sFreq = std::sin(theta(freq));
    const double qFreq = 2 * std::cos(theta(freq)) - e;
    if (std::fabs(sFreq) < 1e-30 || qFreq < -1 || qFreq > 1)
        return 0;
    const double yf = std::sin(std::acos(q)) / sf;
    const double yFreq = std::sin(std::acos(qFreq)) / sFreq;
    const double sum = yf + yFreq;
    return sum == 0 ? 0 : (yf - yFreq) / sum;
}

// Maps a reflection x to (x + gamma) / (1 + gamma x). An error from PortMismatch leaves the column
// unchanged, and Analyse deals with it.
void CUmxWideband::CorrectPort(SmtComplex *column, int k, double f)
{
    const double gamma = PortMismatch(k, f);
    if (nError || gamma == 0)
        return;
    auto map = [gamma](const SmtComplex &x) {
        const SmtComplex denominator{1 + gamma * x.re, gamma * x.im};
        if (denominator.re * denominator.re + denominator.im * denominator.im < 1e-300)
            return x;
        return Divide(SmtComplex{x.re + gamma, x.im}, denominator);
    };
    // With a number of inputs other than two, only the excited port's own element is corrected.
    if (nInput != 2) {
        column[k] = map(column[k]);
        return;
    }
    const int o = 1 - k;
    // Two inputs are treated as a symmetric pair: sum and difference are each mapped as a plain
    // reflection and then recombined. With gamma = 0.5, 0.2 at k and 0.4 at o, the sum 0.6 becomes
    // 0.846 and the difference -0.2 becomes 0.333, giving about 0.590 and 0.256.
    const SmtComplex even = map(SmtComplex{column[k].re + column[o].re, column[k].im + column[o].im});
    const SmtComplex odd = map(SmtComplex{column[k].re - column[o].re, column[k].im - column[o].im});
    column[k] = SmtComplex{(even.re + odd.re) / 2, (even.im + odd.im) / 2};
    column[o] = SmtComplex{(even.re - odd.re) / 2, (even.im - odd.im) / 2};
}

// Tones that fail do not stop the run: their column is written as zeros and they are reported
// together at the end. A failed write stops at once, and the columns merged before it stay in the
// file.
void CUmxWideband::Analyse()
{
    const int e = ExcitedInput();
    if (e < 0)
        return SetError("Wideband: no excited port");
    const double end = nPoint > 0 ? pdTime[nPoint - 1] : 0;
    const std::vector<double> up = Column(pdUp, e);
    std::vector<SmtComplex> incident(nTone);
    if (nSteady) {
        if (!FitTones(up.data(), incident.data(), dStart, end))
            return SetError("Wideband: can not resolve the tones of the incident wave");
    } else {
        for (int j = 0; j < nTone; ++j)
            PulseSpectrum(up.data(), incident[j].re, incident[j].im, dTone[j]);
    }
    // The strongest tone sets the scale for deciding below whether a tone has any incident energy.
    double pMax = 0;
    for (const SmtComplex &p : incident)
        pMax = std::max(pMax, p.re * p.re + p.im * p.im);

    // The fit of a steady wave covers every tone at once: one per input.
    std::vector<std::vector<SmtComplex>> fits(nInput);
    std::vector<int> fitted(nInput, 0);
    std::vector<std::vector<double>> outgoing(nInput);
    for (int i = 0; i < nInput; ++i) {
        outgoing[i] = Column(pdUo, i);
        if (nSteady) {
            fits[i].resize(nTone);
            fitted[i] = FitTones(outgoing[i].data(), fits[i].data(), dStart, end);
        }
    }

    const std::string sName = SFileName.substr(0, 1023);
    int failed = 0;
    std::string firstFailure, failedList;
    std::vector<SmtComplex> column(nInput);
    for (int j = 0; j < nTone; ++j) {
        const double tone = dTone[j];
        std::fill(column.begin(), column.end(), SmtComplex());
        const SmtComplex &p = incident[j];
        const double power = p.re * p.re + p.im * p.im;
        for (int i = 0; i < nInput && !nError; ++i) {
            SmtComplex q;
            if (nSteady) {
                if (!fitted[i]) {
                    SetError("Wideband: can not resolve the tones of the reflected wave");
                    break;
                }
                q = fits[i][j];
            } else {
                PulseSpectrum(outgoing[i].data(), q.re, q.im, tone);
            }
            // The limit is on power, so 1e-12 means an amplitude a millionth of the strongest. It
            // must come before the division, which has no check for zero.
            if (power < 1e-300 || power < 1e-12 * pMax) {
                SetError("Wideband: the incident wave has no energy at %lg Hz", tone);
                break;
            }
            column[i] = Divide(q, p);
        }
        if (!nError)
            CorrectPort(column.data(), e, tone);
        // Keeps the first error text and up to ten frequencies, then clears the error so that the
        // next tone starts afresh.
        if (nError) {
            ++failed;
            if (failed == 1)
                firstFailure = sError;
            if (failed <= 10)
                failedList += FormatText("%s%lg", failed > 1 ? ", " : "", tone);
            nError = 0;
            sError = "No error";
            std::fill(column.begin(), column.end(), SmtComplex());
        }
        // Columns count from 1. The length is tested first, so a name that was cut to 1,023
        // characters is never used for writing.
        if (SFileName.size() > 1023 || MergeSMatrixColumn(e + 1, sName.c_str(), column.data(), nInput, tone) != 0) {
            // For an overlong name no merge was tried, and the thread's write error would be that
            // of an earlier one.
            const int error = SFileName.size() > 1023 ? 0 : GetSmtWriteError();
            if (error)
                return SetError("Wideband: can not write the S-matrix file {%s}: %s", sName.c_str(),
                                SystemErrorText(error).c_str());
            return SetError("Wideband: can not write the S-matrix file {%s}", sName.c_str());
        }
    }
    // The error is set only after all tones are written, so the caller sees a failure although the
    // file holds the good columns.
    if (failed > 0 && !nError) {
        std::string text = FormatText("Wideband: error at %d of %d frequencies (%s%s Hz) - the S-matrix is zeros there. %s",
                                      failed, nTone, failedList.c_str(), failed > 10 ? ", ..." : "",
                                      firstFailure.c_str());
        if (text.size() > 1023)
            text.resize(1023);
        sError = text;
        nError = 1;
    }
}

void CUmxWideband::AnalyseChecked()
{
    if (!nError)
        Analyse();
}
