/*
 * Reads the samples of a time window from a port-signal file, turns them into one column of S and
 * merges that column into a result file. Loading takes three passes over the file: count the rows
 * in the window, count the inputs, then fill arrays of exactly that size. MakeSMatrix then
 * averages the outgoing phasors, finds the excited input and divides by its incident phasor, after
 * which one of the save methods can write the column. The steps share nError: once it is set, the
 * later ones return early, until Clear resets it.
 */
#include "umxsmatrix.h"

#include "filenocase.h"
#include "umxincidentwave.h"
#include "umxliberror.h"
#include "umxttoslocale.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const int kLineBuffer = kSignalLineBuffer;

bool IsFinite(double v)
{
    return !std::isnan(v) && std::fabs(v) <= 1.7976931348623157e308;
}

}  // namespace

// Only the first character decides, so header lines that begin with '#' and empty lines are passed
// over.
bool IsDataRow(const char *line)
{
    return line[0] == ' ';
}

int SkipSignalBlanks(const char *text)
{
    int n = 0;
    while (text[n] == ' ' || text[n] == '\t' || text[n] == '\n')
        ++n;
    return n;
}

int SkipSignalWord(const char *text)
{
    int n = 0;
    while (text[n] && text[n] != ' ' && text[n] != '\t' && text[n] != '\n')
        ++n;
    return n;
}

const char *FindPortGroup(const char *row, int group)
{
    const char *p = row;
    // Group 1 skips 2 + 3 = 5 words. The result points just behind the last skipped word, at the
    // blank before the group, or at the terminator when the row is too short. The count is long
    // long so that 3 * group cannot overflow.
    for (long long w = 0; w < 2 + 3LL * group && *p; ++w) {
        p += SkipSignalBlanks(p);
        p += SkipSignalWord(p);
    }
    return p;
}

int CountColumns(const char *text)
{
    int words = 0;
    bool inWord = false;
    for (const char *p = text; *p && *p != '\n'; ++p) {
        const bool blank = *p == ' ' || *p == '\t';
        if (!blank && !inWord)
            ++words;
        // A word is counted at its first character only, so a run of several blanks between
        // columns adds nothing.
        inWord = !blank;
    }
    return words;
}

CUmxSMatrix::CUmxSMatrix()
{
    sError = "No error";
}

CUmxSMatrix::~CUmxSMatrix()
{
    FreeArrays();
    FreeS();
}

void CUmxSMatrix::FreeArrays()
{
    delete[] pdTsignal;
    pdTsignal = nullptr;
    delete[] pdTime;
    pdTime = nullptr;
    // The fitted times belong to the samples freed here; left behind, PhasorTimes would prefer
    // them to the printed times of the next file.
    m_PhasorTimes.clear();
}

void CUmxSMatrix::FreeS()
{
    delete[] pdS;
    pdS = nullptr;
}

void CUmxSMatrix::Clear()
{
    FreeArrays();
    FreeS();
    nLineInSMatrix = -1;
    SFileName.clear();
    sError = "No error";
    sWarning.clear();
    TFileName.clear();
    // FREQ has to go back to 0 because a file without a frequency header leaves it untouched.
    Tmin = Tmax = FREQ = 0;
    nError = nInput = nPoint = 0;
}

// Replaces an earlier message, so callers test nError first where the first error is the one to
// keep.
void CUmxSMatrix::SetError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    sError = FormatTextV(format, args);
    va_end(args);
    nError = 1;
}

void CUmxSMatrix::LoadTFile(const char *tFileName, double tMin, double tMax)
{
    Clear();
    TFileName = tFileName ? tFileName : "";
    Tmin = tMin;
    Tmax = tMax;
    Load();
}

void CUmxSMatrix::Load()
{
    // An object that holds an error loads nothing; LoadTFile gets past this because it calls Clear
    // first.
    if (nError)
        return;
    if (Tmin >= Tmax) {
        SetError("Tmax <= Tmin");
        return;
    }
    if (TFileName.empty()) {
        SetError("TFileName is NULL");
        return;
    }
    // The order matters: both counts size the arrays, and ReadSignals relies on them. It needs no
    // test here because it returns at once after an error.
    nPoint = ReadnPoint();
    nInput = ReadnInput();
    if (!nError)
        AllocSignals();
    ReadSignals();
}

