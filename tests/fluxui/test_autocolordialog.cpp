// The level colour dialog driven through its own buttons.
#include "autocolordialog.h"

#include "guitestenvironment.h"
#include "modalanswer.h"
#include "picturetest.h"
#include "translatedtestenvironment.h"
#include "umxi18n.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using umxflux::AutoColorDialog;
using umxflux::LevelColors;

// Checks how a table of level colours changes when ranges are filled, scales are chosen or single
// levels are edited. Each dialog test builds a start table, picks levels and presses captions
// through CheckLevel and Click, then reads the result back with colors(). Both helpers rely on
// Button, which matches the Russian captions, so LevelDialog sets the language before each test
// and puts English back afterwards. One test skips the dialog and calls fillLevels directly, and
// the picture test sets the language itself.
LevelColors Filled(const QColor &color)
{
    LevelColors colors;
    colors.fill(color);
    return colors;
}

// The search goes through all descendants and the first exact match wins. Level captions are
// looked up inside one group box, because both groups have a button such as "Уровень 3".
QAbstractButton *Button(QWidget *parent, const QString &text)
{
    for (QAbstractButton *b : parent->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    // The failure is recorded without ending the test, so callers have to deal with the null that
    // follows.
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Checks level `level` (1 based) in the group box with that title.
void CheckLevel(QWidget *dialog, const QString &group, int level)
{
    for (QGroupBox *box : dialog->findChildren<QGroupBox *>())
        if (box->title() == group)
            if (QAbstractButton *b = Button(box, QStringLiteral("Уровень %1").arg(level)))
                return b->click();
    // This is also reached when the group exists but has no such level; Button has then already
    // recorded a failure of its own.
    ADD_FAILURE() << "no group " << group.toStdString();
}

void Click(QWidget *dialog, const QString &text)
{
    if (QAbstractButton *b = Button(dialog, text))
        b->click();
}

// The dialog is built with the Russian source texts; the language only
// matters once it is shown.
class LevelDialog : public ::testing::Test
{
protected:
    void SetUp() override { umxi18n::setLanguage(1); }
    void TearDown() override { umxi18n::setLanguage(2); }
};

// In four steps from 0 to 255 each step is 255 / 4 = 63 after truncation, which gives 63, 126 and
// 189. Rounding each level separately would give 64 for the first. The reversed case expects the
// same colours, so the order in which the ends are picked does not matter.
TEST_F(LevelDialog, FillsBetweenTwoLevelsStepInTruncatedIntegers)
{
    struct Case
    {
        const char *name;
        const char *button;
        QColor low, high;
        int first, second;  // 1 based, as the radio buttons read
        QColor expected[3];  // levels first+1 .. first+3 (or second+1 ..)
    };
    const QColor black(0, 0, 0), white(255, 255, 255);
    const Case cases[] = {
        {"straight, black to white", "Авто", black, white, 1, 5, {{63, 63, 63}, {126, 126, 126}, {189, 189, 189}}},
        {"second level below the first", "Авто", black, white, 5, 1, {{63, 63, 63}, {126, 126, 126}, {189, 189, 189}}},
        {"via red climbs to 256, stored 255", "Авто через красный", black, black, 1, 5,
         {{128, 0, 0}, {255, 0, 0}, {128, 0, 0}}},
        {"via green", "Авто через зелёный", black, black, 1, 5, {{0, 128, 0}, {0, 255, 0}, {0, 128, 0}}},
        {"via blue towards white", "Авто через синий", black, white, 1, 5,
         {{63, 63, 128}, {126, 126, 255}, {189, 189, 255}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The odd colour (1, 2, 3) marks untouched levels, so a fill that runs past its upper end
        // shows up below.
        LevelColors start = Filled(QColor(1, 2, 3));
        const int lo = std::min(c.first, c.second), hi = std::max(c.first, c.second);
        start[size_t(lo - 1)] = c.low;
        start[size_t(hi - 1)] = c.high;
        AutoColorDialog dialog(start, umxflux::legacyLevelColors());
        CheckLevel(&dialog, QStringLiteral("Первый уровень"), c.first);
        CheckLevel(&dialog, QStringLiteral("Второй уровень"), c.second);
        Click(&dialog, QString::fromUtf8(c.button));
        const LevelColors out = dialog.colors();
        EXPECT_EQ(out[size_t(lo - 1)], c.low) << "the end levels keep their colours";
        EXPECT_EQ(out[size_t(hi - 1)], c.high);
        // Index lo + k is level lo + k + 1: with lo = 1 the three checks read levels 2, 3 and 4.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out[size_t(lo + k)], c.expected[k]) << "level " << lo + k + 1;
        // As an index, hi is the level just after the upper end: hi = 5 reads level 6.
        EXPECT_EQ(out[size_t(hi)], QColor(1, 2, 3)) << "levels past the second stay";
    }
}

// The steps are truncated, so the fill falls behind an even gradient and the last step into level
// 20 is larger or equal. Red starts at 100 and rises by 8, reaching 100 + 18 * 8 = 244 at level
// 19; green rises by 13 to 18 * 13 = 234.
TEST_F(LevelDialog, StraightFillOverTheLegacyTableStopsShortOfTheTopLevel)
{
    const LevelColors legacy = umxflux::legacyLevelColors();
    AutoColorDialog dialog(legacy, legacy);
    Click(&dialog, QStringLiteral("Авто"));  // levels 1 and 20 are checked from the start
    const LevelColors out = dialog.colors();
    const QColor first = legacy[0], last = legacy[19];
    // There are 19 steps between levels 1 and 20. The integer division drops the fraction for each
    // channel separately.
    const int step[3] = {(last.red() - first.red()) / 19, (last.green() - first.green()) / 19,
                         (last.blue() - first.blue()) / 19};
    for (int i = 1; i < 19; ++i)
        EXPECT_EQ(out[size_t(i)], QColor(first.red() + step[0] * i, first.green() + step[1] * i,
                                         first.blue() + step[2] * i))
            << "level " << i + 1;
    // These fixed numbers guard the legacy table itself, since the loop above derives its
    // expectations from that same table.
    EXPECT_EQ(first, QColor(100, 0, 255));
    EXPECT_EQ(out[18], QColor(244, 234, 255));
    EXPECT_EQ(out[19], last);
}

TEST_F(LevelDialog, EqualOrAdjacentLevelsAndBadLevelsFillNothing)
{
    const LevelColors start = Filled(QColor(9, 9, 9));
    // The first pair has equal ends, and the next two are neighbours with no level between them.
    // The last two each have an end that is not a valid level.
    for (const auto &pair : {std::pair{3, 3}, std::pair{3, 4}, std::pair{4, 3}, std::pair{-1, 6}, std::pair{0, 20}}) {
        LevelColors colors = start;
        EXPECT_FALSE(umxflux::fillLevels(colors, pair.first, pair.second, 0)) << pair.first << " " << pair.second;
        // A refused fill must leave the table as it was, as well as return false.
        EXPECT_EQ(colors, start);
    }
}

TEST_F(LevelDialog, ScalesAndOriginalsReplaceTheWholeTable)
{
    const LevelColors gradient = umxflux::gradientLevelColors();
    // The second argument is the table that the button for the originals brings back. A gradient
    // is passed here so that it can be told from the legacy table.
    AutoColorDialog dialog(Filled(Qt::red), gradient);
    Click(&dialog, QStringLiteral("«Свечение»"));
    EXPECT_EQ(dialog.colors(), umxflux::sampledLevelColors(umxflux::ScaleGlow));
    // Two ends of the scale are pinned to numbers, because the comparison above would also pass if
    // the sampling itself changed.
    EXPECT_NEAR(dialog.colors()[0].red(), 0x0a, 1);
    EXPECT_NEAR(dialog.colors()[19].blue(), 0xd6, 1);
    Click(&dialog, QStringLiteral("«Волна»"));
    EXPECT_EQ(dialog.colors(), umxflux::sampledLevelColors(umxflux::ScaleWave));
    Click(&dialog, QStringLiteral("Исходные (UmxFlux 4.1)"));
    EXPECT_EQ(dialog.colors(), gradient) << "the table the caller passed, not the legacy one";
}

TEST_F(LevelDialog, OkKeepsTheEditsAndCancelReportsRejection)
{
    for (const bool ok : {true, false}) {
        AutoColorDialog dialog(Filled(Qt::black), umxflux::legacyLevelColors());
        // exec() blocks until the dialog closes, so the clicks are queued first and run inside its
        // event loop. Making the dialog the timer's context drops the call if the dialog is gone.
        QTimer::singleShot(0, &dialog, [&dialog, ok] {
            CheckLevel(&dialog, QStringLiteral("Второй уровень"), 3);
            Click(&dialog, QStringLiteral("«Волна»"));
            Click(&dialog, ok ? QStringLiteral("ОК") : QStringLiteral("Отмена"));
        });
        const int result = dialog.exec();
        EXPECT_EQ(result, ok ? QDialog::Accepted : QDialog::Rejected);
        if (ok) {
            EXPECT_EQ(dialog.colors(), umxflux::sampledLevelColors(umxflux::ScaleWave)) << "what the caller takes";
        }
    }
}

TEST_F(LevelDialog, ChangeEditsTheCheckedLevelThroughTheColourPicker)
{
    AutoColorDialog dialog(Filled(Qt::black), umxflux::legacyLevelColors());
    CheckLevel(&dialog, QStringLiteral("Второй уровень"), 7);
    QAbstractButton *change = nullptr;
    for (QGroupBox *box : dialog.findChildren<QGroupBox *>())
        if (box->title() == QStringLiteral("Второй уровень"))
            change = Button(box, QStringLiteral("Изменить…"));
    ASSERT_TRUE(change);

    QString title;
    // The handler is set up before the click so that it is ready when the picker appears. It notes
    // the title, then queues the rejection so that the picker closes after the handler has
    // returned.
    ModalAnswer cancel([&title](QWidget *picker) {
        title = picker->windowTitle();
        QMetaObject::invokeMethod(picker, "reject", Qt::QueuedConnection);
    });
    change->click();
    EXPECT_TRUE(cancel.answered);
    EXPECT_EQ(dialog.colors(), Filled(Qt::black)) << "a cancelled picker changes nothing";
    // The title has to name the level picked in the second group, here 7, which shows that the
    // button follows the checked radio button.
    EXPECT_TRUE(title.contains(QStringLiteral("7"))) << title.toStdString();
}

// Pictures of the dialog for a person to look at, in both languages, after a
// fill via red.
using LevelDialogScreens = PictureTest;

TEST_F(LevelDialogScreens, DialogInBothLanguages)
{
    for (const int language : {1, 2}) {
        umxi18n::setLanguage(language);
        AutoColorDialog dialog(umxflux::legacyLevelColors(), umxflux::legacyLevelColors());
        CheckLevel(&dialog, QStringLiteral("Второй уровень"), 10);
        // The clicks come before show() because the buttons are found by their Russian source
        // texts, also in the English round.
        Click(&dialog, QStringLiteral("Авто через красный"));
        dialog.show();
        // Pending layout and paint events are handled first, so the picture shows the finished
        // dialog.
        QApplication::processEvents();
        saveScreenshot(&dialog, language == 1 ? QStringLiteral("levelcolors_ru.png")
                                              : QStringLiteral("levelcolors_en.png"));
        dialog.hide();
    }
    umxi18n::setLanguage(2);
}

}  // namespace
