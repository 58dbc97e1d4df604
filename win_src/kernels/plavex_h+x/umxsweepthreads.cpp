#include "umxsweepthreads.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

thread_local CUmxSweepThreads *t_pCurrent = nullptr;
std::atomic<int> g_LastThreadCount{0};

// A thread is worth its hand-over only with this many nodes to update.
constexpr int64_t kMinNodesPerThread = 2048;
constexpr int kMaxThreads = 256;
constexpr int kBandsPerThread = 4;
// Bands a thread finished, counted within its generation number.
constexpr uint64_t kDoneScale = 65536;
// How much longer than its own bands a thread waits for the others before
// it takes over what they have not begun.
constexpr int64_t kStealAfterNs = 20000;
// A worker looks for the next job at most this long before it sleeps. Once
// asleep, the system may take milliseconds to run it again, far longer than
// the gap between two phases on a large grid.
constexpr int64_t kMaxSpinNs = 2000000;
// With this many nodes a thread and more, a sweep takes far longer than a
// hand-over and every thread pays: the count is not measured.
constexpr int64_t kMeasureBelowNodesPerThread = int64_t(1) << 17;
// Sweeps a count runs before it is timed (its rows move between caches),
// and sweeps it is timed over: a whole number of time steps in both modes.
constexpr int kSettleRuns = 4;
constexpr int kTimedRuns = 16;
// The machine's load changes: the count is measured again this often.
constexpr int64_t kMeasureAgainNs = 2000000000;

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

// Threads of the whole system ready to run now, from /proc/loadavg; -1 when
// it cannot be read.
int RunnableThreads()
{
    FILE *file = std::fopen("/proc/loadavg", "r");
    if (!file)
        return -1;
    double one, five, fifteen;
    int runnable = -1;
    int total = 0;
    if (std::fscanf(file, "%lf %lf %lf %d/%d", &one, &five, &fifteen, &runnable, &total) != 5)
        runnable = -1;
    std::fclose(file);
    return runnable;
}

}  // namespace

// Picks the number of threads from the timing of the sweeps: it tries one
// thread, then two, four and so on while the count gains (only grids small
// enough for this to matter are measured, so the trials are short), each
// over a few sweeps timed
// from the start of one to the start of the next (so what the calculation
// thread does in between, and how fast the workers pick the job up, count
// too), and keeps the best. It also tells whether idle workers may look for
// work before they sleep: not while other programs keep every processor
// busy.
class CUmxSweepThreads::CCountChooser
{
public:
    CCountChooser(int threads, bool measure)
        : m_nMax(threads)
        , m_bMeasure(measure)
        , m_nCount(measure ? 1 : threads)
    {
    }

    // The count for the sweep starting at `now`.
    int Next(int64_t now)
    {
        if (m_CheckedAt == 0 || now - m_CheckedAt > kMeasureAgainNs) {
            m_bBusy = IsMachineBusy();
            m_CheckedAt = now;
        }
        if (!m_bMeasure)
            return m_nMax;
        if (m_bSettled) {
            if (now - m_SettledAt < kMeasureAgainNs)
                return m_nCount;
            Restart();
        }
        if (m_nRuns == 0)
            m_TriedFrom = now;
        if (m_nRuns == kSettleRuns)
            m_TimedFrom = now;
        // A count that has taken longer than the best one needed for its
        // whole trial cannot win; one worker the system does not run can
        // hold a sweep for a long time on a busy machine.
        const bool lost = m_BestNs > 0 && now - m_TriedFrom > (kSettleRuns + kTimedRuns) * m_BestNs;
        if (lost)
            return Settle(now);
        if (m_nRuns == kSettleRuns + kTimedRuns) {
            const int64_t perRun = (now - m_TimedFrom) / kTimedRuns;
            const bool better = m_BestNs == 0 || perRun < m_BestNs;
            if (better) {
                m_BestNs = perRun;
                m_nBest = m_nCount;
            }
            if (!better || m_nCount == m_nMax)
                return Settle(now);
            m_nCount = m_nCount * 2 < m_nMax ? m_nCount * 2 : m_nMax;
            m_nRuns = 0;
            m_TriedFrom = now;
        }
        ++m_nRuns;
        return m_nCount;
    }

    // The count last settled on; while none is, the count tried now.
    int Chosen() const { return m_nChosen > 0 ? m_nChosen : m_nCount; }

    // The longest a worker may look for the next job.
    int64_t SpinNs() const { return m_bBusy ? 0 : kMaxSpinNs; }

private:
    void Restart()
    {
        m_bSettled = false;
        m_nCount = 1;
        m_nRuns = 0;
        m_BestNs = 0;
        m_nBest = 1;
    }

    int Settle(int64_t now)
    {
        m_nCount = m_nBest;
        m_nChosen = m_nBest;
        m_bSettled = true;
        m_SettledAt = now;
        return m_nCount;
    }

