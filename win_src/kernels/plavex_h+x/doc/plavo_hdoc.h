// One task opened in a kernel window: owns the computation object, knows
// the current step and runs one step or all steps from it on one
// calculation thread, with the console lines and the exit code of
// unattended runs and the calculation-time report.
#pragma once

#include "umxplavodocument.h"
#include "umxqzhrunnode.h"
#include "umxrunclaims.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CWinThread;

class CPlavo_HDoc : public UmxPlavoDocument
{
public:
    CPlavo_HDoc();
    ~CPlavo_HDoc() override;
    CPlavo_HDoc(const CPlavo_HDoc &) = delete;
    CPlavo_HDoc &operator=(const CPlavo_HDoc &) = delete;

    // Closing the view stops the calculation.
    void OnChangedViewList() override { Stop(); }

    // Steps (GUI thread). Nothing moves while a run is under way.
    int GetStep() const { return m_nStep; }
    void ResetStep();
    void PrevStep();
    void NextStep();
    void LoadCurrentStep();
    // LoadCurrentStep (after NextStep when `next`) on a thread beside the
    // window, whose events go on meanwhile: Stop and a close end the read.
    // Returns once it has ended, false when nothing was read (the task was
    // not idle) or a stop cut the read short: the stop stays in the status
    // text, and Run Step reads the step anew.
    bool ReadStepBesideWindow(bool next = false);

    // A run is under way from the moment it is asked for (Run, Run Step) to
    // the end of its thread's work, its set-up included; so is work on the
    // task beside the window.
    int IsRunning() const { return m_bRun || m_bRunAsked || m_bBeside || m_Node.IsRun(); }
    int IsBusy() const { return m_Node.IsBusy(); }
    virtual int IsIdle() const { return !IsRunning() && !IsBusy(); }
    // The calculation thread of the last Run or Run Step has not ended yet:
    // also before it has begun its work and after it has left the grid.
    bool IsCalcThreadAlive() const { return m_bRunAsked.load() != 0 || m_bBeside.load() != 0 || HoldsRunningThread(); }
    // Something of a run is left that a close must stop and wait for.
    bool HasRun() const { return !IsIdle() || IsCalcThreadAlive(); }
    // A run goes that a close would cut short, so the close asks: one asked
    // for whose thread has not begun (its task read beside the window for
    // it, or read already while the command begins it), or one that reads,
    // sets up or calculates a step, or the task is read beside the window. A
    // run that has ended its steps (an unattended run that closes the program
    // itself) only finishes; a step read beside the window that has ended
    // only waits for the command that read it, whose wait another command's,
    // begun meanwhile on the window's thread, may hold up.
    bool IsCalculating() const
    {
        return IsBusy() || m_bRun || m_Node.IsRun() || m_bBesideWorks ||
               (m_bBeside && m_pBesideWork == &CPlavo_HDoc::ClaimReadFiles) || (m_bRunAsked && !m_bBodyBegun);
    }
    // The task is read on a thread beside the window (a step, or the files a
    // run being begun will write): no run of its own.
    bool IsWorkingBeside() const { return m_bBeside.load() != 0; }

    const char *GetStatusText() const { return m_Node.GetError(); }
    CUmxQZH_IndanParam *GetIndanParam() { return m_Node.GetIndanParam(); }
    CUmxQZH_IndanOutput *GetIndanOutput() { return m_Node.GetIndanOutput(); }
    CUmxQZH_IndanTopology *GetIndanTopology() { return m_Node.GetIndanTopology(); }
    CUmxQZHRunNode *GetComputation() { return &m_Node; }

