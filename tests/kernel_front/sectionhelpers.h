// Section objects fed as the task reader feeds them.
#pragma once

#include "umxliberror.h"
#include "umxqzh_indanparam.h"

#include <memory>
#include <sstream>
#include <string>

// A #PARM section from its lines (one per text line). With the domain keys
// present the end-of-section check runs too, so the grid is complete.
inline std::unique_ptr<CUmxQZH_IndanParam> MakeParam(const std::string &lines, CUmxLibError &status)
{
    auto param = std::make_unique<CUmxQZH_IndanParam>();
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            param->ParseLine((line + "\n").c_str(), status);
    if (lines.find("X_MIN") != std::string::npos)
        param->Check(status);
    return param;
}

// A 240 x 100 mm domain with 1 mm steps: X_MAX and Y_MAX are written one
// step short because the grid adds one.
inline const char *DomainLines()
{
    return "X_MIN 0;\nX_MAX 239;\nY_MIN 0;\nY_MAX 99;\nDELTA 1;\nTIME 0; 3;\nFREQ 30;\n";
}
