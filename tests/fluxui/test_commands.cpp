// The command table, menus, toolbars, animation bar and the command-state
// refresh, driven offscreen on real panes.
#include "mainwindowtesthelpers.h"

#include "commandicons.h"
#include "fielddocument.h"
#include "modalwatch.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <set>

namespace {

using fluxui::InterfaceLanguage;
using fluxui::WindowTest;
using umxflux::FieldPane;

using CommandTable = WindowTest;

// Checks that the main window's table of actions, its menus and bars, and the active pane agree
// with each other. Commands are looked up by id and triggered, and the pane's settings, the
// document or the widgets are then read to see the effect. The opposite direction is tested by
// changing a pane and checking that the refresh moves check marks, enabled states, slider, label
// and contrast without writing back. Code that changes pane settings directly has to call
// updateActions() before it looks at the actions. The fixture clears the stored settings around
// each test, so a new window starts from defaults.
TEST_F(CommandTable, HoldsTheCountsOfItsKinds)
{
    EXPECT_EQ(window->commandActions.size(), 89) << "87 commands and the two panel toggles";
    EXPECT_EQ(window->paneActions.size(), 77);
    EXPECT_EQ(window->checkedGetters.size(), 38);
    EXPECT_EQ(window->enabledGetters.size(), 21);
    int windowCommands = 0, checkable = 0;
    const auto own = window->actions();
    for (auto it = window->commandActions.cbegin(); it != window->commandActions.cend(); ++it) {
        // The two panel toggles are left out of the counts below. That leaves 87 actions: 77 that
        // act on a pane and 10 that act on the window.
        if (it.key() == QLatin1String("ID_VIEW_STATUS_BAR") || it.key() == QLatin1String("ID_VIEW_TOOLBAR"))
            continue;
        QAction *a = it.value();
        EXPECT_EQ(a->objectName(), it.key());
        EXPECT_TRUE(own.contains(a)) << it.key().toStdString() << ": its keys work anywhere in the window";
        // The bool adds one for each action that is not in the pane set.
        windowCommands += !window->paneActions.contains(a);
        checkable += a->isCheckable();
        EXPECT_FALSE(a->icon().isNull()) << it.key().toStdString();
    }
    EXPECT_EQ(windowCommands, 10);
    // This equals the number of checked getters above, so checkable actions and getters match in
    // number.
    EXPECT_EQ(checkable, 38);
    // An unknown id gives null, so callers that may pass one must test the result.
    EXPECT_EQ(window->commandAction("ID_NO_SUCH_COMMAND"), nullptr);
}

TEST_F(CommandTable, TooltipsShowTheTipAndOnlyTheFirstKey)
{
    const struct
    {
        const char *id;
        const char *tip;  // English, as the dictionary gives it
        QKeySequence first;
    } cases[] = {
        {"ID_FILE_OPEN", "Open a field file (File → Open)", QKeySequence(QKeySequence::Open)},
        {"ID_EDIT_COPY", "Copy the view image to the clipboard (Edit → Copy)", QKeySequence(QKeySequence::Copy)},
        {"ID_WINDOW_NEXT", "Next window (F6)", QKeySequence(Qt::Key_F6)},
        {"ID_WINDOW_PREV", "Previous window (Shift+F6)", QKeySequence(Qt::SHIFT | Qt::Key_F6)},
        {"ID_VIEW_ZOOM_P", "Zoom in: the data window becomes half as large (Zoom +)", QKeySequence(Qt::Key_Plus)},
        {"ID_ROTATE_LEFTY", "Rotate around Z by −2° (Rotate → Left_y)",
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_1))},
        {"ID_TRANSLATE_YB", "Scene farther from the viewer (Translate → Y bottom)",
         QKeySequence(QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_1))},
        {"ID_FILE_SAVE_AS", "Write all frames to an .ex.frames file (instead of File → Save As)", QKeySequence()},
        {"ID_EPS_TYPE_N", "The ε layer shows: N — electron density (Eps → Type)", QKeySequence()},
        {"ID_ANIM_PLAY", "Play the frames", QKeySequence(Qt::Key_Space)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        QAction *a = window->commandAction(c.id);
        ASSERT_NE(a, nullptr);
        const QString tip = QString::fromUtf8(c.tip);
        // The key follows the tip after two spaces, and a command without a key shows the bare
        // tip. A tip may already name its key, so the F6 command ends in "(F6)  (F6)".
        const QString expected =
            c.first.isEmpty() ? tip : tip + QStringLiteral("  (") + c.first.toString(QKeySequence::NativeText) + ')';
        EXPECT_EQ(a->toolTip(), expected);
        EXPECT_EQ(a->statusTip(), tip) << "never with a key";
        if (!c.first.isEmpty()) {
            // shortcut() gives the first of an action's keys, the one that the tooltip shows.
            EXPECT_EQ(a->shortcut(), c.first);
        }
    }
    // The whole text is spelled out once, because the loop builds its expectation from the same
    // key conversion that it is testing.
    EXPECT_EQ(window->commandAction("ID_FILE_OPEN")->toolTip(),
              QStringLiteral("Open a field file (File → Open)  (Ctrl+O)"));
    // Copy has a second key, Ctrl+Insert, that works but is not named in the tooltip.
    EXPECT_EQ(window->commandAction("ID_EDIT_COPY")->shortcuts(),
              (QList<QKeySequence>{QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
    // The window already exists here, so its actions must take on new texts when the language
    // changes. The guard puts English back at the end of the scope.
    InterfaceLanguage russian(1);
    EXPECT_EQ(window->commandAction("ID_FILE_OPEN")->toolTip(),
              QStringLiteral("Открыть файл поля (File → Open)  (Ctrl+O)"));
    EXPECT_EQ(window->commandAction("ID_FILE_OPEN")->text(), QStringLiteral("&Открыть…"));
}

TEST_F(CommandTable, WithoutAPaneEveryPaneCommandIsOffAndTheBarIsIdle)
{
    window->updateActions();
    // A pane command must be unchecked as well as disabled, so that no mark is left over from a
    // pane that is gone.
    for (QAction *a : std::as_const(window->paneActions)) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
    }
    for (const char *id : {"ID_FILE_OPEN", "ID_FILE_PRINT_SETUP", "ID_APP_EXIT", "ID_WINDOW_NEW", "ID_WINDOW_CASCADE",
                           "ID_WINDOW_TILE_HORZ", "ID_WINDOW_NEXT", "ID_WINDOW_PREV", "ID_APP_ABOUT", "ID_HELP_MANUAL"})
        EXPECT_TRUE(window->commandAction(id)->isEnabled()) << id;
    // Without a pane the slider has the single position 0 and the label shows a dash instead of a
    // frame number.
    EXPECT_FALSE(window->frameSlider->isEnabled());
    EXPECT_EQ(window->frameSlider->maximum(), 0);
    EXPECT_EQ(window->frameLabel->text(), QStringLiteral("—"));
    EXPECT_FALSE(window->contrastSpin->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("UmxFlux"));
    // Fired anyway (a shortcut), a pane command does nothing.
    window->commandAction("ID_VIEW_ZOOM_P")->setEnabled(true);
    // QAction ignores trigger() while it is disabled, so the action was enabled by hand to reach
    // its handler without a pane.
    window->commandAction("ID_VIEW_ZOOM_P")->trigger();
    // A new window is opened from the active one, so with none open there must still be no
    // subwindow afterwards.
    window->commandAction("ID_WINDOW_NEW")->trigger();
    EXPECT_TRUE(Subs().isEmpty());
}

TEST_F(CommandTable, KeypadKeysRotateAndTheMainBlockDigitsDoNot)
{
    window->openFile(Frame("a.ex"));
    FieldPane *pane = window->activePane();
    QApplication::setActiveWindow(window.get());
    // Shortcuts are delivered to the active window, so the key clicks below would be lost without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const double before = pane->settings.rotation[1];
    // The same digit without the keypad modifier is a different key sequence and must leave the
    // angle alone.
    QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(pane->settings.rotation[1], before);
    QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier | Qt::KeypadModifier);
    // One press turns the scene by two degrees in the negative direction.
    EXPECT_DOUBLE_EQ(pane->settings.rotation[1], before - 2.0);
}

