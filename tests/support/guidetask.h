#pragma once

// Small kernel tasks for tests: a guide 10 mm wide between two metal walls
// with a port at each end; below 15 GHz the ports are under cutoff and a
// step fails.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

inline std::string GuideStep(double frequency, double time = 0.1, double delta = 1,
                             const std::string &fileBase = "guide")
{
    char text[1400];
    std::snprintf(text, sizeof text,
                  "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 12;\nY_MIN 0;\n"
                  "Y_MAX 14;\nDELTA %g;\nTIME 0; %g;\nFREQ %g;\n#END_PARM\n#TOPOLOGY\n"
                  "BLOCK 1;\nRECT_STAT METAL; 0; 13; 0; 2;\nEND_B\n"
                  "BLOCK 2;\nRECT_STAT METAL; 0; 13; 12; 15;\nEND_B\n"
                  "BLOCK 3;\nINPUT_X ; 0; 10; 0; 1000; 1; 0; ;\nEND_B\n"
                  "BLOCK 4;\nINPUT_X ; 0; 10; 0; 1000; 0; 0; ;\nEND_B\n"
                  "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; 13; 2;\n#END_LINK\n"
                  "#OUTPUT\nFILE %s;\nSMATRIX sm; %g; 0.06; 0.1;\n#END_OUTPUT\n#END_STEP\n",
                  delta, time, frequency, fileBase.c_str(), frequency);
    return text;
}

inline std::string GuideTask(const std::vector<double> &frequencies, double time = 0.1, double delta = 1,
                             const std::string &fileBase = "guide")
{
    std::string text = "! guide\n";
    for (double f : frequencies)
        text += GuideStep(f, time, delta, fileBase);
    return text + "#EOF\n";
}

// A grid of 2001 x 2001 nodes whose permittivity is a formula of x and y
// some 1300 characters long, which the fill threads read anew at every
// node, for several seconds before the first time step; one port, its
// signals in guide.t, its S-matrix in sm.s.
inline constexpr double kLargeGridNodes = 2001.0 * 2001.0;

inline std::string LargeGridTask()
{
    std::string eps = "1+sin(x/50)*cos(y/70)";
    for (int i = 0; i < 60; ++i)
        eps += "+0*sin(x/50)*cos(y/70)";
    return "! large grid\n#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 200;\n"
           "Y_MIN 0;\nY_MAX 200;\nDELTA 0.1;\nTIME 0; 100;\nFREQ 20;\n#END_PARM\n#TOPOLOGY\nBLOCK 1;\nRECT_STAT {"
           + eps
           + "}; 0; 200; 0; 200;\nEND_B\nBLOCK 2;\nINPUT_X ; 0; 200; 0; 1000; 1; 0; ;\nEND_B\n#END_TOPOLOGY\n"
             "#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\n#END_LINK\n#OUTPUT\nFILE guide;\nSMATRIX sm; 20; 0.06; 0.1;\n"
             "#END_OUTPUT\n#END_STEP\n#EOF\n";
}

// The guide task whose grid step comes through a chain of `count` macros,
// each defined by the one before it: seconds of preprocessing for 40,000.
inline std::string ChainedDefinesTask(int count, double time = 1e6)
{
    std::string defines = "#define D0@1\n";
    for (int i = 1; i < count; ++i)
        defines += "#define D" + std::to_string(i) + "@D" + std::to_string(i - 1) + "\n";
    std::string step = GuideStep(20, time);
    const std::string delta = "DELTA 1;";
    step.replace(step.find(delta), delta.size(), "DELTA D" + std::to_string(count - 1) + ";");
    return "! chained macros\n" + defines + step + "#EOF\n";
}

// A square 340 mm wide with a dielectric block and one port, whose field
// distribution fdd (.SIN, .COS, ...) at 10 GHz is asked for over 0 .. 4.9
// ns: at DELTA 0.06 two files of 257 MB are zeroed before the first time
// step. Its signals go to fdt.t.
inline std::string DistributionTask(double delta)
{
    char text[1200];
    std::snprintf(text, sizeof text,
                  "! field distribution\n#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\n"
                  "X_MAX 340;\nY_MIN 0;\nY_MAX 340;\nDELTA %g;\nTIME 0; 100;\nFREQ 10;\n#END_PARM\n#TOPOLOGY\n"
                  "BLOCK 1;\nRECT_STAT 2.2; 100; 200; 100; 200;\nEND_B\nBLOCK 2;\nINPUT_X ; 0; 340; 0; 1000; 1; 0; ;\n"
                  "END_B\n#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\n#END_LINK\n#OUTPUT\nFILE fdt;\n"
                  "FIELD_DISTRIBUTION fdd; 10; 0; 4.9;\n#END_OUTPUT\n#END_STEP\n#EOF\n",
                  delta);
    return text;
}

