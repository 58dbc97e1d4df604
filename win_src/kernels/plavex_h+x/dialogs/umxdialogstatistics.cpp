/*
 * Computes and shows the wave, box, time, memory and accuracy figures of a calculation step.
 * CalcStatistics derives them from m_Param, m_Topology and m_pOutput into members, and
 * DoDataExchange moves these to and from the controls. The step buttons close the dialog and leave
 * the way to go in m_nDirection; two others open the block list and the calculation time. The
 * three owned texts are heap copies, changed through the helpers so that the destructor can free
 * them.
 */
#include "umxdialogstatistics.h"

#include "ddx.h"
#include "fieldintegrated.h"
#include "kerneldialogids.h"
#include "kerneldialogtext.h"
#include "mfcmessagemap.h"
#include "umxdialogcalctime.h"
#include "umxkernelmode.h"
#include "umxqzh_dialogblock.h"
#include "umxqzh_indanoutput.h"
#include "umxstatustext.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.141592653589;
constexpr double kLightSpeed = 299792458.0;

// Read-only texts of the dialog that come from elsewhere: shown, never kept.
void ShowText(CDataExchange *pDX, int nIDC, const char *text)
{
    if (pDX->m_bSaveAndValidate)
        return;
    char *shown = const_cast<char *>(text ? text : "");
    DDX_Text(pDX, nIDC, shown);
}

}  // namespace

CUmxDialogStatistics::CUmxDialogStatistics(CWnd *pParent) : CDialog(IDD_UMX_STATISTICS, pParent)
{
    ReplaceOwnedText(m_pDataFormat, "");
    ReplaceOwnedText(m_pErrorText, "");
    ReplaceOwnedText(m_pAccuracy, "100 %");
}

CUmxDialogStatistics::~CUmxDialogStatistics()
{
    FreeBlockList();
    FreeOwnedText(m_pDataFormat);
    FreeOwnedText(m_pErrorText);
    FreeOwnedText(m_pAccuracy);
}

void CUmxDialogStatistics::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDCANCEL] = [this] { OnCancelButton(); };
    map.commands[IDC_UMXSTATISTICSPREVSTEP] = [this] { OnPrevStep(); };
    map.commands[IDC_UMXSTATISTICSNEXTSTEP] = [this] { OnNextStep(); };
    map.commands[IDC_UMXSTATISTICSVIEWBLOCKLIST2] = [this] { OnViewBlockList(); };
    map.commands[IDC_UMXSTATISTICSCALCTIME] = [this] { OnCalcTime(); };
}

// Members are exchanged both ways, while the unit and file names go through ShowText, which does
// nothing on saving. m_pOutput may be null, and its controls are then left alone.
void CUmxDialogStatistics::DoDataExchange(CDataExchange *pDX)
{
    ExchangeOwnedText(pDX, IDC_UMXBLOCKDY4, m_pDataFormat);
    DDX_Text(pDX, IDC_UMXSTATISTICSNSTEP, m_nStep);
    DDX_Text(pDX, IDC_UMXBLOCKXMINBTEXT, m_dNodeCount);
    DDX_Text(pDX, IDC_UMXBLOCKDY2, m_dMemory);
    DDX_Text(pDX, IDC_UMXSTATISTICSNBLOCK, m_nBlockCount);
    ExchangeOwnedText(pDX, IDC_UMXSTATISTICSERRORMESSAGE, m_pErrorText);
    DDX_Text(pDX, IDC_UMXSTATISTICSDELTA, m_dDelta);
    DDX_Text(pDX, IDC_UMXSTATISTICSFREQ, m_dFreq);
    DDX_Text(pDX, IDC_UMXSTATISTICST0, m_dT0);
    DDX_Text(pDX, IDC_UMXSTATISTICST2, m_dTT0);
    DDX_Text(pDX, IDC_UMXBLOCKDX9, m_dTimeT0);
    DDX_Text(pDX, IDC_UMXBLOCKDX10, m_dTimeT);
    DDX_Text(pDX, IDC_UMXBLOCKDX7, m_dXsizeLambda);
    DDX_Text(pDX, IDC_UMXSTATISTICSXMIN, m_dXmin);
    DDX_Text(pDX, IDC_UMXSTATISTICSXMAX, m_dXmax);
    DDX_Text(pDX, IDC_UMXBLOCKDX8, m_dYsizeLambda);
    DDX_Text(pDX, IDC_UMXSTATISTICSYMIN, m_dYmin);
    DDX_Text(pDX, IDC_UMXSTATISTICSYMAX, m_dYmax);
    DDX_Text(pDX, IDC_UMXSTATISTICSTMIN, m_dTmin);
    DDX_Text(pDX, IDC_UMXSTATISTICSTMAX, m_dTmax);
    DDX_Text(pDX, IDC_UMXSTATISTICSWAVELENGHT, m_dLambda);
    DDX_Text(pDX, IDC_UMXSTATISTICSWAVELENGHTDELT, m_dLambdaDelta);
    ExchangeOwnedText(pDX, IDC_UMXBLOCKDY6, m_pAccuracy);

    ShowText(pDX, IDC_UMXSTATISTICSLONGUNIT, m_Param.GetLongUnitName());
    ShowText(pDX, IDC_UMXSTATISTICSTIMEUNIT, m_Param.GetTimeUnitName());
    ShowText(pDX, IDC_UMXSTATISTICSFREQUNIT, m_Param.GetFreqUnitName());
    ShowText(pDX, IDC_UMXSTATISTICSANGLEUNIT, m_Param.GetAngleUnitName());
    if (m_pOutput) {
        ShowText(pDX, IDC_UMXSTATISTICSFILEOUT, m_pOutput->GetSignalName());
        ShowText(pDX, IDC_UMXBLOCKDY3, m_pOutput->GetFieldName(CUmxQZH_IndanOutput::FIELD_EX));
        ShowText(pDX, IDC_UMXBLOCKDY5, m_pOutput->GetTopologyName());
        // Local copies, shown only when the dialog is filled, so the check boxes cannot change the
        // output settings.
        int field = m_pOutput->GetFieldOutput();
        int topology = m_pOutput->GetTopologyOutput();
        if (!pDX->m_bSaveAndValidate) {
            DDX_Check(pDX, IDC_UMXSTATISTICSFIELDOUT, field);
            DDX_Check(pDX, IDC_UMXSTATISTICSTOPOLOGYOUT, topology);
        }
    }
}

