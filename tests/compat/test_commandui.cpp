/*
 * Checks how the update handlers of a view set the state of Qt actions. The view registers its
 * handlers by command id, UpdateCommandUi runs the one for a given id and carries its result over
 * to the action, and UpdateAllCommandUi does so for a table of ids and actions. The tests choose
 * the view's state and the action's starting state, then compare the action afterwards.
 */
#include "ccmdui.h"
#include "commandui.h"
#include "cwnd.h"
#include "mfcmessagemap.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

enum : UINT {
    ID_RUN = 200,
    ID_STOP = 201,
    ID_SOUND = 202,
    ID_GRID = 203,
    ID_PLAIN = 204,
    ID_NO_HANDLER = 205,
};

// A view as the kernels write it: run and stop enabled by the run state,
// toggles checked from settings, and one handler that sets nothing.
class KernelLikeView : public CWnd
{
public:
    void UmxBuildMessageMap(MfcMessageMap &map) override
    {
        // The handlers capture this and read the fields when they run, so a test can change the
        // view between updates. The map must not be used after the view is gone.
        map.updateHandlers[ID_RUN] = [this](CCmdUI *ui) { ui->Enable(!running); };
        map.updateHandlers[ID_STOP] = [this](CCmdUI *ui) { ui->Enable(running); };
        map.updateHandlers[ID_SOUND] = [this](CCmdUI *ui) { ui->SetCheck(sound); };
        map.updateHandlers[ID_GRID] = [this](CCmdUI *ui) {
            ui->Enable(!running);
            ui->SetCheck(grid);
        };
        // Counts its calls without touching the CCmdUI, which shows both that a handler ran and
        // that the action keeps its state.
        map.updateHandlers[ID_PLAIN] = [this](CCmdUI *) { ++plainCalls; };
    }
    bool running = false;
    int sound = 1;
    int grid = 0;
    int plainCalls = 0;
};

class CommandUi : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QAction belongs to Qt's GUI part, so an application object is made once if the process
        // has none. The offscreen platform lets this run without a display, unless the environment
        // already names a platform.
        if (!QGuiApplication::instance()) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // QGuiApplication keeps a reference to argc and the argv pointer, so these must live
            // as long as it does.
            static int argc = 1;
            static char name[] = "test_compat_gui";
            static char *argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    static std::unique_ptr<QAction> action(bool enabled = true, bool checkable = false, bool checked = false)
    {
        auto a = std::make_unique<QAction>();
        a->setEnabled(enabled);
        // A checked state counts only on a checkable action, so checkable is set first.
        a->setCheckable(checkable);
        a->setChecked(checked);
        return a;
    }
};

TEST_F(CommandUi, HandlersSetEnabledAndCheckedAndMakeActionsCheckable)
{
    // The start fields describe the action before the update, the last four the return value and
    // the action afterwards. For ID_GRID with running true, Enable(false) and SetCheck(0) turn an
    // enabled, checked action into a disabled, unchecked one that is still checkable.
    struct Case
    {
        UINT id;
        bool running;
        bool startEnabled, startCheckable, startChecked;
        bool handled, enabled, checkable, checked;
    };
    const Case cases[] = {
        {ID_RUN, false, false, false, false, true, true, false, false},
        {ID_RUN, true, true, false, false, true, false, false, false},
        {ID_STOP, true, false, false, false, true, true, false, false},
        {ID_SOUND, false, true, false, false, true, true, true, true},
        {ID_SOUND, false, true, true, false, true, true, true, true},
        {ID_GRID, true, true, true, true, true, false, true, false},
        // A handler that sets nothing leaves the action as it was.
        {ID_PLAIN, false, false, true, true, true, false, true, true},
        {ID_NO_HANDLER, false, false, true, true, false, false, true, true},
    };
    for (const Case &c : cases) {
        KernelLikeView view;
        view.running = c.running;
        auto a = action(c.startEnabled, c.startCheckable, c.startChecked);
        EXPECT_EQ(UpdateCommandUi(c.id, a.get(), &view), c.handled) << c.id;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.id;
        EXPECT_EQ(a->isCheckable(), c.checkable) << c.id;
        EXPECT_EQ(a->isChecked(), c.checked) << c.id;
    }
}

TEST_F(CommandUi, MissingActionOrTargetDoesNothing)
{
    KernelLikeView view;
    // The view is not running, so the run handler would enable this action; that it stays disabled
    // shows that no handler reached it.
    auto a = action(false);
    EXPECT_FALSE(UpdateCommandUi(ID_RUN, nullptr, &view));
    EXPECT_FALSE(UpdateCommandUi(ID_RUN, a.get(), nullptr));
    EXPECT_FALSE(a->isEnabled());
}

TEST_F(CommandUi, WholeTableFollowsTheViewStateAndSkipsNullEntries)
{
    KernelLikeView view;
    auto run = action(false);
    auto stop = action(true);
    auto sound = action();
    auto other = action(false);
    QMap<int, QAction *> table;
    table.insert(ID_RUN, run.get());
    table.insert(ID_STOP, stop.get());
    table.insert(ID_SOUND, sound.get());
    // This id has a counting handler, so plainCalls would rise if the null entry were not skipped.
    table.insert(ID_PLAIN, nullptr);
    table.insert(ID_NO_HANDLER, other.get());

    UpdateAllCommandUi(table, &view);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(sound->isCheckable());
    EXPECT_TRUE(sound->isChecked());
    EXPECT_FALSE(other->isEnabled());
    EXPECT_EQ(view.plainCalls, 0) << "a null action runs no handler";

    view.running = true;
    view.sound = 0;
    UpdateAllCommandUi(table, &view);
    EXPECT_FALSE(run->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(sound->isChecked());

    // A null view leaves the actions as the last update set them, and an empty table is accepted.
    UpdateAllCommandUi(table, nullptr);
    UpdateAllCommandUi(QMap<int, QAction *>(), &view);
    EXPECT_FALSE(run->isEnabled());
}

}  // namespace
