/*
 * Tests the colour picker from its settings file up to the whole dialog: hex field, hue strip,
 * saturation field, palette tiles, recent colours and eyedropper. Most tests build the dialog
 * directly and act on its child widgets, while those for getColor answer the modal dialog from a
 * zero timer. The recent list lives in a settings file shared by the tests, so a test that depends
 * on its content stores its own first. The fixture at the end needs a real X screen and is skipped
 * elsewhere.
 */
#include "guitestenvironment.h"
#include "swatch.h"
#include "svarea.h"
#include "gradientslider.h"
#include "umxcolorpickerdialog.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <memory>

namespace {

// The picker's widgets have no meta-object of their own, so findChildren
// cannot tell them apart.
template <typename T>
QList<T*> widgetsOf(QObject* parent)
{
    QList<T*> found;
    // Walks through all descendants and tests their C++ type with dynamic_cast; qobject_cast would
    // need the meta-object these widgets lack.
    for (QObject* child : parent->findChildren<QObject*>()) {
        if (auto* typed = dynamic_cast<T*>(child))
            found.append(typed);
    }
    return found;
}

// The hex field is known by its length limit of 7, a '#' and six digits; nullptr if no field has
// it.
QLineEdit* hexField(QWidget* dialog)
{
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->maxLength() == 7)
            return edit;
    }
    return nullptr;
}

void storeRecent(const QString& value)
{
    // pickerSettings() hands over ownership. Destroying the object writes the value out, so the
    // next one opened on the file sees it.
    std::unique_ptr<QSettings> settings(umxcolor::pickerSettings());
    settings->setValue(QStringLiteral("Recent/Colors"), value);
}

QString storedRecent()
{
    std::unique_ptr<QSettings> settings(umxcolor::pickerSettings());
    return settings->value(QStringLiteral("Recent/Colors")).toString();
}

TEST(Picker, SettingsLiveInTheSuiteFolderOfThePrivateHome)
{
    std::unique_ptr<QSettings> settings(umxcolor::pickerSettings());
    EXPECT_EQ(settings->fileName(), testHome() + QStringLiteral("/.config/UMX_Suite_Qt/ColorPicker.ini"));
}

TEST(Picker, HexFieldTakesShortCodesAndTidiesWhenEditingEnds)
{
    UmxColorPickerDialog dialog(Qt::white);
    dialog.show();
    QLineEdit* hex = hexField(&dialog);
    ASSERT_NE(hex, nullptr);
    hex->clear();
    // Key clicks count as user edits, so the dialog follows them. A three-digit code doubles its
    // digits: 0, f, 8 give 00, FF, 88.
    QTest::keyClicks(hex, QStringLiteral("#0f8"));
    EXPECT_EQ(dialog.currentColor(), QColor(0x00, 0xFF, 0x88));
    // The text must stay as typed until editing ends, or it would change under the user's cursor.
    EXPECT_EQ(hex->text(), QStringLiteral("#0f8"));
    emit hex->editingFinished();
    EXPECT_EQ(hex->text(), QStringLiteral("#00FF88"));

    // Pasted at once: typed key by key it would pass through "123".
    hex->setText(QStringLiteral("12345"));
    // setText() does not emit textEdited, so the signal is sent by hand to make it look like a
    // paste.
    emit hex->textEdited(hex->text());
    EXPECT_EQ(dialog.currentColor(), QColor(0x00, 0xFF, 0x88)) << "five digits are no colour";
    // validate() takes references it may modify, so the position and the texts have to be named
    // variables.
    int position = 0;
    QString tooLong = QStringLiteral("#1234567");
    QString letters = QStringLiteral("xyz");
    EXPECT_EQ(hex->validator()->validate(tooLong, position), QValidator::Invalid);
    EXPECT_EQ(hex->validator()->validate(letters, position), QValidator::Invalid);
}