// First pass: counts the rows whose time lies in the window, both ends included, and picks up FREQ
// on the way. The header may stand anywhere in the file; when there are several, the last readable
// one wins.
int CUmxSMatrix::ReadnPoint()
{
    if (nError)
        return 0;
    CTtoSLocaleScope locale;
    const char *name = TFileName.c_str();
    bool special = false;
    FILE *file = OpenInputFileNoCase(name, "r", &special);
    if (!file) {
        if (special)
            SetError("%s", NotRegularFileText(name).c_str());
        else
            SetError("Can't open file {%s}", name);
        return 0;
    }
    std::vector<char> line(kLineBuffer);
    int count = 0;
    while (std::fgets(line.data(), kLineBuffer, file)) {
        if (std::strncmp(line.data(), kSignalFreqHeader, kSignalFreqHeaderLength) == 0) {
            // A header without a readable number leaves FREQ as it was.
            std::sscanf(line.data() + kSignalFreqHeaderLength, "%lg", &FREQ);
            continue;
        }
        if (!IsDataRow(line.data()))
            continue;
        double t = -1;
        // After the first unreadable row the times are no longer parsed; the count is then of no
        // use, since Load stops on the error.
        if (!nError) {
            int nT = 0;
            if (std::sscanf(line.data(), "%d%lg", &nT, &t) != 2) {
                SetError("Can't read time in file {%s}", name);
                t = -1;
            }
        }
        if (WindowHolds(t))
            ++count;
    }
    std::fclose(file);
    // At least six samples are required, which gives five or more pairs to average.
    if (!nError && count <= 5)
        SetError("nPoint is %d ( <=5 ) ( Tmin=%lg; Tmax=%lg ) in file {%s}", count, Tmin, Tmax, name);
    return count;
}

// Second pass: the first data row alone decides the number of inputs, wherever its time lies.
// ReadSignalLine later expects that many column groups in each row it stores.
int CUmxSMatrix::ReadnInput()
{
    if (nError)
        return 0;
    const char *name = TFileName.c_str();
    bool special = false;
    FILE *file = OpenInputFileNoCase(name, "r", &special);
    if (!file) {
        if (special)
            SetError("%s", NotRegularFileText(name).c_str());
        else
            SetError("Can't open file {%s}", name);
        return 0;
    }
    std::vector<char> line(kLineBuffer);
    int inputs = -1;
    while (std::fgets(line.data(), kLineBuffer, file)) {
        if (IsDataRow(line.data())) {
            const int words = CountColumns(line.data());
            // Two words are nT and t, and each input adds three: 8 words give (8 - 2) / 3 = 2
            // inputs. Words left over from an incomplete group are dropped by the division.
            inputs = (words - 2) / 3;
            if (words <= 4)
                SetError("Number of Input is %d ( < 1 ) in file {%s}", inputs, name);
            break;
        }
    }
    std::fclose(file);
    // Still -1 when the file holds no data row at all, which is reported as a window with 0
    // points.
    if (inputs < 0) {
        SetError("nPoint is %d ( <=5 ) ( Tmin=%lg; Tmax=%lg ) in file {%s}", 0, Tmin, Tmax, name);
        return 0;
    }
    return nError ? 0 : inputs;
}

void CUmxSMatrix::AllocSignals()
{
    FreeArrays();
    const char *name = TFileName.c_str();
    if (nPoint < 1) {
        SetError("Init error nPoint < 1 in file {%s}", name);
        return;
    }
    if (nInput < 1) {
        SetError("Init error nInput < 1 in file {%s}", name);
        return;
    }
    // Two values for each input of each sample: 100 points of 3 inputs take 600 doubles.
    pdTsignal = new double[static_cast<size_t>(nPoint) * nInput * 2]();
    pdTime = new double[static_cast<size_t>(nPoint)]();
}