    void SwitchFieldOutput()
    {
        m_Node.SwitchFieldOutput();
        m_nFieldSetting = !m_nFieldSetting;
    }
    void SwitchSinchr() { m_Node.SwitchSinchr(); }
    void SwitchSound() { m_Node.SwitchSound(); }
    void SwitchTopology() { m_Node.SwitchTopology(); }
    int IsFieldOutput() const { return m_Node.IsFieldOutput(); }
    int IsSinchr() const { return m_Node.IsSinchr(); }
    int IsSound() const { return m_Node.IsSound(); }
    int IsTopologyOutput() const { return m_Node.IsTopologyOutput(); }
    void SetFieldOutput(int on)
    {
        m_Node.GetIndanOutput()->SetFieldOutput(on);
        m_nFieldSetting = on;
    }
    // The FIELDS switch the settings keep (window's thread): the task's own
    // while no run's thread reads the task again, else the one the window
    // had when the run began or set since.
    int GetFieldOutputSetting();
    void SetSinchr(int on) { m_Node.GetIndanOutput()->SetSynchronization(on); }
    void SetSound(int on) { m_Node.GetIndanOutput()->SetSound(on); }
    void ExportToDirectionalPattern() { m_Node.ExportToDirectionalPattern(); }

    // External programs (the view keeps them in the profile).
    const char *GetEditorName() const { return m_sEditor.c_str(); }
    const char *GetSignalViewerName() const { return m_sSignalViewer.c_str(); }
    const char *GetFieldViewerName() const { return m_sFieldViewer.c_str(); }
    const char *GetPatternViewerName() const { return m_sPatternViewer.c_str(); }
    const char *GetSMatrixViewerName() const { return m_sSMatrixViewer.c_str(); }
    void SetEditorName(std::string name) { m_sEditor = std::move(name); }
    void SetSignalViewerName(std::string name) { m_sSignalViewer = std::move(name); }
    void SetFieldViewerName(std::string name) { m_sFieldViewer = std::move(name); }
    void SetPatternViewerName(std::string name) { m_sPatternViewer = std::move(name); }
    void SetSMatrixViewerName(std::string name) { m_sSMatrixViewer = std::move(name); }

    // Starts arguments[0] with the other arguments in the task's folder (the
    // kernel's own when the task has no folder); nonzero once started. The
    // arguments travel as a list, never as one command line, so a file name
    // cannot add arguments or change the program.
    int LaunchProgram(const std::vector<std::string> &arguments);
    // The program with the task file as its only argument.
    int LaunchWithDocument(const char *program);
    // The program with the file (the task's title when empty) as its only argument.
    int LaunchWithFile(const char *program, const char *file);
    // Each viewer with its result file, created empty first when it is
    // missing, so that the viewer always finds one.
    int ViewSignals();
    int ViewField();
    int ViewSMatrix();
    int ViewDirectionalPattern();

    // Thread functions for AfxBeginThread; the parameter is the document.
    static UINT CalcOneStepThreadProc(LPVOID document);
    static UINT CalcAllStepsThreadProc(LPVOID document);
    // The document whose calculation thread calls; null on any other
    // thread. Tells whose progress a status text is.
    static CPlavo_HDoc *CalculatingDocument();

    // Run bodies (calculation thread).
    void CalcOneStep();
    void RunAllSteps();
    void CalcAllSteps();

    // Holds the thread of a new run; the previous thread object is released.
    void SetThread(CWinThread *thread);
    // Clears the run flags; returns at once. The stop holds until the next
    // run starts, also for a run whose thread has not begun its work.
    void Stop();
    // Stops and waits for the calculation thread, keeping the GUI alive.
    // Only this task stops: the program's stop is its main window's. A
    // second wait begun meanwhile (another close) ends with the first; no
    // run of the task starts until the last wait has ended.
    void StopCalc();

