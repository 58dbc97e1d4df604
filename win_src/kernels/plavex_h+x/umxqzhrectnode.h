// The kernel's computation object, one per open task: the task reader, the
// loaded step, its grid (node and coefficient arrays, one node set per
// block) and the step's timing records.
#pragma once

#include "cwnd.h"
#include "umxexpression.h"
#include "umxfieldfile.h"
#include "umxkernelmode.h"
#include "umxliberror.h"
#include "umxqzh_indan.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel.h"
#include "umxstepgrid.h"
#include "umxsteptiming.h"
#include "umxsetupstop.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The shell plays the melodies of a finished step and a finished task;
// until it installs them a run ends silently.
using UmxStepMelody = void (*)(int step);
using UmxTaskMelody = void (*)();
void SetFinishMelodies(UmxStepMelody step, UmxTaskMelody task);

class CUmxQZHRectNode : public CWnd
{
public:
    CUmxQZHRectNode();
    ~CUmxQZHRectNode() override;
    CUmxQZHRectNode(const CUmxQZHRectNode &) = delete;
    CUmxQZHRectNode &operator=(const CUmxQZHRectNode &) = delete;

    void UmxBuildMessageMap(MfcMessageMap &map) override;

    // Preprocesses the task and counts its steps; 0 on failure.
    int LoadTask(const char *taskPath);
    void LoadStep(const char *taskPath, int step);
    void ReleaseStep();
    void SelectStep(int step);
    void ReadParm();
    void ReadTopology();
    void ReadLinkList();
    void ReadOutput();

    // Grid of the loaded step, prepared at the start of its run. A stop
    // during the preparation leaves no grid, so the next run starts it over.
    void InitStep();
    void InitNodeArray();
    // Bytes of the node and coefficient arrays of the loaded step's grid.
    double NodeArrayBytes() const;
    void FreeNodeArrays();
    void InitDielArray();
    void SetNodeAdmitance();
    void PrepareGrid();
    void FreeNodeDiel();
    // Writes the topology file when it is asked for; the text of a write
    // that failed, else empty. No cut-short file is left under the name.
    std::string PutTopology();
    // Emitter files from the field distribution of the step (the shell's command).
    void ExportToDirectionalPattern();
    // 1 when the field file exists and the viewer has not taken it yet.
    int IsFieldUnread() const;
    // This object's runs gave up waiting for a frame nobody took.
    int IsFieldWaitAbandoned() const { return m_ReadStamp.nWaitAbandoned.load(); }

    // Runs the loaded step on the calling (calculation) thread: grid set-up,
    // the time loop, the end of the run. A stopped step keeps its grid and
    // goes on from the same nT at the next call.
    void RunStep();

    // Port-signal file of the step.
    void OpenSignalFile();
    void PutWideband();
    void PutWidebandHeader();
    void PutSignalTime();

    // The node update of one phase over rows firstRow .. firstRow +
    // rowCount - 1 (cut to the interior rows); rows may be given to
    // different threads, each writes only its own rows.
    void SweepRows(int phase, int firstRow, int rowCount);
    // H: the update of component 0 (1) of m consecutive nodes of a row from
    // component 1 (0); p at component 0 of the first node, s doubles from a
    // node to the one above.
    static void SweepKernel1(double *p, const double *a, int m, int64_t s);
    static void SweepKernel2(double *p, const double *a, int m, int64_t s);

    const char *GetError() const { return m_Error.GetError(); }
    int IsError() const { return m_Error.IsError(); }
    // The GUI thread clears the run flag while the calculation thread polls
    // it; node sets poll it through a pointer, so it stays an int accessed
    // atomically. The set-up's shared loops, and the threads they start,
    // look at the stop request instead; it is set after the run flag, so a
    // loop that saw it finds the run flag cleared.
    void Stop()
    {
        SetRun(0);
        m_bSetUpStop.store(true);
    }
    // A stop that must also hold for a run that has not set its flag yet;
    // the owner of the object decides (none here).
    virtual int IsStopAsked() const { return 0; }
    // A program that stops (a stop signal reaches no run flag at once) stops
    // every run: a set-up loop that saw it finds the run stopped.
    int IsRun() const { return __atomic_load_n(&m_bRun, __ATOMIC_ACQUIRE) && !umxsetup::StopEverywhereRequested(); }
    // The run goes on: neither stopped nor asked to stop.
    bool IsRunGoing() const;
    int IsBusy() const { return m_bBusy.load(); }
    bool HasNodes() const { return m_nNumNode != 0; }
    // The task is read without error but no step of it is: a count of its
    // steps released the step, or a stopped read left none.
    bool HoldsNoStep() const { return m_Indan.GetStep() == 0 && !m_Indan.IsError(); }

