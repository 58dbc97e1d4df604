// The worker pool of the sweep hands every row of a run to exactly one
// thread, and Run returns only when all of them are done: with workers on
// processors of their own, with more threads than processors, and with
// every thread on one processor, where the calling thread has to take over
// the bands of workers the system does not run.
#include "gridtesthelpers.h"
#include "umxsweepthreads.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using gridtest::EnvGuard;

struct RowCounts
{
    std::vector<std::atomic<int>> counts;
    std::atomic<int> outside{0};
    int firstRow;
    explicit RowCounts(int first, int rows)
        : counts(rows)
        , firstRow(first)
    {
    }
};

void CountRows(void *context, int firstRow, int rowCount)
{
    RowCounts &rows = *static_cast<RowCounts *>(context);
    for (int row = firstRow; row < firstRow + rowCount; ++row) {
        const int at = row - rows.firstRow;
        if (at < 0 || at >= static_cast<int>(rows.counts.size()))
            rows.outside.fetch_add(1);
        else
            rows.counts[at].fetch_add(1);
    }
}

struct PoolCase
{
    const char *name;
    const char *threads;
    bool oneProcessor;
    int rows;
};

void PrintTo(const PoolCase &c, std::ostream *os)
{
    *os << c.name;
}

const PoolCase kPoolCases[] = {
    {"threads_on_their_own_processors", "4", false, 37},
    // The count is measured over the first sweeps: workers leave and rejoin.
    {"measured_count", nullptr, false, 37},
    {"more_threads_than_processors", "24", false, 101},
    {"all_threads_on_one_processor", "4", true, 37},
    {"rows_fewer_than_bands", "3", true, 5},
};

class SweepPool : public ::testing::TestWithParam<PoolCase>
{
};

TEST_P(SweepPool, SweepsEveryRowOncePerRunBeforeReturning)
{
    const PoolCase &c = GetParam();
    EnvGuard env;
    env.Set("UMX_SWEEP_THREADS", c.threads);
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    if (c.oneProcessor) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    }
    int active = 0;
    {
        // The workers inherit the affinity of the thread that starts them.
        CUmxSweepThreads pool(c.rows, 1000);
        EXPECT_EQ(CUmxSweepThreads::Current(), &pool);
        if (c.threads) {
            EXPECT_GT(pool.GetThreadCount(), 1);
        }
        RowCounts rows(3, c.rows);
        for (int run = 1; run <= 200; ++run) {
            pool.Run(&CountRows, &rows, 3, c.rows);
            for (int row = 0; row < c.rows; ++row)
                ASSERT_EQ(rows.counts[row].load(), run) << "row " << row << " after run " << run;
        }
        EXPECT_EQ(rows.outside.load(), 0);
        // A forced count is never measured away.
        if (c.threads) {
            EXPECT_EQ(pool.GetActiveThreads(), pool.GetThreadCount());
        } else {
            EXPECT_GE(pool.GetActiveThreads(), 1);
        }
        EXPECT_LE(pool.GetActiveThreads(), pool.GetThreadCount());
        active = pool.GetActiveThreads();
    }
    EXPECT_EQ(CUmxSweepThreads::LastThreadCount(), active);
    EXPECT_EQ(CUmxSweepThreads::Current(), nullptr);
    sched_setaffinity(0, sizeof saved, &saved);
}

INSTANTIATE_TEST_SUITE_P(Pools, SweepPool, ::testing::ValuesIn(kPoolCases),
                         [](const ::testing::TestParamInfo<PoolCase> &info) { return std::string(info.param.name); });

// Threads that swept rows in one run. Each holds its first band until every
// thread of the pool is in one, so no band can be taken over from a thread
// that is merely slow: one that never joins keeps them waiting to the
// deadline.
struct JoinWatch
{
    int threads = 0;
    bool late = false;
    std::mutex mutex;
    std::condition_variable joined;
    std::set<std::thread::id> seen;
};

void NoteThread(void *context, int, int)
{
    JoinWatch &watch = *static_cast<JoinWatch *>(context);
    std::unique_lock<std::mutex> lock(watch.mutex);
    watch.seen.insert(std::this_thread::get_id());
    watch.joined.notify_all();
    // A deadline only so that a fault fails instead of hanging; the bands
    // then taken over pass at once.
    if (!watch.late)
        watch.late = !watch.joined.wait_for(lock, std::chrono::seconds(20),
                                            [&] { return static_cast<int>(watch.seen.size()) == watch.threads; });
}

