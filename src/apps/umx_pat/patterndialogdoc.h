// umx_pat's curve-list dialog: the shared dialog whose rows carry a "Reduce"
// flag (the emitters radiate only inside their sectors) instead of the port
// and wave selectors, and two buttons that open the deviation tools.
#pragma once

#include "dialogdoc.h"

class CPatternDialogDoc : public CDialogDoc
{
public:
    explicit CPatternDialogDoc(CWnd *pParentWnd = nullptr);

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void DoDataExchange(CDataExchange *pDX) override;
    // This form has no selector controls.
    void ExchangeSelectors(CDataExchange *, int) override {}
    void SetRow(int r, const GraphRecord &curve) override;
    void GetRow(int r, GraphRecord &curve) const override;

    // The tools work on files only and leave the document alone.
    void OnMakeDeviation();
    void OnCalculateDeviation();

    int Reduce[kDialogRows];
};

// The "Reduce" check box of row r (from 1): the form numbers them apart
// from the row's other controls.
constexpr UINT RowReduceId(int r)
{
    return r == 1 ? IDC_EXPORT_CHARACTERISTICS : 1191u + static_cast<UINT>(r);
}