    CUmxQZH_IndanOutput *GetIndanOutput() { return &m_Indan.GetOutput(); }
    CUmxQZH_IndanParam *GetIndanParam() { return &m_Indan.GetParam(); }
    CUmxQZH_IndanTopology *GetIndanTopology() { return &m_Indan.GetTopology(); }

    int IsFieldOutput() const { return m_Indan.GetOutput().GetFieldOutput(); }
    int IsSinchr() const { return m_Indan.GetOutput().GetSynchronization(); }
    int IsTopologyOutput() const { return m_Indan.GetOutput().GetTopologyOutput(); }
    int IsSound() const { return m_Indan.GetOutput().GetSound(); }
    void SwitchFieldOutput() { m_Indan.ToggleFieldOutput(); }
    void SwitchSinchr() { m_Indan.ToggleSynchronization(); }
    void SwitchSound() { m_Indan.ToggleSound(); }
    void SwitchTopology();

    const CUmxQZH_IndanParam &GetStepParam() const { return m_Param; }
    int GetnX() const { return m_nX; }
    int GetnY() const { return m_nY; }
    int64_t GetNumNode() const { return m_nNumNode; }
    int GetnT() const { return m_nT; }
    int GetnTmax() const { return m_nTmax; }
    double GetDeltaT() const { return m_dT; }
    double GetTime() const { return m_dTime; }
    const double *GetNodeArray() const { return m_pNodes; }
    const double *GetCoefficientArray() const { return m_pCoefficients; }
    int GetBlockCount() const { return m_nBlock; }
    const CUmxQZHNodeDiel *GetNodeDiel(int block) const;
    const char *GetKernelIdentity() const { return m_sKernelIdentity.c_str(); }
    const char *GetTaskPath() const { return m_sTaskPath.c_str(); }

    // The report reads these from the GUI thread under the timing lock.
    std::recursive_mutex &GetTimingLock() { return m_TimingLock; }
    sStepTiming GetCurrentTiming();
    std::vector<sStepTiming> GetHistory();

protected:
    // What the process would otherwise share between the runs of several
    // windows: the evaluator's variables, codes and angle unit, and what a
    // run learned of the read stamp. Whichever thread reads the task or
    // runs its step for this object takes them on while it does.
    class CRunScope
    {
    public:
        explicit CRunScope(CUmxQZHRectNode &node) : m_Evaluator(&node.m_Evaluator), m_ReadStamp(&node.m_ReadStamp)
        {
        }

    private:
        CVariableContextScope m_Evaluator;
        CReadStampScope m_ReadStamp;
    };

    void RunStepBody();
    void TimeLoop();
    void CpuStep();
    void CpuTimeStep();
    void FinishOutput();
    // H: the directional-pattern files after a completed run when
    // UMX_AUTO_DN starts with 1.
    void AutoExportPattern();
    void PlayEndSound();
    void ShowCancel();
    void ReportProgress(int step, double shownTime, const char *timeUnitName);
    const char *SignalFileName() const;
    // The signal stream this object opened: only that one is closed when
    // the step is released, never another window's stream of the same name.
    FILE *OpenSignalStream(const char *name, const char *mode, std::string *errorText);

    // Processor or video card for this run; the device text says which.
    bool SetupComputeDevice(std::string &deviceText);
    void GpuTimeStep();
    // Brings the card's results back and lets the card go; the card's
    // error text, if any.
    std::string DownloadFromCard();
    // A run that ended without its download (an exception) lets the card go.
    void LeaveCard();