    // The window that shows the task, as a refusal names it; the title
    // until the main window names it.
    void SetWindowName(std::string name) { m_sWindowName = std::move(name); }
    std::string GetWindowName() const { return m_sWindowName.empty() ? m_strTitle : m_sWindowName; }
    // Why a run of this task (all steps from the current one, or the loaded
    // step) cannot start now: another window's run writes the task or one of
    // the files its steps name. Empty when it can.
    std::string RunRefusal(bool allSteps = true);
    // GUI thread, before a run's thread is made: the run claims the task and
    // the result files of every step it will calculate, and the stop of an
    // earlier run is forgotten. False, with the refusal, while another
    // window writes one of them; nothing is written then.
    bool BeginRun(std::string *refusal, bool allSteps = true);
    // BeginRun with the task read for the files of its steps on a thread
    // beside the window, whose events go on meanwhile. A Stop meanwhile lets
    // the run begin and end as stopped; a close of the task or the program
    // begins nothing and tells the window nothing, while a run of all steps
    // ends as stopped before its first step on the console and in the code.
    bool BeginRunBesideWindow(std::string *refusal, bool allSteps = true);
    // What stood in the way of the last refused run stands still: another
    // window writes a file it wanted, or Run Step had no step left (or was
    // refused before the task told whether one is left).
    bool RefusalLasts() const;
    // The run begun could not start its thread.
    void AbandonRun();
    // What Run Step does with the step the window holds: run the step read
    // and not run yet, go on with its stopped step, set up and run that step
    // again (another window wrote its signal file since the stop), run the
    // step after one that ended, or nothing when that one was the last.
    enum class StepRun
    {
        Loaded,
        Continue,
        Again,
        Next,
        NoneLeft,
    };
    // GUI thread, while the task is idle: the plan, the step it runs and the
    // files that step writes.
    // `readTask` false: a step after one that ended is planned without reading
    // the task, neither its files nor whether it exists.
    StepRun PlanStepRun(int *step, std::vector<sRunFile> *files, bool readTask = true);
    // The run begun goes on with a stopped step: where that step stands.
    bool GetRunResumes(int *nT, int *nTmax) const;
    // The last Run Step calculated its step to the end.
    bool GetStepCompleted() const { return m_bStepCompleted.load(); }
    // Counts the runs begun; the steps the last of them is to calculate.
    int GetRunSerial() const { return m_nRunSerial; }
    int GetRunFirstStep() const { return m_nRunFirst; }
    int GetRunLastStep() const { return m_nRunLast; }
    // Exit code of this task's last run of all steps; -1 before any. The
    // program's exit code is that of whichever run ended last.
    int GetRunResult() const { return m_nRunResult.load(); }
    // Why the last run left its first uncalculated step so (the task or the
    // step could not be read, another window writes its file); empty when it
    // did calculate.
    std::string GetRunFailure() const;
    // The end of the last run of all steps that left steps uncalculated:
    // which were calculated and which were not. Empty when all were, and
    // when the task did not load at all.
    std::string GetRunSummary() const;
    // The latest warning of this task's last run; empty without one.
    std::string GetRunWarning() const;

private:
    void ClearRun() { m_bRun = 0; }
    bool BeginRunWith(std::string *refusal, bool allSteps, bool beside);
    // The rest of the claim of the run being begun: the files of its steps
    // as the task names them, or why it cannot start.
    void ClaimReadFiles();
    void Refuse(std::string *refusal, const std::string &text, std::vector<sRunFile> files, bool noneLeft);
    // Runs the work on a thread of this task while the window's events go
    // on; returns once it has ended.
    void WorkBesideWindow(void (CPlavo_HDoc::*work)());
    static UINT BesideThreadProc(LPVOID document);
    void ReadStepWork();
    // Waits for the thread of the task in 100 ms slices while the window's
    // events go on; `tellWaiting`: says so every 30 s.
    void WaitForThread(bool tellWaiting);
    // The thread object of the last run still runs (its work may be done).
    bool HoldsRunningThread() const;
    // A run body of this task is under way on some thread.
    bool RunBodyActive() const { return m_bRun || m_Node.IsRun() || m_Node.IsBusy(); }
    // A run's thread: the body, unless another run body of the task is
    // under way, then the run's end.
    static UINT RunThread(CPlavo_HDoc *doc, void (CPlavo_HDoc::*body)());
    // Last act of a run's thread: the run has ended, and the window hears it.
    void EndRunThread();
    // A stop of the program or of this task may come before this run set
    // its flag.
    bool StopWanted() const;
    // A read of the task or of a step ended by a stop: the half-read task is
    // dropped and the window says the step was stopped.
    bool ReadStopped(int step);
    void SetResult(int code);
    // The end of an unattended run of all steps: its result line, and the
    // program's close where the run closes it.
    void EndUnattendedRun();
    // A run of all steps asked for that a stop of the task or the program
    // kept from reading its task (to its end) ends as stopped before its
    // first step.
    void EndRunNotRead(bool allSteps);
    void SetRunFailure(const std::string &text);
    void SetRunEnd(const std::string &summary, const std::string &warning);
    // The text of a refusal by the holder of a file.
    std::string RefusalText(const sRunClaimHolder &holder) const;
    // The task file itself, as the claims hold it.
    sRunFile TaskFile() const;
    // The files of the step the calculation object holds.
    std::vector<sRunFile> LoadedStepFiles();
    // The files the planned run writes: all steps from the current one, or
    // the step Run Step runs (its files in stepFiles); the steps of the task
    // in *steps.
    std::vector<sRunFile> PlannedFiles(bool allSteps, int *steps, const std::vector<sRunFile> &stepFiles) const;
    // Run Step has no step left after the task's last.
    static std::string NoStepLeftText(int step);
    // Runs the step the computation holds; a step stopped there keeps the
    // stamp of its signal file.
    void RunLoadedStep();
    // The stopped step's signal file is as the stop left it.
    bool StoppedSignalKept();
    // Claims the files of the step just read, as it names them now; why it
    // is not calculated when another window writes one of them, else empty.
    std::string ClaimLoadedStep(int step);
    // The step failed: zero S-matrix columns; > 0 written, 0 none asked, < 0 failed.
    int WriteZeroColumns();
    std::string ReportFileName();
    // The calculation-time report beside the task; one that a write refused
    // turns a calculated run into one with errors.
    void WriteTimingReport();
    int ViewResultFile(const char *program, const char *file);

