// The files of an emitter array: the emitter file it reads and writes, and
// the pattern table.
#include "c2darray.h"

#include "c2darrayconstants.h"
#include "filenocase.h"
#include "umxemitterfile.h"
#include "umxliberror.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace patconst;

namespace {

// A name of exactly 800 characters still passes, one of 801 is refused.
constexpr size_t kMaxName = 800;

// NaN is caught first; an infinity fails the comparison with the largest double.
bool IsFiniteValue(double value)
{
    return !std::isnan(value) && std::fabs(value) <= 1.7976931348623157e308;
}

// Takes at most 999 characters and keeps the newline. The rest of a longer line comes back as the
// next line. False at the end of the file or on a read error.
bool ReadLine(FILE *file, char *line)
{
    return std::fgets(line, kLineBuffer, file) != nullptr;
}

}  // namespace

// Resets the array, then lets ReadEmitterFile fill it from the stored name. Failure shows only in
// the error state, so callers must test it afterwards. A null name counts as an empty one, and a
// final array is left as it is.
void c2DArray::Load(const char *name)
{
    if (IsFinal())
        return;
    Reset();
    const std::string input = name ? name : "";
    if (input.size() > kMaxName) {
        SetErrorText(FormatText("Input file name is too long (%d characters)", static_cast<int>(input.size())));
        return;
    }
    szInputFile = input;
    szTempFile = FormatText("%s_Temp%d", input.c_str(), bUseSectors);
    if (input.empty()) {
        SetErrorText("Input File name is NULL");
        return;
    }
    ReadEmitterFile();
}

// Reads in fixed order the frequency in GHz, the number of emitters, the element expression and
// one line per emitter. The first problem sets the error text and returns, so after an error the
// array may hold only some of its emitters.
void c2DArray::ReadEmitterFile()
{
    const char *name = szInputFile.c_str();
    bool special = false;
    FILE *file = OpenInputFileNoCase(name, "r", &special);
    if (!file) {
        SetErrorText(special ? NotRegularFileText(name) : FormatText("Error when open input data file %s", name));
        return;
    }
    struct Closer
    {
        FILE *file;
        ~Closer() { std::fclose(file); }
    } closer{file};

    char line[kLineBuffer];
    double frequencyGHz = 0;
    if (!ReadLine(file, line) || !ParseEmitterFrequency(line, frequencyGHz)) {
        SetErrorText(FormatText("Error when read Frequence from input data file %s", name));
        return;
    }
    dFrequency = frequencyGHz * 1e9;
    int count = 0;
    if (!ReadLine(file, line) || !ParseEmitterCount(line, count)) {
        SetErrorText(FormatText("Error when read Number of emitter from input data file %s", name));
        return;
    }
    nEmitters = count;
    if (count > nLargeArray) {
        if (bFinal)
            return;
        nAngles = 1000;
        AllocTables();
        // Both ends of the turn are included, hence 999 steps for 1000 angles: angle 0 is -pi and
        // angle 999 is 2 pi - pi = pi.
        for (int i = 0; i < nAngles; ++i)
            pdAngle[static_cast<size_t>(i)] = i * kTwoPi / 999 - kPi;
    }
    if (!ReadLine(file, line) || line[0] == '\0') {
        SetErrorText(FormatText(
            "Error when read Expression for Directional pattern of one emitter from input data file %s", name));
        return;
    }
    // The newline read with the line stays in the text and ends it again when PutEmitterText
    // writes it back.
    szExpression = std::string(line).substr(0, kMaxExpression);
    if (count < 1) {
        nEmitters = 0;
        SetErrorText(FormatText("Error when read Number of emitter = %d < 1 from input data file %s", count, name));
        return;
    }
    // Every emitter line takes at least 32 bytes.
    struct stat st;
    // Refuses a count the file cannot hold before memory is requested for it: 3200 bytes allow at
    // most 3200 / 32 + 1 = 101 emitters. If stat fails, the check is skipped and a shortage shows
    // up in the reading loop.
    if (stat(name, &st) == 0 && static_cast<double>(count) > static_cast<double>(st.st_size) * 0.03125 + 1) {
        nEmitters = 0;
        SetErrorText(FormatText("Number of emitter N = %d does not match the size of input data file %s", count, name));
        return;
    }
    AllocEmitters(count);
    if (bError)
        return;
    for (int i = 0; i < count; ++i) {
        sEmitterLine read;
        if (!ReadLine(file, line) || !ParseEmitterLine(line, read)) {
            SetErrorText(FormatText("Error when read emitter N %d from input data file %s", i + 1, name));
            return;
        }
        for (double value : {read.dXMm, read.dYMm, read.dAmplitude, read.dFazaDegree, read.dFiMinDegree,
                             read.dFiMaxDegree}) {
            if (!IsFiniteValue(value)) {
                SetErrorText(
                    FormatText("Emitter N %d in input data file %s: value is not a finite number", i + 1, name));
                return;
            }
        }
        cIzl &emitter = pEmitters[static_cast<size_t>(i)];
        // The file holds millimetres and degrees, the emitter metres and radians: 25 mm becomes
        // 0.025, 90 degrees about 1.5708. PutEmitterText applies the reverse factors, so change
        // both together.
        emitter.SetPosition(read.dXMm / 1000, read.dYMm / 1000);
        emitter.dAmplitude = read.dAmplitude;
        emitter.dFaza = read.dFazaDegree * kPi / 180;
        // Without sectors the angles in the line must still be finite, but the emitter gets the
        // full turn from -pi to pi.
        emitter.dFiMin = bUseSectors ? read.dFiMinDegree * kPi / 180 : -kPi;
        emitter.dFiMax = bUseSectors ? read.dFiMaxDegree * kPi / 180 : kPi;
        emitter.SetFormula(read.sFormula.c_str());
    }
}