TEST_F(CommandTable, AFiveFrameSeriesOnItsThirdFrameSetsSliderLabelAndContrast)
{
    std::vector<fluxtest::FrameSpec> frames(5);
    std::string series;
    for (int i = 0; i < 5; ++i) {
        // Each frame gets its own time step, 0 to 4, so that the frames in the series differ.
        frames[size_t(i)].nT = i;
        if (i > 0)
            series += "\r\n";
        // The frames are joined by a line break, with none before the first frame.
        series += fluxtest::FrameText(frames[size_t(i)]);
    }
    window->openFile(folder.Write("s.ex.frames", series));
    FieldPane *pane = window->activePane();
    ASSERT_EQ(pane->frameCount(), 5);
    // Frame indexes start at 0 while the label counts from 1: index 2 of 5 reads "3 / 5".
    pane->setFrameIndex(2);
    pane->setGain(2.5);
    window->updateActions();
    EXPECT_TRUE(window->frameSlider->isEnabled());
    EXPECT_EQ(window->frameSlider->minimum(), 0);
    EXPECT_EQ(window->frameSlider->maximum(), 4);
    EXPECT_EQ(window->frameSlider->value(), 2);
    EXPECT_EQ(window->frameLabel->text(), QStringLiteral("3 / 5"));
    // The spin box holds whole numbers, so a gain of 2.5 is shown as 3. Rounding halves to even
    // would show 2.
    EXPECT_EQ(window->contrastSpin->value(), 3) << "halves round away from zero";
    // Setting the spin box during a refresh must not count as user input, or the pane's 2.5 would
    // be overwritten by the rounded 3.
    EXPECT_EQ(pane->settings.gain, 2.5) << "the refresh does not act back";
    // A change made in the spin box itself does reach the pane.
    window->contrastSpin->setValue(7);
    EXPECT_EQ(pane->settings.gain, 7.0);
    // The slider moved while playing stops playback and shows the frame.
    window->commandAction("ID_ANIM_PLAY")->trigger();
    EXPECT_TRUE(pane->playing);
    // The icon cache returns the same icon for the same id, so comparing keys is enough to see
    // that the play button now shows the pause picture.
    EXPECT_EQ(window->commandAction("ID_ANIM_PLAY")->icon().cacheKey(),
              umxflux::commandIcon(QStringLiteral("ID_ANIM_PAUSE")).cacheKey());
    // Moving the slider takes the same path as a drag: its value change stops playback and selects
    // the frame.
    window->frameSlider->setValue(4);
    EXPECT_FALSE(pane->playing);
    EXPECT_EQ(pane->frameIndex, 4);
    EXPECT_EQ(window->frameLabel->text(), QStringLiteral("5 / 5"));
    EXPECT_TRUE(window->commandAction("ID_ANIM_PLAY")->isEnabled());
    EXPECT_FALSE(window->commandAction("ID_SYNC_CLEAR")->isEnabled()) << "a series keeps its frames";

    // One frame: the frame commands and the slider are off, the label 1 / 1.
    window->openFile(Frame("one.ex"));
    EXPECT_FALSE(window->frameSlider->isEnabled());
    EXPECT_EQ(window->frameLabel->text(), QStringLiteral("1 / 1"));
    for (const char *id : {"ID_ANIM_PLAY", "ID_ANIM_PREV", "ID_ANIM_NEXT", "ID_ANIM_FIRST", "ID_ANIM_LAST"})
        EXPECT_FALSE(window->commandAction(id)->isEnabled()) << id;
    // Back to the series: its own gain, neither pane's gain changed.
    window->mdiArea->setActiveSubWindow(Subs().first());
    // Activating a subwindow must refresh the spin box from that pane, here the 7 set earlier.
    EXPECT_EQ(window->contrastSpin->value(), 7);
    // The subwindows are listed in order of creation, so the last one is the single-frame pane.
    EXPECT_EQ(qobject_cast<FieldPane *>(Subs().last()->widget())->settings.gain, 7.0)
        << "a new pane starts from the stored settings";
}