    // Parts of one phase of a time step.
    void ExcitePhase(int phase);
    void ExcitePhase0() { ExcitePhase(0); }
    void ExcitePhase1() { ExcitePhase(1); }
    void ExcitePhase2() { ExcitePhase(2); }
    void ExcitePhase3() { ExcitePhase(3); }
    void GatherBlockNodes();
    void SweepPhase(int phase);
    void Sweep1() { SweepPhase(0); }
    void Sweep2() { SweepPhase(1); }
    void Sweep3() { SweepPhase(2); }
    void Sweep4() { SweepPhase(3); }
    void ScatterBlockNodes();
    void BoundaryPhase(int phase);
    void BoundaryPhase0() { BoundaryPhase(0); }
    void BoundaryPhase1() { BoundaryPhase(1); }
    void BoundaryPhase2() { BoundaryPhase(2); }
    void BoundaryPhase3() { BoundaryPhase(3); }
    void RestoreMagneticPorts();
    void PutField(int phase);
    void WaitForFieldRead();
    void IntegrateField(int phase);
    // Weighs everything the step will hold for its grid before any of it is
    // taken, then starts the sums of the field distribution.
    void InitFieldDistribution(const umxsetup::sStepGrid &grid);
    // The tone list the set-up of the blocks will find: the "#FREQ" line of
    // the first port's signal file that has one.
    std::string SignalFileTones() const;
    // The step's outputs as its memory decision weighs them.
    umxsetup::sStepOutputs StepOutputs() const;

    // Drops a grid whose preparation was stopped; a cancel reported by a
    // block is a stop, not an error.
    void DropUnfinishedGrid();
    // The admittance pass of the one-value-per-node build.
    void ConvertScalarAdmittances();
    void ReportReaderError(const char *format);
    void WarnUser(const std::string &text);
    void AddPhaseTime(int slot, int64_t startNs);

    CUmxQZH_IndanParam m_Param;
    // Set and cleared by the run's thread, read by the window's.
    std::atomic<int> m_bBusy{0};
    double m_dT = 0;
    double m_dTime = 0;
    int m_nTmax = 0;
    int m_bRun = 0;
    // The stop request the calculation thread names for its run.
    std::atomic<bool> m_bSetUpStop{false};
    void SetRun(int run) { __atomic_store_n(&m_bRun, run, __ATOMIC_RELEASE); }
    CUmxQZH_Indan m_Indan;
    CUmxLibError m_Error;
    std::unique_ptr<CUmxQZHNodeDiel[]> m_pBlocks;
    int m_nBlock = 0;
    int m_nT = 0;
    int m_nX = 0;
    int m_nY = 0;
    double m_dDelta = 0;
    double m_dXmin = 0;
    double m_dXmax = 0;
    double m_dYmin = 0;
    double m_dYmax = 0;
    double *m_pNodes = nullptr;
    std::unique_ptr<double[]> m_pNodesBlock;
    double *m_pCoefficients = nullptr;
    std::unique_ptr<double[]> m_pCoefficientsBlock;
    int64_t m_nNumNode = 0;
    int64_t m_nTimerFrequency = 1000000000;
    sStepTiming m_Timing{};
    int64_t m_nPreRunNs = 0;
    int64_t m_nRunStartNs = 0;
    int64_t m_nRunWallNs = 0;
    int m_bSeries = 0;
    int m_bHistoryResetRequest = 0;
    double m_dCpuTime[2] = {-1, -1};
    sUmxDateTime m_RunStartDate{};
    std::string m_sTaskPath;
    std::string m_sKernelIdentity;
    int m_bPatternWindow[2] = {0, 0};
    int m_bSignalOpen = 0;
    // The frames of FIELDS were weighed with the grid at the step's set-up.
    int m_bFramesWeighed = 0;
    // The elapsed time of this object's step, in wall-clock seconds: each
    // window's run keeps its own, whatever other windows calculate.
    time_t m_ClockStart = 0;
    time_t m_ClockLast = 0;
    std::recursive_mutex m_TimingLock;
    std::vector<sStepTiming> m_History;
    // Every evaluation of this task's fields carries on from the one
    // before, as if the task were the only one in the process.
    sVariableContext m_Evaluator;
    sReadStampState m_ReadStamp;
    // Held while this object's step runs on the card.
    std::unique_lock<std::mutex> m_CardClaim;
};