void CUmxSMatrix::AllocSignalsChecked()
{
    if (!nError)
        AllocSignals();
}

// Third pass: stores the samples of the window and feeds the time line with rows from the whole
// file. The arrays must have been allocated for the current nPoint and nInput.
void CUmxSMatrix::ReadSignals()
{
    if (nError)
        return;
    const char *name = TFileName.c_str();
    if (nPoint < 1)
        return SetError("Init error nPoint < 1 in file {%s}", name);
    if (nInput < 1)
        return SetError("Init error nInput < 1 in file {%s}", name);
    if (!pdTsignal)
        return SetError("Init error pdTsignal == NULL in file {%s}", name);
    if (!pdTime)
        return SetError("Init error pdTime == NULL in file {%s}", name);
    CTtoSLocaleScope locale;
    bool special = false;
    FILE *file = OpenInputFileNoCase(name, "r", &special);
    if (!file)
        return special ? SetError("%s", NotRegularFileText(name).c_str())
                       : SetError("Error when open file {%s}", name);
    std::vector<char> line(kLineBuffer);
    std::vector<int> steps(static_cast<size_t>(nPoint));
    CStepTimeLine timeLine;
    bool timeLineHolds = true;
    int stored = 0;
    // Rows after the window still serve the line of times.
    while (!nError && std::fgets(line.data(), kLineBuffer, file)) {
        if (!IsDataRow(line.data()))
            continue;
        int nT = 0;
        double t = 0;
        if (std::sscanf(line.data(), "%d%lg", &nT, &t) != 2) {
            // An unreadable row is an error only while samples are still missing. Behind a full
            // window it just ends the reading, and the printed times serve because the line has
            // not seen the whole file.
            if (stored < nPoint)
                SetError("Can't read time in file {%s}", name);
            timeLineHolds = false;
            break;
        }
        timeLine.Add(nT, t);
        // The test on stored keeps the writes inside the arrays if the file has gained rows since
        // they were counted.
        if (stored == nPoint || !WindowHolds(t))
            continue;
        pdTime[stored] = t;
        steps[stored] = nT;
        // Sample 3 of a file with 2 inputs starts at 3 * 2 * 2 = 12; its row fills 12 and 13 for
        // the first input and 14 and 15 for the second.
        ReadSignalLine(stored * nInput * 2, line.data());
        ++stored;
    }
    std::fclose(file);
    // Fewer rows than the first pass counted means that the file changed between the passes.
    if (!nError && stored < nPoint)
        SetError("Error when read file {%s}", name);
    if (nError || !timeLineHolds)
        return;
    m_PhasorTimes = StepLineTimes(timeLine, steps.data(), pdTime, nPoint);
}

const double *CUmxSMatrix::PhasorTimes() const
{
    return m_PhasorTimes.empty() ? pdTime : m_PhasorTimes.data();
}

void CUmxSMatrix::ReadSignalLine(int position, const char *row)
{
    if (nError)
        return;
    const char *p = row;
    // Steps over nT and t, which the caller has already parsed.
    for (int w = 0; w < 2; ++w) {
        p += SkipBlanks(p);
        p += SkipWord(p);
    }
    for (int k = 0; k < nInput && !nError; ++k) {
        // The block number is skipped unread; the inputs are told apart by their order in the row
        // alone.
        p += SkipBlanks(p);
        p += SkipWord(p);
        p += ReadValue(position++, p);
        p += ReadValue(position++, p);
    }
}

// Returns how many characters were consumed, so that the caller can move on to the next column, or
// 0 after an error. The position must lie inside pdTsignal.
int CUmxSMatrix::ReadValue(int position, const char *text)
{
    if (nError)
        return 0;
    const int blanks = SkipBlanks(text);
    double value = 0;
    int used = 0;
    if (std::sscanf(text + blanks, "%lg%n", &value, &used) != 1) {
        SetError("Error when read file {%s}", TFileName.c_str());
        return 0;
    }
    pdTsignal[position] = value;
    // %n counts from behind the blanks, so they are added back.
    return blanks + used;
}

