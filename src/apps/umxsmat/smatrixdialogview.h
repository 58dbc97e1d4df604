// umxsmat's graph-parameters dialog: the shared dialog over this viewer's
// form, with frequency units, S-parameter kinds and a user x axis (its name
// and the factor from hertz), whose fields are enabled only for that axis.
#pragma once

#include "umxsmatdialogview.h"

class CSMatrixDialogView : public CUMXSMATDIALOGView
{
public:
    explicit CSMatrixDialogView(CWnd *pParentWnd = nullptr);
    ~CSMatrixDialogView() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void ExchangeAxisExtras(CDataExchange *pDX) override;
    void EnableByFlags() override;
    // An x-unit button: the members follow the controls, and the user-axis
    // fields follow the unit.
    void OnXUnit();
    void EnableUserAxis();

    double XUserUnit = 0.0;
    char *XUserAxisName;
};
