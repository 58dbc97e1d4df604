// Per-step timing record that the calculation-time report reads, and the
// clocks that fill it.
#pragma once

#include <cstdint>

// Local date and time, Win32 field order.
struct sUmxDateTime
{
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// Phase-time slots, in report order.
enum
{
    TIMING_A1_RELEASE = 0,
    TIMING_A2_PREPROCESS,
    TIMING_A3_SECTIONS,
    TIMING_B1_OUTPUT_FILES,
    TIMING_B2_DISTRIBUTION_FILES,
    TIMING_B3_GRID_MEMORY,
    TIMING_B4_BLOCKS,
    TIMING_B5_EPS_WRITE,
    TIMING_B5A_EPS_READ,
    TIMING_B6_COEFFICIENTS,
    TIMING_B7_TOPOLOGY,
    TIMING_C1_EXCITATION,
    TIMING_C2_SWEEPS,
    TIMING_C3_SCATTER,
    TIMING_C4_SIGNALS,
    TIMING_C5_FIELD_FILES,
    TIMING_C6_DISTRIBUTION,
    TIMING_C7_STATUS,
    TIMING_LOOP_TOTAL,
    TIMING_D1_DISTRIBUTION_FILES,
    TIMING_D2_END_OF_RUN,
    TIMING_E1_SOUND,
    TIMING_RUNSTEP_WALL,
    TIMING_SLOT_COUNT
};

// Run states of a step.
enum
{
    STEP_STATE_NOT_RUN = 0,
    STEP_STATE_RUNNING = 1,
    STEP_STATE_FINISHED = 2,
    STEP_STATE_STOPPED = 3,
    STEP_STATE_ERROR = 4,
};

struct sStepTiming
{
    int32_t nStep;
    int32_t nX;
    int32_t nY;
    double dNodes;
    int32_t nBlock;
    int32_t nEpsFilesWritten;
    int32_t nEpsFilesRead;
    int32_t nTmax;
    int32_t nTDone;
    double dT;
    double dDelta;
    int32_t nState;
    int64_t nPhase[TIMING_SLOT_COUNT];
    sUmxDateTime loaded;
    sUmxDateTime started;
    char szDevice[200];
};

// Monotonic clock in nanoseconds.
int64_t UmxMonotonicNs();
sUmxDateTime UmxLocalDateTime();