// Adds a fixed cost per block, the blocks' own bytes and a cost per node, then rounds to
// thousandths of a MB of 2^20 bytes. With kHMode, 10 blocks, no block bytes and 1000 nodes at one
// frequency give 3360 + 32000 = 35360 bytes, shown as 0.034; without kHMode 3520 + 96000 = 99520
// bytes give 0.095. TruncToInt32 caps very large results.
double CUmxDialogStatistics::EstimateMemoryMB(int blocks, double blockBytes, double nodes, bool multiFrequency)
{
    double bytes;
    if constexpr (umxmode::kHMode) {
        const double nodeUnits = multiFrequency ? 3 * nodes : nodes;
        bytes = blocks * 336.0 + blockBytes + nodeUnits * 32;
    } else {
        const double perNode = multiFrequency ? 112 : 96;
        bytes = blocks * 352.0 + blockBytes + nodes * perNode;
    }
    return TruncToInt32(bytes * 1000 * std::ldexp(1.0, -20) + 0.5) / 1000.0;
}

// Has to run before the exchange that shows its results. Lengths, times and frequencies are
// divided by the units L, Ut and Uf for display, while the ratios are formed from the undivided
// values.
void CUmxDialogStatistics::CalcStatistics()
{
    ReplaceOwnedText(m_pDataFormat, GetModelText().c_str());
    m_nDirection = 0;
    m_dXsizeLambda = m_dYsizeLambda = m_dTimeT0 = m_dTimeT = m_dNodeCount = m_dMemory = 0;
    m_nBlockCount = m_Topology.GetBlockCount();

    const double L = m_Param.GetLongUnit();
    const double Ut = m_Param.GetTimeUnit();
    const double Uf = m_Param.GetFreqUnit();
    const double freq = m_Param.GetFreq();
    const double dt = m_Param.GetDeltaT();
    double xMin, xMax, yMin, yMax;
    m_Param.GetBox(xMin, xMax, yMin, yMax);
    const double tMin = m_Param.GetTmin();
    const double tMax = m_Param.GetTmax();

    m_dDelta = m_Param.GetDelta() / L;
    m_dFreq = freq / Uf;
    // The block list's total, which EstimateMemoryMB takes below as blockBytes before the member
    // receives the estimate in MB.
    m_dMemory = static_cast<double>(m_Topology.GetBlockList()->GetTotalMemory());

    // Guards the divisions by freq and L. Sizes are rounded to thousandths of a wavelength: freq
    // 1e9 gives lambda 0.2998, so a box 1 wide is shown as 3.336.
    if (std::fabs(freq) >= 1e-38 && std::fabs(L) >= 1e-38) {
        const double lambda = kLightSpeed / freq;
        m_dXsizeLambda = TruncToInt32((xMax - xMin) * 1000 / lambda + 0.5) / 1000.0;
        m_dYsizeLambda = TruncToInt32((yMax - yMin) * 1000 / lambda + 0.5) / 1000.0;
        m_dLambda = lambda / L;
    } else {
        m_dLambda = 0;
    }

    if (std::fabs(m_dDelta) < 1e-38) {
        m_dLambdaDelta = 0;
    } else {
        // Both values are in units of L, so the quotient is the plain number of grid steps per
        // wavelength.
        m_dLambdaDelta = m_dLambda / m_dDelta;
        m_dNodeCount = static_cast<double>(m_Param.GetnX()) * static_cast<double>(m_Param.GetnY());
        // Without an output object the estimate assumes a single frequency.
        const bool multiFrequency = m_pOutput && m_pOutput->GetFieldIntegrated().IsMultiFrequency();
        m_dMemory = EstimateMemoryMB(m_nBlockCount, m_dMemory, m_dNodeCount, multiFrequency);
    }

    m_dT0 = dt / Ut;
    // Guards the division for m_dTT0. A span of 1e-9 with dt 1e-12 and freq 1e10 gives 1000 time
    // steps, 10 periods and 100 steps per period.
    if (std::fabs(dt * freq) >= 1e-38) {
        m_dTimeT0 = TruncToInt32((tMax - tMin) / dt + 0.5);
        m_dTimeT = TruncToInt32((tMax - tMin) * freq + 0.5);
        m_dTT0 = 1 / (dt * freq);
    } else {
        m_dTT0 = 0;
    }

    // Phase advance of the wave in one time step, in radians.
    const double omegaT0 = 2 * kPi * dt * freq;
    double accuracy = 0;
    // Relative deviation of the acos phase from sqrt(2) times omegaT0, in percent cut to four
    // decimals; it shrinks with the time step. At 100 steps per period omegaT0 is 0.0628 and the
    // result 0.0164. Where cos(omegaT0) is negative, acos gets an argument below -1 and yields
    // NaN, which TruncToInt32 turns into 0.
    if (std::fabs(omegaT0) >= 1.1754943508222875e-38)
        accuracy = TruncToInt32((std::acos(2 * std::cos(omegaT0) - 1) / (std::sqrt(2.0) * std::fabs(omegaT0)) - 1)
                                * 1000000)
                   / 10000.0;
    char text[64];
    std::snprintf(text, sizeof text, "%lg %%", accuracy);
    ReplaceOwnedText(m_pAccuracy, text);

    m_dXmin = xMin / L;
    m_dXmax = xMax / L;
    m_dYmin = yMin / L;
    m_dYmax = yMax / L;
    m_dTmin = tMin / Ut;
    m_dTmax = tMax / Ut;
}