TEST_F(CommandTable, GroupsKeepOneMemberCheckedAndTopologySwitchesGateTheirCommands)
{
    window->openFile(Frame("a.ex"));
    FieldPane *pane = window->activePane();
    window->commandAction("ID_FIELD_SCALE_GLOW")->trigger();
    EXPECT_EQ(pane->settings.field.scaleKind, 2);
    int checked = 0;
    // Each checked action adds one, so a sum of 1 shows that choosing this scale released the
    // previous one.
    for (const char *id : {"ID_FIELD_SCALE_AUTO", "ID_FIELD_SCALE_WAVE", "ID_FIELD_SCALE_GLOW", "ID_FIELD_SCALE_CUSTOM"})
        checked += window->commandAction(id)->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_NE(window->commandAction("ID_EPS_TYPE_EPS")->actionGroup(), nullptr);
    EXPECT_TRUE(window->commandAction("ID_EPS_TYPE_EPS")->isEnabled());
    EXPECT_FALSE(window->commandAction("ID_EPS_TYPE_N")->isEnabled()) << "no plasma maps";

    // These fields are written directly and no action hears of it, which is why updateActions()
    // has to follow.
    pane->settings.topoOutline = false;
    pane->settings.topoSurface = false;
    window->updateActions();
    for (const char *id : {"ID_DIMENSION23SWITCHTOP", "ID_VIEW_TOPOLOGY_SIZE_BLOCK", "ID_VIEW_TOPOLOGY_BOUNDARY_PLASMA"})
        EXPECT_FALSE(window->commandAction(id)->isEnabled()) << id;
    // Switching one of the two topology layers back on is enough to enable the boundary commands,
    // and the trigger refreshes the actions by itself.
    window->commandAction("ID_FLAGDRAWSURFACETOP")->trigger();
    EXPECT_TRUE(window->commandAction("ID_VIEW_TOPOLOGY_BOUNDARY_METAL")->isEnabled());
    // The follow button's dot follows the document.
    const qint64 green = window->commandAction("ID_SYNC_KERNEL")->icon().pixmap(20, 20).toImage().pixel(15, 15);
    // The document follows its file at first, so the pixel above was taken in the green state.
    // This trigger turns following off.
    window->commandAction("ID_SYNC_KERNEL")->trigger();
    EXPECT_FALSE(pane->document->isSync());
    EXPECT_FALSE(window->commandAction("ID_SYNC_KERNEL")->isChecked());
    // The same pixel is read again after the switch. The wider integer holds the unsigned colour
    // without loss until it is cast back.
    const qint64 red = window->commandAction("ID_SYNC_KERNEL")->icon().pixmap(20, 20).toImage().pixel(15, 15);
    EXPECT_EQ(QColor(QRgb(green)), QColor(0x5c, 0xe0, 0x8a));
    EXPECT_EQ(QColor(QRgb(red)), QColor(0xff, 0x6b, 0x6b));
}

