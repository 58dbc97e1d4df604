#include "plavo_hdoc.h"

#include "cexception.h"
#include "cwinthread.h"
#include "threadwait.h"
#include "umxcalctimereport.h"
#include "umxliberror.h"
#include "umxoutputfile.h"
#include "umxoutputformat.h"
#include "umxrunclaims.h"
#include "umxrunfiles.h"
#include "umxrunoptions.h"
#include "umxsetupstop.h"
#include "umxstatustext.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <sys/stat.h>

namespace {

// Win32 wake mask and peek flag of the waits.
constexpr DWORD kAllInput = 0x04FF;
constexpr UINT kRemoveMessage = 1;

thread_local CPlavo_HDoc *t_calculating = nullptr;

// What tells a file apart from the one it was: device, inode, size and the
// time of its last change; empty when it is not there.
std::vector<long long> FileStamp(const char *path)
{
    struct stat info{};
    if (!path || !*path || stat(path, &info) != 0)
        return {};
    return {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
            static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
            static_cast<long long>(info.st_mtim.tv_nsec)};
}

// Steps as a short list: "1-3, 5".
std::string StepListText(const std::vector<int> &steps)
{
    std::string text;
    for (size_t i = 0; i < steps.size();) {
        size_t j = i;
        while (j + 1 < steps.size() && steps[j + 1] == steps[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += std::to_string(steps[i]);
        if (j > i)
            text += (j == i + 1 ? ", " : "-") + std::to_string(steps[j]);
        i = j + 1;
    }
    return text;
}

// The document of the calculation thread for as long as its body runs; a
// run's claim on its files ends with the thread, work beside the window
// leaves the claim to the run it begins.
class CalculatingScope
{
public:
    CalculatingScope(CPlavo_HDoc *doc, bool endsClaim) : m_doc(doc), m_bEndsClaim(endsClaim) { t_calculating = doc; }
    ~CalculatingScope()
    {
        t_calculating = nullptr;
        if (m_bEndsClaim)
            ReleaseRunFiles(m_doc);
    }
    CalculatingScope(const CalculatingScope &) = delete;
    CalculatingScope &operator=(const CalculatingScope &) = delete;

private:
    CPlavo_HDoc *m_doc;
    bool m_bEndsClaim;
};

}  // namespace

CPlavo_HDoc::CPlavo_HDoc() = default;

CPlavo_HDoc::~CPlavo_HDoc()
{
    // Its thread works on this object to its last row: a task that goes
    // stops, and is waited for, before it is taken away.
    if (m_pThread) {
        Stop();
        WaitForSingleObject(m_pThread->m_hThread, INFINITE);
    }
    delete m_pThread;
}

bool CPlavo_HDoc::HoldsRunningThread() const
{
    DWORD code = 0;
    return m_pThread && m_pThread->m_hThread && GetExitCodeThread(m_pThread->m_hThread, &code) && code == STILL_ACTIVE;
}

void CPlavo_HDoc::EndRunThread()
{
    m_bRunAsked = 0;
    NotifyRunEnded();
}

bool CPlavo_HDoc::StopWanted() const
{
    return !m_bRun || m_Node.IsStopAsked() || IsStopRequested();
}

bool CPlavo_HDoc::ReadStopped(int step)
{
    // Only a read the stop cut short; one that ended by itself before the
    // stop keeps its step, and an error its text.
    if (!m_Node.IsError() || !StopWanted())
        return false;
    m_Node.DropStoppedRead();
    PutStatusMessage(FormatText("User cancel run step %d thread", step).c_str());
    return true;
}

void CPlavo_HDoc::SetResult(int code)
{
    m_nRunResult = code;
    SetExitCode(code);
}

void CPlavo_HDoc::SetRunFailure(const std::string &text)
{
    std::lock_guard<std::mutex> lock(m_FailureLock);
    m_sRunFailure = text;
}

std::string CPlavo_HDoc::GetRunFailure() const
{
    std::lock_guard<std::mutex> lock(m_FailureLock);
    return m_sRunFailure;
}

void CPlavo_HDoc::SetRunEnd(const std::string &summary, const std::string &warning)
{
    std::lock_guard<std::mutex> lock(m_FailureLock);
    m_sRunSummary = summary;
    m_sRunWarning = warning;
}

std::string CPlavo_HDoc::GetRunSummary() const
{
    std::lock_guard<std::mutex> lock(m_FailureLock);
    return m_sRunSummary;
}

std::string CPlavo_HDoc::GetRunWarning() const
{
    std::lock_guard<std::mutex> lock(m_FailureLock);
    return m_sRunWarning;
}

sRunFile CPlavo_HDoc::TaskFile() const
{
    return sRunFile{m_strPathName, m_strTitle.empty() ? m_strPathName : m_strTitle};
}

std::vector<sRunFile> CPlavo_HDoc::LoadedStepFiles()
{
    if (m_Node.IsError())
        return {};
    return StepResultFiles(*m_Node.GetIndanOutput(), m_Node.GetTaskFolder());
}

std::vector<sRunFile> CPlavo_HDoc::PlannedFiles(bool allSteps, int *steps,
                                                const std::vector<sRunFile> &stepFiles) const
{
    // A run of all steps reads them again from the file.
    std::vector<sRunFile> files = allSteps ? m_StepFiles : stepFiles;
    int count = 0;
    if (allSteps) {
        const sTaskRunFiles task = ReadTaskRunFiles(m_strPathName, m_nStep, -1);
        count = task.steps;
        for (const sRunFile &file : task.files)
            if (std::none_of(files.begin(), files.end(), [&file](const sRunFile &f) { return f.path == file.path; }))
                files.push_back(file);
    }
    files.insert(files.begin(), TaskFile());
    if (steps)
        *steps = count;
    return files;
}

std::string CPlavo_HDoc::RefusalText(const sRunClaimHolder &holder) const
{
    if (RunClaimKey(holder.path) == RunClaimKey(m_strPathName))
        return FormatText("Not started: this task is being calculated in the window %s", holder.window.c_str());
    return FormatText("Not started: the window %s is writing the same result file %s", holder.window.c_str(),
                      holder.file.c_str());
}

std::string CPlavo_HDoc::NoStepLeftText(int step)
{
    return FormatText("Not started: step %d is the last step of the task; no step is left to calculate", step);
}

void CPlavo_HDoc::RunLoadedStep()
{
    m_Node.RunStep();
    m_StoppedSignal.clear();
    if (m_Node.HasNodes() && !m_Node.IsError() && m_Node.GetnT() < m_Node.GetnTmax())
        m_StoppedSignal = FileStamp(m_Node.GetIndanOutput()->GetSignalName());
}

bool CPlavo_HDoc::StoppedSignalKept()
{
    const char *name = m_Node.GetIndanOutput()->GetSignalName();
    if (m_StoppedSignal.empty() || FileStamp(name) != m_StoppedSignal)
        return false;
    // Its last row is the last time step the step made: the next row goes on
    // from there.
    FILE *file = std::fopen(name, "rb");
    if (!file)
        return false;
    std::string tail(512, '\0');
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, std::max(0L, size - static_cast<long>(tail.size())), SEEK_SET);
    tail.resize(std::fread(&tail[0], 1, tail.size(), file));
    std::fclose(file);
    const size_t line = tail.rfind('\n');
    int last = -1;
    return line != std::string::npos && std::sscanf(tail.c_str() + line + 1, GetFormatnT(), &last) == 1 &&
           last == m_Node.GetnT() - 1;
}

CPlavo_HDoc::StepRun CPlavo_HDoc::PlanStepRun(int *step, std::vector<sRunFile> *files, bool readTask)
{
    const sStepTiming timing = m_Node.GetCurrentTiming();
    *step = m_nStep;
    if (files)
        *files = LoadedStepFiles();
    // A run of all steps counted the task's steps and released the step, or
    // a stop cut a read short: the window's step is read anew.
    if (m_bReadCut || m_Node.HoldsNoStep())
        return StepRun::Again;
    switch (timing.nState) {
    case STEP_STATE_STOPPED:
        // Stopped before its grid was set up: it starts as a step not run;
        // stopped during the set-up, before its first time step: anew.
        if (!m_Node.HasNodes() || m_Node.IsError() || m_Node.GetnT() >= m_Node.GetnTmax())
            return StepRun::Loaded;
        if (m_Node.GetnT() <= 0)
            return StepRun::Again;
        // Its rows go on in its signal file only while that holds them.
        return StoppedSignalKept() ? StepRun::Continue : StepRun::Again;
    case STEP_STATE_FINISHED:
    case STEP_STATE_ERROR: {
        // The step ended, with its result or its error: the next one, as the
        // task is now.
        const int next = timing.nStep + 1;
        *step = next;
        if (!readTask) {
            if (files)
                files->clear();
            return StepRun::Next;
        }
        const sTaskRunFiles task = ReadTaskRunFiles(m_strPathName, next, next);
        if (task.steps > 0 && next > task.steps) {
            *step = timing.nStep;
            return StepRun::NoneLeft;
        }
        if (files)
            *files = task.files;
        return StepRun::Next;
    }
    default:
        return StepRun::Loaded;
    }
}

bool CPlavo_HDoc::GetRunResumes(int *nT, int *nTmax) const
{
    if (!m_bRunResumes)
        return false;
    *nT = m_nResumeT;
    *nTmax = m_nResumeTmax;
    return true;
}

std::string CPlavo_HDoc::RunRefusal(bool allSteps)
{
    sRunClaimHolder holder;
    // The task first: its files are not read while another window's run
    // reads the task.
    if (FindRunFilesHolder(this, {TaskFile()}, &holder))
        return RefusalText(holder);
    int step = 0;
    std::vector<sRunFile> stepFiles;
    if (!allSteps && PlanStepRun(&step, &stepFiles) == StepRun::NoneLeft)
        return NoStepLeftText(step);
    if (FindRunFilesHolder(this, PlannedFiles(allSteps, nullptr, stepFiles), &holder))
        return RefusalText(holder);
    return std::string();
}

bool CPlavo_HDoc::BeginRun(std::string *refusal, bool allSteps)
{
    return BeginRunWith(refusal, allSteps, false);
}

bool CPlavo_HDoc::BeginRunBesideWindow(std::string *refusal, bool allSteps)
{
    return BeginRunWith(refusal, allSteps, true);
}

bool CPlavo_HDoc::BeginRunWith(std::string *refusal, bool allSteps, bool beside)
{
    // This task is closing, or runs already: nothing starts, nothing to tell.
    if (m_nStopWaits > 0 || IsRunning())
        return false;
    // The program stops: nothing starts, and a run of all steps asked for
    // ends as a stopped one.
    if (IsStopRequested()) {
        EndRunNotRead(allSteps);
        return false;
    }
    // Run Step works on what this window holds, never on what another
    // window's run left in a file since. The task and the files the window
    // knows are claimed at once, so no other run reads or writes them while
    // the task is read for the files of the other steps.
    sRunBeginning &beginning = m_Beginning;
    beginning = sRunBeginning{};
    beginning.allSteps = allSteps;
    beginning.step = m_nStep;
    std::vector<sRunFile> stepFiles;
    if (!allSteps)
        beginning.plan = PlanStepRun(&beginning.step, &stepFiles, false);
    beginning.claimed = allSteps ? m_StepFiles : stepFiles;
    beginning.claimed.insert(beginning.claimed.begin(), TaskFile());
    sRunClaimHolder holder;
    // The task first: its files are not read while another window's run
    // reads the task. A refusal lasts while any file the window knows is
    // written elsewhere; one of Run Step of the next step also while the
    // task, unread, may have no step left.
    const bool stepUnknown = !allSteps && beginning.plan == StepRun::Next;
    if (FindRunFilesHolder(this, {TaskFile()}, &holder)) {
        Refuse(refusal, RefusalText(holder), beginning.claimed, stepUnknown);
        return false;
    }
    if (!ClaimRunFiles(this, GetWindowName(), beginning.claimed, &holder)) {
        Refuse(refusal, RefusalText(holder), beginning.claimed, stepUnknown);
        return false;
    }
    m_Node.ForgetStop();
    const int closes = m_nStopCalls;
    // Run Step of the step the window holds knows its files already.
    const bool readsTask = allSteps || beginning.plan == StepRun::Next;
    if (readsTask && beside)
        WorkBesideWindow(&CPlavo_HDoc::ClaimReadFiles);
    else if (readsTask)
        ClaimReadFiles();
    if (IsStopRequested() || m_nStopCalls != closes) {
        ReleaseRunFiles(this);
        EndRunNotRead(allSteps);
        return false;
    }
    if (!beginning.refusal.empty()) {
        ReleaseRunFiles(this);
        Refuse(refusal, beginning.refusal, beginning.wanted, beginning.noneLeft);
        return false;
    }
    m_RefusedFiles.clear();
    m_bRefusedNoneLeft = false;
    // From here on the run's thread may read the task again.
    m_nFieldSetting = IsFieldOutput();
    SetRunFailure(std::string());
    SetRunEnd(std::string(), std::string());
    ++m_nRunSerial;
    m_bPlanned = !allSteps;
    m_ePlan = beginning.plan;
    m_bRunResumes = beginning.plan == StepRun::Continue;
    m_nResumeT = m_Node.GetnT();
    m_nResumeTmax = m_Node.GetnTmax();
    m_nRunFirst = allSteps ? m_nStep.load() : beginning.step;
    m_nRunLast = allSteps ? std::max(m_nRunFirst, beginning.steps) : m_nRunFirst;
    // From here on the run is under way: Stop is offered and a close asks.
    m_bBodyBegun = 0;
    m_bRunAsked = 1;
    return true;
}

void CPlavo_HDoc::ClaimReadFiles()
{
    sRunBeginning &beginning = m_Beginning;
    std::vector<sRunFile> files;
    if (beginning.allSteps) {
        // A run of all steps reads them again from the file.
        sTaskRunFiles task = ReadTaskRunFiles(m_strPathName, m_nStep, -1);
        beginning.steps = task.steps;
        files = std::move(task.files);
    } else if (beginning.plan == StepRun::Next) {
        sTaskRunFiles task = ReadTaskRunFiles(m_strPathName, beginning.step, beginning.step);
        if (task.steps > 0 && beginning.step > task.steps) {
            beginning.refusal = NoStepLeftText(beginning.step - 1);
            beginning.noneLeft = true;
            return;
        }
        files = std::move(task.files);
    }
    // Stopped meanwhile: the run begins and ends as stopped, having read
    // only part of the task.
    if (umxsetup::StopRequested())
        return;
    sRunClaimHolder holder;
    if (ExtendRunClaim(this, files, &holder))
        return;
    beginning.refusal = RefusalText(holder);
    beginning.wanted = beginning.claimed;
    beginning.wanted.insert(beginning.wanted.end(), files.begin(), files.end());
}

void CPlavo_HDoc::Refuse(std::string *refusal, const std::string &text, std::vector<sRunFile> files, bool noneLeft)
{
    m_RefusedFiles = std::move(files);
    m_bRefusedNoneLeft = noneLeft;
    if (refusal)
        *refusal = text;
}

bool CPlavo_HDoc::RefusalLasts() const
{
    return m_bRefusedNoneLeft || FindRunFilesHolder(this, m_RefusedFiles, nullptr);
}

void CPlavo_HDoc::WorkBesideWindow(void (CPlavo_HDoc::*work)())
{
    m_pBesideWork = work;
    m_bBeside = 1;
    m_bBesideWorks = 1;
    CWinThread *thread = AfxBeginThread(&CPlavo_HDoc::BesideThreadProc, this, 0, 0, CREATE_SUSPENDED);
    if (thread) {
        SetThread(thread);
        thread->ResumeThread();
        WaitForThread(false);
    } else {
        // Without a thread of its own the window waits, as it always did.
        (this->*work)();
    }
    m_bBesideWorks = 0;
    m_bBeside = 0;
    // The commands follow at once.
    NotifyRunEnded();
}

UINT CPlavo_HDoc::BesideThreadProc(LPVOID document)
{
    auto *doc = static_cast<CPlavo_HDoc *>(document);
    const CalculatingScope scope(doc, false);
    const umxsetup::CStopScope stopScope(doc->m_Node.StopAskedFlag());
    (doc->*doc->m_pBesideWork)();
    doc->m_bBesideWorks = 0;
    return 0;
}

void CPlavo_HDoc::AbandonRun()
{
    m_bPlanned = false;
    ReleaseRunFiles(this);
    m_bRunAsked = 0;
}

int CPlavo_HDoc::GetFieldOutputSetting()
{
    if (!IsCalcThreadAlive())
        m_nFieldSetting = IsFieldOutput();
    return m_nFieldSetting;
}

void CPlavo_HDoc::ResetStep()
{
    // Work beside the window reads the step it holds, or the run's first.
    if (!m_bRun && !m_bRunAsked && !m_bBeside)
        m_nStep = 1;
}

void CPlavo_HDoc::PrevStep()
{
    if (!m_bRun && !m_bRunAsked && !m_bBeside && m_nStep > 1)
        --m_nStep;
}

void CPlavo_HDoc::NextStep()
{
    // The run's thread reads the task and its steps until it has ended.
    if (m_bRunAsked || m_bRun.exchange(1))
        return;
    const int steps = m_Node.LoadTask(m_strPathName.c_str());
    ClearRun();
    if (m_nStep < steps)
        ++m_nStep;
}

void CPlavo_HDoc::LoadCurrentStep()
{
    if (m_bRunAsked || m_bRun.exchange(1))
        return;
    ShowStatusMessage("Read Data");
    m_bReadCut = false;
    m_Node.LoadStep(m_strPathName.c_str(), m_nStep);
    m_StepFiles = LoadedStepFiles();
    ClearRun();
}

bool CPlavo_HDoc::ReadStepBesideWindow(bool next)
{
    if (!IsIdle() || IsCalcThreadAlive())
        return false;
    m_Node.ForgetStop();
    m_bReadNext = next;
    WorkBesideWindow(&CPlavo_HDoc::ReadStepWork);
    if (m_Node.IsError() && (m_Node.IsStopAsked() || IsStopRequested()))
        m_bReadCut = true;
    return !m_bReadCut;
}

void CPlavo_HDoc::ReadStepWork()
{
    if (m_bReadNext)
        NextStep();
    LoadCurrentStep();
}

UINT CPlavo_HDoc::CalcOneStepThreadProc(LPVOID document)
{
    return RunThread(static_cast<CPlavo_HDoc *>(document), &CPlavo_HDoc::CalcOneStep);
}

UINT CPlavo_HDoc::CalcAllStepsThreadProc(LPVOID document)
{
    return RunThread(static_cast<CPlavo_HDoc *>(document), &CPlavo_HDoc::RunAllSteps);
}

UINT CPlavo_HDoc::RunThread(CPlavo_HDoc *doc, void (CPlavo_HDoc::*body)())
{
    if (!doc)
        return 0;
    {
        const CalculatingScope scope(doc, true);
        // The reads of the task and its steps stop as the set-up does.
        const umxsetup::CStopScope stopScope(doc->m_Node.StopAskedFlag());
        if (!doc->RunBodyActive()) {
            doc->m_bBodyBegun = 1;
            (doc->*body)();
        }
    }
    doc->EndRunThread();
    return 0;
}

CPlavo_HDoc *CPlavo_HDoc::CalculatingDocument()
{
    return t_calculating;
}

int CPlavo_HDoc::WriteZeroColumns()
{
    return m_Node.GetIndanOutput()->WriteZeroSMatrix(m_Node.GetIndanTopology()->GetBlockList());
}

std::string CPlavo_HDoc::ClaimLoadedStep(int step)
{
    // The step's files as it names them now; a window that writes one of
    // them keeps it, and this step is not calculated.
    sRunClaimHolder holder;
    if (ExtendRunClaim(this, LoadedStepFiles(), &holder))
        return std::string();
    return FormatText("Step %d is not calculated: the window %s is writing the same result file %s", step,
                      holder.window.c_str(), holder.file.c_str());
}

void CPlavo_HDoc::CalcOneStep()
{
    if (m_bRun.exchange(1))
        return;
    m_bStepCompleted = false;
    int step = m_nStep;
    StepRun plan = m_ePlan;
    if (m_bPlanned)
        step = m_nRunFirst;
    else
        plan = PlanStepRun(&step, nullptr);
    m_bPlanned = false;
    if (plan == StepRun::NoneLeft) {
        PutStatusMessage(NoStepLeftText(step).c_str());
        ClearRun();
        return;
    }
    if (plan == StepRun::Next || plan == StepRun::Again) {
        m_nStep = step;
        m_bReadCut = false;
        m_Node.LoadStep(m_strPathName.c_str(), step);
        if (ReadStopped(step)) {
            ClearRun();
            return;
        }
        const std::string refusal = m_Node.IsError() ? std::string() : ClaimLoadedStep(step);
        if (!refusal.empty()) {
            PutStatusMessage(refusal.c_str());
            SetRunFailure(refusal);
            ClearRun();
            return;
        }
    }
    // A failed step read leaves nothing to run; the window says why.
    if (m_Node.IsError()) {
        SetRunFailure(m_Node.GetError());
        ClearRun();
        return;
    }
    if (StopWanted()) {
        PutStatusMessage(FormatText("User cancel run step %d thread", step).c_str());
        ClearRun();
        return;
    }
    PutStatusMessage(FormatText("Start step %d", step).c_str());
    m_Node.MarkSingleStepRun();
    RunLoadedStep();
    if (m_Node.IsError()) {
        WriteZeroColumns();
    } else if (!StopWanted()) {
        PutStatusMessage(FormatText("Finish step %d", step).c_str());
        m_bStepCompleted = true;
    } else {
        PutStatusMessage(FormatText("User cancel run step %d thread", step).c_str());
    }
    // A thread of its own: its warnings are this step's.
    SetRunEnd(std::string(), GetThreadWarning());
    ClearRun();
}

std::string CPlavo_HDoc::ReportFileName()
{
    // A task that never got to a step read still names the report.
    std::string task = m_Node.GetTaskPath();
    if (task.empty())
        task = m_strPathName;
    return CalcTimeReportFileName(task, m_Node.GetKernelIdentity());
}

void CPlavo_HDoc::RunAllSteps()
{
    if (m_bRun)
        return;
    m_Node.BeginRunAll();
    try {
        CalcAllSteps();
    } catch (CException *exception) {
        char text[512] = {};
        exception->GetErrorMessage(text, sizeof text);
        delete exception;
        ConsoleLog("ERROR in calculation (step %d): exception: %s", m_nStep.load(), text);
        ShowStatusMessage("Error: exception in calculation");
        SetResult(UMX_EXIT_CALCULATED_WITH_ERRORS);
        ClearRun();
    } catch (const std::bad_alloc &) {
        ConsoleLog("ERROR in calculation (step %d): not enough memory", m_nStep.load());
        ShowStatusMessage("Error: not enough memory");
        SetResult(UMX_EXIT_CALCULATED_WITH_ERRORS);
        ClearRun();
    } catch (...) {
        ConsoleLog("ERROR in calculation (step %d): unknown exception", m_nStep.load());
        ShowStatusMessage("Error: exception in calculation");
        SetResult(UMX_EXIT_CALCULATED_WITH_ERRORS);
        ClearRun();
    }
    m_Node.EndRunAll();

    if (IsTimingReport())
        WriteTimingReport();
    EndUnattendedRun();
}

void CPlavo_HDoc::EndUnattendedRun()
{
    if (!IsAutoRun())
        return;
    PrintResultLine();
    if (GetExitCode() == UMX_EXIT_CALCULATED || IsCloseAtEnd())
        PostCloseMainWindow();
}

void CPlavo_HDoc::EndRunNotRead(bool allSteps)
{
    // A run whose own read a stop cuts says the same; a run of one step
    // says nothing on the console.
    if (!allSteps)
        return;
    ConsoleLog("STOPPED before step %d: the task was not read to its end", m_nStep.load());
    SetResult(UMX_EXIT_STOPPED);
    EndUnattendedRun();
}

void CPlavo_HDoc::WriteTimingReport()
{
    const std::string name = ReportFileName();
    const int error = WriteCalcTimeReport(name, MakeCalcTimeReport(m_Node.GetCalcTimeData()));
    if (error == 0 || error == kCalcTimeReportNotOpened)
        return;
    // A report asked for and cut short by a full disk is no whole result.
    const std::string text = OutputWriteErrorText(name.c_str(), error);
    ConsoleLog("ERROR: %s", text.c_str());
    PutStatusMessage(text.c_str());
    if (GetRunFailure().empty())
        SetRunFailure(text);
    if (GetExitCode() == UMX_EXIT_CALCULATED)
        SetResult(UMX_EXIT_CALCULATED_WITH_ERRORS);
}

void CPlavo_HDoc::CalcAllSteps()
{
    if (m_bRun.exchange(1))
        return;
    SetLastWarning("");
    SetRunFailure(std::string());
    SetRunEnd(std::string(), std::string());
    m_bReadCut = false;
    const int64_t loadStart = UmxMonotonicNs();
    const int steps = m_Node.LoadTask(m_strPathName.c_str());
    m_Node.AddLoadTime(UmxMonotonicNs() - loadStart);
    if (ReadStopped(m_nStep)) {
        ConsoleLog("STOPPED before step %d: the task was not read to its end", m_nStep.load());
        SetResult(UMX_EXIT_STOPPED);
        ClearRun();
        return;
    }
    // A task that cannot be read says why in its window as on the console.
    if (m_Node.IsError()) {
        ConsoleLog("ERROR in .tpl: %s", m_Node.GetError());
        SetRunFailure(m_Node.GetError());
        PutStatusMessage(FormatText("Step:%d;%s", m_nStep.load(), m_Node.GetError()).c_str());
        SetResult(UMX_EXIT_TASK_ERROR);
        ClearRun();
        return;
    }
    if (m_nStep > steps) {
        ConsoleLog("ERROR in .tpl: no #STEP to calculate (steps found: %d)", steps);
        const std::string reason = FormatText("Error: no #STEP to calculate (steps found: %d)", steps);
        SetRunFailure(reason);
        PutStatusMessage(FormatText("Step:%d;%s", m_nStep.load(), reason.c_str()).c_str());
        SetResult(UMX_EXIT_TASK_ERROR);
        ClearRun();
        return;
    }
    ConsoleLog("Steps: %d", steps);

    int errors = 0;
    std::string firstError;
    std::string failedSteps;
    // What the end tells: the steps whose files are written, and those that
    // are not (failed, refused, or never read).
    std::vector<int> calculated;
    std::vector<int> notCalculated;
    bool onlyCalculationErrors = true;
    bool readFailed = false;
    bool refused = false;
    const auto stopped = [this, steps](int step) {
        PutStatusMessage(FormatText("User cancel run step %d thread", step).c_str());
        ConsoleLog("STOPPED at step %d of %d", step, steps);
        SetResult(UMX_EXIT_STOPPED);
        ClearRun();
    };
    // Steps from `from` on are not calculated; the end says which were.
    const auto endShort = [&](int from, const std::string &reason) {
        for (int s = from; s <= steps; ++s)
            notCalculated.push_back(s);
        onlyCalculationErrors = false;
        if (GetRunFailure().empty())
            SetRunFailure(reason);
    };
    for (int s = m_nStep; s <= steps; ++s) {
        m_nStep = s;
        if (StopWanted()) {
            PutStatusMessage(FormatText("User cancel run step %d thread", s).c_str());
            ConsoleLog("STOPPED before step %d of %d", s, steps);
            SetResult(UMX_EXIT_STOPPED);
            ClearRun();
            return;
        }
        m_Node.LoadStep(m_strPathName.c_str(), s);
        if (ReadStopped(s)) {
            ConsoleLog("STOPPED before step %d of %d", s, steps);
            SetResult(UMX_EXIT_STOPPED);
            ClearRun();
            return;
        }
        if (m_Node.IsError()) {
            ConsoleLog("ERROR in .tpl (step %d of %d): %s", s, steps, m_Node.GetError());
            endShort(s, m_Node.GetError());
            readFailed = true;
            break;
        }
        const std::string refusal = ClaimLoadedStep(s);
        if (!refusal.empty()) {
            ConsoleLog("ERROR in calculation (step %d of %d): %s", s, steps, refusal.c_str());
            PutStatusMessage(refusal.c_str());
            notCalculated.push_back(s);
            onlyCalculationErrors = false;
            refused = true;
            if (GetRunFailure().empty())
                SetRunFailure(refusal);
            continue;
        }
        PutStatusMessage(FormatText("Start step %d", s).c_str());
        ConsoleLog("Step %d of %d: start", s, steps);
        if (StopWanted()) {
            stopped(s);
            return;
        }

        RunLoadedStep();

        if (!m_Node.IsError()) {
            if (StopWanted()) {
                stopped(s);
                return;
            }
            PutStatusMessage(FormatText("Finish step %d", s).c_str());
            ConsoleLog("Step %d of %d: done", s, steps);
            calculated.push_back(s);
            continue;
        }

        const int zeros = WriteZeroColumns();
        const char *suffix = zeros > 0   ? " - the S-matrix of this step is zeros in the .s"
                             : zeros < 0 ? " - zeros could not be written to the .s"
                                         : "";
        const CUmxQZH_IndanParam *param = m_Node.GetIndanParam();
        const double frequency = param->GetFreqUnit() != 0 ? param->GetFreq() / param->GetFreqUnit() : param->GetFreq();
        const char *unit = param->GetFreqUnitName();
        ConsoleLog("ERROR in calculation (step %d of %d, %lg %s): %s%s", s, steps, frequency, unit, m_Node.GetError(),
                   suffix);
        const std::string message = FormatText("Error at step %d (%lg %s): %s", s, frequency, unit, m_Node.GetError());
        PutStatusMessage(message.c_str());
        if (errors == 0)
            firstError = message;
        if (errors < 10)
            failedSteps += FormatText("%s%d (%lg %s)", failedSteps.empty() ? "" : ", ", s, frequency, unit);
        if (StopWanted()) {
            ConsoleLog("STOPPED at step %d of %d", s, steps);
            SetResult(UMX_EXIT_STOPPED);
            return;
        }
        ++errors;
        notCalculated.push_back(s);
    }

    const std::string warning = GetThreadWarning();
    std::string summary;
    // The console keeps its lines for a step that does not read: the run
    // ended there.
    if (errors) {
        summary = FormatText("Calculated with errors at %d step(s): %s%s - the S-matrix there is zeros. First: %s",
                             errors, failedSteps.c_str(), errors > 10 ? ", ..." : "", firstError.c_str());
        if (!readFailed)
            ConsoleLog("%s", summary.c_str());
    }
    // A task whose first step does not read says so on its own.
    if (!onlyCalculationErrors && (!calculated.empty() || errors || refused)) {
        std::sort(notCalculated.begin(), notCalculated.end());
        summary = calculated.empty()
                      ? FormatText("No step is calculated; not calculated: %s", StepListText(notCalculated).c_str())
                      : FormatText("Steps calculated: %s; not calculated: %s", StepListText(calculated).c_str(),
                                   StepListText(notCalculated).c_str());
        if (!readFailed)
            ConsoleLog("%s", summary.c_str());
    }
    if (!summary.empty())
        PutStatusMessage(summary.c_str());
    SetRunEnd(summary, warning);
    if (readFailed) {
        // A step that does not read keeps the code of an error in the task.
        SetResult(UMX_EXIT_TASK_ERROR);
    } else if (!notCalculated.empty()) {
        SetResult(UMX_EXIT_CALCULATED_WITH_ERRORS);
    } else {
        // This run's own warning: another window's run may have warned since.
        if (!warning.empty())
            ShowStatusMessage(warning.c_str());
        SetResult(UMX_EXIT_CALCULATED);
    }
    ClearRun();
}

void CPlavo_HDoc::SetThread(CWinThread *thread)
{
    delete m_pThread;
    m_pThread = thread;
}

void CPlavo_HDoc::Stop()
{
    m_Node.AskStop();
    ClearRun();
}

void CPlavo_HDoc::StopCalc()
{
    Stop();
    ++m_nStopWaits;
    ++m_nStopCalls;
    WaitForThread(true);
    --m_nStopWaits;
}

void CPlavo_HDoc::WaitForThread(bool tellWaiting)
{
    DWORD since = GetTickCount();
    while (m_pThread) {
        const HANDLE handle = m_pThread->m_hThread;
        const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, 100, kAllInput);
        if (result == 0) {
            // A wait nested in this one's events may have let it go already.
            if (m_pThread && m_pThread->m_hThread == handle)
                SetThread(nullptr);
            break;
        }
        if (result == 1) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, kRemoveMessage)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        if (tellWaiting && GetTickCount() - since > 30000) {
            ShowStatusMessage("Waiting for the calculation thread to stop...");
            since = GetTickCount();
        }
    }
}