// Grey has no hue and black neither hue nor saturation, so the dialog has to remember them apart
// from the resulting colour.
TEST(Picker, GreysKeepTheHueAndBlackKeepsTheSaturation)
{
    UmxColorPickerDialog grey(QColor(0x80, 0x80, 0x80));
    auto* hue = widgetsOf<umxcolor::GradientSlider>(&grey).first();
    ASSERT_NE(hue, nullptr);
    ASSERT_TRUE(hue->changed);
    // Calls the strip's callback directly, as if it had been moved to the middle. With saturation
    // 0 any hue gives the same grey, so only the strip's own value can show the change.
    hue->changed(0.5);
    EXPECT_EQ(grey.currentColor(), QColor(0x80, 0x80, 0x80)) << "the field stays grey";
    EXPECT_NEAR(hue->value, 0.5, 1e-9) << "the strip still moves";

    UmxColorPickerDialog red(Qt::red);
    red.setColor(Qt::black, UmxColorPickerDialog::Direct);
    auto* field = widgetsOf<umxcolor::SvArea>(&red).first();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->saturation, 1.0);
    // Up makes the colour brighter. With the saturation kept at 1 from red, only the red part
    // grows; had it been lost, the result would be a grey.
    QTest::keyClick(field, Qt::Key_Up);
    const QColor dark = red.currentColor();
    EXPECT_GT(dark.red(), 0);
    EXPECT_EQ(dark.green(), 0);
    EXPECT_EQ(dark.blue(), 0);
}

TEST(Picker, OkRemembersTheColourFirstAndKeepsTwelve)
{
    QStringList twelve;
    // Yields 000001 to 00000C, two hexadecimal digits padded with zero: 10 becomes 00000A.
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("0000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    storeRecent(twelve.join(QLatin1Char(' ')));
    QColor chosen;
    // getColor() blocks in its modal loop, so the answer is queued before the call. It takes
    // 000005, which is already fifth in the list.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<UmxColorPickerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setColor(QColor(0x00, 0x00, 0x05), UmxColorPickerDialog::Direct);
        dialog->accept();
    });
    ASSERT_TRUE(UmxColorPickerDialog::getColor(nullptr, Qt::white, &chosen, QString()));
    EXPECT_EQ(chosen, QColor(0, 0, 5));
    // The list becomes 000005, 000001 to 000004, 000006 to 00000C: still twelve entries.
    QStringList expected = twelve;
    expected.removeAll(QStringLiteral("000005"));
    expected.prepend(QStringLiteral("000005"));
    EXPECT_EQ(storedRecent(), expected.join(QLatin1Char(' '))) << "moved to the front, not doubled";

    // A thirteenth colour goes to the front and pushes out the last one, 00000C.
    UmxColorPickerDialog::rememberRecent(QColor(0xAB, 0xCD, 0xEF));
    const QList<QColor> recent = UmxColorPickerDialog::loadRecent();
    ASSERT_EQ(recent.size(), 12);
    EXPECT_EQ(recent.first(), QColor(0xAB, 0xCD, 0xEF));
    EXPECT_FALSE(recent.contains(QColor(0x00, 0x00, 0x0C))) << "the oldest dropped";

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(UmxColorPickerDialog::getColor(nullptr, Qt::white, &chosen, QString()));
    EXPECT_EQ(UmxColorPickerDialog::loadRecent().first(), QColor(0xAB, 0xCD, 0xEF)) << "Cancel remembers nothing";
}

// Stored entries are bare six-digit codes in either case. "#00FF00" is skipped for its '#',
// "ABCDEFG" for its seventh character.
TEST(Picker, StoredListSkipsWhatIsNoSixDigitColour)
{
    storeRecent(QStringLiteral("a1b2c3 #00FF00 ABCDEFG 0000ff"));
    EXPECT_EQ(UmxColorPickerDialog::loadRecent(), (QList<QColor>{QColor(0xA1, 0xB2, 0xC3), QColor(0, 0, 0xFF)}));
    UmxColorPickerDialog dialog(Qt::white);
    // Two recent tiles beside the 8 + 12 palette tiles.
    EXPECT_EQ(widgetsOf<umxcolor::Swatch>(&dialog).size(), 22);
}