// Gives -1 both for a row that does not parse and after an earlier error. It does not set nError
// itself, so a real time of -1 looks the same.
double CUmxSMatrix::ReadTime(const char *row)
{
    if (nError)
        return -1;
    CTtoSLocaleScope locale;
    int nT = 0;
    double t = 0;
    if (std::sscanf(row, "%d%lg", &nT, &t) != 2)
        return -1;
    return t;
}

int CUmxSMatrix::SkipBlanks(const char *text) const
{
    // After an error the length is 0, so a caller's pointer stays where it is.
    return nError ? 0 : SkipSignalBlanks(text);
}

int CUmxSMatrix::SkipWord(const char *text) const
{
    return nError ? 0 : SkipSignalWord(text);
}

void CUmxSMatrix::AllocS()
{
    if (nError)
        return;
    FreeS();
    nLineInSMatrix = -1;
    if (nInput < 1)
        return SetError("Init error nInput < 1 in file {%s}", TFileName.c_str());
    pdS = new SmtComplex[nInput];
    // The marker value tells an element that TtoSOne has not reached from a computed one.
    for (int k = 0; k < nInput; ++k)
        pdS[k] = SmtComplex{kSmtNotComputed, kSmtNotComputed};
}

int CUmxSMatrix::AddPhasor(SmtComplex &sum, double y1, double t1, double y2, double t2) const
{
    return AddSamplePhasor(sum, y1, t1, y2, t2, FREQ);
}

// Averages the outgoing phasor of input k over the usable pairs of neighbouring samples. The
// result is not yet S: it still has to be divided by the incident phasor, which MakeSMatrix does.
void CUmxSMatrix::TtoSOne(int k)
{
    const char *name = TFileName.c_str();
    if (!pdS)
        return SetError("TtoSOne: Init error S-matrix pointer is NULL in file {%s}", name);
    if (nPoint <= 1)
        return SetError("TtoSOne: Init error nPoint < 2 in file {%s}", name);
    if (nInput < k)
        return SetError("TtoSOne: Init error nInput < %d in file {%s}", k, name);
    if (!pdTsignal)
        return SetError("TtoSOne: Init error pdTsignal == NULL in file {%s}", name);
    if (!pdTime)
        return SetError("TtoSOne: Init error pdTime == NULL in file {%s}", name);
    if (k < 0 || k >= nInput)
        return SetError("TtoSOne: Init error nInput < %d in file {%s}", k + 1, name);
    SmtComplex sum;
    int usable = 0;
    const double *times = PhasorTimes();
    for (int i = 0; i + 1 < nPoint; ++i) {
        // The + 1 picks Uo; Up of the same input lies just before it.
        const double y1 = pdTsignal[2 * (static_cast<size_t>(i) * nInput + k) + 1];
        const double y2 = pdTsignal[2 * (static_cast<size_t>(i + 1) * nInput + k) + 1];
        usable += AddPhasor(sum, y1, times[i], y2, times[i + 1]);
    }
    // Also reached when FREQ is 0: the sines then vanish, and only pairs of zero samples would
    // count as usable.
    if (usable == 0)
        return SetError("TtoSOne: input %d in file {%s}", k, name);
    pdS[k] = SmtComplex{sum.re / usable, sum.im / usable};
}

void CUmxSMatrix::TtoSOneChecked(int k)
{
    if (!nError)
        TtoSOne(k);
}

bool CUmxSMatrix::CheckArrays(const char *caller)
{
    const char *name = TFileName.c_str();
    if (!pdS)
        SetError("%s: Init error S-matrix pointer is NULL in file {%s}", caller, name);
    else if (nPoint < 1)
        SetError("%s: Init error nPoint < 1 in file {%s}", caller, name);
    else if (nInput < 1)
        SetError("%s: Init error nInput < 1 in file {%s}", caller, name);
    else if (!pdTsignal)
        SetError("%s: Init error pdTsignal == NULL in file {%s}", caller, name);
    else if (!pdTime)
        SetError("%s: Init error pdTime == NULL in file {%s}", caller, name);
    else
        return true;
    return false;
}

