// The run of a loaded step on the calculation thread: grid set-up, the time
// loop in groups of phases (four in X, two in H) with stop and resume, the end of the run
// and the step's timing record.
#include "umxqzhrectnode.h"

#include "cexception.h"
#include "umxnumericlocale.h"
#include "umxoutputfile.h"
#include "umxrunoptions.h"
#include "umxsetupstop.h"
#include "umxstatustext.h"
#include "umxsweepthreads.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/resource.h>

namespace {

// A stop before the first time step has taken no time per step.
double SecondsPerStep(long elapsed, int steps)
{
    return steps > 0 ? static_cast<double>(elapsed) / steps : 0.0;
}

UmxStepMelody g_StepMelody = nullptr;
UmxTaskMelody g_TaskMelody = nullptr;

// The progress refresh comes every 100 time steps.
constexpr int kStepsPerCall = umxmode::kStepsPerCall;

// Adds half a hundredth and cuts off the rest: 1.237 becomes 123.7, then 124.2, then 124, and
// comes back as 1.24. The cut goes through int, so this holds for values from zero up to about 21
// million.
double RoundToHundredths(double value)
{
    return static_cast<int>(value * 100 + 0.5) * 0.01;
}


}  // namespace

void SetFinishMelodies(UmxStepMelody step, UmxTaskMelody task)
{
    g_StepMelody = step;
    g_TaskMelody = task;
}

void CUmxQZHRectNode::RunStep()
{
    if (m_bBusy)
        return;
    m_bBusy = 1;
    const CRunScope scope(*this);
    CNumericLocaleScope numbers;
    const int64_t start = UmxMonotonicNs();
    {
        std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
        // A run outside a series starts its own record: wall clock, date and CPU times begin anew
        // here. Within a series these and the history are left as they stand.
        if (!m_bSeries) {
            if (m_bHistoryResetRequest) {
                m_History.clear();
                m_bHistoryResetRequest = 0;
            } else if (!m_History.empty()) {
                const sStepTiming &last = m_History.back();
                // Suppose the last entry is step 3. Running step 2 clears the history, and so does
                // step 3 if that entry was not a stop. A stopped step 3 keeps it, because the
                // resumed run replaces that entry at the end; step 4 keeps it and is appended.
                if (m_Timing.nStep < last.nStep || (m_Timing.nStep == last.nStep && last.nState != STEP_STATE_STOPPED))
                    m_History.clear();
            }
            m_nPreRunNs = 0;
            m_nRunStartNs = UmxMonotonicNs();
            m_RunStartDate = UmxLocalDateTime();
            m_dCpuTime[0] = -1;
            m_dCpuTime[1] = -1;
        }
        if (m_Timing.nState == STEP_STATE_NOT_RUN)
            m_Timing.started = UmxLocalDateTime();
        m_Timing.nState = STEP_STATE_RUNNING;
    }

    try {
        // The lock is released by now, so the long calculation does not hold up code that waits
        // for it. Whatever is thrown ends as text in m_Error, so the signal file is still closed,
        // the record written and the busy flag cleared below.
        RunStepBody();
    } catch (CException *exception) {
        char text[512] = {};
        exception->GetErrorMessage(text, sizeof text);
        delete exception;
        m_Error.SetError(FormatText("Exception in calculation: %s", text[0] ? text : "not enough memory"));
    } catch (const std::bad_alloc &) {
        m_Error.SetErrorText("Exception in calculation: Not enough memory");
    } catch (...) {
        m_Error.SetErrorText("Exception in calculation");
    }
    LeaveCard();

    const char *signalName = SignalFileName();
    if (*signalName) {
        // Closing can bring out a write error that was still buffered, so it comes before the
        // state is chosen: such a step ends as an error, not as finished. An earlier error keeps
        // its text.
        const int error = CloseOutputFile(signalName);
        m_bSignalOpen = 0;
        if (error && !m_Error.IsError())
            m_Error.SetError(OutputWriteErrorText(signalName, error));
    }
    m_Timing.nTDone = m_nT;
    int state;
    // An error outranks the step count. Without one, 400 of 1000 steps gives stopped and 1000 of
    // 1000 gives finished, even if a stop came during the last group. An m_nTmax of zero or less
    // counts as stopped.
    if (m_Error.IsError() || m_Indan.IsError())
        state = STEP_STATE_ERROR;
    else if (m_nTmax <= 0 || m_nT < m_nTmax)
        state = STEP_STATE_STOPPED;
    else
        state = STEP_STATE_FINISHED;

    {
        std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
        m_Timing.nState = state;
        m_Timing.nPhase[TIMING_RUNSTEP_WALL] += UmxMonotonicNs() - start;
        // A resumed step takes the place of its own stopped entry, so stop and resume leave one
        // entry for it, not two.
        if (!m_History.empty() && m_History.back().nStep == m_Timing.nStep
            && m_History.back().nState == STEP_STATE_STOPPED)
            m_History.back() = m_Timing;
        else
            m_History.push_back(m_Timing);
        if (!m_bSeries) {
            m_nRunWallNs = UmxMonotonicNs() - m_nRunStartNs;
            rusage usage{};
            // Counts the calling thread alone, from the thread's start; work done on other threads
            // is not in these two figures.
            if (getrusage(RUSAGE_THREAD, &usage) == 0) {
                m_dCpuTime[0] = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec * 1e-6;
                m_dCpuTime[1] = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec * 1e-6;
            }
        }
    }
    m_bBusy = 0;
    // RunStepBody can leave by an error or an exception with the run flag still up; this clears it
    // in those cases too.
    SetRun(0);
}