TEST_F(CommandTable, MenusPlaceTheCommandsWithTheRecentAndPanelSubmenus)
{
    const auto menus = window->menuBar()->actions();
    QStringList titles;
    for (QAction *m : menus)
        titles << m->text();
    // The ampersands mark the mnemonic letters and belong to the texts, so a moved mnemonic fails
    // here too.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "F&rames", "&Window", "&Help"}));
    EXPECT_FALSE(window->recentMenu->isEnabled()) << "no recent files yet";
    auto *panels = window->menuBar()->findChild<QMenu *>(QStringLiteral("panelsMenu"));
    ASSERT_NE(panels, nullptr);
    QStringList entries;
    for (QAction *a : panels->actions())
        entries << a->text();
    // The order counts as well as the names, since the lists are compared entry by entry.
    EXPECT_EQ(entries, (QStringList{"Main Toolbar", "Frames Toolbar", "Status Bar", "Color Levels"}));
    window->commandAction("ID_VIEW_STATUS_BAR")->trigger();
    // isHidden() tells whether the bar itself was hidden, whether or not the window around it is
    // on screen. The second trigger puts the bar back.
    EXPECT_TRUE(window->statusBar()->isHidden());
    window->commandAction("ID_VIEW_STATUS_BAR")->trigger();
    EXPECT_FALSE(window->statusBar()->isHidden());
    // Main toolbar: nine groups, eight separators.
    int separators = 0;
    for (QAction *a : window->mainToolBar->actions())
        separators += a->isSeparator();
    EXPECT_EQ(separators, 8);
    // Separators are actions too, so 35 buttons and 8 separators make 43 entries.
    EXPECT_EQ(window->mainToolBar->actions().size(), 35 + 8);
    // The table holds the toolbar's own toggle action, so menu and toolbar share one state.
    EXPECT_EQ(window->commandActions.value("ID_VIEW_TOOLBAR"), window->mainToolBar->toggleViewAction());
    EXPECT_TRUE(window->speedSpin->isHidden());
}

