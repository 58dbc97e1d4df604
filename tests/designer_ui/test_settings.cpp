/*
 * Checks the palette functions, the stored application settings, the settings dialog and the guard
 * that keeps the mouse wheel from changing spin boxes. The palette checks compare plain function
 * results with hand-computed colours. The settings tests share one persistent store and one
 * in-memory record, so their fixture resets both around a test; values go from a record or a
 * dialog control into the store and are read back with loadAppSettings(). The wheel tests depend
 * on a shown window and on focus, so they run the event queue between steps.
 */
#include "appsettings.h"
#include "language.h"
#include "palettes.h"
#include "settingsdialog.h"
#include "wheelguard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Arguments of paletteColor() and the channels expected from it. A value below 0 or above 1
// expects the colour of the nearer end, and a palette number outside 0..2 expects black.
struct PalettePoint
{
    int palette;
    double value;
    int r, g, b;
};

// Values from the stop tables by hand: channel = floor(c0 + (c1 - c0) t + 0.5).
const PalettePoint kPalettePoints[] = {
    {0, -0.5, 68, 1, 84},
    {0, 0.0, 68, 1, 84},
    {0, 0.1, 64, 33, 106},
    {0, 0.25, 59, 81, 139},   // on a stop: the segment ending there
    {0, 0.3, 54, 94, 139},
    {0, 0.5, 33, 145, 140},
    {0, 0.6, 57, 167, 123},
    {0, 0.9, 189, 219, 61},
    {0, 1.0, 253, 231, 37},
    {0, 2.0, 253, 231, 37},
    {1, 0.15, 75, 20, 24},
    {1, 0.3, 139, 26, 26},
    {1, 0.5, 201, 79, 24},
    {1, 0.7, 237, 147, 40},
    {1, 0.9, 248, 224, 124},
    {1, 1.0, 255, 255, 240},
    {2, -1.0, 24, 29, 38},
    {2, 0.1, 46, 51, 59},
    {2, 0.5, 132, 137, 144},
    {2, 1.0, 240, 244, 250},
    {2, 1.5, 240, 244, 250},
    {3, 0.5, 0, 0, 0},
    {-1, 0.5, 0, 0, 0},
};

class PaletteColour : public ::testing::TestWithParam<PalettePoint>
{};

// Palette 2 at 0.5 shows the rounding: green runs from 29 to 244, the middle is 136.5, and
// floor(136.5 + 0.5) gives 137. Alpha is checked for the out-of-range palettes too, so their black
// must be opaque.
TEST_P(PaletteColour, MatchesStopsWithHalfUpRounding)
{
    const PalettePoint p = GetParam();
    const QColor c = paletteColor(p.palette, p.value);
    EXPECT_EQ(c.red(), p.r);
    EXPECT_EQ(c.green(), p.g);
    EXPECT_EQ(c.blue(), p.b);
    EXPECT_EQ(c.alpha(), 255);
}

// The prefix makes the suite name Points/PaletteColour, so the plain TEST below can use
// PaletteColour without a clash.
INSTANTIATE_TEST_SUITE_P(Points, PaletteColour, ::testing::ValuesIn(kPalettePoints));

// NaN fails every ordered comparison, so range checks alone need not catch it. The expected result
// is the palette's colour at 0.
TEST(PaletteColour, NotANumberDoesNotProduceGarbage)
{
    EXPECT_EQ(paletteColor(0, std::nan("")), QColor(68, 1, 84));
    EXPECT_EQ(paletteColor(2, std::nan("")), QColor(24, 29, 38));
}

// The language is a global switch, and this test leaves it on Russian.
TEST(PaletteName, FollowsLanguageAndIsEmptyOutsideRange)
{
    setEnglish(true);
    EXPECT_EQ(paletteName(1), QStringLiteral("Heat"));
    setEnglish(false);
    EXPECT_EQ(paletteName(2), QStringLiteral("Серая"));
    EXPECT_TRUE(paletteName(3).isEmpty());
}

// Every test starts from an empty store and an unloaded-looking record.
class SettingsStore : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // save() also makes the saved record the one appSettings() returns, so saving a default record
    // resets the in-memory copy. That writes the default keys into the store, and the second
    // clear() is what leaves it empty.
    static void reset()
    {
        openDesignerSettings()->clear();
        AppSettings().save();
        openDesignerSettings()->clear();
    }
};

TEST_F(SettingsStore, EmptyStoreGivesDefaults)
{
    const AppSettings s = loadAppSettings();
    EXPECT_TRUE(s.epsColorBar && s.epsTooltip && s.epsGradient && s.grid && s.snap && s.dimensions
                && s.confirmOverwrite);
    EXPECT_EQ(s.palette, 0);
}

TEST_F(SettingsStore, StoredPaletteIsClamped)
{
    // Out-of-range numbers go to the nearer end, 7 to 2 and -1 to 0, while text that is no number
    // loads as palette 0.
    const struct
    {
        QVariant stored;
        int loaded;
    } cases[] = {{7, 2}, {-1, 0}, {1, 1}, {QStringLiteral("blue"), 0}};
    for (const auto &c : cases) {
        openDesignerSettings()->setValue(QStringLiteral("view/palette"), c.stored);
        EXPECT_EQ(loadAppSettings().palette, c.loaded) << c.stored.toString().toStdString();
    }
}