// The guide task whose first port takes its incident wave from pulse.sig.
inline std::string SignalFileTask(double time = 1e6)
{
    std::string step = GuideStep(20, time);
    const std::string port = "INPUT_X ; 0; 10; 0; 1000; 1; 0; ;";
    step.replace(step.find(port), port.size(), "INPUT_X ; 0; 10; 0; 1000; [pulse]; 0; ;");
    return "! signal from a file\n" + step + "#EOF\n";
}

// A square `size` mm wide at DELTA 1 (size + 1 nodes a side) for 10^6 ns at
// 20 GHz with a port along its left side after `blocks`, its signals in
// guide.t; `output` adds to #OUTPUT.
inline std::string SquareTask(int size, const std::string &blocks, const std::string &output = "")
{
    int count = 0;
    for (size_t at = blocks.find("BLOCK "); at != std::string::npos; at = blocks.find("BLOCK ", at + 1))
        ++count;
    std::string links;
    for (int n = 1; n <= count + 1; ++n)
        links += "T " + std::to_string(n) + "; 0; 0;\n";
    const std::string side = std::to_string(size);
    return "! square\n#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX " + side +
           ";\nY_MIN 0;\nY_MAX " + side + ";\nDELTA 1;\nTIME 0; 1e6;\nFREQ 20;\n#END_PARM\n#TOPOLOGY\n" + blocks +
           "BLOCK " + std::to_string(count + 1) + ";\nINPUT_X ; 0; " + side +
           "; 0; 1000; 1; 0; ;\nEND_B\n#END_TOPOLOGY\n#LINK_LIST\n" + links + "#END_LINK\n#OUTPUT\nFILE guide;\n" +
           output + "#END_OUTPUT\n#END_STEP\n#EOF\n";
}

// The square with its topology file asked for: four grids of its nodes to
// write, in text when a number format is set.
inline std::string TopologyTask(int size)
{
    return SquareTask(size, "", "TOPOLOGY;\n");
}

// The square with a moving dielectric sliver along its diagonal, a polygon
// of `vertices` vertices (at most about 1200 fit a moving block's text):
// its set-up tests every node of the square against every triangle of the
// polygon's fan, for few nodes inside.
inline std::string ShapeCountTask(int size, int vertices)
{
    std::string polygon = "BLOCK 1;\nPOLYGON_MOVE 2;";
    char vertex[64];
    for (int i = 0; i < vertices; ++i) {
        const double along = static_cast<double>(size) * i / vertices;
        std::snprintf(vertex, sizeof vertex, "\nL %g; %g;", along, along + (i % 2 ? 0.5 : 0.0));
        polygon += vertex;
    }
    return SquareTask(size, polygon + "\nEND_B\n");
}

// A strip 3000 mm long and 14 mm wide whose metal contour runs `vertices`
// - 1 times along it: about 3000 nodes a pass, every one kept until the
// repeats are dropped at the end of the walk.
inline std::string ContourTask(int vertices)
{
    std::string contour = "BLOCK 1;\nPOLYGON_STAT METAL;";
    for (int i = 0; i < vertices; ++i)
        contour += i % 2 ? "\nL 3000; 7;" : "\nL 0; 7;";
    std::string task = SquareTask(14, contour + "\nEND_B\n");
    const std::string wide = "X_MAX 14;";
    task.replace(task.find(wide), wide.size(), "X_MAX 3000;");
    return task;
}

// The guide task after `lines` comment lines, each of which stays an empty
// line of the preprocessed copy that every search for a step or section
// reads again.
inline std::string LongCopyTask(int lines)
{
    std::string text = "! long copy\n";
    text.reserve(static_cast<size_t>(lines) * 2 + 2048);
    for (int i = 0; i < lines; ++i)
        text += "!\n";
    return text + GuideStep(20, 1e6) + "#EOF\n";
}

// A signal table of `rows` rows, one a nanosecond: 15 bytes a row.
inline std::string SignalTable(int rows)
{
    std::string text = "! pulse\n";
    text.reserve(static_cast<size_t>(rows) * 16 + 16);
    char row[40];
    for (int i = 0; i < rows; ++i) {
        const int length = std::snprintf(row, sizeof row, "%d.5 0.25\n", i);
        text.append(row, static_cast<size_t>(length));
    }
    return text;
}

// A guide 600 mm by 400 mm at DELTA 0.1: node arrays of 2.3 GB to zero.
inline std::string LargeArraysTask()
{
    std::string step = GuideStep(20, 1000);
    for (const auto &change : {std::make_pair(std::string("X_MAX 12;"), std::string("X_MAX 600;")),
                               std::make_pair(std::string("Y_MAX 14;"), std::string("Y_MAX 400;")),
                               std::make_pair(std::string("DELTA 1;"), std::string("DELTA 0.1;"))})
        step.replace(step.find(change.first), change.first.size(), change.second);
    return "! large node arrays\n" + step + "#EOF\n";
}