// Shared by the emitter file and the pattern file, which differ in expressionEnd: nothing for the
// first, an extra newline for the second. Writing stops at the first failure. The caller opens the
// file beforehand and closes it afterwards.
void c2DArray::PutEmitterText(FILE *file, const char *name, const char *expressionEnd)
{
    const auto put = [file](const std::string &text) { return std::fputs(text.c_str(), file) >= 0; };
    if (!put(EmitterFrequencyText(dFrequency / 1e9)))
        SetErrorText(FormatText("Error when write Frequence to output data file %s", name));
    else if (!put(EmitterCountText(nEmitters)))
        SetErrorText(FormatText("Error when write Number of emitter to output data file %s", name));
    else if (!put(szExpression + expressionEnd))
        SetErrorText(
            FormatText("Error when write Expression for one element of array of emitter to output data file %s", name));
    for (int i = 0; i < nEmitters && !bError; ++i) {
        const cIzl &emitter = pEmitters[static_cast<size_t>(i)];
        sEmitterLine line;
        line.dXMm = emitter.GetX() * 1000;
        line.dYMm = emitter.GetY() * 1000;
        line.dAmplitude = emitter.dAmplitude;
        line.dFazaDegree = emitter.dFaza * 180 / kPi;
        line.dFiMinDegree = emitter.dFiMin * 180 / kPi;
        line.dFiMaxDegree = emitter.dFiMax * 180 / kPi;
        line.sFormula = emitter.GetFormula();
        if (!put(EmitterLineText(i + 1, line)))
            SetErrorText(FormatText("Error when write emitter N %d to output data file %s", i + 1, name));
    }
}

// Missing data is refused like a missing name, before opening with "w" can empty an existing file.
// On null the error text is already set; otherwise the caller closes the file.
FILE *c2DArray::OpenOutput(const char *name, bool haveData)
{
    if (!name || !*name || !haveData) {
        SetErrorText("Output File name is NULL");
        return nullptr;
    }
    FILE *file = OpenFileNoCase(name, "w");
    if (!file)
        SetErrorText(FormatText("Error when open output data file %s", name));
    return file;
}

void c2DArray::WriteEmitterFile(const char *name)
{
    if (bError)
        return;
    FILE *file = OpenOutput(name, true);
    if (!file)
        return;
    PutEmitterText(file, name, "");
    // Buffered text may reach the disk only at fclose, so its result counts as a write result. An
    // earlier error is kept, since it names the first failure.
    if (std::fclose(file) != 0 && !bError)
        SetErrorText(FormatText("Error when write emitter N %d to output data file %s", nEmitters, name));
}

void c2DArray::MakeDeviation(const char *source, const char *destination, double dXmm, double dYmm,
                             double dAmplitudePercent, double dFazaDegree)
{
    // The source is read in full and closed before the destination is opened, so both names may
    // mean the same file.
    Load(source);
    if (bError)
        return;
    // Four draws per emitter in this order, so that one seed gives one file.
    for (cIzl &emitter : pEmitters) {
        // The amplitude bound is relative: 5 percent of an amplitude of 2 gives 0.1. The bounds
        // for phase and position are absolute, in degrees and millimetres.
        emitter.dAmplitude = RandomInRange(emitter.dAmplitude, dAmplitudePercent * emitter.dAmplitude / 100);
        emitter.dFaza = RandomInRange(emitter.dFaza, kPi * dFazaDegree / 180);
        const double x = RandomInRange(emitter.GetX(), dXmm / 1000);
        const double y = RandomInRange(emitter.GetY(), dYmm / 1000);
        emitter.SetPosition(x, y);
    }
    WriteEmitterFile(destination);
}

