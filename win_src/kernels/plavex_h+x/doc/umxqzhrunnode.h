// The computation object as the document owns it: the kernel proper plus
// the run-level timing of a run of all steps, which the calculation-time
// report reads.
#pragma once

#include "umxqzhrectnode.h"
#include "umxruntiming.h"

#include <atomic>

class CUmxQZHRunNode : public CUmxQZHRectNode
{
public:
    // Start of a run of all steps: the step records are emptied, the clocks
    // start, the processor times become unknown.
    void BeginRunAll();
    void AddLoadTime(int64_t ns);
    // End of a run of all steps: wall time and the processor times of the
    // calling thread.
    void EndRunAll();
    // A run of one step keeps its own run records (the kernel starts them).
    void MarkSingleStepRun();

    // The document's stop holds from the Stop command until its next run
    // starts, also for a run whose thread has not begun yet.
    void AskStop()
    {
        m_bStopAsked = true;
        Stop();
    }
    void ForgetStop() { m_bStopAsked = false; }
    int IsStopAsked() const override { return m_bStopAsked.load() ? 1 : 0; }
    // The stop request a run's thread names from its start: the task's read
    // and the steps' reads look at it as the set-up does.
    const std::atomic<bool> *StopAskedFlag() const { return &m_bStopAsked; }
    // A read of the task or a step that a stop cut short leaves no step:
    // the next run reads its step anew.
    void DropStoppedRead();

    // The folder the reader puts before the task's relative result names.
    const char *GetTaskFolder() const { return m_Indan.GetTaskFolder(); }

    sRunTiming GetRunTiming();
    // Everything the report needs, copied under the timing lock.
    sCalcTimeData GetCalcTimeData();

private:
    int m_bRunAll = 0;
    std::atomic<bool> m_bStopAsked{false};
};
