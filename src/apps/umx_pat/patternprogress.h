// How far a pattern calculation has got, written by the calculating thread
// and read by the progress display on another. Only counters live here: the
// reader never touches the arrays the worker frees and rebuilds.
#pragma once

#include <atomic>

class PatternProgress
{
public:
    struct Snapshot
    {
        int curveCount = 0;
        int currentCurve = 0;
        int rows = 0;
        int angleCount = 0;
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
    void StartPattern(int angles, int emitters)
    {
        m_rows.store(0, std::memory_order_release);
        m_angleCount.store(angles, std::memory_order_release);
        m_emitterCount.store(emitters, std::memory_order_release);
    }
    void SetRows(int rows) { m_rows.store(rows, std::memory_order_release); }

    Snapshot Read() const
    {
        Snapshot s;
        s.curveCount = m_curveCount.load(std::memory_order_acquire);
        s.currentCurve = m_currentCurve.load(std::memory_order_acquire);
        s.rows = m_rows.load(std::memory_order_acquire);
        s.angleCount = m_angleCount.load(std::memory_order_acquire);
        s.emitterCount = m_emitterCount.load(std::memory_order_acquire);
        return s;
    }

private:
    std::atomic<int> m_curveCount{0};
    std::atomic<int> m_currentCurve{0};
    std::atomic<int> m_rows{0};
    std::atomic<int> m_angleCount{0};
    std::atomic<int> m_emitterCount{0};
};
