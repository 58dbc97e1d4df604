// The progress dialog of a pattern calculation: polls the shared progress
// every 100 ms and closes itself once the worker has ended; "Hide" and the
// close request do nothing before that.
#pragma once

#include "cdialog.h"
#include "cprogressctrl.h"

#include <ctime>
#include <string>

class CPatternView;

constexpr UINT IDD_READDATA_THREAD = 104;

class CThreadCalcDirPat : public CDialog
{
public:
    explicit CThreadCalcDirPat(CWnd *pParent = nullptr);

    int DoModal() override;
    void OnClose() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    void OnCancel() override;
    void OnTimer(UINT nIDEvent) override;

    // One tick's values from the view's progress, without the controls;
    // false (values kept) while the progress has no current pattern.
    bool TakeProgress();

    CPatternView *m_pView = nullptr;
    CProgressCtrl m_ProgressAll;
    CProgressCtrl m_ProgressOne;
    std::string m_sPercentOne;
    std::string m_sPercentAll;
    int m_nCurrentPattern = 1;
    int m_nPatternCount = 1;
    std::string m_sElapsed;
    int m_nEmitters = 0;
    std::time_t m_tNow = 0;
    std::time_t m_tStart = 0;
    int m_nBarOne = 0;
    int m_nBarAll = 0;
};

// "%2d", "%2d:%2d" or "%2d:%2d:%2d" of the seconds, by their size.
std::string FormatElapsed(int seconds);
