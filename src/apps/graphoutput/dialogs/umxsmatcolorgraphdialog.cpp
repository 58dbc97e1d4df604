/*
 * Shows one sample line per curve template and lets each be changed or all be reset. The Styles
 * array is the working copy: LoadStyles fills it, the buttons change it and redraw the samples,
 * and StoreStyles writes it back. Until then the document's templates stay as they were.
 */
#include "umxsmatcolorgraphdialog.h"

#include "cdc.h"
#include "cpen.h"
#include "cwndctrl.h"
#include "graphstylecontrols.h"
#include "mfcmessagemap.h"
#include "umxgrparcoltypwid.h"

namespace {

// Document widths are 15 times the widths the dialogs show.
constexpr int kWidthUnit = 15;

}  // namespace

void DrawStyleSample(CDialog *dialog, unsigned sampleId, int penStyle, int width, long long color)
{
    CWndCtrl *control = dialog->GetDlgItem(static_cast<int>(sampleId));
    CDC *dc = control->GetDC();
    if (!dc)
        return;
    // Windows pens show dashes and dots only at width 1, so a broken style ignores the given
    // width.
    CPen pen(penStyle, penStyle != PS_SOLID ? 1 : width, static_cast<COLORREF>(color & 0xFFFFFFFF));
    CPen *old = dc->SelectObject(&pen);
    dc->MoveTo(0, 0);
    dc->LineTo(30, 0);
    // The pen has to leave the device context before it is destroyed at the end of the function.
    dc->SelectObject(old);
    control->ReleaseDC(dc);
}

CUmxSmatColorGraphDialog::CUmxSmatColorGraphDialog(CWnd *pParentWnd) : CDialog(IDD_DIALOGBARCOLORH, pParentWnd)
{
    SetDefaultStyles();
}

CUmxSmatColorGraphDialog::~CUmxSmatColorGraphDialog() = default;

void CUmxSmatColorGraphDialog::UmxBuildMessageMap(MfcMessageMap &map)
{
    // The handlers run after the loop has ended, so each captures its own k by value.
    for (int k = 0; k < kGraphStyleCount; ++k)
        map.commands[kGraphStyleRows[k].changeId] = [this, k] { EditGraphStyle(k); };
    map.commands[IDOK2] = [this] { OnDefault(); };
}

BOOL CUmxSmatColorGraphDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    OnPaint();
    return TRUE;
}

void CUmxSmatColorGraphDialog::OnPaint()
{
    for (int k = 0; k < kGraphStyleCount; ++k) {
        const GraphStyle &style = Styles[k];
        DrawStyleSample(this, kGraphStyleRows[k].sampleId, style.PenStyle, style.Width, style.Color);
    }
}

void CUmxSmatColorGraphDialog::SetDefaultStyles()
{
    for (int k = 0; k < kGraphStyleCount; ++k) {
        // The built-in set supplies the fields not overwritten below, such as Color. The width 3
        // is a display width, which StoreStyles turns into 45.
        GraphStyle style = DefaultGraphStyle(k);
        style.PenStyle = PS_SOLID;
        style.Width = 3;
        style.PointColor = 0x00FFFF00;
        style.MarkerPenStyle = 0;
        style.MarkerPenWidth = 10;
        Styles[k] = style;
    }
}

void CUmxSmatColorGraphDialog::LoadStyles(const GraphStyle *styles)
{
    if (!styles)
        return;
    for (int k = 0; k < kGraphStyleCount; ++k) {
        Styles[k] = styles[k];
        // A document width of 45 becomes 3 here and 45 again in StoreStyles.
        Styles[k].Width = styles[k].Width / kWidthUnit;
    }
}

void CUmxSmatColorGraphDialog::StoreStyles(GraphStyle *styles) const
{
    if (!styles)
        return;
    for (int k = 0; k < kGraphStyleCount; ++k) {
        styles[k] = Styles[k];
        styles[k].Width = Styles[k].Width * kWidthUnit;
    }
}

void CUmxSmatColorGraphDialog::EditGraphStyle(int i)
{
    if (i < 0 || i >= kGraphStyleCount)
        return;
    GraphStyle &style = Styles[i];
    CUmxGrParColTypWid dialog;
    dialog.PenStyle = style.PenStyle;
    dialog.Width = style.Width;
    dialog.Color = style.Color;
    // Cancel leaves the template untouched even after a colour was picked, since the values are
    // copied back only on IDOK.
    if (dialog.DoModal() == IDOK) {
        style.Width = dialog.Width;
        style.Color = static_cast<int>(dialog.Color & 0xFFFFFFFF);
        style.PenStyle = dialog.PenStyle;
    }
    // The samples are redrawn at once; the layer repaints no dialog on request.
    OnPaint();
}

void CUmxSmatColorGraphDialog::OnDefault()
{
    SetDefaultStyles();
    OnPaint();
}
