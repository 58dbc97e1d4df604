// The view parameters dialog driven through its widgets: what it shows of
// stored settings, what it stores of typed values, its previews and Apply.
#include "parametersdialog.h"

#include "autocolordialog.h"
#include "modalanswer.h"
#include "panetesthelpers.h"
#include "umxi18n.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using umxflux::ParametersContext;
using umxflux::ParametersDialog;
using umxflux::ViewSettings;

// Finds a widget by its object name, so those names are part of what the dialog must keep. A
// missing one is reported by name, but null is still returned, since ASSERT cannot be used in a
// function with a result.
template <typename T>
T *Child(QWidget *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

// Relies on the dialog holding a button box, of which the first found is used. The result is null
// if that box lacks the asked button.
QPushButton *DialogButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

// The dialog is built with the Russian source texts.
class ParametersDialogTest : public ::testing::Test
{
protected:
    // Has to precede the construction of each dialog, as the tests compare Russian texts and find
    // some buttons by them.
    void SetUp() override { umxi18n::setLanguage(1); }
    void TearDown() override
    {
        umxi18n::setLanguage(2);
        umxflux::settingsStore().clear();  // the next test starts from the defaults
    }
};

// The edit shows (stored + origin) / factor, and typing gives typed * factor - origin. With origin
// 5 mm, a stored 0.01 shows as (0.01 + 0.005) / 0.001 = 15, and a typed 20 is stored as 0.02 -
// 0.005 = 0.015.
TEST_F(ParametersDialogTest, WindowLimitsAreShownAndStoredInTheFileUnitFromTheOrigin)
{
    struct Case
    {
        const char *name;
        double factor, origin, stored;
        const char *shown, *typed;
        double expected;
    };
    // In the row with "abc" the text counts as 0 and the origin is still subtracted, which gives
    // -0.004. Factors of zero or below are replaced by 1 in both directions, which also avoids a
    // division by zero.
    const Case cases[] = {
        {"mm, origin 0", 0.001, 0.0, 0.01, "10", "20", 0.02},
        {"mm, origin 5 mm", 0.001, 0.005, 0.01, "15", "20", 0.015},
        {"a factor of 0 counts as 1", 0.0, 0.0, 0.25, "0.25", "2e-1", 0.2},
        {"a negative factor counts as 1", -2.0, 1.0, 0.5, "1.5", "3", 2.0},
        {"no number reads as 0 in file units", 0.001, 0.004, 0.01, "14", "abc", -0.004},
        {"an empty field as well", 0.001, 0.0, 0.01, "10", "", 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewSettings settings;
        settings.xMin = c.stored;
        ParametersContext context;
        context.lengthUnit = QStringLiteral("mm");
        context.lengthFactor = c.factor;
        context.xOrigin = c.origin;
        ParametersDialog dialog(settings, context, {});
        auto *edit = Child<QLineEdit>(&dialog, "xMin");
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        // The whole area is on by default, so this edit is disabled. setText() writes to it all
        // the same, and settings() reads it regardless of that state.
        edit->setText(QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(dialog.settings().xMin, c.expected);
    }
    ParametersContext mm;
    mm.lengthUnit = QStringLiteral("mm");
    mm.lengthFactor = 0.001;
    ParametersDialog dialog(ViewSettings(), mm, {});
    // The unit field also states the factor in metres, with the Russian letter for the metre.
    EXPECT_EQ(Child<QLineEdit>(&dialog, "lengthUnit")->text(), QStringLiteral("mm (0.001 м)"));
}

// Z limits typed as 5 and -3 come back as -3 and 5, while the window limits 4 and 1 stay in that
// order. Whoever uses xMin and xMax must therefore expect them reversed.
TEST_F(ParametersDialogTest, ZLimitsAreSortedButWindowLimitsKeptAsTyped)
{
    ParametersDialog dialog(ViewSettings(), ParametersContext(), {});
    // Clearing the two boxes must enable the edits at once, which the next checks confirm before
    // anything is typed.
    Child<QCheckBox>(&dialog, "fieldAuto")->setChecked(false);
    Child<QCheckBox>(&dialog, "xWhole")->setChecked(false);
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "fieldMin")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "xMax")->isEnabled());
    Child<QLineEdit>(&dialog, "fieldMin")->setText(QStringLiteral("5"));
    Child<QLineEdit>(&dialog, "fieldMax")->setText(QStringLiteral("-3"));
    Child<QLineEdit>(&dialog, "xMin")->setText(QStringLiteral("4"));
    Child<QLineEdit>(&dialog, "xMax")->setText(QStringLiteral("1"));
    const ViewSettings s = dialog.settings();
    EXPECT_EQ(s.field.zMin, -3.0);
    EXPECT_EQ(s.field.zMax, 5.0);
    EXPECT_EQ(s.xMin, 4.0);
    EXPECT_EQ(s.xMax, 1.0);
    EXPECT_FALSE(s.field.autoLimits);
}

