// The graph-styles dialog: the 16 curve templates of a graph document as
// sample lines, each with "Change", and "Default" for the built-in set. It
// works on its own copy; widths are shown 15 times smaller than the
// document keeps them.
#pragma once

#include "cdialog.h"
#include "graphrecord.h"

class CUmxSmatColorGraphDialog : public CDialog
{
public:
    explicit CUmxSmatColorGraphDialog(CWnd *pParentWnd = nullptr);
    ~CUmxSmatColorGraphDialog() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    BOOL OnInitDialog() override;
    void OnPaint() override;

    void SetDefaultStyles();
    // From and to the document's 16 templates; nothing without them.
    void LoadStyles(const GraphStyle *styles);
    void StoreStyles(GraphStyle *styles) const;
    void EditGraphStyle(int i);
    void OnDefault();

    GraphStyle Styles[kGraphStyleCount];
};
