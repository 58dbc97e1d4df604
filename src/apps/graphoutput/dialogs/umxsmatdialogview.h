// The graph-parameters dialog of a graph view: ranges, axis kinds, tick
// formats and markers, and the buttons that close it to run a colour, font
// or curve-style command (the view reopens it afterwards).
#pragma once

#include "cdialog.h"

// The controls whose ids differ between the viewers' forms, and how long a
// tick format may be.
struct GraphParameterIds
{
    UINT xFormat;
    UINT yFormat;
    UINT pointSize;
    int formatLimit;
};
const GraphParameterIds &LibraryGraphParameterIds();

class CUMXSMATDIALOGView : public CDialog
{
public:
    explicit CUMXSMATDIALOGView(CWnd *pParentWnd = nullptr);
    CUMXSMATDIALOGView(const GraphParameterIds &ids, CWnd *pParentWnd);
    ~CUMXSMATDIALOGView() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    // A viewer's own values, exchanged between the axis kinds and the tick
    // formats.
    virtual void ExchangeAxisExtras(CDataExchange *) {}
    // A format text too long to keep leaves the dialog open.
    void OnOK() override;

    // A request button: stores the controls and closes with IDOK.
    void Request(int &flag);
    void OnDefaultGridFormat();
    void OnAutoXSize();
    void OnAutoYSize();
    void OnDrawPoint();
    // The enabling that follows the three check boxes (and a viewer's own).
    virtual void EnableByFlags();
    const GraphParameterIds &Ids() const { return m_ids; }

    int GraphicsRequest = 0;
    int BackgroundRequest = 0;
    int AxiesRequest = 0;
    int GridRequest = 0;
    int PointRequest = 0;
    int FontRequest = 0;
    int nAFlagX = 0;
    int nAFlagY = 0;
    char *FileName;
    double Xmax = 0.0;
    double Xmin = 0.0;
    double Ymax = 0.0;
    double Ymin = 0.0;
    int PointDrawFlag = 0;
    int nXType = -1;
    int nYType = -1;
    char *XAxisFormat;
    char *YAxisFormat;
    double PointSize = 0.0;
    int PointReduceFlag = 0;
    // A form that has the check box 1031 (umx_pat's) exchanges it last.
    int Normirovka = 0;

private:
    GraphParameterIds m_ids;
};