// The stored range 100 to 200 is not what is shown while the limits are automatic. The edits take
// the range from the context, and settings() then stores that range.
TEST_F(ParametersDialogTest, AutoLimitsDisableTheEditsWhichStillStoreTheRangeInUse)
{
    ViewSettings settings;
    settings.field.zMin = 100;
    settings.field.zMax = 200;
    settings.eps.zMin = 100;
    settings.eps.zMax = 200;
    ParametersContext context;
    context.fieldMin = -2;
    context.fieldMax = 7;
    context.epsMin = 1;
    context.epsMax = 12.5;
    ParametersDialog dialog(settings, context, {});
    EXPECT_FALSE(Child<QLineEdit>(&dialog, "fieldMin")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(&dialog, "epsMax")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(&dialog, "xMin")->isEnabled()) << "whole area by default";
    // This call is needed for the last check too: collecting writes 7 into the dialog's own
    // settings, and that value survives when the field becomes unreadable.
    const ViewSettings s = dialog.settings();
    EXPECT_EQ(s.field.zMin, -2.0);
    EXPECT_EQ(s.field.zMax, 7.0);
    EXPECT_EQ(s.eps.zMin, 1.0);
    EXPECT_EQ(s.eps.zMax, 12.5);
    // An unreadable Z field keeps the stored value.
    Child<QLineEdit>(&dialog, "fieldMax")->setText(QStringLiteral("x"));
    EXPECT_EQ(dialog.settings().field.zMax, 7.0) << "the value the last collect stored";
}

// Column colours of a preview between its frame lines.
std::vector<QRgb> PreviewColumns(QWidget *dialog, const char *name)
{
    // Reads the picture the label really shows, so scale, colours and smoothing are tested as
    // drawn.
    const QImage image = Child<QLabel>(dialog, name)->pixmap().toImage();
    std::vector<QRgb> columns;
    // Leaves out the frame line at each side, so entry i belongs to pixel i + 1. A picture 220
    // wide gives 218 entries.
    for (int x = 1; x < image.width() - 1; ++x)
        columns.push_back(image.pixel(x, image.height() / 2));
    return columns;
}

// Counts runs of equal neighbours: one for the first column and one more at each change. Colours
// that return after another one count again, and no columns give 0.
int Bands(const std::vector<QRgb> &columns)
{
    int bands = columns.empty() ? 0 : 1;
    for (size_t i = 1; i < columns.size(); ++i)
        bands += columns[i] != columns[i - 1];
    return bands;
}

TEST_F(ParametersDialogTest, SteppedPreviewShowsTwentyBandsEndingOnTheTopLevel)
{
    ViewSettings settings;
    // Each level differs from its neighbours and stays within 0 to 255: the last is 190, 65, 57.
    // Two equal neighbours would merge into one band and spoil the count.
    for (int i = 0; i < 20; ++i)
        settings.field.levelColors[size_t(i)] = QColor(10 * i, 255 - 10 * i, 3 * i);
    // Level colours set by hand are used for drawing only with the custom scale.
    settings.field.scaleKind = umxflux::ScaleCustom;
    settings.field.smooth = false;
    ParametersDialog dialog(settings, ParametersContext(), {});
    const std::vector<QRgb> stepped = PreviewColumns(&dialog, "fieldPreview");
    ASSERT_EQ(stepped.size(), 218u);
    EXPECT_EQ(Bands(stepped), 20);
    EXPECT_EQ(stepped.back(), settings.field.levelColors[19].rgb());
    EXPECT_EQ(stepped.front(), settings.field.levelColors[0].rgb());

    Child<QCheckBox>(&dialog, "fieldSmooth")->setChecked(true);
    // Blending between levels adds colours, so more than twenty runs show that the check box
    // redrew the picture without Apply.
    EXPECT_GT(Bands(PreviewColumns(&dialog, "fieldPreview")), 20) << "smooth redraws the preview";
}

