/*
 * Adds four selector numbers to each row of the shared curve-list dialog. SetRow copies them from
 * a curve, ExchangeSelectors moves them between members and controls, and GetRow copies them back.
 */
#include "smatrixdialogdoc.h"

#include "ddx.h"
#include "graphrecord.h"
#include "smatrixids.h"

CSMatrixDialogDoc::CSMatrixDialogDoc(CWnd *pParentWnd) : CDialogDoc(pParentWnd)
{
    for (int r = 0; r < kDialogRows; ++r)
        Input1[r] = Mod1[r] = Input2[r] = Mod2[r] = 1;
}

void CSMatrixDialogDoc::ExchangeSelectors(CDataExchange *pDX, int r)
{
    // Rows count from 1 here but from 0 in SetRow and GetRow: r = 1 pairs control 1068 with
    // Input1[0].
    const int i = r - 1;
    const struct
    {
        UINT id;
        // A reference, so DDX_Text writes straight into the member arrays when it reads the
        // controls.
        UINT &value;
    } fields[] = {{RowInput1Id(r), Input1[i]}, {RowMode1Id(r), Mod1[i]}, {RowInput2Id(r), Input2[i]},
                  {RowMode2Id(r), Mod2[i]}};
    for (const auto &field : fields) {
        DDX_Text(pDX, static_cast<int>(field.id), field.value);
        DDV_MinMaxInt(pDX, static_cast<int>(field.value), 1, 0x7FFFFFFF);
    }
}

void CSMatrixDialogDoc::SetRow(int r, const GraphRecord &curve)
{
    CDialogDoc::SetRow(r, curve);
    Input1[r] = static_cast<UINT>(curve.Input1);
    Mod1[r] = static_cast<UINT>(curve.Mod1);
    Input2[r] = static_cast<UINT>(curve.Input2);
    Mod2[r] = static_cast<UINT>(curve.Mod2);
}

void CSMatrixDialogDoc::GetRow(int r, GraphRecord &curve) const
{
    CDialogDoc::GetRow(r, curve);
    // The bit pattern back into the signed fields: -3 typed reads as -3.
    curve.Input1 = static_cast<int>(Input1[r]);
    curve.Mod1 = static_cast<int>(Mod1[r]);
    curve.Input2 = static_cast<int>(Input2[r]);
    curve.Mod2 = static_cast<int>(Mod2[r]);
}