void CUmxDialogStatistics::OnCancelButton()
{
    // The same direction as for the previous step; only the way the dialog closes, OnCancel
    // instead of OnOK, tells the two apart.
    m_nDirection = -1;
    CDialog::OnCancel();
}

void CUmxDialogStatistics::OnPrevStep()
{
    m_nDirection = -1;
    CDialog::OnOK();
}

void CUmxDialogStatistics::OnNextStep()
{
    m_nDirection = 1;
    CDialog::OnOK();
}

void CUmxDialogStatistics::FreeBlockList()
{
    // Drops only the collected pointers; the records stay in the list of m_Topology.
    m_BlockArray.clear();
}

// Collects the linked records into an array so that the block dialog can be moved to any index,
// then shows one block per pass until it is left.
void CUmxDialogStatistics::OnViewBlockList()
{
    if (m_nBlockCount <= 0)
        return;
    FreeBlockList();
    const CUmxQZH_BlockList *record = m_Topology.GetBlockList();
    for (int i = 0; i < m_nBlockCount && record; ++i, record = record->GetNext())
        m_BlockArray.push_back(record);
    // The list ended before the expected count, so indexing up to m_nBlockCount would run past the
    // array.
    if (static_cast<int>(m_BlockArray.size()) < m_nBlockCount) {
        FreeBlockList();
        return;
    }
    CUmxQZH_DialogBlock dialog;
    int c = 0;
    for (;;) {
        // Going on from the last block stays there: with 3 blocks, index 3 becomes 2 and is
        // written back to the dialog. An index below 0 ends the loop.
        if (c >= m_nBlockCount) {
            c = m_nBlockCount - 1;
            dialog.m_nIndex = c;
        }
        if (c < 0)
            break;
        dialog.m_pParam = &m_Param;
        dialog.m_pBlock = m_BlockArray[static_cast<size_t>(c)];
        // Called after block and parameters are set and before each DoModal, so every pass shows
        // the newly chosen block.
        dialog.FillBlock();
        if (dialog.DoModal() != IDOK)
            break;
        // The dialog leaves the index of the next block to show in m_nIndex.
        c = dialog.m_nIndex;
    }
    FreeBlockList();
}

void CUmxDialogStatistics::OnCalcTime()
{
    // Without a timing object there is nothing to report, so no dialog opens.
    if (!m_pTiming)
        return;
    CUmxDialogCalcTime dialog;
    dialog.m_pTiming = m_pTiming;
    dialog.DoModal();
}
