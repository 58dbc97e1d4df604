/*
 * Keeps the clock data of a run and hands it out as copies. BeginRunAll clears the record,
 * AddLoadTime adds to it and EndRunAll closes it, each under the timing lock, so that a report can
 * be requested in between.
 */
#include "umxqzhrunnode.h"

#include <sys/resource.h>

void CUmxQZHRunNode::BeginRunAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    m_History.clear();
    m_nPreRunNs = 0;
    m_nRunWallNs = 0;
    m_nRunStartNs = UmxMonotonicNs();
    m_RunStartDate = UmxLocalDateTime();
    m_bRunAll = 1;
    m_bSeries = 1;
    // Marks the CPU times as not measured until EndRunAll fills them in.
    m_dCpuTime[0] = -1;
    m_dCpuTime[1] = -1;
}

void CUmxQZHRunNode::AddLoadTime(int64_t ns)
{
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    m_nPreRunNs += ns;
}

void CUmxQZHRunNode::EndRunAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    m_bSeries = 0;
    m_nRunWallNs = UmxMonotonicNs() - m_nRunStartNs;
    rusage usage{};
    // RUSAGE_THREAD covers the calling thread only, so this has to run on the thread whose CPU
    // time is wanted.
    if (getrusage(RUSAGE_THREAD, &usage) == 0) {
        m_dCpuTime[0] = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec * 1e-6;
        m_dCpuTime[1] = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec * 1e-6;
    }
}

void CUmxQZHRunNode::DropStoppedRead()
{
    ReleaseStep();
    m_Indan.UnLoad();
}

void CUmxQZHRunNode::MarkSingleStepRun()
{
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    m_bRunAll = 0;
}

sRunTiming CUmxQZHRunNode::GetRunTiming()
{
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    sRunTiming run;
    run.nLoadNs = m_nPreRunNs;
    run.nRunStartNs = m_nRunStartNs;
    run.nRunWallNs = m_nRunWallNs;
    // A single step in progress is a run too.
    run.bRunning = m_bSeries || IsBusy();
    run.bRunAll = m_bRunAll;
    run.dCpuUser = m_dCpuTime[0];
    run.dCpuSystem = m_dCpuTime[1];
    run.start = m_RunStartDate;
    return run;
}

sCalcTimeData CUmxQZHRunNode::GetCalcTimeData()
{
    // Held over all the copies, so they belong to one moment. GetRunTiming takes the same lock
    // again, which works only because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    sCalcTimeData data;
    data.nFrequency = m_nTimerFrequency;
    data.current = m_Timing;
    data.history = m_History;
    data.run = GetRunTiming();
    data.taskPath = m_sTaskPath;
    data.kernelIdent = m_sKernelIdentity;
    return data;
}