TEST_F(SettingsStore, SaveWritesAllEightKeysAndBecomesTheInstance)
{
    AppSettings s;
    s.grid = false;
    s.palette = 1;
    s.confirmOverwrite = false;
    // With the store emptied just before save(), the count of eight keys below comes from that one
    // call.
    openDesignerSettings()->clear();
    s.save();
    const auto store = openDesignerSettings();
    const QStringList keys = store->allKeys();
    EXPECT_EQ(keys.size(), 8);
    for (const char *key : {"view/epsColorBar", "view/epsTooltip", "view/epsGradient", "view/palette",
                            "view/grid", "view/snap", "view/dimensions", "behaviour/confirmOverwrite"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(store->value(QStringLiteral("view/grid")).toBool());
    EXPECT_FALSE(store->value(QStringLiteral("behaviour/confirmOverwrite")).toBool());
    // The instance must change with save() itself; loadAppSettings() has not run yet at this
    // point.
    EXPECT_FALSE(appSettings().grid);
    EXPECT_EQ(appSettings().palette, 1);
    const AppSettings back = loadAppSettings();
    EXPECT_EQ(back.palette, 1);
    EXPECT_FALSE(back.grid);
}

TEST_F(SettingsStore, DialogSavesEveryClickAndEmitsOnce)
{
    SettingsDialog dialog;
    QSignalSpy changed(&dialog, &SettingsDialog::settingsChanged);
    auto *palette = dialog.findChild<QComboBox *>();
    ASSERT_NE(palette, nullptr);
    // The fixture's reset leaves the palette at 0, so index 2 is a real change; a combo box does
    // not signal when its current index is set again.
    palette->setCurrentIndex(2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(loadAppSettings().palette, 2);
    // One changed control writes the whole record, not just its own key.
    EXPECT_EQ(openDesignerSettings()->allKeys().size(), 8);

    QCheckBox *grid = nullptr;
    // The box is found by its text in the current language, so the test does not depend on which
    // language an earlier test left on.
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        if (box->text() == ::tr("Сетка", "Grid"))
            grid = box;
    ASSERT_NE(grid, nullptr);
    grid->click();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(loadAppSettings().grid);
    // The second save must carry the first change along instead of writing the palette back to its
    // default.
    EXPECT_EQ(loadAppSettings().palette, 2);

    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QPushButton *defaults = nullptr;
    // Found by role because the caption of a standard button varies with language and platform.
    for (QAbstractButton *b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::ResetRole)
            defaults = static_cast<QPushButton *>(b);
    ASSERT_NE(defaults, nullptr);
    defaults->click();
    // Two controls move back here, the palette from 2 to 0 and the grid to checked, so a signal
    // for each would bring the count to 4.
    EXPECT_EQ(changed.count(), 3); // once, not once per control
    EXPECT_TRUE(grid->isChecked());
    EXPECT_EQ(palette->currentIndex(), 0);
    EXPECT_EQ(loadAppSettings().palette, 0);
    EXPECT_TRUE(loadAppSettings().grid);
}

TEST(WheelGuard, UnfocusedSpinBoxKeepsItsValueFocusedOneTakesTheWheel)
{
    installWheelGuard();
    // A second installation must not add a second guard. The guard is a child of the application
    // object, so it outlives this test.
    installWheelGuard();
    EXPECT_EQ(qApp->findChildren<WheelGuard *>(Qt::FindDirectChildrenOnly).size(), 1);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto *other = new QSpinBox;
    layout->addWidget(spin);
    layout->addWidget(other);
    window.show();
    QCoreApplication::processEvents();
    // A spin box starts with Qt::WheelFocus, under which turning the wheel would itself give it
    // focus; the guard has to lower this by the time the window is shown.
    EXPECT_EQ(spin->focusPolicy(), Qt::StrongFocus);

    // Sends one wheel notch up (120 eighths of a degree) straight to the spin box, which is worth
    // one step when accepted. sendEvent() returns after delivery, so the value can be checked at
    // once.
    auto turn = [&] {
        const QPointF at(spin->width() / 2.0, spin->height() / 2.0);
        QWheelEvent wheel(at, spin->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &wheel);
    };
    other->setFocus();
    window.activateWindow();
    QCoreApplication::processEvents();
    turn();
    EXPECT_EQ(spin->value(), 50);
    spin->setFocus();
    QCoreApplication::processEvents();
    if (!spin->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    // Focused, but not by the user's click: still not the wheel's.
    turn();
    EXPECT_EQ(spin->value(), 50);
    QTest::mouseClick(spin, Qt::LeftButton);
    turn();
    EXPECT_EQ(spin->value(), 51);
    // Tab away and back: the click is spent.
    other->setFocus(Qt::TabFocusReason);
    spin->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Focus must really be back, or the unchanged 51 would only repeat the unfocused case.
    ASSERT_TRUE(spin->hasFocus());
    turn();
    EXPECT_EQ(spin->value(), 51);
}

TEST(WheelGuard, WheelOverAnUnfocusedSpinBoxScrollsThePanel)
{
    installWheelGuard();
    QScrollArea area;
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    auto *other = new QSpinBox;
    auto *spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    layout->addWidget(other);
    layout->addWidget(spin);
    layout->addSpacing(2000);
    // setWidget() sizes the panel from its layout, so the layout is filled first. The 2000 px of
    // spacing in a 200 px high area give the scroll bar room to move.
    area.setWidget(panel);
    area.resize(300, 200);
    area.show();
    area.activateWindow();
    QCoreApplication::processEvents();
    other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(spin->hasFocus());
    // A wheel from the window system, which Qt offers to the parents when ignored.
    const QPoint local = spin->mapTo(&area, QPoint(spin->width() / 2, spin->height() / 2));
    // The turn is downwards because the scroll bar starts at 0 and could not move up. The area is
    // the top-level window, so its own coordinates serve as window coordinates.
    QWindowSystemInterface::handleWheelEvent(area.windowHandle(), QPointF(local), QPointF(area.mapToGlobal(local)),
                                             QPoint(), QPoint(0, -120));
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(spin->value(), 50);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

} // namespace
