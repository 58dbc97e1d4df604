// One tab of a property sheet: a dialog with its own layout, data exchange
// and message map, and a modified flag that enables the sheet's Apply.
#pragma once

#include "cdialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog
{
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    // Results are not used: a page cannot refuse to be shown or left.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    // Neither is called by the layer.
    virtual void OnReset();
    virtual BOOL OnQueryCancel();

    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }

    UINT m_nIDCaption;
    // Not owned; the tab text when the layout sets no window title.
    const char *m_pszTitle = "";
    BOOL m_bModified = FALSE;
    CPropertySheet *m_pSheet = nullptr;
};
