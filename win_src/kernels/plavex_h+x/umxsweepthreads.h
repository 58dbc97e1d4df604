// Worker threads of the processor sweep, created once per run by the time
// loop on the calculation thread and handed row bands in every phase. The
// calculation thread sweeps the first bands itself.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

class CUmxSweepThreads
{
public:
    using RowJob = void (*)(void *context, int firstRow, int rowCount);

    // Threads for a run over `rows` x `columns` swept nodes; the pool is
    // the calling thread's current one until it is destroyed.
    CUmxSweepThreads(int rows, int columns);
    ~CUmxSweepThreads();
    CUmxSweepThreads(const CUmxSweepThreads &) = delete;
    CUmxSweepThreads &operator=(const CUmxSweepThreads &) = delete;

    // The pool of the run on the calling thread, or null.
    static CUmxSweepThreads *Current();

    // Threads that share a sweep, the calling thread included.
    int GetThreadCount() const { return static_cast<int>(m_Workers.size()) + 1; }

    // Splits the rows into contiguous bands, a few a thread, and returns
    // when every band is done. Each thread sweeps its own bands, the same
    // rows in every phase, so they stay in its cache; bands a thread has
    // not begun after a while (the system has not run it) are taken by the
    // calling thread.
    void Run(RowJob job, void *context, int firstRow, int rowCount);

    // UMX_SWEEP_THREADS when it holds a positive count, else the usable
    // processors, fewer on grids too small to repay a thread.
    static int ThreadCountFor(int rows, int columns);
    static int UsableProcessors();

private:
    void WorkerLoop(int thread);
    uint64_t WaitForWork(uint64_t seen);
    void SweepBands(int thread, int firstBand, int bandCount, uint64_t generation);
    int BandsDone(uint64_t generation) const;

    std::vector<std::thread> m_Workers;
    CUmxSweepThreads *m_pPrevious = nullptr;

    // The job rides in the line of its generation number, so a worker
    // fetches both at once; the job is written only before the number.
    struct alignas(64) sJob
    {
        std::atomic<uint64_t> generation{0};
        RowJob job = nullptr;
        void *context = nullptr;
        int firstRow = 0;
        int rowCount = 0;
    } m_Job;
    // Generation that claimed a band last; a thread still in an older
    // generation can claim none. A line each: a thread mostly claims its
    // own bands, and these lines then never leave its cache.
    struct alignas(64) sBand
    {
        std::atomic<uint64_t> claimed{0};
    };
    std::unique_ptr<sBand[]> m_pBands;
    int m_nBands = 1;
    // Per thread: generation * kDoneScale + bands it finished in it.
    struct alignas(64) sDone
    {
        std::atomic<uint64_t> value{0};
    };
    std::unique_ptr<sDone[]> m_pDone;
    int m_nThreads = 1;
    alignas(64) std::atomic<int> m_Sleepers{0};
    std::atomic<bool> m_bQuit{false};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
};

namespace umxsweep {

inline thread_local CUmxSweepThreads *t_pCurrent = nullptr;

// A thread is worth its hand-over only with this many nodes to update.
inline constexpr int64_t kMinNodesPerThread = 2048;
inline constexpr int kMaxThreads = 256;
inline constexpr int kBandsPerThread = 4;
// Bands a thread finished, counted within its generation number.
inline constexpr uint64_t kDoneScale = 65536;
// How much longer than its own bands the calculation thread waits for the
// others before it takes over what they have not begun.
inline constexpr auto kStealAfter = std::chrono::microseconds(20);

inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

// Between two sweeps the calculation thread excites the ports, walks the
// blocks and writes a signal row: workers keep spinning that long rather
// than sleep and be woken late.
inline constexpr auto kSpinTime = std::chrono::microseconds(300);

}  // namespace umxsweep

inline CUmxSweepThreads::CUmxSweepThreads(int rows, int columns)
    : m_pPrevious(umxsweep::t_pCurrent)
{
    umxsweep::t_pCurrent = this;
    const int threads = ThreadCountFor(rows, columns);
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
    m_nBands = m_nThreads * umxsweep::kBandsPerThread;
    m_pBands.reset(new sBand[m_nBands]);
    m_pDone.reset(new sDone[m_nThreads]);
}

