/*
 * Moves the settings of a graph between the dialog's members and its controls. One exchange method
 * serves both directions, and the three check boxes are read back at once so that the controls
 * they rule can follow. OK and the request buttons share a check of the two format texts; a
 * request also sets a flag that tells the caller which command was chosen. A few ids are passed
 * in, so another form can use the same class.
 */
#include "umxsmatdialogview.h"

#include "cwndctrl.h"
#include "ddx.h"
#include "dialogtext.h"
#include "graphdialogids.h"
#include "mfcmessagemap.h"

#include <iterator>

const GraphParameterIds &LibraryGraphParameterIds()
{
    static const GraphParameterIds ids{IDC_GRPAR_XFORMAT, IDC_GRPAR_YFORMAT, IDC_GRPAR_POINTSIZE, kDialogTextLimit};
    return ids;
}

CUMXSMATDIALOGView::CUMXSMATDIALOGView(CWnd *pParentWnd) : CUMXSMATDIALOGView(LibraryGraphParameterIds(), pParentWnd)
{
}

// The pointers start as null because SetOwnedText takes over whatever they hold and must not meet
// an undefined address. The ids are copied, so the caller's object need not outlive the dialog.
CUMXSMATDIALOGView::CUMXSMATDIALOGView(const GraphParameterIds &ids, CWnd *pParentWnd)
    : CDialog(IDD_DIALOG1, pParentWnd), FileName(nullptr), XAxisFormat(nullptr), YAxisFormat(nullptr), m_ids(ids)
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
    // Exchanges a position in the group and not an id: "nT" is 0, "sec" is 5, and -1 stands for no
    // checked button.
    DDX_Radio(pDX, IDC_GRPAR_XINGHZ, nXType);
    DDX_Radio(pDX, IDC_GRPAR_YSKSV1, nYType);
    ExchangeAxisExtras(pDX);
    ExchangeOwnedText(pDX, static_cast<int>(m_ids.xFormat), XAxisFormat, m_ids.formatLimit);
    ExchangeOwnedText(pDX, static_cast<int>(m_ids.yFormat), YAxisFormat, m_ids.formatLimit);
    DDX_Text(pDX, static_cast<int>(m_ids.pointSize), PointSize);
    // Belongs directly after the exchange of the same edit, because MFC returns to the control
    // exchanged last when a value fails. 100 passes, 100.5 does not.
    DDV_MinMaxDouble(pDX, PointSize, 0.0, 100.0);
    DDX_Check(pDX, IDC_GRPAR_POINTFLAG2, PointReduceFlag);
    DDX_Check(pDX, IDC_STATICLEVEL1, Normirovka);
}

void CUMXSMATDIALOGView::OnOK()
{
    const UINT formats[] = {m_ids.xFormat, m_ids.yFormat};
    if (DialogTextsFit(this, formats, static_cast<int>(std::size(formats))))
        CDialog::OnOK();
}

// Takes the flag by reference, so one method serves six buttons. A text that does not fit returns
// before the flag is set. The base OnOK is called directly, so an override in a derived dialog
// does not run for a request.
void CUMXSMATDIALOGView::Request(int &flag)
{
    const UINT formats[] = {m_ids.xFormat, m_ids.yFormat};
    if (!DialogTextsFit(this, formats, static_cast<int>(std::size(formats))))
        return;
    flag = 1;
    CDialog::OnOK();
}

void CUMXSMATDIALOGView::OnDefaultGridFormat()
{
    // In printf terms this is three significant digits in at least four places: 0.5 gets one
    // leading blank, 1234.5 becomes 1.23e+03.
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

// Reads the members and not the boxes, so after a click UpdateData(TRUE) has to come first. With
// nAFlagX at 1 both X limits are greyed; point size and reduction are open only while points are
// drawn.
void CUMXSMATDIALOGView::EnableByFlags()
{
    GetDlgItem(IDC_GRPAR_XMAX)->EnableWindow(nAFlagX == 0);
    GetDlgItem(IDC_GRPAR_XMIN)->EnableWindow(nAFlagX == 0);
    GetDlgItem(IDC_GRPAR_YMAX)->EnableWindow(nAFlagY == 0);
    GetDlgItem(IDC_GRPAR_YMIN)->EnableWindow(nAFlagY == 0);
    GetDlgItem(IDC_GRPAR_POINTFLAG2)->EnableWindow(PointDrawFlag != 0);
    GetDlgItem(static_cast<int>(m_ids.pointSize))->EnableWindow(PointDrawFlag != 0);
}
