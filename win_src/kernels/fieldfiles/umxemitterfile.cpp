/*
 * Formats the lines of an emitter file and reads them back with sscanf patterns that mirror the
 * printed ones. An emitter line is tried in its full form first, then in the short one. Values are
 * collected in a local record, so the caller's emitter changes only on success.
 */
#include "umxemitterfile.h"

#include "umxliberror.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char kFullForm[] = "%d   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree; FiMin = %lg degree; "
                         "FiMax = %lg degree; %s";
// The closing %n is reached only if the text up to "degree;" matched; sscanf does not count it in
// its result.
const char kShortForm[] = "%d   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree;%n";

}  // namespace

std::string EmitterFileName(const std::string &base, int precision, double frequencyHz)
{
    // For base "p", precision 1 and 2.45e9 Hz this gives "p_2450.0MHz.DAT".
    return FormatText("%s_%.*lfMHz.DAT", base.c_str(), precision, frequencyHz / 1e6);
}

std::string EmitterFrequencyText(double frequencyGHz)
{
    return FormatText("Frequence = %lg Ghz;\n", frequencyGHz);
}

std::string EmitterCountText(int count)
{
    return FormatText("N = %d;\n", count);
}

std::string EmitterLineText(int number, const sEmitterLine &emitter)
{
    return FormatText("%d   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree; FiMin = %lg degree; FiMax = "
                      "%lg degree; %s\n",
                      number, emitter.dXMm, emitter.dYMm, emitter.dAmplitude, emitter.dFazaDegree,
                      emitter.dFiMinDegree, emitter.dFiMaxDegree,
                      emitter.sFormula.empty() ? "1." : emitter.sFormula.c_str());
}

bool ParseEmitterFrequency(const char *line, double &frequencyGHz)
{
    return line && std::sscanf(line, "Frequence = %lg Ghz;", &frequencyGHz) == 1;
}

bool ParseEmitterCount(const char *line, int &count)
{
    return line && std::sscanf(line, "N = %d;", &count) == 1;
}

bool ParseEmitterLine(const char *line, sEmitterLine &emitter)
{
    if (!line)
        return false;
    int number = 0;
    sEmitterLine read;
    // The formula is one blank-free token no longer than the line.
    std::vector<char> formula(std::strlen(line) + 1);
    // %s has no width limit, so the buffer must hold the whole line plus its terminating zero.
    if (std::sscanf(line, kFullForm, &number, &read.dXMm, &read.dYMm, &read.dAmplitude, &read.dFazaDegree,
                    &read.dFiMinDegree, &read.dFiMaxDegree, formula.data())
        == 8) {
        read.sFormula = formula.data();
        emitter = read;
        return true;
    }
    // The failed full match may have filled some fields; starting over restores the -180 .. 180
    // sector.
    read = sEmitterLine();
    int consumed = -1;
    if (std::sscanf(line, kShortForm, &number, &read.dXMm, &read.dYMm, &read.dAmplitude, &read.dFazaDegree, &consumed)
            != 5
        || consumed < 0)
        return false;
    emitter = read;
    return true;
}