inline CUmxSweepThreads::~CUmxSweepThreads()
{
    m_bQuit.store(true);
    m_Job.generation.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Wake.notify_all();
    }
    for (std::thread &worker : m_Workers)
        worker.join();
    umxsweep::t_pCurrent = m_pPrevious;
}

inline CUmxSweepThreads *CUmxSweepThreads::Current()
{
    return umxsweep::t_pCurrent;
}

inline int CUmxSweepThreads::UsableProcessors()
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

inline int CUmxSweepThreads::ThreadCountFor(int rows, int columns)
{
    if (rows < 2 || columns < 1)
        return 1;
    int threads = 0;
    if (const char *forced = std::getenv("UMX_SWEEP_THREADS")) {
        char *end = nullptr;
        const long value = std::strtol(forced, &end, 10);
        if (end != forced && *end == '\0' && value > 0)
            threads = value > umxsweep::kMaxThreads ? umxsweep::kMaxThreads : static_cast<int>(value);
    }
    if (threads == 0) {
        threads = UsableProcessors();
        const int64_t bySize = static_cast<int64_t>(rows) * columns / umxsweep::kMinNodesPerThread;
        if (bySize < threads)
            threads = bySize < 1 ? 1 : static_cast<int>(bySize);
        if (threads > umxsweep::kMaxThreads)
            threads = umxsweep::kMaxThreads;
    }
    return threads < rows ? threads : rows;
}

inline void CUmxSweepThreads::SweepBands(int thread, int firstBand, int bandCount, uint64_t generation)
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
        const uint64_t first = generation * umxsweep::kDoneScale;
        done.value.store((before > first ? before : first) + 1, std::memory_order_release);
    }
}

inline int CUmxSweepThreads::BandsDone(uint64_t generation) const
{
    const uint64_t first = generation * umxsweep::kDoneScale;
    uint64_t bands = 0;
    for (int thread = 0; thread < m_nThreads; ++thread) {
        const uint64_t value = m_pDone[thread].value.load(std::memory_order_acquire);
        if (value > first)
            bands += value - first;
    }
    return static_cast<int>(bands);
}

inline void CUmxSweepThreads::Run(RowJob job, void *context, int firstRow, int rowCount)
{
    if (m_Workers.empty()) {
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
    const auto start = std::chrono::steady_clock::now();
    SweepBands(0, 0, umxsweep::kBandsPerThread, generation);
    // A thread the system has not run for a while leaves its bands to this
    // one; until then the others' bands are theirs, and their lines stay
    // in their caches.
    const auto own = std::chrono::steady_clock::now() - start;
    const auto patience = own + umxsweep::kStealAfter;
    for (unsigned spins = 0; BandsDone(generation) < m_nBands; ++spins) {
        if (spins % 64 == 63 && std::chrono::steady_clock::now() - start > patience)
            SweepBands(0, umxsweep::kBandsPerThread, m_nBands - umxsweep::kBandsPerThread, generation);
        else
            umxsweep::SpinPause();
    }
}

inline uint64_t CUmxSweepThreads::WaitForWork(uint64_t seen)
{
    const auto until = std::chrono::steady_clock::now() + umxsweep::kSpinTime;
    for (unsigned spins = 1;; ++spins) {
        const uint64_t now = m_Job.generation.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        umxsweep::SpinPause();
        if (spins % 256 == 0 && std::chrono::steady_clock::now() > until)
            break;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Sleepers.fetch_add(1);
    uint64_t now;
    while ((now = m_Job.generation.load()) == seen)
        m_Wake.wait(lock);
    m_Sleepers.fetch_sub(1);
    return now;
}

inline void CUmxSweepThreads::WorkerLoop(int thread)
{
    uint64_t seen = 0;
    for (;;) {
        seen = WaitForWork(seen);
        if (m_bQuit.load())
            return;
        SweepBands(thread, thread * umxsweep::kBandsPerThread, umxsweep::kBandsPerThread, seen);
    }
}
