/*
 * Checks the MFC-style file, colour, font and message dialogs against the Qt dialogs that stand
 * behind them. DoModal blocks until its dialog closes, so each test first registers a callback
 * with whenModalShown; that callback inspects the dialog, changes it and accepts or rejects it.
 * The test then compares the returned button code and the stored value, and a later cancel must
 * leave that value alone. The last test calls the message hook from a second thread, where text
 * goes to stderr and no dialog may open.
 */
#include "afxmessagebox.h"
#include "ccolordialog.h"
#include "cfiledialog.h"
#include "cfontdialog.h"
#include "dialogtestkit.h"
#include "widgetsenvironment.h"
#include "umxcolorpickerdialog.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>
#include <thread>

namespace {

struct FilterCase
{
    const char *name;
    const char *mfc;
    const char *qt;
};

TEST(CommonDialogs, MfcFiltersBecomeQtNameFilters)
{
    // MFC joins descriptions and patterns with "|" and ends with "||"; Qt wants "description
    // (pattern)" joined with ";;". A description that already names its pattern keeps it, so
    // "(*.txt)" appears twice. Without a usable pair the result is empty.
    const FilterCase cases[] = {
        {"two pairs and the end mark", "Text files (*.txt)|*.txt|All files (*.*)|*.*||",
         "Text files (*.txt) (*.txt);;All files (*.*) (*.*)"},
        {"one pair without the end mark", "Signals|*.t", "Signals (*.t)"},
        {"empty first description", "|*.t||", ""},
        {"a caption without pattern", "Ulmix S-matrix", ""},
        {"no filter", "", ""},
        {"CP1251 description", "\xD1\xE8\xE3\xED\xE0\xEB\xFB|*.t||", "Сигналы (*.t)"},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MfcFilterToQtFilter(c.mfc), QString::fromUtf8(c.qt));
    }
    EXPECT_TRUE(MfcFilterToQtFilter(nullptr).isEmpty());
}

TEST(CommonDialogs, FileDialogKeepsTheChosenPathOrNothing)
{
    const QString target = testHome() + QStringLiteral("/chosen.txt");
    CFileDialog save(FALSE, "txt", target.toLocal8Bit().constData(), 0, "Text (*.txt)|*.txt||");
    whenModalShown([](QDialog *dialog) { dialog->accept(); });
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), target.toStdString());

    // Opens with "*" as its initial name, so the empty path after the cancel shows that this name
    // is not taken for a choice.
    CFileDialog open(TRUE, nullptr, "*", 0, nullptr);
    whenModalShown([](QDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_TRUE(open.GetPathName().empty());
}

TEST(CommonDialogs, ColourDialogOpensOnTheColourrefAndStoresItsBytes)
{
    // A COLORREF holds blue, green and red from the high byte down: 0x00FF8000 is blue 255, green
    // 128, red 0, hence QColor(0, 128, 255) below. Pure red comes back as 0x000000FF.
    CColorDialog dialog(0x00FF8000);
    QColor shown;
    whenModalShown([&shown](QDialog *widget) {
        auto *picker = dynamic_cast<UmxColorPickerDialog *>(widget);
        ASSERT_NE(picker, nullptr);
        shown = picker->currentColor();
        picker->setColor(Qt::red, UmxColorPickerDialog::Direct);
        picker->accept();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, QColor(0, 128, 255));
    EXPECT_EQ(dialog.GetColor(), 0x000000FFul);

    // The callback is set again for the second run. Cancelling must keep the red accepted before.
    whenModalShown([](QDialog *widget) { widget->reject(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetColor(), 0x000000FFul);
}

TEST(CommonDialogs, LogfontSurvivesTheFontDialog)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    LOGFONT initial{};
    // Cut to one byte less than the field; the record starts zeroed, so the last byte remains as
    // the terminator.
    const QByteArray face = families.first().toLatin1().left(LF_FACESIZE - 1);
    std::memcpy(initial.lfFaceName, face.constData(), static_cast<std::size_t>(face.size()));
    initial.lfHeight = -10;
    initial.lfWeight = FW_BOLD;
    CFontDialog dialog(&initial);
    QFont offered;
    whenModalShown([&offered](QDialog *widget) {
        auto *fonts = qobject_cast<QFontDialog *>(widget);
        ASSERT_NE(fonts, nullptr);
        QFont pick = fonts->currentFont();
        pick.setPointSize(10);
        fonts->setCurrentFont(pick);
        // Read back from the dialog rather than taken from pick, because the dialog may settle on
        // another style when the family lacks the one asked for. The expected weight below is
        // worked out from this font.
        offered = fonts->currentFont();
        fonts->accept();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_lf.lfFaceName, face.constData());
    EXPECT_EQ(dialog.m_lf.lfHeight, -10) << "a point-sized font stores minus its points";
    EXPECT_EQ(dialog.m_lf.lfWeight, offered.weight() <= QFont::Medium ? FW_NORMAL : FW_BOLD);
    EXPECT_EQ(dialog.m_lf.lfCharSet, 1);

    LOGFONT before = dialog.m_lf;
    whenModalShown([](QDialog *widget) { widget->reject(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(std::memcmp(&before, &dialog.m_lf, sizeof before), 0);
}

TEST(CommonDialogs, MessageBoxShowsTheTypeAndAnswersWithTheButton)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    whenModalShown([&](QDialog *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    // 0x34 is 0x30 for the warning icon plus 0x04 for the Yes and No buttons. The two bytes before
    // the question mark are CP1251 and must reach the box as Cyrillic letters.
    EXPECT_EQ(AfxMessageBox("\xC4\xE0?", 0x34), IDNO);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(text, QString::fromUtf8("Да?"));
}

TEST(CommonDialogs, DefaultHookAwayFromTheGuiThreadOnlyPrints)
{
    testing::internal::CaptureStderr();
    // Qt widgets may be used only on the GUI thread, so from this one the hook has to print. The
    // join comes before the captured text is read, so the line is complete.
    std::thread worker([] { DefaultMessageHook("from the calculation"); });
    worker.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "from the calculation\n");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
