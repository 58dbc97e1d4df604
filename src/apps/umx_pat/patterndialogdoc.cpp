/*
 * Extends the shared curve-list dialog with one flag per row. Values travel from a curve's Mod1
 * through SetRow into Reduce, through DoDataExchange to and from the check boxes, and back through
 * GetRow. The two extra buttons open separate modal dialogs.
 */
#include "patterndialogdoc.h"

#include "cdeviatdirpat.h"
#include "cdeviation.h"
#include "ddx.h"
#include "graphrecord.h"
#include "mfcmessagemap.h"

namespace {

constexpr UINT IDC_GRPAR_XINKHZ = 1041;  // "Make Distribution Deviation"
constexpr UINT IDC_GRPAR_XINHZ = 1042;   // "Calculate Directional Pattern Deviation"

}  // namespace

CPatternDialogDoc::CPatternDialogDoc(CWnd *pParentWnd) : CDialogDoc(pParentWnd)
{
    // The array has no initialiser, so rows that SetRow never fills would otherwise show
    // indeterminate values.
    for (int &flag : Reduce)
        flag = 1;
}

void CPatternDialogDoc::UmxBuildMessageMap(MfcMessageMap &map)
{
    CDialogDoc::UmxBuildMessageMap(map);
    map.commands[IDC_GRPAR_XINKHZ] = [this] { OnMakeDeviation(); };
    map.commands[IDC_GRPAR_XINHZ] = [this] { OnCalculateDeviation(); };
}

void CPatternDialogDoc::DoDataExchange(CDataExchange *pDX)
{
    CDialogDoc::DoDataExchange(pDX);
    // Controls count rows from 1 and the array from 0: row 2 pairs control 1193 with Reduce[1].
    for (int r = 1; r <= kDialogRows; ++r)
        DDX_Check(pDX, static_cast<int>(RowReduceId(r)), Reduce[r - 1]);
}

void CPatternDialogDoc::SetRow(int r, const GraphRecord &curve)
{
    CDialogDoc::SetRow(r, curve);
    Reduce[r] = curve.Mod1 != 0 ? 1 : 0;
}

void CPatternDialogDoc::GetRow(int r, GraphRecord &curve) const
{
    CDialogDoc::GetRow(r, curve);
    curve.Mod1 = Reduce[r] != 0 ? 1 : 0;
}

void CPatternDialogDoc::OnMakeDeviation()
{
    cDeviation dialog(nullptr);
    dialog.m_dX = 0;
    dialog.m_dY = 0;
    dialog.m_dFaza = 10;
    dialog.m_dAmplitude = 10;
    dialog.DoModal();
}

void CPatternDialogDoc::OnCalculateDeviation()
{
    CDeviatDirPat dialog(nullptr);
    dialog.DoModal();
}
