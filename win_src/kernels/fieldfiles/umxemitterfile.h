// The emitter file of a directional pattern, written by the kernels and read
// by the pattern viewer: its name, its three header lines and one line per
// emitter. Texts carry "\n"; a text-mode stream writes CR LF.
#pragma once

#include <string>

struct sEmitterLine
{
    double dXMm = 0;
    double dYMm = 0;
    double dAmplitude = 0;
    double dFazaDegree = 0;
    double dFiMinDegree = -180;
    double dFiMaxDegree = 180;
    std::string sFormula;  // element pattern in f; empty in the short form
};

// "<base>_<MHz with `precision` decimals>MHz.DAT".
std::string EmitterFileName(const std::string &base, int precision, double frequencyHz);

// "Frequence = %lg Ghz;\n" of the frequency in GHz.
std::string EmitterFrequencyText(double frequencyGHz);
// "N = %d;\n".
std::string EmitterCountText(int count);
// The full form of emitter `number` (from 1); an empty formula is written "1.".
std::string EmitterLineText(int number, const sEmitterLine &emitter);

// Line 1 and line 2 of the file; false when the line does not match.
bool ParseEmitterFrequency(const char *line, double &frequencyGHz);
bool ParseEmitterCount(const char *line, int &count);
// An emitter line in its full form, or in the short form that ends after
// "degree;" of the phase (no sector: -180 .. 180 degrees, no formula). The
// leading number is not kept. False when neither form matches.
bool ParseEmitterLine(const char *line, sEmitterLine &emitter);
