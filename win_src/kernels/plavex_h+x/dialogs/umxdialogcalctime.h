// "Calculation time": the calculation-time report of a computation object in
// a fixed-pitch text box, refreshed on request and exported to a text file.
#pragma once

#include "cdialog.h"
#include "cfont.h"

class CUmxQZHRunNode;

class CUmxDialogCalcTime : public CDialog
{
public:
    explicit CUmxDialogCalcTime(CWnd *pParent = nullptr);
    ~CUmxDialogCalcTime() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    BOOL OnInitDialog() override;

    void OnRefresh();
    void OnExport();

    // Not owned; the dialog only reads its timing data.
    CUmxQZHRunNode *m_pTiming = nullptr;
    CFont m_Font;
};