bool CUmxQZHRectNode::IsRunGoing() const
{
    return IsRun() && !IsStopAsked() && !IsStopRequested();
}

void CUmxQZHRectNode::ShowCancel()
{
    PutStatusMessage(FormatText("User cancel run step %d thread", m_Indan.GetStep()).c_str());
}

void CUmxQZHRectNode::RunStepBody()
{
    if (IsRun() || m_Indan.IsError())
        return;
    // A Stop before this run began is seen below, through the flags of the
    // program and of the document.
    m_bSetUpStop.store(false);
    const umxsetup::CStopScope stopScope(&m_bSetUpStop);
    SetRun(1);
    const int step = m_Indan.GetStep();
    // A stop of the program, or of this run, that came before the flag was set.
    if (!IsRun() || m_bSetUpStop.load() || IsStopRequested() || IsStopAsked()) {
        ShowCancel();
        return;
    }
    InitStep();
    // The error is looked at before the stop, here and after the time loop, so a failed step is
    // not reported as cancelled. The text stays in m_Error, from which RunStep sets the error
    // state.
    if (m_Error.IsError()) {
        PutStatusMessage(FormatText("Step:%d;%s", step, m_Error.GetError()).c_str());
        return;
    }
    if (!IsRun()) {
        ShowCancel();
        return;
    }
    TimeLoop();
    if (m_Error.IsError()) {
        PutStatusMessage(FormatText("Step:%d;%s", step, m_Error.GetError()).c_str());
        return;
    }
    if (!IsRun()) {
        ShowCancel();
        return;
    }
    const int64_t soundStart = UmxMonotonicNs();
    PlayEndSound();
    AddPhaseTime(TIMING_E1_SOUND, soundStart);
    SetRun(0);
}