    // Other programs want every processor: a spinning worker would take
    // one from them, and this run from itself.
    bool IsMachineBusy() const
    {
        const int runnable = RunnableThreads();
        return runnable >= 0 && runnable - m_nCount >= UsableProcessors();
    }

    const int m_nMax;
    const bool m_bMeasure;
    int m_nCount;
    int m_nRuns = 0;
    int m_nBest = 1;
    int m_nChosen = 0;
    int64_t m_BestNs = 0;
    int64_t m_TimedFrom = 0;
    int64_t m_TriedFrom = 0;
    bool m_bSettled = false;
    int64_t m_SettledAt = 0;
    int64_t m_CheckedAt = 0;
    bool m_bBusy = false;
};

CUmxSweepThreads::CUmxSweepThreads(int rows, int columns)
    : m_pPrevious(t_pCurrent)
{
    t_pCurrent = this;
    const int threads = ThreadCountFor(rows, columns);
    // Set before the workers start: one that found itself left out would
    // wait to be taken back, and no one would take it.
    m_Job.active.store(threads);
    m_SpinNs.store(kMaxSpinNs);
    m_Workers.reserve(threads - 1);
    for (int thread = 1; thread < threads; ++thread) {
        try {
            m_Workers.emplace_back(&CUmxSweepThreads::WorkerLoop, this, thread);
        } catch (const std::system_error &) {
            // Fewer threads share the rows.
            break;
        }
    }
    // Workers touch the bands only once a job is published.
    m_nThreads = static_cast<int>(m_Workers.size()) + 1;
    m_nBands = m_nThreads * kBandsPerThread;
    m_pBands.reset(new sBand[m_nBands]);
    m_pDone.reset(new sDone[m_nThreads]);
    const bool measure = ForcedThreadCount() == 0 && m_nThreads > 1
                         && static_cast<int64_t>(rows) * columns / m_nThreads < kMeasureBelowNodesPerThread;
    m_pChooser.reset(new CCountChooser(m_nThreads, measure));
    m_nActive = m_nThreads;
    m_Job.active.store(m_nThreads);
}

CUmxSweepThreads::~CUmxSweepThreads()
{
    m_bQuit.store(true);
    m_Job.generation.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Wake.notify_all();
        m_Activate.notify_all();
    }
    for (std::thread &worker : m_Workers)
        worker.join();
    g_LastThreadCount.store(m_pChooser->Chosen());
    t_pCurrent = m_pPrevious;
}

CUmxSweepThreads *CUmxSweepThreads::Current()
{
    return t_pCurrent;
}

int CUmxSweepThreads::LastThreadCount()
{
    return g_LastThreadCount.load();
}

int CUmxSweepThreads::UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware ? static_cast<int>(hardware) : 1;
}

int CUmxSweepThreads::ForcedThreadCount()
{
    const char *forced = std::getenv("UMX_SWEEP_THREADS");
    if (!forced)
        return 0;
    char *end = nullptr;
    const long value = std::strtol(forced, &end, 10);
    if (end == forced || *end != '\0' || value <= 0)
        return 0;
    return value > kMaxThreads ? kMaxThreads : static_cast<int>(value);
}

int CUmxSweepThreads::ThreadCountFor(int rows, int columns)
{
    if (rows < 2 || columns < 1)
        return 1;
    int threads = ForcedThreadCount();
    if (threads == 0) {
        threads = UsableProcessors();
        const int64_t bySize = static_cast<int64_t>(rows) * columns / kMinNodesPerThread;
        if (bySize < threads)
            threads = bySize < 1 ? 1 : static_cast<int>(bySize);
        if (threads > kMaxThreads)
            threads = kMaxThreads;
    }
    return threads < rows ? threads : rows;
}

void CUmxSweepThreads::FirstBandOf(int thread, int active, int &first, int &count) const
{
    first = thread * m_nBands / active;
    count = (thread + 1) * m_nBands / active - first;
}

void CUmxSweepThreads::SetActive(int active)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nActive = active;
    m_Job.active.store(active);
    m_Activate.notify_all();
}

void CUmxSweepThreads::SweepBands(int thread, int firstBand, int bandCount, uint64_t generation)
{
    for (int k = 0; k < bandCount; ++k) {
        const int band = (firstBand + k) % m_nBands;
        std::atomic<uint64_t> &claimed = m_pBands[band].claimed;
        // A look first: a band already taken costs no exclusive fetch of
        // its line.
        uint64_t expected = generation - 1;
        if (claimed.load(std::memory_order_relaxed) != expected
            || !claimed.compare_exchange_strong(expected, generation, std::memory_order_acquire,
                                                std::memory_order_relaxed))
            continue;
        // The job is read only under a claim: it cannot change before every
        // band of its generation is done.
        const int64_t count = m_Job.rowCount;
        const int begin = static_cast<int>(count * band / m_nBands);
        const int end = static_cast<int>(count * (band + 1) / m_nBands);
        if (end > begin)
            m_Job.job(m_Job.context, m_Job.firstRow + begin, end - begin);
        sDone &done = m_pDone[thread];
        const uint64_t before = done.value.load(std::memory_order_relaxed);
        const uint64_t first = generation * kDoneScale;
        done.value.store((before > first ? before : first) + 1, std::memory_order_release);
    }
}