void CUmxSMatrix::TtoS()
{
    if (nError || !CheckArrays("TtoS"))
        return;
    // Stops at the first input that fails; the elements behind it keep the marker from AllocS.
    for (int k = 0; k < nInput && !nError; ++k)
        TtoSOne(k);
}

void CUmxSMatrix::SetnLineInSMatrix()
{
    if (nError || !CheckArrays("SetnLineInSMatrix"))
        return;
    const char *name = TFileName.c_str();
    const sExcitedInput excited = FindExcitedInput(pdTsignal, nPoint, nInput);
    // Set before the verdict, so with several excited inputs it names the first of them although
    // an error follows, and with none it is -1.
    nLineInSMatrix = excited.first;
    if (excited.several)
        SetError("Not one is exited of inputs in file {%s}", name);
    else if (nLineInSMatrix < 0)
        SetError("There are no exited inputs in file {%s}", name);
}

// A result of 0 can mean an input without excitation or an error, so IsError tells the two apart.
int CUmxSMatrix::IsInputExcite(int k)
{
    if (nError)
        return 0;
    const char *name = TFileName.c_str();
    if (nPoint < 1) {
        SetError("IsInputExcite: Init error nPoint < 1 in file {%s}", name);
        return 0;
    }
    if (nInput < k || k < 0 || k >= nInput) {
        SetError("IsInputExcite: Init error nInput < %d in file {%s}", k, name);
        return 0;
    }
    if (!pdTsignal) {
        SetError("IsInputExcite: Init error pdTsignal == NULL in file {%s}", name);
        return 0;
    }
    return HasExcitedSample(pdTsignal, nPoint, nInput, k) ? 1 : 0;
}

// Needs a successful load. On an error the column may stay allocated but unfinished, so a result
// from GetS counts only while IsError is 0.
void CUmxSMatrix::MakeSMatrix()
{
    if (nError)
        return;
    const char *name = TFileName.c_str();
    FreeS();
    nLineInSMatrix = -1;
    if (nInput < 1)
        return SetError("Init error nInput < 1 in file {%s}", name);
    // Each of these three returns at once after an error, so the single test below covers them
    // all. The excited input must be known before the incident phasor can be taken.
    AllocS();
    TtoS();
    SetnLineInSMatrix();
    if (nError)
        return;

    const int e = nLineInSMatrix;
    const sIncidentPhasor incident = IncidentPhasor(pdTsignal, nPoint, nInput, e, PhasorTimes(), FREQ);
    const SmtComplex &p = incident.phasor;
    if (!incident.found)
        return SetError("No incident wave (Up) of the excited input %d in the window Tmin=%lg; Tmax=%lg in file {%s}",
                        e + 1, Tmin, Tmax, name);

    // Always divided, even by a P next to 1: whatever error the estimate
    // shares between the incident and the outgoing waves cancels only here.
    const double norm = p.re * p.re + p.im * p.im;
    for (int k = 0; k < nInput; ++k) {
        const double a = pdS[k].re, b = pdS[k].im;
        // Complex division, written as a product with the conjugate of P over |P|^2. For a raw
        // value of (0, 1) and P = (0, 2), norm is 4 and S becomes (0.5, 0). Both old parts are
        // copied first because the new real and imaginary parts each need them.
        pdS[k] = SmtComplex{(a * p.re + b * p.im) / norm, (b * p.re - a * p.im) / norm};
    }

    // Pairs of zero samples: the wave had not arrived when the window began.
    std::vector<int> zeroPairs(nInput, 0);
    for (int k = 0; k < nInput; ++k) {
        for (int i = 0; i + 1 < nPoint; ++i) {
            const size_t a = 2 * (static_cast<size_t>(i) * nInput + k);
            const size_t b = 2 * (static_cast<size_t>(i + 1) * nInput + k);
            if (std::fabs(pdTsignal[a + 1]) < kSignalZero && std::fabs(pdTsignal[b + 1]) < kSignalZero)
                ++zeroPairs[k];
            // For the excited input the incident samples are looked at too, since zeros there
            // lower P, by which the whole column is divided.
            if (k == e && std::fabs(pdTsignal[a]) < kSignalZero && std::fabs(pdTsignal[b]) < kSignalZero)
                ++zeroPairs[k];
        }
    }
    int most = 0, first = 0, inputs = 0;
    for (int k = 0; k < nInput; ++k) {
        // The strict comparison keeps the lowest input on a tie: counts of 0, 3 and 3 give most =
        // 3, first = 1, printed as input 2, and inputs = 2.
        if (zeroPairs[k] > most) {
            most = zeroPairs[k];
            first = k;
        }
        if (zeroPairs[k] > 0)
            ++inputs;
    }
    // Only a warning: nError stays 0 and the column can still be saved.
    if (most > 0) {
        sWarning = FormatText(
            "the SMATRIX window Tmin=%lg; Tmax=%lg of file {%s} contains pairs of zero samples (the wave has not "
            "come yet): %d of %d pairs at input %d (inputs with such pairs: %d). They enter the average as 0 and "
            "decrease |S|; if this is not meant, move Tmin of SMATRIX to the steady state",
            Tmin, Tmax, name, most, nPoint - 1, first + 1, inputs);
    }

    for (int k = 0; k < nInput; ++k) {
        if (!IsFinite(pdS[k].re) || !IsFinite(pdS[k].im))
            return SetError(
                "S of input %d is not a number (NaN or Inf: the field of the calculation diverged) in file {%s}",
                k + 1, name);
    }
}