TEST_F(ParametersDialogTest, AutoScalePreviewsAsWaveOnTheFieldPageAndGlowOnTheEpsPage)
{
    ViewSettings settings;
    settings.field.scaleKind = umxflux::ScaleAuto;
    settings.eps.scaleKind = umxflux::ScaleAuto;
    ParametersDialog dialog(settings, ParametersContext(), {});
    // Entry 59 is pixel 60 of a picture whose last pixel is 219, so its position on the scale is
    // 60 / 219, about 0.274. Both previews are compared at this same position, so only the scale
    // chosen for automatic differs.
    const double t = 60 / 219.0;
    EXPECT_EQ(PreviewColumns(&dialog, "fieldPreview")[59], umxflux::scaleColor(umxflux::ScaleWave, {}, t).rgb());
    EXPECT_EQ(PreviewColumns(&dialog, "epsPreview")[59], umxflux::scaleColor(umxflux::ScaleGlow, {}, t).rgb());
}

TEST_F(ParametersDialogTest, AcceptedLevelColoursSelectTheCustomScaleAndCancelChangesNothing)
{
    ViewSettings settings;
    settings.field.scaleKind = umxflux::ScaleGlow;
    ParametersDialog dialog(settings, ParametersContext(), {});
    auto *combo = Child<QComboBox>(&dialog, "fieldScale");
    // Cancel goes first, while the settings are untouched. In the other order the colours already
    // accepted would hide a cancel that changes something.
    for (const bool accept : {false, true}) {
        // Must exist before the click below, since the click does not return until the level
        // dialog is closed.
        ModalAnswer answer([accept](QWidget *levels) {
            // A fill the level dialog offers, so accepting changes colours.
            for (QAbstractButton *b : levels->findChildren<QAbstractButton *>())
                if (b->text() == QStringLiteral("«Волна»"))
                    b->click();
            // Queued, so the dialog closes only after this handler has returned and not from
            // inside it.
            QMetaObject::invokeMethod(levels, accept ? "accept" : "reject", Qt::QueuedConnection);
        });
        Child<QPushButton>(&dialog, "fieldLevels")->click();
        ASSERT_TRUE(answer.answered);
        if (!accept) {
            EXPECT_EQ(combo->currentData().toInt(), int(umxflux::ScaleGlow));
            EXPECT_EQ(dialog.settings().field.levelColors, settings.field.levelColors);
        }
    }
    EXPECT_EQ(combo->currentText(), QStringLiteral("20 цветов уровней (свои)"));
    const ViewSettings s = dialog.settings();
    EXPECT_EQ(s.field.scaleKind, int(umxflux::ScaleCustom));
    // The custom scale starts as twenty samples of the wave fill that was clicked, so the two must
    // match exactly.
    EXPECT_EQ(s.field.levelColors, umxflux::sampledLevelColors(umxflux::ScaleWave));

    // Undoes both effects of the accepted dialog: the scale returns to automatic and the colours
    // to the built-in set.
    Child<QPushButton>(&dialog, "fieldDefault")->click();
    EXPECT_EQ(combo->currentData().toInt(), int(umxflux::ScaleAuto));
    EXPECT_EQ(dialog.settings().field.levelColors, umxflux::legacyLevelColors());
}

TEST_F(ParametersDialogTest, StoredOutOfRangeChoicesOpenTheNearestAndPlasmaNeedsItsMaps)
{
    struct Case
    {
        int page, expectedTab;
        int epsType, expectedType;
        bool plasma;
    };
    // Page 7 opens tab 3 and -2 opens tab 0; type 9 becomes 3 and -1 becomes 0. The first case
    // stores type 2 without plasma maps: it stays checked and is stored again, though its button
    // is disabled.
    for (const Case &c : {Case{7, 3, 2, 2, false}, Case{-2, 0, -1, 0, true}, Case{2, 2, 9, 3, true}}) {
        ViewSettings settings;
        settings.propertyPage = c.page;
        settings.epsType = c.epsType;
        ParametersContext context;
        context.plasmaMaps = c.plasma;
        ParametersDialog dialog(settings, context, {});
        EXPECT_EQ(dialog.findChild<QTabWidget *>()->currentIndex(), c.expectedTab);
        auto *radio = Child<QRadioButton>(&dialog, QStringLiteral("epsType%1").arg(c.expectedType).toLatin1());
        EXPECT_TRUE(radio->isChecked()) << "a stored choice shows even when it cannot be used";
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "epsType0")->isEnabled());
        // Types 1 to 3 need the maps, while type 0 can be chosen without them.
        for (const char *plasmaType : {"epsType1", "epsType2", "epsType3"})
            EXPECT_EQ(Child<QRadioButton>(&dialog, plasmaType)->isEnabled(), c.plasma) << plasmaType;
        const ViewSettings s = dialog.settings();
        EXPECT_EQ(s.propertyPage, c.expectedTab);
        EXPECT_EQ(s.epsType, c.expectedType);
    }
}

