/*
 * Opens property sheets modally and checks their tabs, buttons, return codes and the order in
 * which pages are called back. The pages come from layouts registered during static
 * initialisation, which share one object name for their line edits. A test that shows a sheet must
 * arm whenSheetShown before DoModal, because DoModal blocks and the armed action is what closes
 * the sheet. Pages log their callbacks in the shared g_calls, which a test clears just before
 * DoModal if it compares the log.
 */
#include "cpropertypage.h"
#include "cpropertysheet.h"
#include "ddx.h"
#include "dialogtestkit.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

namespace {

constexpr UINT kPageTone = 10;
constexpr UINT kPageOther = 20;
constexpr UINT kPageUntitled = 30;

void buildTone(QWidget *page)
{
    page->setWindowTitle(QStringLiteral("Tone"));
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("IDC_EDIT"));
    edit->setGeometry(10, 10, 100, 24);
}

void buildOther(QWidget *page)
{
    page->setWindowTitle(QStringLiteral("Other"));
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("IDC_EDIT"));
    edit->setGeometry(10, 10, 100, 24);
}

// No window title is set, so the sheet has to label the tab by its position: second place gives
// "Page 2".
void buildUntitled(QWidget *page)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("IDC_EDIT"));
    edit->setGeometry(10, 10, 100, 24);
}

struct Registrations
{
    Registrations()
    {
        registerTestControlNames();
        RegisterDialogLayout(kPageTone, buildTone);
        RegisterDialogLayout(kPageOther, buildOther);
        RegisterDialogLayout(kPageUntitled, buildUntitled);
    }
};
const Registrations g_registrations;

// Entries such as "set a", in call order across all pages. They stay from one test to the next
// until a test clears them.
std::vector<std::string> g_calls;

class TestPage : public CPropertyPage
{
public:
    TestPage(UINT id, const char *name) : CPropertyPage(id), m_name(name) {}

    void DoDataExchange(CDataExchange *pDX) override { DDX_Text(pDX, kIdEdit, value); }
    BOOL OnSetActive() override { return record("set"); }
    // The answer is FALSE, yet the tab switching test expects "set b" straight after "kill a".
    BOOL OnKillActive() override
    {
        record("kill");
        return FALSE;  // ignored: a page cannot refuse to be left
    }
    BOOL OnApply() override { return record("apply"); }

    int value = 0;

private:
    BOOL record(const char *what)
    {
        g_calls.push_back(std::string(what) + " " + m_name);
        return TRUE;
    }
    const char *m_name;
};

class TestSheet : public CPropertySheet
{
public:
    using CPropertySheet::CPropertySheet;
    void OnClosedWithoutOK() override { ++closedWithoutOK; }
    int closedWithoutOK = 0;
};

struct Shown
{
    QTabWidget *tabs;
    QDialogButtonBox *buttons;
    QPushButton *button(QDialogButtonBox::StandardButton which) { return buttons->button(which); }
    // The search starts at the tab's own page because the pages share one object name. tab must be
    // an existing index, as QTabWidget::widget returns null for others.
    QLineEdit *edit(int tab) { return tabs->widget(tab)->findChild<QLineEdit *>("IDC_EDIT"); }
};

void whenSheetShown(std::function<void(QDialog *, Shown)> action)
{
    // action is captured by copy, since it runs inside DoModal, after this function has returned.
    whenModalShown([action](QDialog *dialog) {
        action(dialog, Shown{dialog->findChild<QTabWidget *>(), dialog->findChild<QDialogButtonBox *>()});
    });
}