// Workers start while the pool is being set up; each must take part from
// the first sweep on, on a grid large enough that the count is not measured.
TEST(SweepPool, EveryWorkerSweepsItsBandsFromTheFirstRun)
{
    EnvGuard env;
    env.Set("UMX_SWEEP_THREADS", "4");
    for (int pool = 0; pool < 10; ++pool) {
        CUmxSweepThreads threads(64, 100000);
        ASSERT_EQ(threads.GetThreadCount(), 4);
        for (int run = 0; run < 3; ++run) {
            JoinWatch watch;
            watch.threads = threads.GetThreadCount();
            threads.Run(&NoteThread, &watch, 0, 64);
            ASSERT_EQ(static_cast<int>(watch.seen.size()), watch.threads) << "pool " << pool << ", run " << run;
        }
    }
}

// The calling thread and the first worker to start hold their first bands
// until every other row is done: the other workers must take over the rest
// of both threads' bands, or the run waits to the deadline. (On a busy
// machine they may take all of the calling thread's bands before it begins
// one; then only the worker holds.)
struct HoldWatch
{
    explicit HoldWatch(int firstRow, int rowCount)
        : counts(rowCount, 0)
        , first(firstRow)
    {
    }
    std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    bool callerIn = false;
    std::vector<int> counts;
    int first;
    int done = 0;
    int heldRows = 0;
    bool late = false;
    std::mutex mutex;
    std::condition_variable progress;
};

void SweepOrHold(void *context, int firstRow, int rowCount)
{
    HoldWatch &watch = *static_cast<HoldWatch *>(context);
    std::unique_lock<std::mutex> lock(watch.mutex);
    const std::thread::id self = std::this_thread::get_id();
    bool hold = false;
    if (self == watch.caller) {
        hold = !watch.callerIn;
        watch.callerIn = true;
    } else if (watch.worker == std::thread::id()) {
        watch.worker = self;
        hold = true;
    }
    if (hold && !watch.late) {
        watch.heldRows += rowCount;
        const int total = static_cast<int>(watch.counts.size());
        watch.late = !watch.progress.wait_for(lock, std::chrono::seconds(20), [&] {
            return watch.done + watch.heldRows >= total;
        });
    }
    for (int row = firstRow; row < firstRow + rowCount; ++row)
        ++watch.counts[row - watch.first];
    watch.done += rowCount;
    watch.progress.notify_all();
}

TEST(SweepPool, FreeWorkersTakeOverTheBandsOfHeldThreads)
{
    EnvGuard env;
    env.Set("UMX_SWEEP_THREADS", "4");
    CUmxSweepThreads threads(64, 100000);
    ASSERT_EQ(threads.GetThreadCount(), 4);
    for (int run = 0; run < 3; ++run) {
        HoldWatch watch(5, 64);
        threads.Run(&SweepOrHold, &watch, 5, 64);
        ASSERT_FALSE(watch.late) << "run " << run;
        for (int row = 0; row < 64; ++row)
            ASSERT_EQ(watch.counts[row], 1) << "row " << row << ", run " << run;
    }
}

// The number of threads a run gets.
struct CountCase
{
    const char *name;
    const char *forced;
    int rows;
    int columns;
    int expected;  // 0: the usable processors
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.name;
}

const CountCase kCountCases[] = {
    {"forced_count_kept_on_a_tiny_grid", "3", 20, 20, 3},
    {"forced_count_cut_to_the_rows", "16", 9, 1000, 9},
    {"one_row_one_thread", "4", 1, 1000, 1},
    {"tiny_grid_stays_on_one_thread", nullptr, 20, 20, 1},
    {"large_grid_uses_every_processor", nullptr, 2000, 2000, 0},
    {"unreadable_count_is_automatic", "many", 2000, 2000, 0},
    {"zero_is_automatic", "0", 20, 20, 1},
};

class SweepThreadCount : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(SweepThreadCount, FollowsTheVariableAndTheGridSize)
{
    const CountCase &c = GetParam();
    EnvGuard env;
    env.Set("UMX_SWEEP_THREADS", c.forced);
    const int expected = c.expected ? c.expected : CUmxSweepThreads::UsableProcessors();
    EXPECT_EQ(CUmxSweepThreads::ThreadCountFor(c.rows, c.columns), expected);
}

INSTANTIATE_TEST_SUITE_P(Grids, SweepThreadCount, ::testing::ValuesIn(kCountCases),
                         [](const ::testing::TestParamInfo<CountCase> &info) { return std::string(info.param.name); });

}  // namespace
