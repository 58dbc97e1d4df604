// Dialogs on a real X screen (Xvfb of 1000 x 700 pixels, started by the
// test's CTest entry); skipped on other platforms.
#include "cdialog.h"
#include "cpropertypage.h"
#include "cpropertysheet.h"
#include "guitestenvironment.h"
#include "dialogtestkit.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

constexpr UINT kDlgHuge = 500;
constexpr UINT kDlgPrintForm = 501;

void buildHuge(QWidget *dialog)
{
    // The content's last pixel at (1191, 891): a content of 1200 x 900.
    place<QLabel>(dialog, "IDC_LABEL", {0, 0, 1192, 892})->setText(QStringLiteral("Recent File"));
    place<QPushButton>(dialog, "IDOK", {1000, 850, 90, 30})->setText(QStringLiteral("OK"));
}

// Sized for the English texts; the Russian ones are longer.
void buildPrintForm(QWidget *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Print Setup"));
    place<QLabel>(dialog, "icon", {10, 12, 32, 32});
    place<QGroupBox>(dialog, "group", {50, 6, 230, 92})->setTitle(QStringLiteral("Print"));
    place<QLabel>(dialog, "IDC_LABEL", {60, 28, 76, 20})->setText(QStringLiteral("Recent File"));
    place<QLineEdit>(dialog, "IDC_EDIT", {140, 26, 130, 24})->setText(QStringLiteral("filter.sig"));
    place<QCheckBox>(dialog, "IDC_CHECK", {60, 60, 110, 22})->setText(QStringLiteral("Print Preview"));
    place<QPushButton>(dialog, "IDOK", {110, 108, 80, 26})->setText(QStringLiteral("OK"));
    place<QPushButton>(dialog, "IDCANCEL", {200, 108, 80, 26})->setText(QStringLiteral("Print"));
}

struct Registrations
{
    Registrations()
    {
        registerTestControlNames();
        RegisterDialogLayout(kDlgHuge, buildHuge);
        RegisterDialogLayout(kDlgPrintForm, buildPrintForm);
    }
};
const Registrations g_registrations;

class DialogOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen";
        theme::setProgramId(QStringLiteral("umxsig"));
        theme::install();
    }
    // The free part of the screen the test runs on.
    static QSize available() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }
};

TEST_F(DialogOnScreen, ContentLargerThanTheScreenIsClampedWithScrollBars)
{
    if (available() != QSize(1000, 700))
        GTEST_SKIP() << "the clamped size is worked out for the 1000 x 700 screen of the test's CTest entry, not "
                     << available().width() << " x " << available().height();
    CDialog dialog(kDlgHuge);
    QSize size;
    bool horizontal = false, vertical = false;
    whenModalShown([&](QDialog *w) {
        QCoreApplication::processEvents();
        size = w->size();
        auto *scroll = w->findChild<QScrollArea *>();
        horizontal = scroll->horizontalScrollBar()->isVisible();
        vertical = scroll->verticalScrollBar()->isVisible();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(size, QSize(950, 644));
    EXPECT_TRUE(horizontal);
    EXPECT_TRUE(vertical);
}

// Shows the form in one language; with UMX_SCREENSHOT_DIR set its picture is
// saved there for a person to look at.
QSize showPrintForm(bool russian, const char *file)
{
    umxi18n::setLanguage(russian ? 1 : 2);
    CDialog dialog(kDlgPrintForm);
    QSize editSize;
    whenModalShown([&](QDialog *w) {
        QCoreApplication::processEvents();
        editSize = w->findChild<QLineEdit *>("IDC_EDIT")->size();
        saveScreenshot(w, QString::fromLatin1(file));
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    umxi18n::setLanguage(2);
    return editSize;
}

TEST_F(DialogOnScreen, FormIsStretchedToItsRussianTexts)
{
    const QSize english = showPrintForm(false, "dialog_en.png");
    const QSize russian = showPrintForm(true, "dialog_ru.png");
    EXPECT_EQ(english.width(), 130) << "the English texts fit";
    EXPECT_GT(russian.width(), english.width());
    EXPECT_LE(russian.width(), static_cast<int>(130 * 1.7 + 1));
}

// The sheet of two pages of one form, in one language; its title and tab
// texts as shown.
QStringList showSheet(bool russian, const char *file)
{
    umxi18n::setLanguage(russian ? 1 : 2);
    CPropertyPage first(kDlgPrintForm), second(kDlgPrintForm);
    CPropertySheet sheet("");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    QStringList shown;
    whenModalShown([&](QDialog *w) {
        QCoreApplication::processEvents();
        auto *tabs = w->findChild<QTabWidget *>();
        shown << w->windowTitle() << tabs->tabText(0) << tabs->tabText(1);
        // The page was fitted to the texts of the language shown.
        shown << QString::number(tabs->widget(0)->findChild<QLineEdit *>("IDC_EDIT")->width() > 130);
        saveScreenshot(w, QString::fromLatin1(file));
        w->reject();
    });
    sheet.DoModal();
    umxi18n::setLanguage(2);
    return shown;
}

TEST_F(DialogOnScreen, PropertySheetSpeaksTheChosenLanguage)
{
    EXPECT_EQ(showSheet(false, "sheet_en.png"),
              (QStringList{"Properties", "Print Setup 1", "Print Setup 2", "0"}));
    EXPECT_EQ(showSheet(true, "sheet_ru.png"),
              (QStringList{QString::fromUtf8("Свойства"), QString::fromUtf8("Настройка печати 1"),
                           QString::fromUtf8("Настройка печати 2"), "1"}));
}

}  // namespace
