#pragma once

// Small kernel tasks for tests: a guide 10 mm wide between two metal walls
// with a port at each end; below 15 GHz the ports are under cutoff and a
// step fails.

#include <cstdio>
#include <string>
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
