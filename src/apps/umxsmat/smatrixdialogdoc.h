// umxsmat's curve-list dialog: the shared dialog whose rows carry an
// S-parameter's four selector numbers (input 1, mode 1, input 2, mode 2).
#pragma once

#include "dialogdoc.h"

class CSMatrixDialogDoc : public CDialogDoc
{
public:
    explicit CSMatrixDialogDoc(CWnd *pParentWnd = nullptr);

    void ExchangeSelectors(CDataExchange *pDX, int r) override;
    void SetRow(int r, const GraphRecord &curve) override;
    void GetRow(int r, GraphRecord &curve) const override;

    // Numbers as typed: 0 and negative pass, the readers raise them to 1.
    UINT Input1[kDialogRows];
    UINT Mod1[kDialogRows];
    UINT Input2[kDialogRows];
    UINT Mod2[kDialogRows];
};