TEST_F(ParametersDialogTest, DefaultTopologyColoursKeepTheShowFlags)
{
    ViewSettings settings;
    // Black everywhere makes the reset visible, and the cleared metal flag shows whether the
    // button touches more than colours.
    settings.topologyColors.fill(Qt::black);
    settings.boundaryMetal = false;
    ParametersDialog dialog(settings, ParametersContext(), {});
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "show1")->isChecked());
    // Finds the button by its Russian text. If that text changes nothing is clicked, and the
    // comparison with the theme colours fails.
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Цвета по умолчанию (Default)"))
            b->click();
    const ViewSettings s = dialog.settings();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.topologyColors[size_t(i)], umxflux::themeColor(i)) << i;
    EXPECT_FALSE(s.boundaryMetal);
    EXPECT_TRUE(s.boundaryEps);
}

TEST_F(ParametersDialogTest, ApplyChangesThePaneWhileTheDialogIsOpenAndCancelKeepsIt)
{
    fluxtest::Folder folder;
    fluxtest::FrameSpec frame;
    auto pane = panetest::OpenPane(folder.Write("run.ex", fluxtest::FrameText(frame)));
    ASSERT_FALSE(pane->settings.drawModulus);
    // The callback may outlive the pane, so it holds a QPointer, which turns null when the pane is
    // destroyed.
    QPointer<umxflux::FieldPane> guarded(pane.get());
    ParametersDialog dialog(pane->settings, umxflux::parametersContext(*pane), [guarded](const ViewSettings &s) {
        if (guarded)
            guarded->setViewSettings(s);
    });
    bool appliedBeforeClose = false;
    // Set before exec() but fired by its event loop, so the clicks happen while the dialog is
    // open. The click on Cancel also ends exec(), which would otherwise block the test.
    QTimer::singleShot(0, &dialog, [&] {
        Child<QCheckBox>(&dialog, "modulus")->setChecked(true);
        DialogButton(&dialog, QDialogButtonBox::Apply)->click();
        // Recorded here because after exec() it could no longer be told whether the pane changed
        // before or after the dialog closed.
        appliedBeforeClose = pane->settings.drawModulus && dialog.isVisible();
        DialogButton(&dialog, QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(appliedBeforeClose);
    EXPECT_TRUE(pane->settings.drawModulus) << "cancel does not undo an Apply";
    // Loads from the settings store and not from the pane. TearDown() clears that store so the
    // flag does not reach the next test.
    EXPECT_TRUE(ViewSettings::load().drawModulus) << "the pane stores what it was given";
}

TEST_F(ParametersDialogTest, ContextOfAPaneComesFromItsFirstFrameAndTopology)
{
    fluxtest::Folder folder;
    fluxtest::FrameSpec frame;
    auto pane = panetest::OpenPane(folder.Write("run.ex", fluxtest::FrameText(frame)));
    const ParametersContext c = umxflux::parametersContext(*pane);
    EXPECT_EQ(c.lengthUnit, QStringLiteral("mm"));
    EXPECT_EQ(c.timeUnit, QStringLiteral("ns"));
    EXPECT_DOUBLE_EQ(c.lengthFactor, 0.001);
    // The origins are in metres: -2 mm and 3 mm at a factor of 0.001. With this x origin a stored
    // limit of 0.01 would be shown as (0.01 - 0.002) / 0.001 = 8.
    EXPECT_DOUBLE_EQ(c.xOrigin, -0.002);
    EXPECT_DOUBLE_EQ(c.yOrigin, 0.003);
    EXPECT_FALSE(c.epsAvailable) << "no topology beside the file";
    EXPECT_FALSE(c.epsReason.isEmpty());
    // Without topology the field range is still filled from the pane, while the eps part gives a
    // reason in place of data.
    EXPECT_EQ(c.fieldMin, pane->valueMin);
    EXPECT_EQ(c.fieldMax, pane->valueMax);
}

}  // namespace