int CUmxSweepThreads::BandsDone(uint64_t generation) const
{
    const uint64_t first = generation * kDoneScale;
    uint64_t bands = 0;
    for (int thread = 0; thread < m_nThreads; ++thread) {
        const uint64_t value = m_pDone[thread].value.load(std::memory_order_acquire);
        if (value > first)
            bands += value - first;
    }
    return static_cast<int>(bands);
}

void CUmxSweepThreads::Run(RowJob job, void *context, int firstRow, int rowCount)
{
    if (m_Workers.empty()) {
        job(context, firstRow, rowCount);
        return;
    }
    const int64_t start = NowNs();
    const int active = m_pChooser->Next(start);
    const int64_t spin = m_pChooser->SpinNs();
    if (spin != m_SpinNs.load(std::memory_order_relaxed))
        m_SpinNs.store(spin, std::memory_order_relaxed);
    if (active != m_nActive)
        SetActive(active);
    if (active == 1) {
        // The bands keep their generation: no worker sees this sweep.
        job(context, firstRow, rowCount);
        return;
    }
    m_Job.job = job;
    m_Job.context = context;
    m_Job.firstRow = firstRow;
    m_Job.rowCount = rowCount;
    // The increment publishes the job; a sleeper is woken under the mutex so
    // that it cannot miss it between its test and its wait.
    const uint64_t generation = m_Job.generation.fetch_add(1) + 1;
    if (m_Sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Wake.notify_all();
    }
    int first, count;
    FirstBandOf(0, active, first, count);
    SweepBands(0, first, count, generation);
    TakeOverLateBands(0, first + count, generation);
    while (BandsDone(generation) < m_nBands)
        SpinPause();
}

void CUmxSweepThreads::TakeOverLateBands(int thread, int from, uint64_t generation)
{
    // Until then the others' bands are theirs, and their lines stay in
    // their caches.
    const int64_t patience = NowNs() + kStealAfterNs;
    for (unsigned spins = 0;; ++spins) {
        if (spins % 64 == 63) {
            if (BandsDone(generation) == m_nBands)
                return;
            if (NowNs() > patience) {
                SweepBands(thread, from, m_nBands, generation);
                return;
            }
        }
        SpinPause();
    }
}

uint64_t CUmxSweepThreads::WaitForWork(int thread, uint64_t seen, int64_t idleNs)
{
    if (thread >= m_Job.active.load()) {
        // Left out of the sweeps: it sleeps until it is taken back. The job
        // then published may be one already done; the band claims keep it
        // from sweeping anything twice.
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Activate.wait(lock, [&] { return m_bQuit.load() || thread < m_Job.active.load(); });
    }
    // Twice the worker's usual wait covers the next phase of a time step
    // without holding a processor through a long pause.
    const int64_t longest = m_SpinNs.load(std::memory_order_relaxed);
    const int64_t spin = std::min(longest, 2 * idleNs + kStealAfterNs);
    const int64_t until = NowNs() + spin;
    for (unsigned spins = 1; spin > 0; ++spins) {
        const uint64_t now = m_Job.generation.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        SpinPause();
        if (spins % 64 == 0) {
            if (NowNs() > until)
                break;
            // Whatever else waits for this processor runs first.
            sched_yield();
        }
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Sleepers.fetch_add(1);
    uint64_t now;
    while ((now = m_Job.generation.load()) == seen)
        m_Wake.wait(lock);
    m_Sleepers.fetch_sub(1);
    return now;
}

void CUmxSweepThreads::WorkerLoop(int thread)
{
    uint64_t seen = 0;
    // How long it usually waits from its last band to the next job.
    int64_t idleNs = 0;
    for (;;) {
        const int64_t idleFrom = NowNs();
        seen = WaitForWork(thread, seen, idleNs);
        if (m_bQuit.load())
            return;
        const int64_t idle = NowNs() - idleFrom;
        idleNs = idleNs == 0 ? idle : idleNs + (idle - idleNs) / 8;
        const int active = m_Job.active.load(std::memory_order_acquire);
        if (thread >= active)
            continue;
        int first, count;
        FirstBandOf(thread, active, first, count);
        SweepBands(thread, first, count, seen);
        TakeOverLateBands(thread, first + count, seen);
    }
}
