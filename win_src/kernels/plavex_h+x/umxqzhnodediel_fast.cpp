// The threaded permittivity fill of a static dielectric block: the block's
// box is walked row by row in worker threads and the values go straight
// into the grid parameter array. Anything unusual declines, and the serial
// set-up then runs (and words the errors).
#include "umxqzhnodediel.h"

#include "umxepsfastjob.h"
#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"
#include "umxstatustext.h"
#include "threadwait.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// Nodes of a box below which the fill stays in the calling thread.
double SmallBoxThreshold()
{
    // The variable is read on each call. Text that holds no number makes strtod return 0, and with
    // a threshold of 0 no box counts as small.
    const char *text = std::getenv("UMX_EPS_SMALL");
    return text ? std::strtod(text, nullptr) : 1000.0;
}

// Owns the per-column and per-row tables that the job only points into. It has to outlive the
// workers, and its vectors must not be resized once their data() pointers are in the job.
struct sBoxArrays
{
    // The eval coordinates go to the eps expression, the test coordinates to the shape test. The
    // two sets are computed by different helpers and are not interchangeable.
    std::vector<double> columnEvalX, rowEvalY;
    std::vector<double> columnTestX, rowTestY;
    // Row entries are already multiplied by the grid width, so a node index is the plain sum of
    // one row entry and one column entry.
    std::vector<int64_t> columnIndex, rowIndex;
};

}  // namespace

// Returns 1 with the share set when the node belongs to the block. On 0 the share is left unset,
// so callers must test the result before reading it.
int CUmxQZHNodeDiel::NodeCoverage(const sEpsFastJob *job, int column, int row, double *share)
{
    // This branch has to come before the coordinate reads below, because the test tables are empty
    // for a rectangle.
    if (job->nShape == SHAPE_RECT) {
        *share = umxshape::RectShare(column, row, job->nx, job->ny);
        return 1;
    }
    const double x = job->pColumnX[column];
    const double y = job->pRowY[row];
    if (job->nShape == SHAPE_CIRCLE) {
        const auto inside = [job](double px, double py) {
            return umxshape::InRingSector(px, py, job->dRmin2, job->dRmax2, job->dFImin, job->dFImax);
        };
        // The geometric test runs first, so the grid is only asked about nodes that lie inside the
        // shape.
        if (!inside(x, y) || !job->pParam->IsNodeInGrid(job->pRowIndex[row] + job->pColumnIndex[column]))
            return 0;
        *share = umxshape::NeighbourShare(x, y, job->dStep, inside);
        return 1;
    }
    // Any shape that is neither rectangle nor circle is treated as a polygon here.
    const auto inside = [job](double px, double py) {
        return umxshape::InPolygonFan(job->pPolygonX, job->pPolygonY, job->nPoints, px, py);
    };
    if (!inside(x, y) || !job->pParam->IsNodeInGrid(job->pRowIndex[row] + job->pColumnIndex[column]))
        return 0;
    *share = umxshape::NeighbourShare(x, y, job->dStep, inside);
    return 1;
}

// Run by each worker, or directly by the calling thread for small boxes. It never sets m_Status:
// failure and cancel are only flagged in the job, and FillEpsArrayFast turns the flags into an
// error afterwards.
void CUmxQZHNodeDiel::EpsFastWorker(sEpsFastJob *job)
{
    const bool position = job->nExpressionKind == EXPRESSION_POSITION;
    sVariableContext context;
    std::unique_ptr<char[]> scratch;
    // Only position expressions are evaluated in here, so only they need a variable context and a
    // scratch buffer. Each worker has its own, which keeps concurrent evaluations apart.
    if (position) {
        InitVariableContextFrom(&context, job->pCallerContext);
        scratch.reset(new char[kMaxExpressionLength + 1]);
    }
    int64_t covered = 0;
    while (!job->nStop && !job->nCancel) {
        // Rows are claimed in batches of eight, and the atomic add gives each row to exactly one
        // worker, so the sums need no lock. With ny = 20 the claims start at 0, 8 and 16, the last
        // is cut to rows 16 to 19, and the next claim gets 24 and leaves.
        const int32_t start = job->nNextRow.fetch_add(8);
        if (start >= job->ny)
            break;
        const int32_t end = start + 8 < job->ny ? start + 8 : job->ny;
        for (int32_t row = start; row < end; ++row) {
            if (job->nStop)
                break;
            // The break only leaves the batch. The flag then ends the outer loop here and in the
            // other workers.
            if (ReadRunFlag(job->pRun) == 0) {
                job->nCancel = 1;
                break;
            }
            bool failed = false;
            for (int32_t column = 0; column < job->nx; ++column) {
                double share;
                if (!NodeCoverage(job, column, row, &share))
                    continue;
                double value = job->dConstant;
                if (position
                    && EvalEpsAt(job->pszExpression, *job->pParam, scratch.get(), &value, job->pColumnEvalX[column],
                                 job->pRowEvalY[row])
                           != 0) {
                    // nStop makes the other workers quit at their next row. The error text is
                    // produced later, on the calling thread.
                    job->nStop = 1;
                    failed = true;
                    break;
                }
                // The value is added to what the slot already holds, weighted by the share. With
                // stride 6, slot 2 and node 1205 the element is 6 * 1205 + 2 = 7232, and a share
                // of 0.5 of eps 12 adds 6.
                job->pTarget[job->nStride * (job->pRowIndex[row] + job->pColumnIndex[column]) + job->nSlot] +=
                    share * value;
                ++covered;
            }
            if (failed)
                break;
            ++job->nRowsDone;
        }
    }
    // Nodes are counted locally and added once, which keeps the workers off a shared counter in
    // the inner loop.
    job->nCovered += covered;
    if (position)
        ClearVariableContext();
}