TEST(PropertySheet, RepeatedPageIdsAreNumberedAndOkSavesAllPages)
{
    // a and c use the same id and so the same title, which the sheet tells apart as "Tone 1" and
    // "Tone 2".
    TestPage a(kPageTone, "a"), b(kPageOther, "b"), c(kPageTone, "c");
    TestSheet sheet("");
    for (TestPage *page : {&a, &b, &c})
        sheet.AddPage(page);
    a.SetModified(TRUE);
    QStringList tabs;
    QString title;
    whenSheetShown([&](QDialog *dialog, Shown shown) {
        title = dialog->windowTitle();
        for (int i = 0; i < shown.tabs->count(); ++i)
            tabs << shown.tabs->tabText(i);
        shown.edit(0)->setText(QStringLiteral("1"));
        shown.edit(2)->setText(QStringLiteral("3"));
        shown.button(QDialogButtonBox::Ok)->click();
    });
    g_calls.clear();
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(tabs, (QStringList{"Tone 1", "Other", "Tone 2"}));
    EXPECT_EQ(title, QStringLiteral("Properties"));
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(c.value, 3);
    EXPECT_FALSE(a.IsModified());
    EXPECT_EQ(sheet.closedWithoutOK, 0);
    // Only a was ever the active page, yet OK applies all three in the order they were added.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"set a", "apply a", "apply b", "apply c"}));
    EXPECT_EQ(a.GetSafeHwnd(), nullptr) << "pages let go of their widgets";
}

TEST(PropertySheet, ApplyIsEnabledByAModifiedPageAndReachesOnApply)
{
    TestPage a(kPageTone, "a"), b(kPageUntitled, "b");
    TestSheet sheet("Sound");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    // Each flag starts as the opposite of what is expected, so an action that never ran fails the
    // checks.
    bool enabledAtStart = true, enabledByModified = false, enabledAfterApply = true;
    QString title, secondTab;
    whenSheetShown([&](QDialog *dialog, Shown shown) {
        title = dialog->windowTitle();
        secondTab = shown.tabs->tabText(1);
        QPushButton *apply = shown.button(QDialogButtonBox::Apply);
        enabledAtStart = apply->isEnabled();
        shown.edit(1)->setText(QStringLiteral("8"));
        b.SetModified(TRUE);
        enabledByModified = apply->isEnabled();
        apply->click();
        enabledAfterApply = apply->isEnabled();
        shown.button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(title, QStringLiteral("Sound"));
    EXPECT_EQ(secondTab, QStringLiteral("Page 2"));
    EXPECT_FALSE(enabledAtStart);
    EXPECT_TRUE(enabledByModified);
    EXPECT_FALSE(enabledAfterApply);
    // Cancel does not undo an earlier Apply: 8 stays in b, though the sheet still counts as closed
    // without OK.
    EXPECT_EQ(b.value, 8);
    EXPECT_FALSE(b.IsModified());
    EXPECT_EQ(sheet.closedWithoutOK, 1);
}

TEST(PropertySheet, SwitchingTabsKillsTheOldPageAndActivatesTheNew)
{
    TestPage a(kPageTone, "a"), b(kPageOther, "b");
    TestSheet sheet("", nullptr, 5);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    int firstTab = -1;
    whenSheetShown([&](QDialog *, Shown shown) {
        firstTab = shown.tabs->currentIndex();
        shown.tabs->setCurrentIndex(1);
        // Escape in a page's control cancels the sheet, not just the page.
        QTest::keyClick(shown.edit(1), Qt::Key_Escape);
    });
    g_calls.clear();
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(firstTab, 0) << "an active page outside the list opens the first";
    // Closing the sheet adds no "kill b"; the only kill comes from the tab change.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"set a", "kill a", "set b"}));
    EXPECT_EQ(sheet.GetActivePage(), &b);
    EXPECT_EQ(sheet.closedWithoutOK, 1);
}

TEST(PropertySheet, SheetWithoutPagesShowsNothing)
{
    // An unsigned zero matches the resource id constructor exactly, while a plain 0 could also be
    // read as a null caption pointer.
    TestSheet sheet(0u);
    // No action is armed, so a dialog that did open would block here with nothing to close it.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    sheet.AddPage(nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 0);
    EXPECT_EQ(sheet.GetPage(-1), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), nullptr);
}

}  // namespace
