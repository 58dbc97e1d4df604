// Run-level timing of a calculation and the snapshot of all timing data
// that the calculation-time report is made from.
#pragma once

#include "umxsteptiming.h"

#include <cstdint>
#include <string>
#include <vector>

struct sRunTiming
{
    int64_t nLoadNs = 0;      // preprocessor time before the steps of a run of all steps
    int64_t nRunStartNs = 0;  // monotonic clock
    int64_t nRunWallNs = 0;
    int32_t bRunning = 0;
    int32_t bRunAll = 0;      // 1: the records come from a run of all steps
    double dCpuUser = -1;     // seconds of the calculation thread; negative while unknown
    double dCpuSystem = -1;
    sUmxDateTime start{};
};

struct sCalcTimeData
{
    int64_t nFrequency = 1000000000;  // timer counts per second
    sStepTiming current{};
    std::vector<sStepTiming> history;
    sRunTiming run;
    std::string taskPath;
    std::string kernelIdent;
};
