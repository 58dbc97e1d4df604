/*
 * Shows several dialogs as tabs of one modal window. DoModal builds a widget for each added page
 * up front, so applying reaches pages the user never opened, then adds the buttons and runs the
 * window. m_nActivePage follows the tab widget through pageChanged, and the Apply button follows
 * the pages' modified flags. The window and its child widgets live for one DoModal call; the sheet
 * does not delete the pages, so they must outlive that call.
 */
#include "cpropertysheet.h"

#include "builddialog.h"
#include "cpropertypage.h"
#include "mfccp1251.h"
#include "umxi18n.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// A page is a dialog widget inside the sheet. Escape pressed in one of its
// controls must cancel the sheet, not hide the page and leave an empty tab.
class PageWidget : public QDialog
{
public:
    // Qt::Widget in place of the dialog's window flag lets the page sit inside the tab.
    explicit PageWidget(QWidget *parent) : QDialog(parent, Qt::Widget) {}

    void reject() override
    {
        // window() is the sheet while the page is embedded. The second test keeps a page that is
        // its own window from calling itself without end.
        if (auto *sheet = qobject_cast<QDialog *>(window()); sheet && sheet != this)
            sheet->reject();
    }
};

// The builder's window title, else the page title, else "Page n", in the
// interface language; pages sharing a dialog id are numbered among
// themselves.
QString pageTabText(const std::vector<CPropertyPage *> &pages, std::size_t index, QWidget *pageWidget)
{
    const CPropertyPage *page = pages[index];
    QString text = pageWidget->windowTitle();
    if (text.isEmpty() && page->m_pszTitle && *page->m_pszTitle)
        text = Cp1251ToQString(page->m_pszTitle);
    if (text.isEmpty())
        text = QStringLiteral("Page %1").arg(index + 1);
    // Pages are no windows of their own, so the translation layer never sees
    // their titles; the number added below would hide them from it.
    text = umxi18n::translate(text);
    auto sameId = [page](const CPropertyPage *other) {
        return other->m_nIDTemplate == page->m_nIDTemplate;
    };
    // With dialog ids 5, 7, 5 the first page gets " 1", the third " 2" and the middle one no
    // number. The count runs up to and including this page.
    if (std::count_if(pages.begin(), pages.end(), sameId) > 1) {
        const auto number = std::count_if(pages.begin(), pages.begin() + index + 1, sameId);
        text += QStringLiteral(" %1").arg(number);
    }
    return text;
}

}  // namespace

CPropertySheet::CPropertySheet(UINT, CWnd *, UINT iSelectPage)
    : m_nActivePage(static_cast<int>(iSelectPage))
{
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd *, UINT iSelectPage)
    : m_caption(pszCaption ? pszCaption : ""), m_nActivePage(static_cast<int>(iSelectPage))
{
}

CPropertySheet::~CPropertySheet() = default;

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

void CPropertySheet::UmxReservedHook()
{
}

void CPropertySheet::OnClosedWithoutOK()
{
}

void CPropertySheet::AddPage(CPropertyPage *pPage)
{
    if (!pPage)
        return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
}

CPropertyPage *CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<std::size_t>(nPage)];
}

CPropertyPage *CPropertySheet::GetActivePage() const
{
    return GetPage(m_nActivePage);
}

void CPropertySheet::UpdateApplyButton()
{
    // Null unless DoModal is running and has made the buttons; a page may set its flag at other
    // times.
    if (!m_pApply)
        return;
    const bool modified = std::any_of(m_pages.begin(), m_pages.end(),
                                      [](const CPropertyPage *page) { return page->m_bModified; });
    m_pApply->setEnabled(modified);
}

void CPropertySheet::ApplyAllPages()
{
    for (CPropertyPage *page : m_pages) {
        // The members are saved first so that OnApply sees what the controls show; the flag is
        // cleared last.
        page->UpdateData(TRUE);
        page->OnApply();
        page->SetModified(FALSE);
    }
}

void CPropertySheet::pageChanged(int index)
{
    // Looked up before m_nActivePage changes, as it still names the page being left. An index of
    // -1 finds no next page.
    CPropertyPage *active = GetActivePage();
    CPropertyPage *next = GetPage(index);
    if (active && active != next)
        active->OnKillActive();
    m_nActivePage = index;
    if (next)
        next->OnSetActive();
}

int CPropertySheet::DoModal()
{
    if (m_pages.empty())
        return IDCANCEL;
    auto dialog = std::make_unique<QDialog>();
    m_pDialog = dialog.get();
    const QString caption = Cp1251ToQString(m_caption.c_str());
    dialog->setWindowTitle(caption.isEmpty() ? QStringLiteral("Properties") : caption);
    auto *layout = new QVBoxLayout(dialog.get());
    m_pTabs = new QTabWidget(dialog.get());
    layout->addWidget(m_pTabs);

    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        auto *pageWidget = new PageWidget(m_pTabs);
        // Built before the tab is added, because the tab text comes from the window title the
        // layout may set.
        BuildDialog(m_pages[i], pageWidget);
        m_pTabs->addTab(pageWidget, pageTabText(m_pages, i, pageWidget));
    }

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, dialog.get());
    m_pApply = buttons->button(QDialogButtonBox::Apply);
    m_pApply->setEnabled(false);
    layout->addWidget(buttons);

    QDialog *raw = dialog.get();
    // Connected only now, so that adding the first tab above does not count as a page change.
    QObject::connect(m_pTabs, &QTabWidget::currentChanged, raw, [this](int index) { pageChanged(index); });
    QObject::connect(m_pApply, &QPushButton::clicked, raw, [this] { ApplyAllPages(); });
    QObject::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, raw, [this, raw] {
        ApplyAllPages();
        raw->accept();
    });
    QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, raw,
                     &QDialog::reject);

    // A starting page outside the range, such as 3 with three pages, falls back to the first.
    if (m_nActivePage < 0 || m_nActivePage >= GetPageCount())
        m_nActivePage = 0;
    m_pTabs->setCurrentIndex(m_nActivePage);
    OnInitDialog();
    if (CPropertyPage *active = GetActivePage())
        active->OnSetActive();

    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The page widgets still exist here, so an override can read their controls.
    if (!accepted)
        OnClosedWithoutOK();
    // Detaches the pages and stops their timers before the window is destroyed on return.
    for (CPropertyPage *page : m_pages)
        page->ReleaseWidget();
    m_pDialog = nullptr;
    m_pTabs = nullptr;
    m_pApply = nullptr;
    return accepted ? IDOK : IDCANCEL;
}
