/*
 * Extends the shared parameters dialog with a user x axis, its name and its factor. The exchange
 * methods move both values, and the unit buttons and the flag update both end in EnableUserAxis.
 */
#include "smatrixdialogview.h"

#include "cwndctrl.h"
#include "ddx.h"
#include "dialogtext.h"
#include "mfcmessagemap.h"
#include "smatrixids.h"

namespace {

const GraphParameterIds &SMatrixParameterIds()
{
    static const GraphParameterIds ids{IDC_SMAT_GRPAR_XFORMAT, IDC_SMAT_GRPAR_YFORMAT, IDC_GRPAR_POINTSIZE__,
                                       kSMatrixFormatLimit};
    return ids;
}

}  // namespace

CSMatrixDialogView::CSMatrixDialogView(CWnd *pParentWnd)
    : CUMXSMATDIALOGView(SMatrixParameterIds(), pParentWnd), XUserAxisName(nullptr)
{
    // The pointer starts as null in the initialiser list, so this call never meets an
    // indeterminate value.
    SetOwnedText(XUserAxisName, "");
}

CSMatrixDialogView::~CSMatrixDialogView()
{
    FreeOwnedText(XUserAxisName);
}

void CSMatrixDialogView::UmxBuildMessageMap(MfcMessageMap &map)
{
    CUMXSMATDIALOGView::UmxBuildMessageMap(map);
    // Ids 1039 to 1043 are the five unit buttons and must stay consecutive for this loop.
    for (UINT id = IDC_GRPAR_XINGHZ_FIRST; id <= IDC_GRPAR_XINHZ2; ++id)
        map.commands[id] = [this] { OnXUnit(); };
}

void CSMatrixDialogView::ExchangeAxisExtras(CDataExchange *pDX)
{
    DDX_Text(pDX, static_cast<int>(IDC_GRPAR_XUSERUNIT), XUserUnit);
    ExchangeOwnedText(pDX, static_cast<int>(IDC_GRPAR_XUSERAXIESNAME), XUserAxisName, kUserAxisNameLimit);
}

void CSMatrixDialogView::EnableByFlags()
{
    CUMXSMATDIALOGView::EnableByFlags();
    EnableUserAxis();
}

void CSMatrixDialogView::OnXUnit()
{
    // Reads the controls into the members first, since EnableUserAxis decides by nXType and not by
    // the buttons.
    UpdateData(TRUE);
    EnableUserAxis();
}

void CSMatrixDialogView::EnableUserAxis()
{
    const bool user = nXType == kUserAxisType;
    GetDlgItem(static_cast<int>(IDC_GRPAR_XUSERAXIESNAME))->EnableWindow(user);
    GetDlgItem(static_cast<int>(IDC_GRPAR_XUSERUNIT))->EnableWindow(user);
}
