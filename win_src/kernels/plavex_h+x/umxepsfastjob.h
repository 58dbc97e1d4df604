// The job that the permittivity worker threads of one block share.
#pragma once

#include "umxsetupstop.h"

#include <atomic>
#include <cstdint>

class CUmxQZH_IndanParam;
struct sVariableContext;

struct sEpsFastJob
{
    const CUmxQZH_IndanParam *pParam = nullptr;
    double *pTarget = nullptr;
    int32_t nStride = 0;
    int32_t nSlot = 0;
    int32_t nShape = 0;
    // 0 constant or 1 position-dependent; programs never reach the workers.
    int32_t nExpressionKind = 0;
    int32_t nx = 0;
    int32_t ny = 0;
    const char *pszExpression = nullptr;
    // Shape-test coordinates of each column and row.
    const double *pColumnX = nullptr;
    const double *pRowY = nullptr;
    // A node's grid index is column index + row index.
    const int64_t *pColumnIndex = nullptr;
    const int64_t *pRowIndex = nullptr;
    // Evaluation coordinates: node position minus the link point.
    const double *pColumnEvalX = nullptr;
    const double *pRowEvalY = nullptr;
    double dRmin2 = 0;
    double dRmax2 = 0;
    double dFImin = 0;
    double dFImax = 0;
    double dStep = 0;
    const double *pPolygonX = nullptr;
    const double *pPolygonY = nullptr;
    int32_t nPoints = 0;
    double dConstant = 0;
    const int *pRun = nullptr;
    // The evaluator state of the thread that set the job up: every worker
    // starts from it, whichever thread it runs on.
    const sVariableContext *pCallerContext = nullptr;
    std::atomic<int32_t> nNextRow{0};
    std::atomic<int32_t> nRowsDone{0};
    std::atomic<int32_t> nStop{0};
    std::atomic<int32_t> nCancel{0};
    std::atomic<int64_t> nCovered{0};
};

// The run flag is an int that the GUI thread clears; read it atomically.
// The stop request the calling thread names ends a set-up as a cleared
// flag does.
inline int ReadRunFlag(const int *run)
{
    if (umxsetup::StopRequested())
        return 0;
    return run ? __atomic_load_n(run, __ATOMIC_ACQUIRE) : 1;
}
