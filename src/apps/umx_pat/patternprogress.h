// How far a pattern calculation has got, written by the calculating thread
// and read by the progress display on another. Only counters live here: the
// reader never touches the arrays the worker frees and rebuilds. The work of
// one pattern counts the rows of its table and the angle steps of its
// statistics, which take by far the longest on a large array.
#pragma once

#include <atomic>

class PatternProgress
{
public:
    struct Snapshot
    {
        int curveCount = 0;
        int currentCurve = 0;
        int done = 0;
        int total = 0;
        int emitterCount = 0;
    };

    void Reset()
    {
        m_curveCount.store(0, std::memory_order_release);
        m_currentCurve.store(0, std::memory_order_release);
        StartPattern(0, 0);
    }
    void SetCurveCount(int count) { m_curveCount.store(count, std::memory_order_release); }
    void SetCurrentCurve(int index) { m_currentCurve.store(index, std::memory_order_release); }
    virtual ~PatternProgress() = default;

    void StartPattern(int total, int emitters)
    {
        m_done.store(0, std::memory_order_release);
        m_total.store(total, std::memory_order_release);
        m_emitterCount.store(emitters, std::memory_order_release);
    }
    virtual void SetDone(int done) { m_done.store(done, std::memory_order_release); }

    Snapshot Read() const
    {
        Snapshot s;
        s.curveCount = m_curveCount.load(std::memory_order_acquire);
        s.currentCurve = m_currentCurve.load(std::memory_order_acquire);
        s.done = m_done.load(std::memory_order_acquire);
        s.total = m_total.load(std::memory_order_acquire);
        s.emitterCount = m_emitterCount.load(std::memory_order_acquire);
        return s;
    }

private:
    std::atomic<int> m_curveCount{0};
    std::atomic<int> m_currentCurve{0};
    std::atomic<int> m_done{0};
    std::atomic<int> m_total{0};
    std::atomic<int> m_emitterCount{0};
};
