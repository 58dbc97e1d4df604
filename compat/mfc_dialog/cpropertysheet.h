// A tabbed dialog of property pages with OK, Cancel and Apply.
#pragma once

#include "cwnd.h"

#include <string>
#include <vector>

class CPropertyPage;
class QDialog;
class QPushButton;
class QTabWidget;

class CPropertySheet : public CWnd
{
public:
    // The caption id is not looked up: the caption stays empty.
    explicit CPropertySheet(UINT nIDCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    CPropertySheet(const CPropertySheet &) = delete;
    CPropertySheet &operator=(const CPropertySheet &) = delete;

    // IDOK after OK, which saved and applied every page; IDCANCEL otherwise,
    // and without showing anything when there are no pages.
    virtual int DoModal();
    virtual BOOL OnInitDialog();
    // Never called by the layer.
    virtual void UmxReservedHook();
    // After the sheet was closed without OK.
    virtual void OnClosedWithoutOK();

    // The pages are not owned and must outlive the sheet's use of them.
    void AddPage(CPropertyPage *pPage);
    CPropertyPage *GetPage(int nPage) const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage *GetActivePage() const;
    // While shown, Apply is enabled exactly when a page is modified.
    void UpdateApplyButton();
    // Saves every page, calls its OnApply and clears its modified flag.
    void ApplyAllPages();

    std::vector<CPropertyPage *> m_pages;
    std::string m_caption;
    int m_nActivePage;

private:
    void pageChanged(int index);

    QDialog *m_pDialog = nullptr;
    QTabWidget *m_pTabs = nullptr;
    QPushButton *m_pApply = nullptr;
};