// Runs groups of kStepsPerCall steps until m_nT reaches m_nTmax. Errors, stops and progress are
// handled between groups, at the top of the loop. An error or a stop seen there returns without
// FinishOutput, so a stopped step calculates no S-matrix and keeps m_nT for its next run.
void CUmxQZHRectNode::TimeLoop()
{
    if (m_Error.IsError() || !IsRun())
        return;
    const int step = m_Indan.GetStep();
    PutStatusMessage(FormatText("Run Step %d", step).c_str());
    int counter = 0;
    const time_t now = time(nullptr);
    if (m_nT == 0) {
        m_ClockStart = now;
        m_ClockLast = now;
    } else {
        // A stopped step goes on: the elapsed time continues without the pause.
        counter = m_nT % 100;
        // With a start at 1000, a stop at 1060 and a resume at 5000, the start moves to 4940 and
        // the count goes on from 60 seconds. The counter likewise picks up within its hundred: at
        // m_nT 240 it is 40, so the next refresh falls at 300.
        m_ClockStart = now - (m_ClockLast - m_ClockStart);
    }

    std::string device;
    const bool onCard = SetupComputeDevice(device);
    CUmxSweepThreads sweepThreads(onCard ? 0 : m_nY - 2, m_nX - 2);
    std::strncpy(m_Timing.szDevice, device.c_str(), sizeof m_Timing.szDevice - 1);
    m_Timing.szDevice[sizeof m_Timing.szDevice - 1] = '\0';
    if (device != "CPU")
        PutStatusMessage(device.c_str());
    const int64_t loopStart = UmxMonotonicNs();
    const double timeUnit = m_Param.GetTimeUnit();
    const char *timeUnitName = m_Param.GetTimeUnitName();
    bool rowsTold = false;

    while (m_nT < m_nTmax) {
        if (m_Error.IsError()) {
            if (onCard)
                DownloadFromCard();
            AddPhaseTime(TIMING_LOOP_TOTAL, loopStart);
            m_Timing.nTDone = m_nT;
            return;
        }
        if (!IsRun()) {
            if (onCard) {
                const std::string cardError = DownloadFromCard();
                if (!cardError.empty() && !m_Error.IsError())
                    m_Error.SetError(cardError);
            }
            AddPhaseTime(TIMING_LOOP_TOTAL, loopStart);
            m_Timing.nTDone = m_nT;
            m_ClockLast = time(nullptr);
            const long elapsed = static_cast<long>(m_ClockLast - m_ClockStart);
            PutStatusData(FormatText("nT:%d(%lg%s);%ld;%lg", m_nT, RoundToHundredths(m_dTime / timeUnit),
                                     timeUnitName, elapsed, SecondsPerStep(elapsed, m_nT))
                              .c_str());
            return;
        }
        // The test is for exactly 100, which works because both group sizes, 4 and 2, divide it.
        // The counter then restarts at the group size, not at zero, as this pass still runs a
        // group: in X it becomes 4 at m_nT 100, and the next refresh comes at 200.
        if (counter == 100) {
            const int64_t reportStart = UmxMonotonicNs();
            m_ClockLast = time(nullptr);
            ReportProgress(step, RoundToHundredths(m_dTime / timeUnit), timeUnitName);
            m_Timing.nTDone = m_nT;
            AddPhaseTime(TIMING_C7_STATUS, reportStart);
            if (!rowsTold) {
                rowsTold = true;
                ReachRunMoment(UmxRunMoment::Calculating, [this] { return IsRunGoing(); });
            }
            counter = kStepsPerCall;
        } else {
            counter += kStepsPerCall;
        }
        if (onCard)
            GpuTimeStep();
        else
            CpuStep();
    }

    AddPhaseTime(TIMING_LOOP_TOTAL, loopStart);
    if (onCard) {
        const std::string cardError = DownloadFromCard();
        if (!cardError.empty() && !m_Error.IsError())
            m_Error.SetError(cardError);
    }
    m_Timing.nTDone = m_nT;
    m_ClockLast = time(nullptr);
    const long elapsed = static_cast<long>(m_ClockLast - m_ClockStart);
    PutStatusData(FormatText("nT:%d;%ld;%lg", m_nT, elapsed, SecondsPerStep(elapsed, m_nT)).c_str());

    const CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
    // The first window flag is up but the second is still down at the last step. The step becomes
    // an error, yet FinishOutput below still works out the S-matrix; the automatic export is
    // skipped.
    if (!m_Error.IsError() && IsRun() && m_nT >= m_nTmax && distribution.IsActive() && m_bPatternWindow[0]
        && !m_bPatternWindow[1]) {
        m_Error.SetError(FormatText(
            "Directional pattern window ends at %lg %s, after the calculation time: DN files are not written",
            distribution.GetTmax() / timeUnit, timeUnitName));
    }
    const int64_t finishStart = UmxMonotonicNs();
    FinishOutput();
    if constexpr (umxmode::kHMode)
        AutoExportPattern();
    AddPhaseTime(TIMING_D2_END_OF_RUN, finishStart);
}

