/*
 * Default page callbacks that do nothing, and the modified flag that updates the sheet's Apply
 * button.
 */
#include "cpropertypage.h"

#include "cpropertysheet.h"

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), m_nIDCaption(nIDCaption)
{
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnApply()
{
    return TRUE;
}

void CPropertyPage::OnReset()
{
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged != 0;
    // Null until the page is added to a sheet.
    if (m_pSheet)
        m_pSheet->UpdateApplyButton();
}
