// Helpers of the run tests: tasks of a metal waveguide with two ports and
// the port-signal file they leave, read back line by line.
#pragma once

#include "gridtesthelpers.h"
#include "umxqzhrectnode.h"
#include "umxsmatrixfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace runtest {

using gridtest::StatusRecorder;
using gridtest::TempFolder;

// A guide of `width` mm between two metal walls, `length` mm long, with a
// port at each end; the left one launches U(t) sin(2π f t), the right one
// only listens. Grid step 1 mm, times in ns, frequencies in GHz.
struct WaveguideTask
{
    int length = 120;
    int width = 20;
    double delta = 1;  // grid step in mm; the right port stands one step past the length
    double frequency = 12;
    double runTime = 2.5;
    std::string signal = "exp(-((t-0.8)/0.25)^2)";
    std::string farSignal = "0";
    std::string profile;  // port profile field: empty, METAL or MAGNETIC
    std::string portEps;  // W field of both ports
    bool withoutPorts = false;
    std::string extraOutput;
    std::string extraBlocks;  // further BLOCK texts, linked at (0, 0)
    int extraBlockCount = 0;

    std::string Text() const
    {
        const int top = width + 2;
        char parm[1024];
        std::snprintf(parm, sizeof parm,
                      "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\n"
                      "X_MIN 0;\nX_MAX %d;\nY_MIN 0;\nY_MAX %d;\nDELTA %g;\nTIME 0; %.17g;\nFREQ %.17g;\n#END_PARM\n",
                      length, top + 2, delta, runTime, frequency);
        char endText[32];
        std::snprintf(endText, sizeof endText, "%g", length + delta);
        const std::string end = endText;
        std::string text = parm;
        text += "#TOPOLOGY\n";
        text += "BLOCK 1;\nRECT_STAT METAL; 0; " + end + "; 0; 2;\nEND_B\n";
        text += "BLOCK 2;\nRECT_STAT METAL; 0; " + end + "; " + std::to_string(top) + "; " + std::to_string(top + 3)
              + ";\nEND_B\n";
        if (!withoutPorts) {
            const std::string span = "; 0; " + std::to_string(width) + "; 0; 1000; ";
            text += "BLOCK 3;\nINPUT_X " + profile + span + signal + "; 0; " + portEps + ";\nEND_B\n";
            text += "BLOCK 4;\nINPUT_X " + profile + span + farSignal + "; 0; " + portEps + ";\nEND_B\n";
        }
        text += extraBlocks;
        text += "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\n";
        if (!withoutPorts)
            text += "T 3; 0; 2;\nT 4; " + end + "; 2;\n";
        for (int i = 0; i < extraBlockCount; ++i)
            text += "T " + std::to_string(5 + i) + "; 0; 0;\n";
        text += "#END_LINK\n#OUTPUT\nFILE wg;\n" + extraOutput + "#END_OUTPUT\n#END_STEP\n#EOF\n";
        return text;
    }
};

// A guide fed with a steady tone for just over 100 ns, its S-matrix taken
// over the last nanosecond: there the time column, printed with 7 digits by
// default, is a few per cent of a step off. slab: a BLOCK body filling the
// guide, or empty.
inline WaveguideTask LongSteadyGuide(double delta, const std::string &slab)
{
    WaveguideTask guide;
    guide.length = 30;
    guide.delta = delta;
    guide.runTime = 101;
    guide.signal = "1";
    guide.extraOutput = "SMATRIX wg; 12; 100; 101;\n";
    if (!slab.empty()) {
        guide.extraBlocks = "BLOCK 5;\n" + slab + "\nEND_B\n";
        guide.extraBlockCount = 1;
    }
    return guide;
}

// |S11|² + |S21|² and |S21| of the left port's column of a one-frequency
// two-port S-matrix file; both -1 when the file is not that.
struct ThroughWave
{
    double power = -1;
    double s21 = -1;
};

inline ThroughWave ReadThroughWave(const std::string &sMatrix)
{
    SmtFileData data;
    if (ReadSMatrixFile(sMatrix.c_str(), data) != 0 || data.FrequencyCount() != 1 || data.layouts[0].Dimension() != 2)
        return {};
    const SmtComplex &s11 = data.matrices[0][0];
    const SmtComplex &s21 = data.matrices[0][2];
    return {s11.re * s11.re + s11.im * s11.im + s21.re * s21.re + s21.im * s21.im, std::hypot(s21.re, s21.im)};
}

inline std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::vector<std::string> SplitCrLf(const std::string &bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            return lines;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
}

struct SignalRow
{
    int nT = 0;
    double t = 0;
    std::vector<int> blocks;
    std::vector<double> up;
    std::vector<double> uo;
};

// The rows of a port-signal file (lines beginning with a blank).
inline std::vector<SignalRow> ParseRows(const std::vector<std::string> &lines)
{
    std::vector<SignalRow> rows;
    for (const std::string &line : lines) {
        if (line.empty() || line[0] != ' ')
            continue;
        std::istringstream in(line);
        SignalRow row;
        in >> row.nT >> row.t;
        int block;
        double up, uo;
        while (in >> block >> up >> uo) {
            row.blocks.push_back(block);
            row.up.push_back(up);
            row.uo.push_back(uo);
        }
        rows.push_back(row);
    }
    return rows;
}

// Loads step 1 and runs it on this thread.
inline void LoadAndRun(CUmxQZHRectNode &node, const std::string &task)
{
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.RunStep();
}

}  // namespace runtest
