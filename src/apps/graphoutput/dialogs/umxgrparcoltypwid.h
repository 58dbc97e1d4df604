// The curve-style dialog: colour, line type and line width of one curve
// template. Widths 2 to 5 are offered only for solid lines.
#pragma once

#include "cdialog.h"

class CUmxGrParColTypWid : public CDialog
{
public:
    explicit CUmxGrParColTypWid(CWnd *pParentWnd = nullptr);
    ~CUmxGrParColTypWid() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    int DoModal() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    void OnOK() override;
    void OnPaint() override;

    void OnColor();
    void OnSolid();
    void OnBrokenLine();

    int PenStyle = 0;
    int Width = 2;
    long long Color = 0x00FFFF00;
    int LineTypeIndex = -1;
    int WidthIndex = -1;

private:
    void EnableWiderWidths();
};
