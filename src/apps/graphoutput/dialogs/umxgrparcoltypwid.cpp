/*
 * Edits the pen style, width and colour of one curve. DoModal turns the public values into radio
 * button indexes, the controls work on those while the dialog is open, and OnOK turns them back.
 * Colour takes another path: it changes as soon as it is picked, so a caller should take over the
 * members only after IDOK.
 */
#include "umxgrparcoltypwid.h"

#include "ccolordialog.h"
#include "cwndctrl.h"
#include "ddx.h"
#include "graphstylecontrols.h"
#include "mfcmessagemap.h"

#include <iterator>

CUmxGrParColTypWid::CUmxGrParColTypWid(CWnd *pParentWnd) : CDialog(CurveStyleIds().dialogId, pParentWnd)
{
}

CUmxGrParColTypWid::~CUmxGrParColTypWid() = default;

void CUmxGrParColTypWid::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDC_GREDIT_SFILENAME2] = [this] { OnColor(); };
    const unsigned *lineTypes = CurveStyleIds().lineTypeIds;
    map.commands[lineTypes[0]] = [this] { OnSolid(); };
    for (size_t i = 1; i < std::size(kLineTypeRadios); ++i)
        map.commands[lineTypes[i]] = [this] { OnBrokenLine(); };
}

int CUmxGrParColTypWid::DoModal()
{
    LineTypeIndex = PenStyle >= 1 && PenStyle <= 4 ? PenStyle : 0;
    // 5 is past the last width button: none is checked.
    WidthIndex = Width >= 1 && Width <= kStyleWidthCount ? Width - 1 : kStyleWidthCount;
    return CDialog::DoModal();
}

BOOL CUmxGrParColTypWid::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableWiderWidths();
    // A broken line has only width 1, so a curve with PenStyle 2 and Width 4 opens with the first
    // width button checked.
    if (LineTypeIndex != 0)
        WidthIndex = 0;
    UpdateData(FALSE);
    // The samples are drawn now as well: a label shows its picture without
    // waiting for the dialog's own paint.
    OnPaint();
    return TRUE;
}

void CUmxGrParColTypWid::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, static_cast<int>(CurveStyleIds().lineTypeIds[0]), LineTypeIndex);
    DDX_Radio(pDX, static_cast<int>(kWidthRadios[0].id), WidthIndex);
}

void CUmxGrParColTypWid::OnOK()
{
    UpdateData(TRUE);
    PenStyle = LineTypeIndex >= 1 && LineTypeIndex <= 4 ? LineTypeIndex : 0;
    // Reverses the shift made in DoModal: index 3 becomes width 4. With no width button checked
    // the result is 3.
    Width = WidthIndex >= 0 && WidthIndex < kStyleWidthCount ? WidthIndex + 1 : 3;
    CDialog::OnOK();
}

void CUmxGrParColTypWid::OnPaint()
{
    // A sample of width 0 takes the curve's own Width, which changes in OnOK and not with a click
    // on a width button.
    for (const StyleSample &sample : kStyleSamples)
        DrawStyleSample(this, sample.id, sample.penStyle, sample.width == 0 ? Width : sample.width, Color);
}

void CUmxGrParColTypWid::OnColor()
{
    CColorDialog dialog(static_cast<COLORREF>(Color & 0xFFFFFFFF));
    if (dialog.DoModal() == IDOK)
        Color = static_cast<int>(dialog.GetColor() & 0xFFFFFFFF);
    OnPaint();
}

void CUmxGrParColTypWid::OnSolid()
{
    UpdateData(TRUE);
    EnableWiderWidths();
}

void CUmxGrParColTypWid::OnBrokenLine()
{
    UpdateData(TRUE);
    EnableWiderWidths();
    // Without this a width chosen for a solid line would stay checked on a button that has just
    // been disabled.
    WidthIndex = 0;
    UpdateData(FALSE);
}

void CUmxGrParColTypWid::EnableWiderWidths()
{
    // Starts at 1, so the button for width 1 stays available with every line type.
    for (int k = 1; k < kStyleWidthCount; ++k)
        GetDlgItem(static_cast<int>(kWidthRadios[k].id))->EnableWindow(LineTypeIndex == 0);
}
