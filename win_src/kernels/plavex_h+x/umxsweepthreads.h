// Worker threads of the processor sweep, created once per run by the time
// loop on the calculation thread and handed row bands in every phase. The
// calculation thread sweeps the first bands itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

    // Threads that may share a sweep, the calling thread included.
    int GetThreadCount() const { return m_nThreads; }
    // Threads sharing the sweeps now: the forced count, or the count the
    // timing of the sweeps so far found best.
    int GetActiveThreads() const { return m_nActive; }
    // The count the last pool in this process settled on (the forced one,
    // or the one its timing found best), 0 before any.
    static int LastThreadCount();

    // Splits the rows into contiguous bands, a few a thread, and returns
    // when every band is done. Each thread sweeps its own bands, the same
    // rows in every phase, so they stay in its cache; bands a thread has
    // not begun after a while (the system has not run it) are taken by the
    // threads that are done with their own.
    void Run(RowJob job, void *context, int firstRow, int rowCount);

    // UMX_SWEEP_THREADS when it holds a positive count, else the usable
    // processors, fewer on grids too small to repay a thread.
    static int ThreadCountFor(int rows, int columns);
    static int UsableProcessors();
    // The count UMX_SWEEP_THREADS forces, 0 when it forces none.
    static int ForcedThreadCount();

private:
    class CCountChooser;

    void WorkerLoop(int thread);
    uint64_t WaitForWork(int thread, uint64_t seen, int64_t idleNs);
    void SweepBands(int thread, int firstBand, int bandCount, uint64_t generation);
    void TakeOverLateBands(int thread, int from, uint64_t generation);
    int BandsDone(uint64_t generation) const;
    void FirstBandOf(int thread, int active, int &first, int &count) const;
    void SetActive(int active);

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
        std::atomic<int> active{1};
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
    int m_nActive = 1;
    std::unique_ptr<CCountChooser> m_pChooser;
    // The longest a worker looks for the next job before it sleeps.
    alignas(64) std::atomic<int64_t> m_SpinNs{0};
    std::atomic<int> m_Sleepers{0};
    std::atomic<bool> m_bQuit{false};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    // Workers left out of the sweeps wait here until they are taken back.
    std::condition_variable m_Activate;
};