TEST_F(CommandTable, EveryCommandRunsOnAKernelFrameAndCheckMarksFollowThePane)
{
    const QString frame = fluxui::RunKernel(folder);
    // The helper gives an empty path when the kernel fails or writes no frame, and nothing after
    // this would make sense without one.
    ASSERT_FALSE(frame.isEmpty());
    window->openFile(frame);
    ASSERT_NE(window->activePane(), nullptr);
    // Dialogs that come up are closed unanswered.
    ModalWatch watch([](QDialog *dialog, int) { dialog->reject(); });
    // Leaving the program, opening a browser and closing the window are not run here.
    const std::set<QString> skipped = {"ID_APP_EXIT", "ID_HELP_MANUAL", "ID_FILE_CLOSE"};
    // The list of actions is taken once before the loop, so actions created by a command while it
    // runs are not visited.
    for (QAction *a : window->findChildren<QAction *>()) {
        const QString id = a->objectName();
        if (!id.startsWith(QLatin1String("ID_")) || skipped.count(id) || !window->commandActions.contains(id))
            continue;
        SCOPED_TRACE(id.toStdString());
        // The active pane is looked up in each round, because an earlier command may have opened
        // or activated another window.
        FieldPane *pane = window->activePane();
        ASSERT_NE(pane, nullptr);
        // An action without a check mark yields an empty function here, which the tests on getter
        // below allow for.
        const auto getter = window->checkedGetters.value(a);
        const bool before = getter ? getter(pane) : false;
        // The state is noted before the trigger, because a disabled action does nothing and its
        // switch cannot be expected to flip.
        const bool enabled = a->isEnabled();
        a->trigger();
        QCoreApplication::processEvents();
        // The command may have changed the active pane, so the mark is compared with the pane that
        // is active now.
        pane = window->activePane();
        ASSERT_NE(pane, nullptr);
        // A dialog left open would swallow the commands that follow, so each one must be gone
        // before the next round.
        EXPECT_EQ(shownModal(), nullptr);
        if (!getter || !enabled)
            continue;
        EXPECT_EQ(a->isChecked(), getter(pane));
        const bool groupMember = a->actionGroup() != nullptr;
        // Choosing a group member that is already checked leaves it checked, so a flip can be
        // expected just of free-standing switches.
        if (!groupMember && id != QLatin1String("ID_ANIM_PLAY")) {
            EXPECT_NE(getter(pane), before) << "the switch flipped";
        }
    }
    const int count = int(Subs().size());
    window->commandAction("ID_FILE_CLOSE")->trigger();
    QCoreApplication::processEvents();
    // Closing must remove exactly one window, however many the commands above have opened.
    EXPECT_EQ(int(Subs().size()), count - 1);
}

