/*
 * Checks how dialog members and Qt controls exchange values through the DDX and DDV calls, and how
 * the control wrappers read, write, draw and set fonts. A layout function registered before the
 * tests run builds the controls, and the fixture makes a fresh dialog from it for every test. A
 * test sets a control or a member, runs one exchange in the save or the load direction, and looks
 * at the other side. Text crosses between QString and CP1251 bytes on the way, and the last test
 * checks that conversion by itself.
 */
#include "builddialog.h"
#include "cdc.h"
#include "cdialog.h"
#include "cfont.h"
#include "controltext.h"
#include "cprogressctrl.h"
#include "cwndctrl.h"
#include "ddx.h"
#include "dialogtestkit.h"
#include "mfccp1251.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr UINT kDlgControls = 300;

// Takes int values because a constant such as 0xCF in braces doesn't fit a signed char and would
// not compile; the cast happens here instead.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The radio group's tab order runs 1, 3, 2 against the order of creation.
void buildControls(QWidget *dialog)
{
    place<QLineEdit>(dialog, "IDC_EDIT", {10, 10, 120, 24});
    place<QLabel>(dialog, "IDC_LABEL", {10, 40, 120, 24});
    place<QCheckBox>(dialog, "IDC_CHECK", {10, 70, 120, 24});
    auto *group = new QButtonGroup(dialog);
    QRadioButton *radios[3];
    for (int i = 0; i < 3; ++i) {
        const std::string name = "IDC_RADIO" + std::to_string(i + 1);
        radios[i] = place<QRadioButton>(dialog, name.c_str(), {10 + 40 * i, 100, 40, 24});
        group->addButton(radios[i]);
    }
    // Two calls chain the order: 1 before 3, then 3 before 2. The position in the group therefore
    // differs from both the number in the name and the order of creation.
    QWidget::setTabOrder(radios[0], radios[2]);
    QWidget::setTabOrder(radios[2], radios[1]);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "IDC_SOLO" + std::to_string(i + 1);
        // Radio buttons of one parent exclude each other by default. With that switched off, a
        // button of this set changes only when a test or the exchange changes it.
        place<QRadioButton>(dialog, name.c_str(), {10 + 40 * i, 130, 40, 24})->setAutoExclusive(false);
    }
    place<QPlainTextEdit>(dialog, "IDC_PLAIN", {10, 160, 120, 40});
    place<QPushButton>(dialog, "IDC_APPLY_NOW", {140, 10, 80, 24});
    place<QProgressBar>(dialog, "IDC_PROGRESS", {140, 40, 80, 24});
    place<QPushButton>(dialog, "IDOK", {140, 200, 80, 24});
}

struct Registrations
{
    Registrations()
    {
        registerTestControlNames();
        RegisterDialogLayout(kDlgControls, buildControls);
    }
};
// A global object, so its constructor registers the names and the layout before main starts a
// test. No widget is made at this point, only the function is handed over.
const Registrations g_registrations;

// A built dialog whose exchange the tests drive one control at a time.
class ExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget = std::make_unique<QDialog>();
        BuildDialog(&dialog, widget.get());
    }
    // Members are destroyed in reverse order, so the QDialog goes before the CDialog that was
    // bound to it. Releasing first parts the two while both exist.
    void TearDown() override { dialog.ReleaseWidget(); }

    template <typename T>
    T *control(const char *name)
    {
        return widget->findChild<T *>(QString::fromLatin1(name));
    }
    // TRUE moves values from the controls into the members, FALSE from the members into the
    // controls.
    CDataExchange save() { return {&dialog, TRUE}; }
    CDataExchange load() { return {&dialog, FALSE}; }
    void setEdit(const QString &text) { control<QLineEdit>("IDC_EDIT")->setText(text); }
    QString edit() { return control<QLineEdit>("IDC_EDIT")->text(); }

    CDialog dialog{kDlgControls};
    std::unique_ptr<QDialog> widget;
};

