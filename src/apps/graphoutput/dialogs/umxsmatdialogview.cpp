#include "umxsmatdialogview.h"

#include "cwndctrl.h"
#include "ddx.h"
#include "dialogtext.h"
#include "graphdialogids.h"
#include "mfcmessagemap.h"

#include <iterator>

namespace {

const UINT kFormatIds[] = {IDC_GRPAR_XFORMAT, IDC_GRPAR_YFORMAT};

}  // namespace

CUMXSMATDIALOGView::CUMXSMATDIALOGView(CWnd *pParentWnd)
    : CDialog(IDD_DIALOG1, pParentWnd), FileName(nullptr), XAxisFormat(nullptr), YAxisFormat(nullptr)
{
    SetOwnedText(FileName, "");
    SetOwnedText(XAxisFormat, "");
    SetOwnedText(YAxisFormat, "");
}

CUMXSMATDIALOGView::~CUMXSMATDIALOGView()
{
    FreeOwnedText(FileName);
    FreeOwnedText(XAxisFormat);
    FreeOwnedText(YAxisFormat);
}

void CUMXSMATDIALOGView::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDOK_FONT] = [this] { Request(FontRequest); };
    map.commands[IDOK_POINT] = [this] { Request(PointRequest); };
    map.commands[IDOK_GRID] = [this] { Request(GridRequest); };
    map.commands[IDOK_AXIES] = [this] { Request(AxiesRequest); };
    map.commands[IDOK_BACKGROUND] = [this] { Request(BackgroundRequest); };
    map.commands[IDOK_GRAPHICS] = [this] { Request(GraphicsRequest); };
    map.commands[ID_FORMATDEFAULTBUTTON] = [this] { OnDefaultGridFormat(); };
    map.commands[IDC_GRPAR_AXSFLAG] = [this] { OnAutoXSize(); };
    map.commands[IDC_GRPAR_AYSFLAG] = [this] { OnAutoYSize(); };
    map.commands[IDC_GRPAR_POINTFLAG] = [this] { OnDrawPoint(); };
}

BOOL CUMXSMATDIALOGView::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableByFlags();
    return TRUE;
}

void CUMXSMATDIALOGView::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GRPAR_AXSFLAG, nAFlagX);
    DDX_Check(pDX, IDC_GRPAR_AYSFLAG, nAFlagY);
    ExchangeOwnedText(pDX, IDC_GRPAR_DATFILENAME, FileName);
    DDX_Text(pDX, IDC_GRPAR_XMAX, Xmax);
    DDX_Text(pDX, IDC_GRPAR_XMIN, Xmin);
    DDX_Text(pDX, IDC_GRPAR_YMAX, Ymax);
    DDX_Text(pDX, IDC_GRPAR_YMIN, Ymin);
    DDX_Check(pDX, IDC_GRPAR_POINTFLAG, PointDrawFlag);
    DDX_Radio(pDX, IDC_GRPAR_XINGHZ, nXType);
    DDX_Radio(pDX, IDC_GRPAR_YSKSV1, nYType);
    ExchangeOwnedText(pDX, IDC_GRPAR_XFORMAT, XAxisFormat);
    ExchangeOwnedText(pDX, IDC_GRPAR_YFORMAT, YAxisFormat);
    DDX_Text(pDX, IDC_GRPAR_POINTSIZE, PointSize);
    DDV_MinMaxDouble(pDX, PointSize, 0.0, 100.0);
    DDX_Check(pDX, IDC_GRPAR_POINTFLAG2, PointReduceFlag);
    DDX_Check(pDX, IDC_STATICLEVEL1, Normirovka);
}

void CUMXSMATDIALOGView::OnOK()
{
    if (DialogTextsFit(this, kFormatIds, static_cast<int>(std::size(kFormatIds))))
        CDialog::OnOK();
}

void CUMXSMATDIALOGView::Request(int &flag)
{
    if (!DialogTextsFit(this, kFormatIds, static_cast<int>(std::size(kFormatIds))))
        return;
    flag = 1;
    CDialog::OnOK();
}

void CUMXSMATDIALOGView::OnDefaultGridFormat()
{
    SetOwnedText(XAxisFormat, "%4.3lg");
    SetOwnedText(YAxisFormat, "%4.3lg");
    UpdateData(FALSE);
}

// The three check boxes: the member follows its box, the edits it rules
// follow the member.
void CUMXSMATDIALOGView::OnAutoXSize()
{
    UpdateData(TRUE);
    EnableByFlags();
}

void CUMXSMATDIALOGView::OnAutoYSize()
{
    UpdateData(TRUE);
    EnableByFlags();
}

void CUMXSMATDIALOGView::OnDrawPoint()
{
    UpdateData(TRUE);
    EnableByFlags();
}

void CUMXSMATDIALOGView::EnableByFlags()
{
    GetDlgItem(IDC_GRPAR_XMAX)->EnableWindow(nAFlagX == 0);
    GetDlgItem(IDC_GRPAR_XMIN)->EnableWindow(nAFlagX == 0);
    GetDlgItem(IDC_GRPAR_YMAX)->EnableWindow(nAFlagY == 0);
    GetDlgItem(IDC_GRPAR_YMIN)->EnableWindow(nAFlagY == 0);
    GetDlgItem(IDC_GRPAR_POINTFLAG2)->EnableWindow(PointDrawFlag != 0);
    GetDlgItem(IDC_GRPAR_POINTSIZE)->EnableWindow(PointDrawFlag != 0);
}
