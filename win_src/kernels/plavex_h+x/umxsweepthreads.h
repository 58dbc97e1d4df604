// Worker threads of the processor sweep, created once per run by the time
// loop on the calculation thread and handed row bands in every phase. The
// calculation thread takes the first band itself.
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
    // when every band is done. A thread takes its own bands first, then any
    // left by a thread the system has not yet run.
    void Run(RowJob job, void *context, int firstRow, int rowCount);

    // UMX_SWEEP_THREADS when it holds a positive count, else the usable
    // processors, fewer on grids too small to repay a thread.
    static int ThreadCountFor(int rows, int columns);
    static int UsableProcessors();

private:
    void WorkerLoop(int thread);
    uint64_t WaitForWork(uint64_t seen);
    void SweepBands(int thread, uint64_t generation);

    std::vector<std::thread> m_Workers;
    CUmxSweepThreads *m_pPrevious = nullptr;

    // The job of the current generation; written only while no worker runs.
    RowJob m_Job = nullptr;
    void *m_pContext = nullptr;
    int m_nFirstRow = 0;
    int m_nRowCount = 0;

    alignas(64) std::atomic<uint64_t> m_Generation{0};
    // Generation that claimed each band last; a thread still in an older
    // generation can claim none.
    std::unique_ptr<std::atomic<uint64_t>[]> m_pBandClaims;
    int m_nBands = 1;
    alignas(64) std::atomic<int> m_Done{0};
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
    m_nBands = threads * umxsweep::kBandsPerThread;
    m_pBandClaims.reset(new std::atomic<uint64_t>[m_nBands]);
    for (int band = 0; band < m_nBands; ++band)
        m_pBandClaims[band].store(0, std::memory_order_relaxed);
    m_Workers.reserve(threads - 1);
    for (int thread = 1; thread < threads; ++thread) {
        try {
            m_Workers.emplace_back(&CUmxSweepThreads::WorkerLoop, this, thread);
        } catch (const std::system_error &) {
            // The bands of a missing thread are taken by the others.
            break;
        }
    }
}

inline CUmxSweepThreads::~CUmxSweepThreads()
{
    m_bQuit.store(true);
    m_Generation.fetch_add(1);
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

inline void CUmxSweepThreads::SweepBands(int thread, uint64_t generation)
{
    const int own = thread * umxsweep::kBandsPerThread;
    for (int k = 0; k < m_nBands; ++k) {
        const int band = (own + k) % m_nBands;
        uint64_t expected = generation - 1;
        if (!m_pBandClaims[band].compare_exchange_strong(expected, generation, std::memory_order_acquire,
                                                         std::memory_order_relaxed))
            continue;
        // The job is read only under a claim: it cannot change before every
        // band of its generation is done.
        const int64_t count = m_nRowCount;
        const int begin = static_cast<int>(count * band / m_nBands);
        const int end = static_cast<int>(count * (band + 1) / m_nBands);
        if (end > begin)
            m_Job(m_pContext, m_nFirstRow + begin, end - begin);
        m_Done.fetch_add(1, std::memory_order_release);
    }
}

inline void CUmxSweepThreads::Run(RowJob job, void *context, int firstRow, int rowCount)
{
    m_Job = job;
    m_pContext = context;
    m_nFirstRow = firstRow;
    m_nRowCount = rowCount;
    if (m_Workers.empty()) {
        m_Job(m_pContext, m_nFirstRow, m_nRowCount);
        return;
    }
    m_Done.store(0, std::memory_order_relaxed);
    // The increment publishes the job; a sleeper is woken under the mutex so
    // that it cannot miss it between its test and its wait.
    const uint64_t generation = m_Generation.fetch_add(1) + 1;
    if (m_Sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Wake.notify_all();
    }
    SweepBands(0, generation);
    for (unsigned spins = 0; m_Done.load(std::memory_order_acquire) != m_nBands; ++spins) {
        if (spins < 4096)
            umxsweep::SpinPause();
        else
            std::this_thread::yield();
    }
}

inline uint64_t CUmxSweepThreads::WaitForWork(uint64_t seen)
{
    const auto until = std::chrono::steady_clock::now() + umxsweep::kSpinTime;
    for (unsigned spins = 1;; ++spins) {
        const uint64_t now = m_Generation.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        umxsweep::SpinPause();
        if (spins % 256 == 0 && std::chrono::steady_clock::now() > until)
            break;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Sleepers.fetch_add(1);
    uint64_t now;
    while ((now = m_Generation.load()) == seen)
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
        SweepBands(thread, seen);
    }
}