// Writes the emitters as in an emitter file, then the figures and one row per angle, so the
// pattern must be calculated beforehand. The cache follows only when all of it went out without
// error.
void c2DArray::WritePatternFile()
{
    if (bError || IsFinal())
        return;
    const char *name = szOutputFile.c_str();
    FILE *file = OpenFileNoCase(name, "w");
    if (!file) {
        WriteCacheIfDue();
        return;
    }
    const auto put = [file](const std::string &text) { return std::fputs(text.c_str(), file) >= 0; };
    PutEmitterText(file, name, "\n");
    if (!bError) {
        // Power ratios in decibels: a KND of 100 prints as 20 dB. Above nLargeArray dKip is
        // labelled as emitted power and has no decibel line.
        const double kndDb = 10 * std::log10(dKND);
        const std::string figures =
            nEmitters > nLargeArray
                ? FormatText("\nKND = %lg;\nKND = %lg dB;\nEmitted Power = %lg;\n\n", dKND, kndDb, dKip)
                : FormatText("\nKND = %lg;\nKND = %lg dB;\nKip = %lg;\nKip = %lg dB;\n", dKND, kndDb, dKip,
                             10 * std::log10(dKip));
        if (!put(figures) || !put("DiagrNapr\nAngleDegree\tAmplitue\tFazaDegree\n"))
            SetErrorText(FormatText("Error when write Number of emitter to output data file %s", name));
    }
    for (int i = 0; i < nAngles && !bError; ++i) {
        if (!put(FormatText("%lg\t%lg\t%lg\n", pdAngle[static_cast<size_t>(i)] / kPi * 180,
                            pdAmplitude[static_cast<size_t>(i)], pdPhase[static_cast<size_t>(i)] / kPi * 180)))
            SetErrorText(FormatText("Error when write emitter N %d to output data file %s", i + 1, name));
    }
    if (std::fclose(file) != 0 && !bError)
        SetErrorText(FormatText("Error when write emitter N %d to output data file %s", nAngles, name));
    if (!bError && !IsFinal())
        WriteCache();
}

// Reads the file twice: once to count the points that size the tables, once to fill them. Reset
// waits for the count, so a missing or too short file leaves the former angles and emitters in
// place. The emitters are only allocated here; the caller sets them.
void c2DArray::ReadRequiredPattern(const char *name, int emitterCount)
{
    if (!name || !*name) {
        SetErrorText(FormatText("Error: File name for required directional pattern is bad {%s}", name ? name : ""));
        return;
    }
    // A point is a line that begins with two numbers. Headings and blank lines fail this and are
    // skipped; text after the second number is ignored.
    const auto isPoint = [](const char *line, double &angle, double &value) {
        return std::sscanf(line, "%lg%lg", &angle, &value) == 2;
    };
    bool special = false;
    FILE *file = OpenInputFileNoCase(name, "r", &special);
    if (!file) {
        SetErrorText(special ? NotRegularFileText(name) : FormatText("Error when open optimization file %s", name));
        return;
    }
    char line[kLineBuffer];
    int points = 0;
    double angle, value;
    while (ReadLine(file, line))
        if (isPoint(line, angle, value))
            ++points;
    std::fclose(file);
    if (points < 2) {
        SetErrorText(FormatText("Error in optimization file %s. Number Angles points  = %d < 2", name, points));
        return;
    }
    Reset();
    nAngles = points;
    nEmitters = emitterCount;
    AllocTables();
    AllocEmitters(emitterCount);
    if (bError)
        return;
    file = OpenInputFileNoCase(name, "r", &special);
    if (!file) {
        SetErrorText(special ? NotRegularFileText(name) : FormatText("Error when open optimization file %s", name));
        return;
    }
    // The index advances only on a point line. Running out of lines here means the file changed
    // after it was counted.
    for (int i = 0; i < nAngles;) {
        if (!ReadLine(file, line)) {
            SetErrorText(FormatText("Error when read optimization file %s", name));
            break;
        }
        if (!isPoint(line, angle, value))
            continue;
        pdAngle[static_cast<size_t>(i)] = angle * kPi / 180;
        pdRequired[static_cast<size_t>(i)] = value;
        ++i;
    }
    std::fclose(file);
}

void c2DArray::WriteDeviationFile(const char *name)
{
    if (bError)
        return;
    // Brings pdAmplitude up to date at the required angles before it is written beside pdRequired.
    if (nAngles > 1 && HasTables() && !IsFinal()) {
        Calculate();
        if (bError)
            return;
    }
    // The rows below index the angles, required values and amplitudes together, so their counts
    // must agree.
    FILE *file = OpenOutput(name, HasTables() && pdRequired.size() == static_cast<size_t>(nAngles));
    if (!file)
        return;
    if (std::fputs("!Degree\tAmplitudeDirectPatternRequired\tAmplitudeDirectPattern\n", file) < 0)
        SetErrorText(FormatText("Error when write emitter N 0 to output data file %s", name));
    for (int i = 0; i < nAngles && !bError; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (std::fprintf(file, "%lg\t%lg\t%lg\n", pdAngle[at] / kPi * 180, pdRequired[at], pdAmplitude[at]) < 0)
            SetErrorText(FormatText("Error when write emitter N %d to output data file %s", i + 1, name));
    }
    if (std::fclose(file) != 0 && !bError)
        SetErrorText(FormatText("Error when write emitter N %d to output data file %s", nAngles, name));
}
