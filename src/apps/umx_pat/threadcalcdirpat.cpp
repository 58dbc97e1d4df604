/*
 * Shows how far a running calculation has come, driven by a timer that starts with the dialog.
 * Each tick first looks at the shared busy flag and ends the dialog when it is clear; otherwise it
 * takes a snapshot of the counters, turns it into texts and bar positions, and moves those into
 * the controls. The worker is never waited for here.
 */
#include "threadcalcdirpat.h"

#include "ddx.h"
#include "patterndoc.h"
#include "patternview.h"
#include "umxliberror.h"


#include <cmath>
#include <vector>

namespace {

const UINT kPollTimer = 1;
const UINT kPollMs = 100;

// Exchanges a text member into its control; the dialog never reads back.
void ShowText(CDataExchange *pDX, int id, const std::string &text)
{
    // DDX_Text is given a writable, null-terminated buffer, so the member string itself is left
    // alone.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    char *pointer = buffer.data();
    DDX_Text(pDX, id, pointer);
}

}  // namespace

// Both limits are inclusive and the fields are padded with spaces: 60 gives "60", 75 gives "
// 1:15", and 3661 gives " 1: 1: 1".
std::string FormatElapsed(int s)
{
    if (s <= 60)
        return FormatText("%2d", s);
    if (s <= 3600)
        return FormatText("%2d:%2d", s / 60, s % 60);
    return FormatText("%2d:%2d:%2d", s / 3600, (s / 60) % 60, s % 60);
}

CThreadCalcDirPat::CThreadCalcDirPat(CWnd *pParent) : CDialog(IDD_READDATA_THREAD, pParent) {}

int CThreadCalcDirPat::DoModal()
{
    m_tStart = std::time(nullptr);
    return CDialog::DoModal();
}

BOOL CThreadCalcDirPat::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kPollTimer, kPollMs);
    return TRUE;
}

void CThreadCalcDirPat::OnClose()
{
    OnCancel();
}

// OnClose comes through here too, so neither way out ends the dialog while the busy flag is set.
void CThreadCalcDirPat::OnCancel()
{
    if (bCalcPatternsBusy.load(std::memory_order_acquire))
        return;
    EndDialog(IDCANCEL);
}

void CThreadCalcDirPat::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1021, m_ProgressAll);
    DDX_Control(pDX, 1020, m_ProgressOne);
    if (pDX->m_bSaveAndValidate)
        return;
    ShowText(pDX, 1011, m_sPercentOne);
    ShowText(pDX, 1012, m_sPercentAll);
    DDX_Text(pDX, 1014, m_nCurrentPattern);
    DDX_Text(pDX, 1015, m_nPatternCount);
    ShowText(pDX, 1013, m_sElapsed);
    DDX_Text(pDX, 1017, m_nEmitters);
}

bool CThreadCalcDirPat::TakeProgress()
{
    const CPatternDoc *doc = m_pView ? m_pView->GetPatternDocument() : nullptr;
    if (!doc)
        return false;
    // Counters only: the arrays themselves belong to the worker.
    const PatternProgress::Snapshot progress = doc->Progress.Read();
    const int c = progress.curveCount;
    const int i = progress.currentCurve;
    if (c < 1 || i < 0 || i >= c)
        return false;
    // A total of zero counts as 0 percent, which avoids the division.
    const double p = progress.total > 0 ? progress.done * 100.0 / progress.total : 0;
    m_sPercentOne = FormatText("%#5.3lg%%", p);
    // Finished curves count 100 each. With 4 curves, the second one current and 50 of 200 steps
    // done, p is 25 and the whole is (100 + 25) / 4 = 31.25; the bar gets 31.
    const double all = (i * 100 + p) / c;
    m_sPercentAll = FormatText("%#5.3lg%%", all);
    m_nCurrentPattern = i + 1;
    m_nPatternCount = c;
    m_nEmitters = progress.emitterCount;
    // Elapsed time counts from the start of the calculation held by the view, replacing the time
    // at which the dialog opened.
    m_tStart = static_cast<std::time_t>(m_pView->tCalcStart.load(std::memory_order_acquire));
    m_tNow = std::time(nullptr);
    m_sElapsed = FormatElapsed(static_cast<int>(m_tNow - m_tStart));
    m_nBarOne = static_cast<int>(p);
    m_nBarAll = static_cast<int>(std::trunc(i * 100 + p)) / c;
    return true;
}

void CThreadCalcDirPat::OnTimer(UINT)
{
    if (!bCalcPatternsBusy.load(std::memory_order_acquire)) {
        EndDialog(0);
        return;
    }
    if (!TakeProgress())
        return;
    UpdateData(FALSE);
    m_ProgressOne.SetPos(m_nBarOne);
    m_ProgressAll.SetPos(m_nBarAll);
}
