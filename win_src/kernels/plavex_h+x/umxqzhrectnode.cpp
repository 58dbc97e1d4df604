/*
 * Brings one step of a task from disk into the object and clears what the previous step left.
 * LoadStep leads: it releases the old step, has m_Indan preprocess the task, counts the steps
 * through LoadTask, selects the wanted one and reads parameters, topology, link list and output in
 * that order. Once m_Indan reports an error, the remaining readers do nothing, and its text is
 * passed to m_Error. Loads take turns on g_LoadLock, which is recursive because LoadStep calls
 * LoadTask while holding it. The timing getters hand out copies made under m_TimingLock.
 */
#include "umxqzhrectnode.h"

#include "umxnumericlocale.h"
#include "umxoutputfile.h"
#include "umxpreprocessor.h"
#include "umxrunoptions.h"
#include "umxsetupstop.h"
#include "umxstatustext.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// The preprocessed copy of a task lies beside it under one name per
// process: two windows of one task must not write, read and remove it at
// the same time.
std::recursive_mutex g_LoadLock;

// A read waits for the one ahead, which may take many seconds, only as long
// as nobody stops it: false when stopped first.
bool TakeLoadTurn(std::unique_lock<std::recursive_mutex> &turn)
{
    // Polls every 5 ms, since a blocking lock() could not notice a stop request. The stop is
    // looked at only after a failed try, so a free lock is taken at once.
    while (!turn.try_lock()) {
        if (umxsetup::StopRequested())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

CUmxQZHRectNode::CUmxQZHRectNode()
{
    ResetVariableContext(&m_Evaluator);
    m_Error.Reset();
    m_Timing.loaded = UmxLocalDateTime();
    m_sKernelIdentity = umxmode::kKernelIdentity;
}

CUmxQZHRectNode::~CUmxQZHRectNode()
{
    ReleaseStep();
}

void CUmxQZHRectNode::UmxBuildMessageMap(MfcMessageMap &)
{
}

// The format must hold exactly one %s, which receives the reader's error text.
void CUmxQZHRectNode::ReportReaderError(const char *format)
{
    m_Error.SetError(FormatText(format, m_Indan.GetErrorText()));
}

// Returns the number of steps, or 0 when stopped while waiting. After a reader error the count is
// still returned, so callers have to check the error as well.
int CUmxQZHRectNode::LoadTask(const char *taskPath)
{
    // Deferred, so that TakeLoadTurn can do the locking; the destructor unlocks on every way out.
    std::unique_lock<std::recursive_mutex> loading(g_LoadLock, std::defer_lock);
    if (!TakeLoadTurn(loading)) {
        m_Error.SetError(FormatText("Error : %s", kPreprocessorStoppedText));
        return 0;
    }
    const CRunScope scope(*this);
    SetRun(1);
    ReleaseStep();
    const int steps = m_Indan.LoadTaskAndCountSteps(taskPath);
    if (m_Indan.IsError())
        ReportReaderError("Error : %s");
    SetRun(0);
    return steps;
}

void CUmxQZHRectNode::LoadStep(const char *taskPath, int step)
{
    std::unique_lock<std::recursive_mutex> loading(g_LoadLock, std::defer_lock);
    // A stop during the wait leaves before ReleaseStep, so the step loaded earlier stays in place.
    if (!TakeLoadTurn(loading)) {
        m_Error.SetError(FormatText("Error in prepr: %s", kPreprocessorStoppedText));
        PutStatusMessage(FormatText("Step:%d;%s", step, m_Error.GetError()).c_str());
        return;
    }
    const CRunScope scope(*this);
    CNumericLocaleScope numbers;
    const int64_t start = UmxMonotonicNs();
    {
        std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
        m_Timing = sStepTiming{};
        m_Timing.nStep = step;
        m_Timing.loaded = UmxLocalDateTime();
        m_bPatternWindow[0] = 0;
        m_bPatternWindow[1] = 0;
    }
    m_sTaskPath = taskPath ? taskPath : "";
    ReleaseStep();
    // Added after m_Timing was replaced above, which would have wiped it. The start was taken
    // before that, so the figure includes the reset.
    m_Timing.nPhase[TIMING_A1_RELEASE] += UmxMonotonicNs() - start;

    std::string message;
    const int64_t preprocessStart = UmxMonotonicNs();
    m_Indan.LoadTask(m_sTaskPath.c_str());
    if (m_Indan.IsError()) {
        message = FormatText("Error in prepr: %s", m_Indan.GetErrorText());
    } else {
        // LoadTask releases the step once more and ends with SetRun(0), hence the SetRun(1) after
        // it. A step equal to the count is accepted: with 3 steps, 3 passes and 4 is refused.
        const int steps = LoadTask(m_sTaskPath.c_str());
        SetRun(1);
        if (m_Indan.IsError())
            message = FormatText("Error: %s", m_Indan.GetErrorText());
        else if (step > steps)
            message = "Error: very big step number";
    }
    if (!message.empty()) {
        // Set only now because the ReleaseStep inside LoadTask resets m_Error. It also replaces
        // the wording LoadTask may have stored.
        m_Error.SetError(message);
        PutStatusMessage(FormatText("Step:%d;%s", step, message.c_str()).c_str());
        SetRun(0);
        return;
    }
    SelectStep(step);
    m_Timing.nPhase[TIMING_A2_PREPROCESS] += UmxMonotonicNs() - preprocessStart;

    const int64_t sectionsStart = UmxMonotonicNs();
    ReadParm();
    ReadTopology();
    ReadLinkList();
    ReadOutput();
    m_Timing.nPhase[TIMING_A3_SECTIONS] += UmxMonotonicNs() - sectionsStart;

    PutStatusMessage(FormatText("Step:%d;%s", step, m_Error.GetError()).c_str());
    const CUmxQZH_IndanOutput &output = m_Indan.GetOutput();
    PutStatusOutput(output.GetTopologyOutput(), output.GetFieldOutput(), output.GetSynchronization());
    ShowModelStatus();
    SetRun(0);
}

// Has to run before m_Indan reads another task, because the signal file's name comes from the
// output settings of the step being dropped. A second call in a row closes no file, as the first
// clears m_bSignalOpen.
void CUmxQZHRectNode::ReleaseStep()
{
    // A step set up but never run to its end must not keep its signal file
    // in the process-wide table; a stream of that name another window's run
    // writes is not this object's to close.
    if (const char *signal = m_Indan.GetOutput().GetSignalName(); *signal && m_bSignalOpen)
        CloseOutputFile(signal);
    m_bSignalOpen = 0;
    m_dYmax = 0;
    m_nTmax = 0;
    m_nNumNode = 0;
    m_dT = 0;
    m_dTime = 0;
    m_dDelta = 0;
    m_dXmin = 0;
    m_dXmax = 0;
    m_dYmin = 0;
    m_nBlock = 0;
    m_nT = 0;
    m_nX = 0;
    m_nY = 0;
    m_Error.Reset();
    ShowStatusMessage("");
    ShowStatusData("");
    FreeNodeArrays();
    FreeNodeDiel();
}

void CUmxQZHRectNode::SelectStep(int step)
{
    if (m_Indan.IsError())
        return;
    m_Indan.SetStep(step);
    if (m_Indan.IsError())
        ReportReaderError("Error : %s");
}

// m_Param is replaced only after a successful read; on an error it keeps its former values.
void CUmxQZHRectNode::ReadParm()
{
    if (m_Indan.IsError())
        return;
    m_Indan.ReadParm();
    if (m_Indan.IsError())
        ReportReaderError("Error : %s");
    else
        m_Param = m_Indan.GetParam();
}

// What this and the next two readers fetch stays inside m_Indan, unlike the parameters, which are
// copied to m_Param.
void CUmxQZHRectNode::ReadTopology()
{
    if (m_Indan.IsError())
        return;
    m_Indan.ReadTopology();
    if (m_Indan.IsError())
        ReportReaderError("Error : %s");
}

void CUmxQZHRectNode::ReadLinkList()
{
    if (m_Indan.IsError())
        return;
    m_Indan.ReadLinkList();
    if (m_Indan.IsError())
        ReportReaderError("Error : %s");
}

void CUmxQZHRectNode::ReadOutput()
{
    if (m_Indan.IsError())
        return;
    m_Indan.ReadOutput();
    if (m_Indan.IsError())
        ReportReaderError("Error : %s");
}

void CUmxQZHRectNode::FreeNodeDiel()
{
    if (m_pBlocks) {
        for (int i = 0; i < m_nBlock; ++i)
            m_pBlocks[i].Free();
    }
    m_pBlocks.reset();
}

// Valid blocks run from 0 to m_nBlock - 1; anything else gives nullptr. The object keeps
// ownership, and the pointer is dead once FreeNodeDiel has run.
const CUmxQZHNodeDiel *CUmxQZHRectNode::GetNodeDiel(int block) const
{
    if (!m_pBlocks || block < 0 || block >= m_nBlock)
        return nullptr;
    return &m_pBlocks[block];
}

void CUmxQZHRectNode::SwitchTopology()
{
    // The user's switch, on the window's thread: a failed write is told in
    // the status bar and leaves the run alone.
    CUmxQZH_IndanOutput &output = m_Indan.GetOutput();
    // PutTopology is called on both sides of the flip, so it runs once under each setting. If the
    // first call fails, the second is skipped and the first message is the one shown.
    std::string failure = PutTopology();
    output.SetTopologyOutput(!output.GetTopologyOutput());
    PutStatusOutput(output.GetTopologyOutput(), output.GetFieldOutput(), output.GetSynchronization());
    if (failure.empty())
        failure = PutTopology();
    if (!failure.empty())
        PutStatusMessage(failure.c_str());
}

void CUmxQZHRectNode::WarnUser(const std::string &text)
{
    // The text goes through "%s" so that a percent sign in it is not taken for a format.
    ConsoleLog("%s", text.c_str());
    PutStatusMessage(text.c_str());
    SetLastWarning(text.c_str());
}

// The slot must be a valid index of nPhase. Times add up over repeated calls until LoadStep starts
// a new record.
void CUmxQZHRectNode::AddPhaseTime(int slot, int64_t startNs)
{
    m_Timing.nPhase[slot] += UmxMonotonicNs() - startNs;
}

// Returns a copy made under the lock, so the caller never sees a record half replaced by LoadStep.
sStepTiming CUmxQZHRectNode::GetCurrentTiming()
{
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    return m_Timing;
}

std::vector<sStepTiming> CUmxQZHRectNode::GetHistory()
{
    std::lock_guard<std::recursive_mutex> lock(m_TimingLock);
    return m_History;
}