// Writes nothing to the grid. It evaluates the covered nodes again, column by column, until
// EvalEpsPolar sets m_Status, so the reported error belongs to the first failing node in that
// order.
void CUmxQZHNodeDiel::RefillSerialForError(const sEpsFastJob &job, const CUmxQZH_IndanParam &param)
{
    for (int32_t column = 0; column < job.nx; ++column) {
        for (int32_t row = 0; row < job.ny; ++row) {
            double share;
            if (!NodeCoverage(&job, column, row, &share))
                continue;
            EvalEpsPolar(param, job.pColumnEvalX[column], job.pRowEvalY[row]);
            if (m_Status.IsError())
                return;
        }
    }
}

// Returns 0 when it declines, with the grid array still untouched. It returns 1 once the block is
// taken, also after an error or a cancel, and the outcome is then in m_Status.
int CUmxQZHNodeDiel::FillEpsArrayFast(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                      const char *taskFolder, double *gridParams, int shape, int stride, int slot)
{
    if (m_Status.IsError() || !block || !gridParams || !IsEpsFastEnabled())
        return 0;
    umxshape::sShapeBox box;
    if (umxshape::ComputeShapeBox(shape, *block, param, m_dLinkX0, m_dLinkY0, box) != umxshape::BOX_OK)
        return 0;
    // The job holds both sizes as 32-bit integers, so a larger box must be declined before the
    // casts below.
    if (box.nx > 2147483647L || box.ny > 2147483647L)
        return 0;

    const double delta = param.GetDelta();
    const long nX = param.GetnX();
    sBoxArrays arrays;
    arrays.columnIndex.resize(box.nx);
    arrays.columnEvalX.resize(box.nx);
    arrays.rowIndex.resize(box.ny);
    arrays.rowEvalY.resize(box.ny);
    for (long i = 0; i < box.nx; ++i) {
        arrays.columnIndex[i] = box.c0 + i;
        arrays.columnEvalX[i] = umxshape::ColumnOffset(param, box.c0 + i, m_dLinkX0);
    }
    for (long j = 0; j < box.ny; ++j) {
        // With r0 = 10, j = 2 and nX = 500 the entry is 6000, and column 35 of that row is node
        // 6035.
        arrays.rowIndex[j] = (box.r0 + j) * nX;
        arrays.rowEvalY[j] = umxshape::RowOffset(param, box.r0 + j, m_dLinkY0);
    }
    // Rectangles cover their whole box and need no shape test.
    if (shape != SHAPE_RECT) {
        arrays.columnTestX.resize(box.nx);
        arrays.rowTestY.resize(box.ny);
        for (long i = 0; i < box.nx; ++i)
            arrays.columnTestX[i] = umxshape::BoxColumnX(box, param, i, m_dLinkX0);
        for (long j = 0; j < box.ny; ++j)
            arrays.rowTestY[j] = umxshape::BoxRowY(box, param, j, m_dLinkY0);
    }
    sEpsFastJob job;
    job.pParam = &param;
    job.pTarget = gridParams;
    job.nStride = stride;
    job.nSlot = slot;
    job.nShape = shape;
    job.nx = static_cast<int32_t>(box.nx);
    job.ny = static_cast<int32_t>(box.ny);
    job.pColumnX = arrays.columnTestX.data();
    job.pRowY = arrays.rowTestY.data();
    job.pColumnIndex = arrays.columnIndex.data();
    job.pRowIndex = arrays.rowIndex.data();
    job.pColumnEvalX = arrays.columnEvalX.data();
    job.pRowEvalY = arrays.rowEvalY.data();
    job.dRmin2 = box.rMin2;
    job.dRmax2 = box.rMax2;
    job.dFImin = box.fiMin;
    job.dFImax = box.fiMax;
    job.dStep = delta;
    job.pPolygonX = box.px;
    job.pPolygonY = box.py;
    job.nPoints = box.count;
    job.pRun = m_pRun;
    job.pCallerContext = GetVariableContext();

    // Looks for the first covered node before anything is written. If there is none the block can
    // still be declined, and otherwise the node serves to evaluate a constant expression.
    int32_t firstColumn = -1;
    int32_t firstRow = -1;
    for (int32_t column = 0; column < job.nx && firstColumn < 0; ++column) {
        if (ReadRunFlag(m_pRun) == 0) {
            // Returning 1 here keeps a cancelled set-up from falling through to the serial path.
            SetCancelError();
            return 1;
        }
        for (int32_t row = 0; row < job.ny; ++row) {
            double share;
            if (NodeCoverage(&job, column, row, &share)) {
                firstColumn = column;
                firstRow = row;
                break;
            }
        }
    }
    if (firstColumn < 0)
        return 0;

    // From here on the block is taken.
    if (shape == SHAPE_RECT) {
        WriteEpsFileTimed(block, param, taskFolder);
        if (m_Status.IsError())
            return 1;
    }
    const int kind = EpsExpressionKind(m_sFirstField.c_str());
    // Points into the member string, which must stay unchanged until the workers are done.
    job.pszExpression = m_sFirstField.c_str();
    PutStatusMessage(FormatText("Set block %d; eps = {%s}", m_nBlock, m_sFirstField.c_str()).c_str());

    if (kind == EXPRESSION_PROGRAM) {
        // Statement programs keep variables between nodes: one thread, in
        // the serial path's order.
        int64_t count = 0;
        DWORD lastReport = GetTickCount();
        for (int32_t column = 0; column < job.nx; ++column) {
            // The inner break only leaves the current column, so the error has to be tested again
            // here to end the walk.
            if (m_Status.IsError())
                break;
            if (ReadRunFlag(m_pRun) == 0) {
                SetCancelError();
                break;
            }
            for (int32_t row = 0; row < job.ny; ++row) {
                double share;
                if (!NodeCoverage(&job, column, row, &share))
                    continue;
                const double value = EvalEpsPolar(param, job.pColumnEvalX[column], job.pRowEvalY[row]);
                gridParams[stride * (job.pRowIndex[row] + job.pColumnIndex[column]) + slot] += value * share;
                ++count;
                if (m_Status.IsError())
                    break;
            }
            const DWORD now = GetTickCount();
            // The unsigned difference stays right when the tick counter wraps.
            if (now - lastReport > 250) {
                PutStatusData(FormatText("n:%.0f", static_cast<double>(count)).c_str());
                lastReport = now;
            }
        }
        m_nNumNode = count;
        return 1;
    }

    job.nExpressionKind = kind;
    if (kind == EXPRESSION_CONSTANT) {
        // A constant is evaluated once, on this thread, so a bad expression ends the fill before
        // any worker starts.
        job.dConstant = EvalEpsPolar(param, job.pColumnEvalX[firstColumn], job.pRowEvalY[firstRow]);
        if (m_Status.IsError())
            return 1;
    }

    const int threadCount = EpsThreadCount();
    // By default 50 x 19 = 950 nodes stay in this thread, while 40 x 25 = 1000 are already shared
    // out. The product is taken in double because it can exceed 32 bits.
    if (SmallBoxThreshold() > static_cast<double>(job.nx) * static_cast<double>(job.ny) || threadCount == 1) {
        EpsFastWorker(&job);
    } else {
        std::unique_ptr<std::atomic<int>[]> alive(new std::atomic<int>[threadCount]);
        std::vector<std::thread> threads;
        threads.reserve(threadCount);
        // The workers answer the same stop request as the thread that runs the set-up.
        const std::atomic<bool> *stopFlag = umxsetup::CurrentStopFlag();
        for (int k = 0; k < threadCount; ++k) {
            // Must be set before the thread starts. Set afterwards, it could overwrite the
            // worker's final 0 and the wait loop would never end.
            alive[k] = 1;
            try {
                threads.emplace_back([&job, &alive, k, stopFlag] {
                    const umxsetup::CStopScope stopScope(stopFlag);
                    EpsFastWorker(&job);
                    alive[k] = 0;
                });
            } catch (const std::system_error &) {
                // Threads that did start still finish the whole box, since rows come from the
                // shared counter. If none started, the calling thread does the work itself.
                alive[k] = 0;
                break;
            }
        }
        if (threads.empty())
            EpsFastWorker(&job);
        DWORD lastReport = GetTickCount();
        for (;;) {
            bool anyAlive = false;
            for (size_t k = 0; k < threads.size(); ++k)
                anyAlive = anyAlive || alive[k] != 0;
            if (!anyAlive)
                break;
            const DWORD now = GetTickCount();
            if (now - lastReport > 249) {
                // Counts whole rows, including nodes outside the shape, so the figure can exceed
                // the final node count.
                PutStatusData(FormatText("n:%.0f", static_cast<double>(job.nRowsDone) * job.nx).c_str());
                lastReport = now;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // A cleared alive flag does not replace the join: destroying a joinable std::thread
        // terminates the program.
        for (std::thread &thread : threads)
            thread.join();
    }

    // Cancel is tested before failure, so it wins when both flags are set. In either case
    // m_nNumNode keeps its old value, and sums already added stay in the array.
    if (job.nCancel) {
        SetCancelError();
    } else if (job.nStop) {
        RefillSerialForError(job, param);
        if (!m_Status.IsError())
            m_Status.SetError(FormatText("Error in eps expression {%s} for block %d", m_sFirstField.c_str(), m_nBlock));
    } else {
        m_nNumNode = job.nCovered;
    }
    return 1;
}