// Does not test nError itself; SaveChecked, SaveTo and SaveAtFrequency return before calling it
// when an error is set. The tests here only make sure that a column and its excited input exist.
void CUmxSMatrix::Save()
{
    const char *name = TFileName.c_str();
    if (!pdS)
        return SetError("Save: Init error S-matrix pointer is NULL in file {%s}", name);
    if (nInput <= 0)
        return SetError("Save: Init error nInput < 1 in file {%s}", name);
    if (nLineInSMatrix < 0)
        return SetError("Save: Init error nLineInSMatrix < 0 in file {%s}", name);
    const std::string sName = SFileName.substr(0, 9999);
    // The file counts columns from 1, nLineInSMatrix from 0.
    if (MergeSMatrixColumn(nLineInSMatrix + 1, sName.c_str(), pdS, nInput, FREQ) == 0)
        return;
    // A full disk or a file-size limit says so; a refused file as before.
    if (const int error = GetSmtWriteError())
        SetError("Save: error when save to %s from file {%s}: %s", SFileName.c_str(), name,
                 SystemErrorText(error).c_str());
    else
        SetError("Save: error when save to %s from file {%s}", SFileName.c_str(), name);
}

void CUmxSMatrix::SaveChecked()
{
    if (!nError)
        Save();
}

void CUmxSMatrix::SaveTo(const char *format, ...)
{
    if (nError)
        return;
    va_list args;
    va_start(args, format);
    SFileName = FormatTextV(format, args);
    va_end(args);
    Save();
}

// Writes the column under a frequency given by the caller. The phasors are not computed again,
// which is why a differing value leaves a warning.
void CUmxSMatrix::SaveAtFrequency(const char *sFileName, double frequency)
{
    if (nError)
        return;
    SFileName = sFileName ? sFileName : "";
    // The tolerance is relative: at FREQ = 1e9 Hz a difference of up to 1e4 Hz passes silently.
    // Without a known FREQ there is nothing to compare.
    if (FREQ > 0 && std::fabs(frequency - FREQ) > 1e-5 * FREQ) {
        // Appends, so that the warning about zero samples from MakeSMatrix is kept.
        if (!sWarning.empty())
            sWarning += "; ";
        sWarning += FormatText("S of file {%s} is calculated at FREQ = %lg Hz of the .t, but is written under the "
                               "frequency %lg Hz (the X value of the row); if X is a frequency, put the FREQ of the "
                               "task there",
                               TFileName.c_str(), FREQ, frequency);
    }
    // Save takes the frequency from this member. The file's own value is lost from here on, so a
    // second call compares with the frequency written last.
    FREQ = frequency;
    Save();
}
