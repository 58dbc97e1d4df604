// Emitter files for the pattern tests, written as the kernels write them.
#pragma once

#include "umxemitterfile.h"

#include <string>
#include <vector>

// An emitter file of the given emitter lines (full or short form).
inline std::string EmitterFile(double frequencyGHz, const std::vector<std::string> &emitters,
                        const std::string &expression = "1.")
{
    std::string text = EmitterFrequencyText(frequencyGHz) + EmitterCountText(static_cast<int>(emitters.size()))
                     + expression + "\n";
    for (const std::string &line : emitters)
        text += line + "\n";
    return text;
}

inline std::string Emitter(int number, double xMm, double yMm, double amplitude, double fazaDegree,
                    const char *formula = "1.", double fiMin = -180, double fiMax = 180)
{
    sEmitterLine line;
    line.dXMm = xMm;
    line.dYMm = yMm;
    line.dAmplitude = amplitude;
    line.dFazaDegree = fazaDegree;
    line.dFiMinDegree = fiMin;
    line.dFiMaxDegree = fiMax;
    line.sFormula = formula;
    std::string text = EmitterLineText(number, line);
    text.pop_back();
    return text;
}