    std::string m_sPatternViewer;
    std::string m_sSMatrixViewer;
    std::string m_sFieldViewer = "winword.exe";
    std::string m_sSignalViewer = "winword.exe";
    // Set by the GUI and the calculation thread alike.
    std::atomic<int> m_bRun{0};
    // From Run or Run Step until the run's thread has ended its work.
    std::atomic<int> m_bRunAsked{0};
    // The run's thread has begun its body.
    std::atomic<int> m_bBodyBegun{0};
    // StopCalc waits under way, and all begun (GUI thread).
    int m_nStopWaits = 0;
    int m_nStopCalls = 0;
    // Work on the task beside the window under way, from its command's
    // start to that command's end, and what it is.
    std::atomic<int> m_bBeside{0};
    // The work itself goes on (its thread has not ended it).
    std::atomic<int> m_bBesideWorks{0};
    void (CPlavo_HDoc::*m_pBesideWork)() = nullptr;
    bool m_bReadNext = false;
    // A step read that a stop cut short: Run Step reads the step anew.
    std::atomic<bool> m_bReadCut{false};
    // The run being begun, as the read of its task completes it.
    struct sRunBeginning
    {
        bool allSteps = true;
        StepRun plan = StepRun::Loaded;
        int step = 1;
        int steps = 0;
        std::vector<sRunFile> claimed;
        std::string refusal;
        std::vector<sRunFile> wanted;
        bool noneLeft = false;
    };
    sRunBeginning m_Beginning;
    // The files the last refused run wanted, or it may have had no step left.
    std::vector<sRunFile> m_RefusedFiles;
    bool m_bRefusedNoneLeft = false;
    CWinThread *m_pThread = nullptr;
    std::atomic<int> m_nStep{1};
    CUmxQZHRunNode m_Node;
    std::string m_sEditor = "winword.exe";
    std::string m_sWindowName;
    // Result files of the last step read on the GUI thread.
    std::vector<sRunFile> m_StepFiles;
    int m_nRunSerial = 0;
    int m_nRunFirst = 1;
    int m_nRunLast = 1;
    // Run Step as BeginRun planned it; a run body not begun so plans itself.
    bool m_bPlanned = false;
    StepRun m_ePlan = StepRun::Loaded;
    bool m_bRunResumes = false;
    int m_nResumeT = 0;
    int m_nResumeTmax = 0;
    std::atomic<bool> m_bStepCompleted{false};
    // The signal file of the stopped step as the stop left it: device, inode,
    // size and modification time; empty when no step is stopped.
    std::vector<long long> m_StoppedSignal;
    std::atomic<int> m_nRunResult{-1};
    // Window's thread only.
    int m_nFieldSetting = 0;
    mutable std::mutex m_FailureLock;
    std::string m_sRunFailure;
    std::string m_sRunSummary;
    std::string m_sRunWarning;
};