TEST(Picker, SwatchAnimatesAndOkTakesTheEndColour)
{
    // Without recent tiles, the tile found below can only be one of the palette.
    storeRecent(QString());
    UmxColorPickerDialog dialog(Qt::white);
    dialog.show();
    EXPECT_GE(dialog.width(), 640);
    EXPECT_GE(dialog.height(), 520);
    umxcolor::Swatch* swatch = nullptr;
    for (umxcolor::Swatch* s : widgetsOf<umxcolor::Swatch>(&dialog)) {
        if (s->color() == QColor(0x34, 0xE3, 0xC4))
            swatch = s;
    }
    ASSERT_NE(swatch, nullptr);
    swatch->click();
    // No event loop runs between the click and this line, so the animation cannot have reached its
    // end.
    EXPECT_NE(dialog.currentColor(), QColor(0x34, 0xE3, 0xC4)) << "still on its way";
    // Accepting in mid-animation has to take the clicked colour, not the one shown at that moment.
    dialog.accept();
    EXPECT_EQ(dialog.currentColor(), QColor(0x34, 0xE3, 0xC4));
    EXPECT_TRUE(swatch->selected);
}

// Tips are built in Russian as name, separator and code. translate() has to turn the whole string
// into English and leave the code as it is.
TEST(Picker, GraphColourTipsHaveEnglishTwins)
{
    UmxColorPickerDialog dialog(Qt::white);
    QStringList tips;
    for (umxcolor::Swatch* swatch : widgetsOf<umxcolor::Swatch>(&dialog))
        tips << swatch->toolTip();
    ASSERT_TRUE(tips.contains(QString::fromUtf8("сине-зелёный  ·  #008080")));
    EXPECT_EQ(umxi18n::translate(QString::fromUtf8("сине-зелёный  ·  #008080")), QStringLiteral("teal  ·  #008080"));
    EXPECT_EQ(umxi18n::translate(QString::fromUtf8("зелёный  ·  #00C000")), QStringLiteral("green  ·  #00C000"));
}

// The eyedropper on a real screen, and pictures of the dialog for a person
// to look at (with UMX_SCREENSHOT_DIR set).
class PickerOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp() also keeps the test bodies from running.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen";
        theme::setProgramId(QStringLiteral("umxsig"));
        theme::install();
    }
};

TEST_F(PickerOnScreen, EyedropperPicksThePixelUnderTheCursorOnReturn)
{
    QWidget target;
    target.setStyleSheet(QStringLiteral("background: #123456;"));
    target.setAutoFillBackground(true);
    QPalette palette = target.palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    target.setPalette(palette);
    // Covers x 700 to 900 and y 100 to 300, so the cursor position (800, 200) below is its middle;
    // the dialog is moved to the left to keep it uncovered.
    target.setGeometry(700, 100, 200, 200);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    UmxColorPickerDialog dialog(Qt::white);
    dialog.move(20, 20);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCursor::setPos(800, 200);
    // Gives the X server and the event loop time to take in the new cursor position before picking
    // starts.
    QTest::qWait(100);
    dialog.startPick();
    EXPECT_TRUE(dialog.isPicking());
    QTest::qWait(100);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isPicking());
    EXPECT_EQ(dialog.currentColor(), QColor(0x12, 0x34, 0x56));

    dialog.startPick();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isPicking());
    EXPECT_EQ(dialog.currentColor(), QColor(0x12, 0x34, 0x56)) << "Escape restores the colour of before";
}

TEST_F(PickerOnScreen, PicturesInBothLanguages)
{
    UmxColorPickerDialog::rememberRecent(QColor(0x34, 0xE3, 0xC4));
    UmxColorPickerDialog::rememberRecent(Qt::red);
    for (bool russian : {true, false}) {
        // Set before the dialog is built, so that its texts appear in this language.
        umxi18n::setLanguage(russian ? 1 : 2);
        UmxColorPickerDialog dialog(QColor(0x40, 0x80, 0xC0));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Differs from the colour given to the constructor, so the picture shows a changed colour
        // beside the first one.
        dialog.setColor(QColor(0xE3, 0x60, 0x30), UmxColorPickerDialog::Direct);
        QTest::qWait(50);
        EXPECT_EQ(dialog.windowTitle(), russian ? QString::fromUtf8("Выбор цвета") : QStringLiteral("Select Color"));
        saveScreenshot(&dialog, russian ? QStringLiteral("picker_ru.png") : QStringLiteral("picker_en.png"));
    }
    umxi18n::setLanguage(2);
}

} // namespace