void CUmxQZHRectNode::AutoExportPattern()
{
    const char *flag = std::getenv("UMX_AUTO_DN");
    // Only the first character counts, so 1 and 10 both switch the export on. A step already in
    // error leaves here, which means the Reset below can drop only an error of the export itself.
    if (!flag || flag[0] != '1' || m_Error.IsError())
        return;
    ExportToDirectionalPattern();
    if (m_Error.IsError()) {
        // A failed export must not turn a calculated step into a failed one.
        ConsoleLog("WARNING: UMX_AUTO_DN: %s", m_Error.GetError());
        m_Error.Reset();
    }
}

// Relies on the caller having just set m_ClockLast. For 3725 seconds the last form gives 1 hour,
// 62 % 60 = 2 minutes and 5 seconds; exactly 60 still shows as seconds and exactly 3600 as 60
// minutes.
void CUmxQZHRectNode::ReportProgress(int step, double shownTime, const char *timeUnitName)
{
    PutStatusData(FormatText("nT:%d;Time:%lg%s", m_nT, shownTime, timeUnitName).c_str());
    const int seconds = static_cast<int>(m_ClockLast - m_ClockStart);
    if (seconds <= 60)
        PutStatusMessage(FormatText("Run Step %d  ElapsTime: %2d", step, seconds).c_str());
    else if (seconds <= 3600)
        PutStatusMessage(FormatText("Run Step %d  ElapsTime: %2d:%2d", step, seconds / 60, seconds % 60).c_str());
    else
        PutStatusMessage(FormatText("Run Step %d  ElapsTime: %2d:%2d:%2d", step, seconds / 3600, seconds / 60 % 60,
                                    seconds % 60)
                             .c_str());
}

void CUmxQZHRectNode::CpuStep()
{
    if (!m_Error.IsError() && IsRun())
        CpuTimeStep();
}

void CUmxQZHRectNode::FinishOutput()
{
    CUmxQZH_IndanOutput &output = m_Indan.GetOutput();
    const char *name = output.GetSignalName();
    const int error = FlushOutputFile(name);
    if (error) {
        // An S-matrix of a short signal file would pass for a result.
        if (!m_Error.IsError())
            m_Error.SetError(OutputWriteErrorText(name, error));
        return;
    }
    ReachRunMoment(UmxRunMoment::WritingSMatrix, [this] { return IsRunGoing(); });
    output.CalculateSMatrix();
    if (!m_Error.IsError() && *output.GetSMatrixErrorText())
        m_Error.SetError(output.GetSMatrixErrorText());
    if (*output.GetSMatrixWarningText()) {
        const std::string warning = FormatText("WARNING: %s", output.GetSMatrixWarningText());
        ConsoleLog("%s", warning.c_str());
        SetLastWarning(warning.c_str());
        PutStatusMessage(warning.c_str());
    }
}

void CUmxQZHRectNode::PlayEndSound()
{
    if (!IsSound() || IsCloseAtEnd())
        return;
    const int step = m_Indan.GetStep();
    // The last step plays only the task melody: if that one is null there is silence, with no
    // fall-back to the step melody.
    if (step == m_Indan.RecountSteps()) {
        if (g_TaskMelody)
            g_TaskMelody();
    } else if (g_StepMelody) {
        g_StepMelody(step);
    }
}