// A five-frame series on its third frame, and the View menu dropped down
// with its Field submenu: pictures in both languages with UMX_SCREENSHOT_DIR.
TEST_F(WindowTest, AnimationBarAndMenuOnScreen)
{
    std::string series;
    for (int k = 0; k < 5; ++k) {
        fluxtest::FrameSpec spec;
        spec.nT = 100 * k;
        spec.nX = 60;
        spec.nY = 40;
        // Values are stored row by row with x running fastest, 60 * 40 = 2400 in all. The phase
        // falls by 0.8 for each frame at 0.25 per node, so the wave moves 0.8 / 0.25 = 3.2 nodes
        // towards larger x between frames.
        for (int j = 0; j < spec.nY; ++j)
            for (int i = 0; i < spec.nX; ++i)
                spec.values.push_back(std::sin(0.25 * i - 0.8 * k) * std::cos(0.08 * j));
        if (k > 0)
            series += "\r\n";
        series += fluxtest::FrameText(spec);
    }
    window->resize(1280, 760);
    window->openFile(folder.Write("wave.ex.frames", series));
    FieldPane *pane = window->activePane();
    ASSERT_EQ(pane->frameCount(), 5);
    pane->setFrameIndex(2);
    // Setting the frame on the pane updates the bar by itself, with no call to updateActions().
    EXPECT_EQ(window->frameLabel->text(), QStringLiteral("3 / 5"));
    QMenu *view = nullptr;
    // The menus are found by their English titles before the loop changes the language; the
    // pointers stay good for both rounds.
    for (QAction *m : window->menuBar()->actions())
        if (m->menu() && m->text().remove('&') == QStringLiteral("View"))
            view = m->menu();
    ASSERT_NE(view, nullptr);
    QMenu *field = nullptr;
    // The submenu is recognised by a command it contains, so this search does not depend on its
    // title.
    for (QAction *a : view->actions())
        if (a->menu() && a->menu()->actions().contains(window->commandAction("ID_FIELD_MODUL")))
            field = a->menu();
    ASSERT_NE(field, nullptr);
    for (int language : {1, 2}) {
        InterfaceLanguage chosen(language);
        // The status bar texts are rebuilt so that they appear in the language just chosen.
        window->updateStatusBar();
        const QString suffix = language == 1 ? QStringLiteral("ru") : QStringLiteral("en");
        // The condition never holds, so this is a plain pause for the full time, letting the
        // window settle before the picture.
        fluxtest::WaitFor([] { return false; }, 300);
        saveScreenshot(window.get(), QStringLiteral("umxflux_frames_%1.png").arg(suffix));
        // popup() returns at once where exec() would block, so the test can go on to open the
        // submenu and take the picture.
        view->popup(window->mapToGlobal(QPoint(150, 30)));
        fluxtest::WaitFor([&] { return view->isVisible(); }, 2000);
        view->setActiveAction(field->menuAction());
        // The submenu opens at the top right corner of its own entry, where a user would see it
        // drop out.
        field->popup(view->mapToGlobal(view->actionGeometry(field->menuAction()).topRight()));
        fluxtest::WaitFor([] { return false; }, 300);
        // Open menus are windows of their own, so a picture of the main window alone would not
        // contain them.
        saveScreenScreenshot(QStringLiteral("umxflux_menu_%1.png").arg(suffix));
        // Both menus are closed, the inner one first, so the next language starts with a plain
        // window.
        field->hide();
        view->hide();
    }
}

}  // namespace