struct IntCase
{
    const char *text;
    int value;
};

TEST_F(ExchangeTest, IntegersParseTrimmedBaseTenAndAnythingElseIsZero)
{
    // Text must be a whole decimal number after trimming: "4x2" doesn't yield 4, and "3000000000"
    // is above the int limit of 2147483647, so both give 0.
    const IntCase cases[] = {
        {" 42 ", 42}, {"-7", -7}, {"+5", 5}, {"4x2", 0}, {"3000000000", 0}, {"", 0}, {"0x10", 0},
    };
    for (const IntCase &c : cases) {
        SCOPED_TRACE(c.text);
        setEdit(QString::fromLatin1(c.text));
        // Starts at 99, so the 0 expected for bad text must have been written and is not just left
        // over.
        int value = 99;
        CDataExchange dx = save();
        DDX_Text(&dx, kIdEdit, value);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(ExchangeTest, WiderAndUnsignedMembersGoThroughTheIntForm)
{
    CDataExchange in = save();
    CDataExchange out = load();
    setEdit(QStringLiteral("-1"));
    UINT u = 0;
    DDX_Text(&in, kIdEdit, u);
    // -1 read as an int and stored in 32 unsigned bits is 4294967295; loading it turns it back
    // into -1.
    EXPECT_EQ(u, 4294967295u);
    DDX_Text(&out, kIdEdit, u);
    EXPECT_EQ(edit(), QStringLiteral("-1"));

    long wide = 0;
    DDX_Text(&in, kIdEdit, wide);
    EXPECT_EQ(wide, -1L);
    // 0x100000005 is 4294967296 + 5, which needs a 64-bit long. Passing through an int drops the
    // upper part and leaves 5.
    wide = 0x100000005L;
    DDX_Text(&out, kIdEdit, wide);
    EXPECT_EQ(edit(), QStringLiteral("5")) << "only the low 32 bits are shown";
}

struct DoubleCase
{
    const char *text;
    double value;
};

TEST_F(ExchangeTest, RealsUseTheCLocaleAndShowSixDigits)
{
    // The point is the decimal sign whatever the user's locale is, so "1,5" is no number and gives
    // 0 rather than 1 or 1.5.
    const DoubleCase cases[] = {{"1e3", 1000.0}, {" 2.5 ", 2.5}, {"1,5", 0.0}, {"", 0.0}, {"abc", 0.0}};
    for (const DoubleCase &c : cases) {
        SCOPED_TRACE(c.text);
        setEdit(QString::fromLatin1(c.text));
        double value = 99;
        CDataExchange dx = save();
        DDX_Text(&dx, kIdEdit, value);
        EXPECT_EQ(value, c.value);
    }
    // Six significant digits, as with %g: 1234567 is rounded to 1.23457e+06, so a value shown and
    // then saved again can lose its last digits.
    const std::pair<double, const char *> shown[] = {{0.1, "0.1"}, {1234567.0, "1.23457e+06"}, {1e10, "1e+10"}};
    for (const auto &s : shown) {
        double value = s.first;
        CDataExchange dx = load();
        DDX_Text(&dx, kIdEdit, value);
        EXPECT_EQ(edit(), QString::fromLatin1(s.second));
    }
    float f = 0;
    setEdit(QStringLiteral("0.25"));
    CDataExchange dx = save();
    DDX_Text(&dx, kIdEdit, f);
    // 0.25 is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(f, 0.25f);
}

TEST_F(ExchangeTest, MissingControlOrDialogLeavesTheMemberAlone)
{
    int value = 5;
    double real = 2.5;
    char *text = nullptr;
    int check = 3;
    CDataExchange dx = save();
    // This id has a registered name but no control in the layout, so the lookup gets as far as the
    // dialog and fails there. The members start with values that a stray write would change.
    DDX_Text(&dx, kIdMissing, value);
    DDX_Text(&dx, kIdMissing, real);
    DDX_Text(&dx, kIdMissing, text);
    DDX_Check(&dx, kIdMissing, check);
    DDX_Radio(&dx, kIdMissing, check);
    // Two further ways to have no dialog: a context whose dialog pointer is null, and no context
    // at all.
    CDataExchange noDialog{nullptr, TRUE};
    DDX_Text(&noDialog, kIdEdit, value);
    DDX_Text(nullptr, kIdEdit, value);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(check, 3);
    // Starts out bound to the dialog's own widget. Unlike the value exchanges, which leave their
    // member alone, binding to a missing control has to clear the old binding.
    CWndCtrl bound(widget.get());
    DDX_Control(&dx, kIdMissing, bound);
    EXPECT_TRUE(bound.m_pWidget.isNull());
}

TEST_F(ExchangeTest, RadioGroupFollowsTheTabOrderAndKeepsItsExclusivity)
{
    auto *group = control<QRadioButton>("IDC_RADIO1")->group();
    int value = 7;
    CDataExchange in = save();
    DDX_Radio(&in, kIdRadio, value);
    EXPECT_EQ(value, -1) << "none checked";

    // In tab order the third button made is the second of the group.
    control<QRadioButton>("IDC_RADIO3")->setChecked(true);
    DDX_Radio(&in, kIdRadio, value);
    EXPECT_EQ(value, 1);

    CDataExchange out = load();
    // In tab order the positions are 0 for IDC_RADIO1, 1 for IDC_RADIO3 and 2 for IDC_RADIO2, so 2
    // checks the button that was made second.
    value = 2;
    DDX_Radio(&out, kIdRadio, value);
    EXPECT_TRUE(control<QRadioButton>("IDC_RADIO2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("IDC_RADIO3")->isChecked());
    // An exclusive QButtonGroup won't let its checked button be unchecked, so clearing the group
    // means lifting the exclusivity for a moment. The last check makes sure it is put back.
    value = -1;
    DDX_Radio(&out, kIdRadio, value);
    EXPECT_EQ(group->checkedButton(), nullptr);
    EXPECT_TRUE(group->exclusive());
}

TEST_F(ExchangeTest, RadiosWithoutGroupUseConsecutiveIds)
{
    int value = 7;
    CDataExchange in = save();
    DDX_Radio(&in, kIdSoloRadio, value);
    // Differs from a button group, where the same state stores -1.
    EXPECT_EQ(value, 7) << "none checked leaves the member";
    CDataExchange out = load();
    value = 1;
    // The member is an offset from the first id: 1020 + 1 is IDC_SOLO2. The 7 used further down
    // matches no button, which leaves them all unchecked.
    DDX_Radio(&out, kIdSoloRadio, value);
    EXPECT_TRUE(control<QRadioButton>("IDC_SOLO2")->isChecked());
    value = 7;
    DDX_Radio(&out, kIdSoloRadio, value);
    EXPECT_FALSE(control<QRadioButton>("IDC_SOLO2")->isChecked());
    control<QRadioButton>("IDC_SOLO3")->setChecked(true);
    DDX_Radio(&in, kIdSoloRadio, value);
    EXPECT_EQ(value, 2);
}

TEST_F(ExchangeTest, CheckBoxKnowsTwoStates)
{
    // Any non-zero member would do for a check mark; the saved value comes back as 1, so the 5 is
    // not kept.
    int value = 5;
    CDataExchange out = load();
    DDX_Check(&out, kIdCheck, value);
    EXPECT_TRUE(control<QCheckBox>("IDC_CHECK")->isChecked());
    CDataExchange in = save();
    DDX_Check(&in, kIdCheck, value);
    EXPECT_EQ(value, 1);
    int onEdit = 4;
    DDX_Check(&in, kIdEdit, onEdit);
    EXPECT_EQ(onEdit, 4) << "not a button";
}

TEST_F(ExchangeTest, HeapTextKeepsEveryCp1251CharacterAndIsCutByMaxChars)
{
    // A loaded text saved back untouched must come back byte for byte.
    const QByteArray filter = QString::fromUtf8("Фильтр №3 «x» 5°").toUtf8();
    const QByteArray cp = QStringToCp1251(QString::fromUtf8(filter));
    // The exchange replaces this pointer with a new heap string, so the text has to come from the
    // malloc family and be released with free.
    char *text = strdup(cp.constData());
    CDataExchange out = load();
    DDX_Text(&out, kIdEdit, text);
    EXPECT_EQ(edit(), QString::fromUtf8(filter));
    // The exchange doesn't release the string it replaces; the caller does. While the old block is
    // still allocated the new one can't get the same address, which makes the comparison below
    // meaningful.
    char *before = text;
    CDataExchange in = save();
    DDX_Text(&in, kIdEdit, text);
    EXPECT_NE(text, before) << "a new heap string";
    EXPECT_EQ(QByteArray(text), cp);
    std::free(before);

    char *saved = text;
    DDV_MaxChars(&out, text, 3);
    EXPECT_EQ(text, saved) << "nothing on load";
    // When saving, the cut text is a new string too, and the old one remains with the caller. That
    // is why both saved and text are freed below.
    DDV_MaxChars(&in, text, 3);
    EXPECT_EQ(QByteArray(text), cp.left(3));
    std::free(saved);
    std::free(text);

    // An array can't be pointed at a new string, so this form cuts the text in place.
    char buffer[8] = "abcdef";
    DDV_MaxChars(&in, buffer, 2);
    EXPECT_STREQ(buffer, "ab");
}

TEST_F(ExchangeTest, FixedBufferIsCutToItsSize)
{
    setEdit(QString::fromUtf8("Привет"));
    // Room for four CP1251 letters and the terminator. At one byte per letter the six-letter word
    // is cut to its first four; in UTF-8 only two would fit.
    char buffer[5];
    CDataExchange in = save();
    DDX_Text(&in, kIdEdit, buffer, sizeof buffer);
    EXPECT_EQ(QByteArray(buffer), bytes({0xCF, 0xF0, 0xE8, 0xE2}));
}

TEST_F(ExchangeTest, GetWindowTextCutsToTheBufferInCp1251)
{
    setEdit(QString::fromUtf8("Привет"));
    CWndCtrl *edit = dialog.GetDlgItem(kIdEdit);
    // Filled with ones, so the zero expected at index 4 must have been written by the call.
    char buffer[5] = {1, 1, 1, 1, 1};
    EXPECT_EQ(edit->GetWindowText(buffer, 5), 4);
    EXPECT_EQ(QByteArray(buffer, 5), bytes({0xCF, 0xF0, 0xE8, 0xE2, 0x00}));
    // A buffer of one byte holds only the terminator. The count returned leaves the terminator
    // out, so it is 0.
    EXPECT_EQ(edit->GetWindowText(buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(edit->GetWindowText(nullptr, 5), 0);
    EXPECT_EQ(dialog.GetDlgItemText(kIdEdit, buffer, 5), 4);

    // The first letter has the code 0xA8, apart from the main Cyrillic block at 0xC0 to 0xFF, so a
    // conversion by a fixed offset would get it wrong.
    edit->SetWindowText(QStringToCp1251(QString::fromUtf8("Ёлка")).constData());
    EXPECT_EQ(edit->GetWindowText(buffer, 5), 4);
    EXPECT_EQ(QByteArray(buffer), bytes({0xA8, 0xEB, 0xEA, 0xE0}));
    EXPECT_EQ(dialog.GetDlgItem(kIdEdit), edit) << "the wrapper is cached";
}

TEST_F(ExchangeTest, MissingControlGivesAWrapperThatDoesNothing)
{
    // A missing control gives an object and not null, so callers can use the result without a
    // check. Reads through it empty the buffer and return 0.
    CWndCtrl *missing = dialog.GetDlgItem(kIdMissing);
    ASSERT_NE(missing, nullptr);
    missing->EnableWindow(FALSE);
    missing->SetWindowText("x");
    missing->SetFocus();
    char buffer[4] = "abc";
    EXPECT_EQ(missing->GetWindowText(buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(missing->GetDC(), nullptr);
    // Bound to a widget of the wrong kind, the bar has no position to set and reports 0 as the
    // previous one.
    CProgressCtrl notABar(control<QLineEdit>("IDC_EDIT"));
    EXPECT_EQ(notABar.SetPos(5), 0);
}

TEST_F(ExchangeTest, DisplayOnlyTextsAreTranslated)
{
    umxi18n::setLanguage(1);
    control<QLineEdit>("IDC_EDIT")->setEnabled(false);
    auto *plain = control<QPlainTextEdit>("IDC_PLAIN");
    plain->setReadOnly(true);
    // Whether the text is translated depends on the control's state at the time of the call. A
    // disabled edit, a label and a read-only text only display; the button keeps its text as
    // given.
    dialog.SetDlgItemText(kIdEdit, "OK");
    dialog.SetDlgItemText(kIdLabel, "OK");
    dialog.SetDlgItemText(kIdPlain, "OK");
    dialog.SetDlgItemText(kIdApplyButton, "OK");
    const QString shownDisabled = edit();
    const QString shownLabel = control<QLabel>("IDC_LABEL")->text();
    const QString shownPlain = plain->toPlainText();
    const QString shownButton = control<QPushButton>("IDC_APPLY_NOW")->text();
    // The same edit, now open to typing, must take the text unchanged, since it would be saved
    // back as data.
    control<QLineEdit>("IDC_EDIT")->setEnabled(true);
    dialog.SetDlgItemText(kIdEdit, "OK");
    const QString shownEditable = edit();
    // The texts were collected first, so the language is switched again before they are compared.
    umxi18n::setLanguage(2);
    // The expected text looks like the one that was set, but its two letters are Cyrillic; the
    // Latin pair further down is a different string.
    EXPECT_EQ(shownDisabled, QString::fromUtf8("ОК"));
    EXPECT_EQ(shownLabel, QString::fromUtf8("ОК"));
    EXPECT_EQ(shownPlain, QString::fromUtf8("ОК"));
    EXPECT_EQ(shownButton, QStringLiteral("OK"));
    EXPECT_EQ(shownEditable, QStringLiteral("OK"));
}

// The suite's style sheet gives every control of a dialog its font by kind;
// a control's own font must still show (the columns of a report line up).
TEST_F(ExchangeTest, CourierFontBecomesTheSuiteMonospace)
{
    widget->setStyleSheet(QStringLiteral("QDialog QLineEdit, QDialog QLabel { font-family: 'DejaVu Sans'; "
                                         "font-size: 8pt; font-weight: normal; }"));
    CFont font;
    LOGFONT lf{};
    // A negative height gives the size in pixels here, so -12 becomes a pixel size of 12.
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Courier New");
    font.CreateFontIndirect(&lf);
    CWndCtrl *edit = dialog.GetDlgItem(kIdEdit);
    edit->SetFont(&font);
    const QFont shown = control<QLineEdit>("IDC_EDIT")->font();
    EXPECT_EQ(shown.pixelSize(), 12);
    ASSERT_FALSE(shown.families().isEmpty());
    EXPECT_EQ(shown.families().first(), QStringLiteral("JetBrains Mono"));
    EXPECT_EQ(shown.styleHint(), QFont::Monospace);
    EXPECT_NE(shown.weight(), QFont::Bold);
    widget->show();
    QLineEdit *shownEdit = control<QLineEdit>("IDC_EDIT");
    // Qt applies style sheets when a widget is polished. Forcing that here shows whether the
    // control's own font survives the 8pt sans-serif rule set above.
    shownEdit->ensurePolished();
    // QFontInfo describes the font that was really found, while QFont only repeats the request, so
    // this fails if a proportional font is substituted.
    EXPECT_TRUE(QFontInfo(shownEdit->font()).fixedPitch()) << shownEdit->font().toString().toStdString();
    EXPECT_EQ(shownEdit->font().pixelSize(), 12);

    lf.lfWeight = 700;
    std::strcpy(lf.lfFaceName, "Arial");
    // Rebuilds the same CFont after the edit has taken its font from it, then gives it to another
    // control.
    font.CreateFontIndirect(&lf);
    CWndCtrl *label = dialog.GetDlgItem(kIdLabel);
    label->SetFont(&font);
    QLabel *shownLabel = control<QLabel>("IDC_LABEL");
    shownLabel->ensurePolished();
    EXPECT_EQ(shownLabel->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(shownLabel->font().weight(), QFont::Bold);
}

TEST_F(ExchangeTest, DrawingIntoALabelBecomesItsPictureAndAButtonKeepsNothing)
{
    CWndCtrl *label = dialog.GetDlgItem(kIdLabel);
    CDC *dc = label->GetDC();
    ASSERT_NE(dc, nullptr);
    // Covers the label's whole area of 120 by 24, the size the picture must have.
    dc->FillSolidRect(0, 0, 120, 24, RGB(255, 0, 0));
    // The drawing reaches the label at the release, so the picture is read only after this call.
    label->ReleaseDC(dc);
    const QPixmap picture = control<QLabel>("IDC_LABEL")->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(120, 24));

    CWndCtrl *button = dialog.GetDlgItem(kIdApplyButton);
    CDC *buttonDc = button->GetDC();
    ASSERT_NE(buttonDc, nullptr);
    // A button also hands out a context to draw into, but the result is dropped at the release and
    // doesn't become its icon.
    button->ReleaseDC(buttonDc);
    EXPECT_TRUE(control<QPushButton>("IDC_APPLY_NOW")->icon().isNull());
}

TEST_F(ExchangeTest, ProgressBarAndControlBinding)
{
    CProgressCtrl bar;
    CDataExchange dx = load();
    DDX_Control(&dx, kIdProgress, bar);
    ASSERT_EQ(bar.m_pWidget.data(), control<QProgressBar>("IDC_PROGRESS"));
    control<QProgressBar>("IDC_PROGRESS")->setValue(10);
    // SetPos returns the position before the change, so the 10 set directly on the widget comes
    // back while the bar moves to 40.
    EXPECT_EQ(bar.SetPos(40), 10);
    EXPECT_EQ(control<QProgressBar>("IDC_PROGRESS")->value(), 40);
}

TEST(Cp1251Conversion, LayerKeepsTheWholeCodePageBothWays)
{
    QByteArray all;
    // Starts at 1 because the bytes are passed on as a C string, which a zero would end.
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Preset to the opposite of the expected answer, so the conversion has to write the flag
    // itself.
    bool lossy = true;
    EXPECT_EQ(QStringToCp1251(Cp1251ToQString(all.constData()), &lossy), all) << "0x98 included";
    EXPECT_FALSE(lossy);
    // The first character lies outside the basic plane and takes two QChar units in a QString; it
    // must still give a single question mark.
    EXPECT_EQ(QStringToCp1251(QString::fromUtf8("\xF0\x9F\x98\x80x"), &lossy), QByteArray("?x"));
    EXPECT_TRUE(lossy);
    // The replacement character has no place in the code page either, and the call works without
    // the flag.
    EXPECT_EQ(QStringToCp1251(QString(QChar(0xFFFD))), QByteArray("?"));
}

}  // namespace
