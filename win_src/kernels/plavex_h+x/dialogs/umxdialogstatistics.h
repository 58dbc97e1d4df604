// "Statistics": the loaded step of a task before a run: its units and main
// parameters, the wavelength and sizes in wavelengths, time-step ratios, an
// accuracy figure, the grid and the memory it needs, the blocks and the
// output files. Computed from copies of the step's sections; the caller
// acts on the step choice (Prev./Next).
#pragma once

#include "cdialog.h"
#include "umxqzh_indanparam.h"
#include "umxqzh_indantopology.h"

#include <vector>

class CUmxQZH_IndanOutput;
class CUmxQZHRunNode;

class CUmxDialogStatistics : public CDialog
{
public:
    explicit CUmxDialogStatistics(CWnd *pParent = nullptr);
    ~CUmxDialogStatistics() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void DoDataExchange(CDataExchange *pDX) override;

    void CalcStatistics();
    void OnCancelButton();
    void OnPrevStep();
    void OnNextStep();
    void OnViewBlockList();
    void OnCalcTime();
    void FreeBlockList();

    // The estimate of the memory a step needs, in MB with three decimals:
    // per-block records, the blocks' own figures and the grid's nodes.
    static double EstimateMemoryMB(int blocks, double blockBytes, double nodes, bool multiFrequency);

    char *m_pDataFormat = nullptr;
    // 0 OK, +1 next step, -1 previous step (Cancel sets it too).
    int m_nDirection = 0;
    int m_nStep = 0;
    double m_dNodeCount = 0;
    double m_dMemory = 0;
    int m_nBlockCount = 0;
    char *m_pErrorText = nullptr;
    CUmxQZH_IndanParam m_Param;
    CUmxQZH_IndanTopology m_Topology;
    // Not owned.
    CUmxQZH_IndanOutput *m_pOutput = nullptr;
    CUmxQZHRunNode *m_pTiming = nullptr;
    double m_dDelta = 0;
    double m_dFreq = 0;
    double m_dT0 = 0;
    double m_dTT0 = 0;
    double m_dTimeT0 = 0;
    double m_dTimeT = 0;
    double m_dXsizeLambda = 0;
    double m_dXmin = 0;
    double m_dXmax = 0;
    double m_dYsizeLambda = 0;
    double m_dYmin = 0;
    double m_dYmax = 0;
    double m_dTmin = 0;
    double m_dTmax = 0;
    double m_dLambda = 0;
    double m_dLambdaDelta = 0;
    char *m_pAccuracy = nullptr;
    // The step's blocks while the block dialog shows them; they point into
    // the topology copy.
    std::vector<const CUmxQZH_BlockList *> m_BlockArray;
};
