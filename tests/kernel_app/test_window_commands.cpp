// The kernel window's commands on the real main window: menus, toolbar,
// shortcuts and their states, the Russian texts, the start of the designer
// and of the viewers, and the launcher indicators.
#include "cwinapp.h"
#include "computedialog.h"
#include "designerlauncher.h"
#include "documentclosing.h"
#include "fakeprogram.h"
#include "filedialoganswer.h"
#include "guidetask.h"
#include "guitestenvironment.h"
#include "kernelwindowapp.h"
#include "mainwindow.h"
#include "messagehook.h"
#include "modalwatch.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "profilestore.h"
#include "umxcolorpickerdialog.h"
#include "umxi18n.h"
#include "umxrunoptions.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drives a real MainWindow through commands, menus, key presses and dialogs, and checks what
// documents, status bar, profile and started programs show afterwards. A test writes a task into
// its own temporary folder, opens it, dispatches a command and waits, since runs go on in a
// calculation thread and viewers in processes of their own. Language, message hook and PATH belong
// to the whole process, so they are set back after use. This helper does the waiting: it keeps the
// event loop turning in steps of 20 ms, and tests the condition at least once whatever the limit.
bool eventually(const std::function<bool()> &condition, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Reads a stored setting as the kernel left it. A key that was never written gives the empty
// default, and the returned buffer is freed here once its text is copied.
std::string profileValue(const char *key)
{
    char *value = AfxGetApp()->GetProfileString("Plavo_H Config", key, "");
    std::string text = value ? value : "";
    free(value);
    return text;
}

// Gives each test a folder and a main window of its own. The folder is declared before the window,
// so it also outlives it when the fixture is destroyed.
class WindowCommandsTest : public ::testing::Test
{
protected:
    // Runs once per suite, not once per process. The two derived fixtures inherit it, so a process
    // that runs all three suites comes here three times and the calls must bear repeating.
    static void SetUpTestSuite()
    {
        StartKernelWindowApplication("umxkwindowtest");
        theme::setProgramId(QStringLiteral("plavex_x"));
        theme::install();
    }

    // Clears what an earlier test may have left outside the temporary folder: the language, the
    // stored designer and the run options. This comes before the window is built, so the window
    // starts out in English (2) and with default options.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        umxi18n::setLanguage(2);
        QFile::remove(designerSettingsPath());
        ResetRunOptions();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
    }

    // The window goes first, so the language is set back with no window left to translate, and
    // while the temporary folder still exists.
    void TearDown() override
    {
        m_window.reset();
        umxi18n::setLanguage(2);
    }

    // Writes the bytes as given and returns the full path. The file is closed when the function
    // returns, so the caller can open it at once; a name used before is overwritten, which the
    // loops that open the same task again rely on.
    QString WriteTask(const QString &name, const std::string &text)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return file.fileName();
    }

    // Returns the task that is active after the opening, so it counts on a newly opened task
    // becoming the active one. The default text has a single step at 20 GHz, which calculates
    // without errors.
    DocumentEntry *Open(const QString &name, const std::string &text = GuideTask({20}))
    {
        m_window->openDocument(WriteTask(name, text));
        return m_window->activeDocument();
    }

    // Finds the action by its object name, such as cmd_ followed by the number of ID_RUN_RUN. The
    // result is null for an id that has no action.
    QAction *Command(int id) const
    {
        return m_window->findChild<QAction *>(QStringLiteral("cmd_%1").arg(id));
    }

    // Counts from 0 along the menu bar: File, Edit, View, Run, Config, Window, Help. A menu put in
    // between moves the numbers used by the tests below.
    QMenu *TopMenu(int index) const { return m_window->menuBar()->actions().at(index)->menu(); }

    // Compares the whole text, ampersand included, so it finds the English entries only while the
    // language is English. Callers trigger the result directly, so a renamed entry has to be
    // renamed there too.
    QAction *Entry(QMenu *menu, const QString &text) const
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
};

// Walks the toolbar and holds each button against its action, then pins the number of buttons and
// a few names and tips.
TEST_F(WindowCommandsTest, ToolbarButtonsFollowTheCommandTable)
{
    auto *toolBar = m_window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->iconSize(), QSize(30, 30));
    EXPECT_FALSE(toolBar->isMovable());
    QStringList names;
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        QWidget *button = toolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        names << button->objectName();
        EXPECT_FALSE(action->icon().isNull()) << button->objectName().toStdString();
        EXPECT_EQ(button->accessibleName(), action->toolTip());
        // The action's data is its command id. Menu and toolbar must share one action object,
        // because enabling, icon and tip are then set once for both.
        EXPECT_EQ(action, Command(action->data().toInt())) << "a toolbar button without its menu command";
    }
    // Separators were skipped above, so this counts real buttons; a button added to the toolbar
    // has to be counted here as well.
    ASSERT_EQ(names.size(), 23);
    EXPECT_EQ(names.first(), QStringLiteral("tb_umxdraft"));
    EXPECT_TRUE(names.contains(QStringLiteral("tb_ID_RUN_RUN")));
    EXPECT_EQ(Command(ID_RUN_RUN)->toolTip(), QStringLiteral("Run"));
    EXPECT_EQ(Command(ID_EDIT_EDIT)->toolTip(), QStringLiteral("Extern edit"));
}

// Compares titles, shortcuts, checkable commands and the Config menu with complete lists, so an
// addition fails here just as a loss does.
TEST_F(WindowCommandsTest, MenusShortcutsAndCheckableCommandsFollowTheCommandTable)
{
    QStringList titles;
    for (QAction *action : m_window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Run", "&Config", "&Window", "&Help"}));

    // This is the full list of shortcuts, 22 in all: a command that is not in it is expected to
    // have none.
    const std::map<int, const char *> shortcuts = {
        {ID_FILE_NEW, "Ctrl+N"},         {ID_FILE_OPEN, "Ctrl+O"},         {ID_FILE_SAVE, "Ctrl+S"},
        {ID_FILE_PRINT, "Ctrl+P"},       {ID_EDIT_EDIT, "Alt+F7"},         {ID_EDIT_UNDO, "Ctrl+Z"},
        {ID_EDIT_CUT, "Ctrl+X"},         {ID_EDIT_COPY, "Ctrl+C"},         {ID_EDIT_PASTE, "Ctrl+V"},
        {ID_VIEW_OUTPUT, "Alt+Shift+F4"}, {ID_VIEW_STATISTICS, "Shift+F4"}, {ID_CONFIG_SMATRIX, "Ctrl+Shift+F4"},
        {ID_VIEW_DIRECTIONALPATTERN, "Ctrl+Alt+F4"}, {ID_RUN_RUN, "F5"},   {ID_RUN_RESTARTALL, "Shift+F5"},
        {ID_RUN_STARTSTEP, "F8"},        {ID_RUN_RESTARTSTEP, "Shift+F8"}, {ID_RUN_SKIPSTEP, "Ctrl+F6"},
        {ID_RUN_BACKSTEP, "Alt+F6"},     {ID_RUN_STOP, "Alt+F5"},          {ID_VIEW_TOPOLOGY, "F4"},
        {ID_VIEW_FIELD, "Ctrl+F4"},
    };
    std::set<int> checkable;
    std::set<QKeySequence> taken;
    for (QAction *action : m_window->findChildren<QAction *>()) {
        // The search goes through all descendants and also meets actions that are not commands;
        // those have no such name.
        if (!action->objectName().startsWith(QStringLiteral("cmd_")))
            continue;
        const int id = action->data().toInt();
        EXPECT_EQ(action->objectName(), QStringLiteral("cmd_%1").arg(id));
        const auto it = shortcuts.find(id);
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(it == shortcuts.end() ? "" : it->second)))
            << id;
        if (!action->shortcut().isEmpty()) {
            EXPECT_TRUE(taken.insert(action->shortcut()).second) << "two commands share " << id;
        }
        if (action->isCheckable())
            checkable.insert(id);
    }
    // Each shortcut found went into the set once, so equal sizes mean that every entry of the
    // table was met on some command. An entry whose command does not exist would leave the set
    // smaller.
    EXPECT_EQ(taken.size(), shortcuts.size());
    EXPECT_EQ(checkable, (std::set<int>{ID_VIEW_TOPOLOGY, ID_VIEW_FIELD, ID_CONFIG_SINCHRONIZATION, ID_CONFIG_SOUND,
                                         ID_CONFIG_AUTORUN}));

    // Separators are written as dashes, so the comparison covers the grouping of the entries as
    // well as their order.
    QStringList config;
    for (QAction *action : TopMenu(4)->actions())
        config << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(config, (QStringList{"Compute (&GPU)...", "Language / Язык", "-", "&Editor", "-", "Viewer", "&Color",
                                   "&Format", "-", "T&opology", "&Field", "&Synchronization", "&Directional Pattern",
                                   "-", "Sound", "&AutoRun", "Setup"}));
    EXPECT_FALSE(TopMenu(4)->actions().first()->icon().isNull());
    EXPECT_EQ(TopMenu(6)->actions().first()->text(), QStringLiteral("&About Plavo_X..."));
}

// Collects the enabled commands into a set and compares it whole, so a command that wrongly comes
// alive without a task shows as clearly as one that is dead. The same window then gets a task, and
// samples of both kinds are checked.
TEST_F(WindowCommandsTest, WithoutADocumentOnlyNewOpenAboutExitAndTheWindowTogglesAreEnabled)
{
    m_window->updateCommandStates();
    std::set<int> enabled;
    for (QAction *action : m_window->findChildren<QAction *>())
        if (action->objectName().startsWith(QStringLiteral("cmd_")) && action->isEnabled())
            enabled.insert(action->data().toInt());
    EXPECT_EQ(enabled, (std::set<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT, ID_APP_EXIT}));
    EXPECT_TRUE(Entry(TopMenu(2), QStringLiteral("&Toolbar"))->isEnabled());
    EXPECT_TRUE(Entry(TopMenu(2), QStringLiteral("&Status Bar"))->isEnabled());
    // The button has to follow its action without being switched on its own.
    EXPECT_FALSE(m_window->findChild<QToolButton *>(QStringLiteral("tb_ID_RUN_RUN"))->isEnabled());

    // With a task the window's own commands and the view's come alive;
    // Save and the clipboard commands have no handler anywhere.
    Open(QStringLiteral("task.tpl"));
    m_window->updateCommandStates();
    for (int id : std::initializer_list<int>{ID_RUN_RUN, ID_VIEW_OUTPUT, ID_CONFIG_EDITOR, ID_CONFIG_COLOR_BACKGROUND, ID_FILE_PRINT, ID_EDIT_EDIT})
        EXPECT_TRUE(Command(id)->isEnabled()) << id;
    for (int id : std::initializer_list<int>{ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_RUN_STOP})
        EXPECT_FALSE(Command(id)->isEnabled()) << id;
}

TEST_F(WindowCommandsTest, ToggleHidesTheToolbarAndTheStatusBar)
{
    auto *toolBar = m_window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    Entry(TopMenu(2), QStringLiteral("&Toolbar"))->trigger();
    EXPECT_FALSE(toolBar->isVisible());
    Entry(TopMenu(2), QStringLiteral("&Status Bar"))->trigger();
    EXPECT_FALSE(m_window->statusBar()->isVisible());
    // A second trigger must undo the first. The status bar may stay hidden, because the window
    // ends with this test.
    Entry(TopMenu(2), QStringLiteral("&Toolbar"))->trigger();
    EXPECT_TRUE(toolBar->isVisible());
}

// Notes the English text and tip of every action that is to be translated, switches to Russian and
// expects each to differ, then switches back and expects the English ones again.
TEST_F(WindowCommandsTest, RussianShowsEveryCommandsTwinAndEditKeepsItsOwn)
{
    // The actions themselves are the keys. This works because the language changes on a living
    // window, which keeps its action objects and only changes their texts.
    std::map<QAction *, std::pair<QString, QString>> english;
    for (QAction *action : m_window->findChildren<QAction *>()) {
        // Recent files are named by the user.
        const bool recent = QRegularExpression(QStringLiteral("^&[0-9] ")).match(action->text()).hasMatch();
        // Only actions owned by the window or by a menu are looked at, which leaves out those that
        // other widgets hold for themselves.
        const bool ours = !recent && (action->parent() == m_window.get() || qobject_cast<QMenu *>(action->parent()));
        // An action that carries the umxNoTranslate property is left out, since its text need not
        // differ between the languages.
        if (ours && !action->isSeparator() && !action->text().isEmpty() && action->property("umxNoTranslate").isNull())
            english[action] = {action->text(), action->toolTip()};
    }
    QStringList englishTitles;
    for (QAction *action : m_window->menuBar()->actions())
        englishTitles << action->text();

    umxi18n::setLanguage(1);
    QStringList titles;
    for (QAction *action : m_window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&Файл", "&Правка", "&Вид", "&Расчёт", "&Настройки", "&Окно", "&Справка"}));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Анализатор Plavex X"));
    EXPECT_EQ(Command(ID_EDIT_EDIT)->text(), QStringLiteral("&Редактор задания"));
    EXPECT_EQ(Command(ID_EDIT_EDIT)->toolTip(), QStringLiteral("Правка во внешнем редакторе"));
    EXPECT_EQ(Command(ID_FILE_NEW)->text(), QStringLiteral("&Новое задание (UMX Draft)..."));
    EXPECT_EQ(Command(ID_RUN_RUN)->toolTip(), QStringLiteral("Запуск"));
    for (const auto &[action, texts] : english) {
        EXPECT_NE(action->text(), texts.first) << "no Russian twin of " << texts.first.toStdString();
        // Tips are compared only where the action carries data, as the commands do with their id;
        // other entries are judged by their text alone.
        if (!texts.second.isEmpty() && action->data().isValid()) {
            EXPECT_NE(action->toolTip(), texts.second) << "no Russian twin of the tip " << texts.second.toStdString();
        }
    }

    // Back in English every text is its own again (tips of one Russian twin
    // may come back in the other letter case).
    umxi18n::setLanguage(2);
    titles.clear();
    for (QAction *action : m_window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, englishTitles);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Plavex X-mode analyzer"));
    for (const auto &[action, texts] : english) {
        EXPECT_EQ(action->text().compare(texts.first, Qt::CaseInsensitive), 0) << texts.first.toStdString();
        EXPECT_EQ(action->toolTip().compare(texts.second, Qt::CaseInsensitive), 0) << texts.second.toStdString();
    }
}

TEST_F(WindowCommandsTest, ShortcutsRunStopAndSwitchTheFieldWithoutClosingTheTask)
{
    // The value 1e6 makes the run a long one, so that it is still going when Alt+F5 comes. A short
    // run could end by itself and hide a dead shortcut.
    DocumentEntry *entry = Open(QStringLiteral("long.tpl"), GuideTask({20}, 1e6));
    ASSERT_NE(entry, nullptr);
    CPlavo_HDoc *doc = entry->document;
    // Qt gives a window's shortcuts effect only while the window is active, so the key presses
    // below need this and the wait after it.
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));

    const int field = doc->IsFieldOutput();
    // Many programs with inner windows close one on Ctrl+F4. Here the key has to flip the field
    // output and leave the task open.
    QTest::keyClick(m_window.get(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_NE(doc->IsFieldOutput(), field);
    EXPECT_TRUE(entry->subWindow->isVisible()) << "Ctrl+F4 closed the task";
    EXPECT_EQ(m_window->activeDocument(), entry);

    QTest::keyClick(m_window.get(), Qt::Key_F5);
    EXPECT_TRUE(eventually([doc] { return !doc->IsIdle(); })) << "F5 did not start the run";
    // Stop is disabled while nothing runs, and a disabled action ignores its shortcut. The states
    // are therefore brought up to date before Alt+F5 is pressed.
    m_window->updateCommandStates();
    QTest::keyClick(m_window.get(), Qt::Key_F5, Qt::AltModifier);
    EXPECT_TRUE(eventually([doc] { return doc->IsIdle(); })) << "Alt+F5 did not stop the run";
}

// The window tells how every run ended, also when the last step fails while
// it is being set up (the progress then stands far below its end).
TEST_F(WindowCommandsTest, RunEndsInItsEndStateWhicheverStepFailsAndWhen)
{
    // The steps at 20 and 22 GHz calculate and the one at 10 GHz fails, so the place of the 10
    // decides which step goes wrong. F5 runs all steps, F8 a single one.
    const struct
    {
        const char *name;
        std::vector<double> frequencies;
        Qt::Key key;
        const char *ending;
    } cases[] = {
        {"last step fails in its set-up", {20, 10}, Qt::Key_F5, "Done with errors"},
        {"first step fails", {10, 20}, Qt::Key_F5, "Done with errors"},
        {"one step run alone fails", {10}, Qt::Key_F8, "Done with errors"},
        {"every step calculated", {20, 22}, Qt::Key_F5, "Done"},
    };
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    auto *stage = m_window->findChild<QLabel *>(QStringLiteral("umxProgressStage"));
    auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("umxProgress"));
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(bar, nullptr);
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, run1.tpl to run4.tpl, and so a fresh document with no
        // earlier ending to show.
        DocumentEntry *entry = Open(QStringLiteral("run%1.tpl").arg(++number), GuideTask(c.frequencies));
        ASSERT_NE(entry, nullptr);
        CPlavo_HDoc *doc = entry->document;
        QTest::keyClick(m_window.get(), c.key);
        // Idle alone is not taken as the end: the calculation thread must be gone too, because the
        // task is closed a few lines below.
        EXPECT_TRUE(eventually([doc] { return doc->IsIdle() && !doc->IsCalcThreadAlive(); })) << "the run did not end";
        // The label is set through the event loop some time after the run ends, so it gets three
        // seconds instead of being read at once.
        EXPECT_TRUE(eventually([stage, &c] { return stage->isVisible() && stage->text() == c.ending; }, 3000))
            << "the label reads \"" << stage->text().toStdString() << "\"";
        EXPECT_TRUE(bar->isVisible());
        // The bar stands full after a failed run as well; only the label tells how the run went.
        EXPECT_EQ(bar->value(), 100);
        entry->subWindow->close();
    }
}

// The progress display belongs to the task: it shows the active task's run
// and how it ended, also for a run that ended behind another sub-window,
// and nothing for a task never run.
TEST_F(WindowCommandsTest, ProgressDisplayFollowsTheActiveTask)
{
    auto *stage = m_window->findChild<QLabel *>(QStringLiteral("umxProgressStage"));
    auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("umxProgress"));
    auto *area = m_window->findChild<QMdiArea *>();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(bar, nullptr);
    // All four conditions must hold at the same moment. The pointers are captured by value, so the
    // inner function does not depend on the outer one's variables.
    const auto shows = [stage, bar](const QString &ending) {
        return eventually(
            [=] { return stage->isVisible() && stage->text() == ending && bar->isVisible() && bar->value() == 100; },
            3000);
    };
    // Label and bar have to be hidden together; one of them left visible would still belong to the
    // wrong task.
    const auto showsNothing = [stage, bar] {
        return eventually([=] { return !stage->isVisible() && !bar->isVisible(); }, 3000);
    };
    const auto ended = [](CPlavo_HDoc *doc) {
        return eventually([doc] { return doc->IsIdle() && !doc->IsCalcThreadAlive(); });
    };

    // Three tasks are used from here on: one that ran to its end in view, one that is never run,
    // and one whose run ends while another is shown.
    DocumentEntry *done = Open(QStringLiteral("done.tpl"));
    ASSERT_NE(done, nullptr);
    m_window->dispatchCommand(ID_RUN_RUN);
    ASSERT_TRUE(ended(done->document));
    EXPECT_TRUE(shows(QStringLiteral("Done"))) << stage->text().toStdString();

    DocumentEntry *fresh = Open(QStringLiteral("fresh.tpl"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(showsNothing()) << "a task never run shows " << stage->text().toStdString();

    // A run of two steps that ends while another task is shown.
    area->setActiveSubWindow(done->subWindow);
    DocumentEntry *behind = Open(QStringLiteral("behind.tpl"), GuideTask({20, 10}));
    ASSERT_NE(behind, nullptr);
    m_window->dispatchCommand(ID_RUN_RUN);
    // Commands go to the active task, so the run was started while its task was in front. Only
    // then does the never run one come forward, while the two steps are being calculated.
    area->setActiveSubWindow(fresh->subWindow);
    EXPECT_EQ(m_window->activeDocument(), fresh);
    EXPECT_TRUE(showsNothing());
    ASSERT_TRUE(ended(behind->document));
    EXPECT_TRUE(showsNothing()) << "the other task's end shows on this one";

    // The second round shows that the ending is kept with the task and not used up when it is
    // first displayed.
    for (int round = 0; round < 2; ++round) {
        area->setActiveSubWindow(done->subWindow);
        EXPECT_TRUE(shows(QStringLiteral("Done"))) << stage->text().toStdString();
        area->setActiveSubWindow(behind->subWindow);
        EXPECT_TRUE(shows(QStringLiteral("Done with errors"))) << stage->text().toStdString();
        area->setActiveSubWindow(fresh->subWindow);
        EXPECT_TRUE(showsNothing()) << stage->text().toStdString();
    }

    // Pictures of a done task and one never run side by side.
    m_window->showNormal();
    area->tileSubWindows();
    for (const int width : {1130, 800}) {
        m_window->resize(width, 700);
        // Russian comes first so that the loop leaves the window in English.
        for (bool russian : {true, false}) {
            umxi18n::setLanguage(russian ? 1 : 2);
            const QString suffix = QStringLiteral("_%1%2").arg(width).arg(russian ? "_ru.png" : "_en.png");
            area->setActiveSubWindow(done->subWindow);
            // The run ended while the window was English, yet the label must read in the language
            // that is set now.
            EXPECT_TRUE(shows(russian ? QString::fromUtf8("Готово") : QStringLiteral("Done")));
            saveScreenshot(m_window.get(), QStringLiteral("kernel_two_tasks_done") + suffix);
            area->setActiveSubWindow(fresh->subWindow);
            EXPECT_TRUE(showsNothing());
            saveScreenshot(m_window.get(), QStringLiteral("kernel_two_tasks_never_run") + suffix);
        }
    }
}

// Runs the second task so that the status bar has something to show, then closes both and expects
// the window to look as if nothing had been opened.
TEST_F(WindowCommandsTest, ClosingTheLastTaskLeavesOnlyNewOpenAboutExitAndClearsItsPanes)
{
    DocumentEntry *first = Open(QStringLiteral("first.tpl"));
    DocumentEntry *second = Open(QStringLiteral("second.tpl"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    m_window->dispatchCommand(ID_RUN_RUN);
    ASSERT_TRUE(eventually([doc = second->document] { return doc->IsIdle() && !doc->IsCalcThreadAlive(); }));
    auto *stage = m_window->findChild<QLabel *>(QStringLiteral("umxProgressStage"));
    ASSERT_TRUE(eventually([stage] { return stage->isVisible(); }));
    QList<QLabel *> panes;
    // The two panes have no object name, unlike the stage and message labels, and that is how they
    // are told apart here.
    for (QLabel *pane : m_window->statusBar()->findChildren<QLabel *>())
        if (pane->objectName().isEmpty())
            panes << pane;
    ASSERT_EQ(panes.size(), 2) << "the data and output panes";
    // Either pane will do. At least one must hold a text, or the check for empty panes after the
    // closing would prove nothing.
    EXPECT_TRUE(eventually([&panes] { return !panes[0]->text().isEmpty() || !panes[1]->text().isEmpty(); }));

    CloseEveryDocumentThroughTheWindow(*m_window, {first->subWindow, second->subWindow}, Command(ID_FILE_CLOSE));
    // The panes belong to the window and outlive the tasks, so the last task's texts would stay if
    // nobody cleared them.
    for (QLabel *pane : panes)
        EXPECT_TRUE(pane->text().isEmpty()) << pane->text().toStdString();
    EXPECT_FALSE(stage->isVisible());
    EXPECT_FALSE(m_window->findChild<QProgressBar *>(QStringLiteral("umxProgress"))->isVisible());
    EXPECT_FALSE(m_window->findChild<QToolButton *>(QStringLiteral("tb_ID_RUN_RUN"))->isEnabled());
}

// The status bar at the window's first size and at 800 pixels, in both
// languages, while a run counts and after a run that failed with a long
// message. At the first size every pane shows its whole text but the
// message, which is cut at its edge and whole in its tool tip, and takes
// the room the others leave; narrower, a pane may be cut the same way but
// still shows the start of its text. Saved for a person to look at when
// UMX_SCREENSHOT_DIR is set.
TEST_F(WindowCommandsTest, StatusPanesShowWholeTextsWhileRunningAndAfterAnError)
{
    auto *stage = m_window->findChild<QLabel *>(QStringLiteral("umxProgressStage"));
    auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("umxProgress"));
    auto *message = m_window->findChild<QLabel *>(QStringLiteral("umxStatusMessage"));
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(message, nullptr);
    // Everything in the status bar except the message and the stage, whether it has an object name
    // or not. That makes three labels here, against the two unnamed ones in the test above.
    QList<QLabel *> panes;
    for (QLabel *label : m_window->statusBar()->findChildren<QLabel *>())
        if (label != message && label != stage)
            panes << label;
    ASSERT_EQ(panes.size(), 3);
    // Measures the text in the label's own font, so the answer holds for whichever font the
    // platform picks.
    const auto whole = [](QLabel *label) {
        return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
    };
    // Cut, a pane keeps its whole text as tip and shows enough of it to know it.
    const auto readable = [&whole](QLabel *label) {
        // The sample is six letters and an ellipsis. A cut pane must be at least that wide, so
        // that the start of its text can be recognised.
        const int start = label->fontMetrics().horizontalAdvance(QStringLiteral("Xxxxxx…"));
        return whole(label) || (label->toolTip() == label->text() && label->contentsRect().width() >= start);
    };
    // Room the other panes hold beyond their texts, which the message lacks.
    const auto unusedRoom = [&] {
        // A pane 100 pixels wide with a text of 70 adds 30. A pane narrower than its text adds 0
        // and not a negative number, so it cannot cancel the spare room of another.
        int unused = 0;
        for (QLabel *label : panes + QList<QLabel *>{stage})
            if (label->isVisible())
                unused += std::max(0, label->contentsRect().width()
                                          - label->fontMetrics().horizontalAdvance(label->text()));
        return unused;
    };
    std::string longTask = GuideTask({20}, 1e6);
    const std::string file = "FILE guide;\n";
    // The two lines go in directly after the FILE line, at the position where it was found plus
    // its 12 characters. The guide task must therefore keep that line exactly as spelled above.
    longTask.insert(longTask.find(file) + file.size(), "TOPOLOGY;\nFIELDS;\n");

    for (const int width : {1130, 800}) {
        SCOPED_TRACE(width);
        // The window's first size, then the narrowest the panes stay readable at.
        m_window->showNormal();
        m_window->resize(width, 700);
        // At 1130 pixels the panes must show their whole texts; at 800 being readable is enough.
        const bool first = width == 1130;
        for (bool russian : {true, false}) {
            SCOPED_TRACE(russian ? "Russian" : "English");
            umxi18n::setLanguage(russian ? 1 : 2);
            const QString suffix = QStringLiteral("_%1%2").arg(width).arg(russian ? "_ru.png" : "_en.png");

            DocumentEntry *running = Open(QStringLiteral("long.tpl"), longTask);
            ASSERT_NE(running, nullptr);
            m_window->dispatchCommand(ID_RUN_RUN);
            // The count may stand in any of the panes, so all of them are searched for a text that
            // starts with nT.
            EXPECT_TRUE(eventually([&panes] {
                return std::any_of(panes.begin(), panes.end(),
                                   [](QLabel *l) { return l->text().startsWith(QStringLiteral("nT:")); });
            })) << "no time-step count while running";
            EXPECT_TRUE(eventually([bar] { return bar->isVisible(); }));
            EXPECT_TRUE(stage->isVisible());
            EXPECT_TRUE(first ? whole(stage) : readable(stage)) << stage->text().toStdString();
            for (QLabel *pane : panes)
                EXPECT_TRUE(first ? whole(pane) : readable(pane)) << pane->text().toStdString();
            saveScreenshot(m_window.get(), QStringLiteral("kernel_running") + suffix);
            // The long run is stopped and its thread waited for before the task is closed, so the
            // failing task that follows has the status bar to itself.
            m_window->dispatchCommand(ID_RUN_STOP);
            CPlavo_HDoc *stopped = running->document;
            EXPECT_TRUE(eventually([stopped] { return stopped->IsIdle() && !stopped->IsCalcThreadAlive(); }));
            running->subWindow->close();

            // The second step, at 10 GHz, fails. That gives the summary its numbers: 1 step with
            // errors, step number 2, 10 GHz.
            DocumentEntry *failing = Open(QStringLiteral("failing.tpl"), GuideTask({20, 10}));
            ASSERT_NE(failing, nullptr);
            m_window->dispatchCommand(ID_RUN_RUN);
            CPlavo_HDoc *doc = failing->document;
            EXPECT_TRUE(eventually([doc] { return doc->IsIdle() && !doc->IsCalcThreadAlive(); }));
            const QString ending = russian ? QString::fromUtf8("Готово с ошибками") : QStringLiteral("Done with errors");
            EXPECT_TRUE(eventually([stage, &ending] { return stage->text() == ending; }, 3000));
            EXPECT_TRUE(whole(stage));
            // The summary of the failures is the last text of the run, in the
            // user's language.
            const QString summary = russian ? QString::fromUtf8("Рассчитано с ошибками на 1 шаге: 2 (10 ГГц)")
                                            : QStringLiteral("Calculated with errors at 1 step(s): 2 (10 GHz)");
            // Only the beginning is compared, so the text that follows the summary is left open.
            EXPECT_TRUE(eventually([&] { return message->text().startsWith(summary); }, 3000))
                << message->text().toStdString();
            // Makes sure that the message really is cut; with a text that fits, the checks of the
            // tool tip and the room would show nothing.
            EXPECT_FALSE(whole(message)) << "the failure should be longer than the message pane";
            EXPECT_EQ(message->toolTip(), message->text());
            // Lets the layout settle after the new text, as the widths are measured next.
            QCoreApplication::processEvents();
            EXPECT_LT(unusedRoom(), 120) << "the panes hold room the message pane lacks";
            // A fifth of the window: 226 pixels at a width of 1130 and 160 at 800.
            EXPECT_GE(message->width(), width / 5) << "the message pane is squeezed";
            for (QLabel *pane : panes)
                EXPECT_TRUE(first ? whole(pane) : readable(pane)) << pane->text().toStdString();
            saveScreenshot(m_window.get(), QStringLiteral("kernel_error") + suffix);
            failing->subWindow->close();
        }
    }
}

// Takes the places of three sub-windows after Tile, disturbs them with Cascade, and expects
// Arrange Icons to restore exactly the tiled places.
TEST_F(WindowCommandsTest, ArrangeIconsTilesLikeTile)
{
    Open(QStringLiteral("one.tpl"));
    Open(QStringLiteral("two.tpl"));
    Open(QStringLiteral("three.tpl"));
    auto *area = m_window->findChild<QMdiArea *>();
    QMenu *window = TopMenu(5);
    // The places are listed in the order of the area's window list, so equal lists mean that each
    // sub-window stands where it stood before.
    const auto geometries = [area] {
        QList<QRect> list;
        for (QMdiSubWindow *sub : area->subWindowList())
            list << sub->geometry();
        return list;
    };
    Entry(window, QStringLiteral("&Tile"))->trigger();
    const QList<QRect> tiled = geometries();
    Entry(window, QStringLiteral("&Cascade"))->trigger();
    // Cascade must really have moved something, otherwise Arrange Icons could do nothing and still
    // pass.
    ASSERT_NE(geometries(), tiled);
    saveScreenshot(m_window.get(), QStringLiteral("kernel_cascade.png"));
    Entry(window, QStringLiteral("&Arrange Icons"))->trigger();
    EXPECT_EQ(geometries(), tiled);
}

// Opens a task, looks for it in the File menu, checks its neighbours there and opens it again
// through that entry.
TEST_F(WindowCommandsTest, RecentTasksStandBeforeTheLastSeparatorAndReopen)
{
    const QString path = WriteTask(QStringLiteral("recent.tpl"), GuideTask({20}));
    m_window->openDocument(path);
    QMenu *file = TopMenu(0);
    const QList<QAction *> actions = file->actions();
    // Both stay at -1 when nothing is found. The loop runs to the end, so the separator noted is
    // the last one of the menu.
    int entry = -1;
    int lastSeparator = -1;
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->isSeparator())
            lastSeparator = i;
        else if (actions[i]->text().contains(QStringLiteral("recent.tpl")))
            entry = i;
    }
    // The newest entry comes first.
    ASSERT_GE(entry, 0);
    EXPECT_LT(entry, lastSeparator);
    // The expected order is Print Setup, the recent tasks with the newest on top, a separator,
    // then Exit.
    EXPECT_EQ(actions.indexOf(Command(ID_FILE_PRINT_SETUP)), entry - 1);
    EXPECT_EQ(actions.indexOf(Command(ID_APP_EXIT)), lastSeparator + 1);
    actions[entry]->trigger();
    // Opening a file that is already open gives a second sub-window instead of bringing the first
    // one forward.
    EXPECT_EQ(m_window->findChild<QMdiArea *>()->subWindowList().size(), 2);
    EXPECT_EQ(QString::fromStdString(m_window->activeDocument()->document->m_strPathName), path);
}

// Messages shown through the kernel's hook, in order.
QStringList g_messages;
// The hook takes a plain function pointer, which cannot carry a list of its own; that is why the
// messages are gathered in a global one.
void CollectMessage(const char *text) { g_messages << QString::fromLocal8Bit(text); }

// Checks how the viewer is started: which program, in which folder and with which argument, using
// a fake program that records all this.
TEST_F(WindowCommandsTest, OutputStartsTheStoredViewerInTheTaskFolderOnTheSignalFile)
{
    FakeProgram viewer(m_dir.filePath("viewer.sh"), m_dir.filePath("viewer.log"));
    // Stored before the task is opened, so that the new document takes the name from the profile.
    AfxGetApp()->WriteProfileString("Plavo_H Config", "ExternViewerName", viewer.program().c_str());
    DocumentEntry *entry = Open(QStringLiteral("guide.tpl"));
    // The started program reports its real folder, while the temporary path may lead through a
    // symbolic link. The canonical path makes the two comparable.
    const QString folder = QFileInfo(m_dir.path()).canonicalFilePath();
    ASSERT_FALSE(QFileInfo::exists(folder + "/guide.t"));
    m_window->dispatchCommand(ID_VIEW_OUTPUT);
    // The record holds the working folder, the number of arguments and then the arguments
    // themselves.
    EXPECT_EQ(viewer.waitForRun(), (QStringList{folder, "1", folder + "/guide.t"}));
    EXPECT_TRUE(QFileInfo(folder + "/guide.t").isFile());
    // The task was never run, so the file has no signals yet; it is there, empty, for the viewer
    // to open.
    EXPECT_EQ(QFileInfo(folder + "/guide.t").size(), 0);
    EXPECT_STREQ(entry->document->GetSMatrixViewerName(), "UMXSMAT.EXE") << "empty names get their defaults";
}

// Processes whose arguments include the file.
QList<pid_t> ProcessesOn(const QString &file)
{
    QList<pid_t> pids;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // The arguments in cmdline are separated by zero bytes. Splitting there means that the
        // file must be one whole argument, not merely part of a longer path.
        if (number && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(file.toLocal8Bit()))
            pids << pid;
    }
    return pids;
}

TEST_F(WindowCommandsTest, OutputOpensTheRealSignalViewerOnTheSignalsOfARun)
{
    AfxGetApp()->WriteProfileString("Plavo_H Config", "ExternViewerName", UMXSIG_PATH);
    DocumentEntry *entry = Open(QStringLiteral("guide.tpl"));
    const QString signalFile = QFileInfo(m_dir.path()).canonicalFilePath() + "/guide.t";
    m_window->dispatchCommand(ID_RUN_RUN);
    // An empty file does not count as a result, so the size is checked as well as the end of the
    // run.
    ASSERT_TRUE(eventually([&] { return entry->document->IsIdle() && QFileInfo(signalFile).size() > 0; }, 60000))
        << "the run wrote no signals";

    m_window->dispatchCommand(ID_VIEW_OUTPUT);
    // The viewer makes its graph document of the signals beside them.
    QFile document(QFileInfo(signalFile).path() + "/guide.tos");
    EXPECT_TRUE(eventually([&document] {
        return document.open(QIODevice::ReadOnly) && document.readAll().contains("guide.t guide.t");
    }, 30000));
    document.close();
    const QList<pid_t> viewers = ProcessesOn(signalFile);
    EXPECT_EQ(viewers.size(), 1);
    // The viewer is a separate process that would outlive the test. It was found by a path in this
    // test's temporary folder, so viewers opened on other files are left alone.
    for (pid_t pid : viewers)
        kill(pid, SIGTERM);
}

// Does for the S-matrix what the test above does for the signals: a real run, the real viewer, and
// the viewer's own document as the sign that it read the matrix.
TEST_F(WindowCommandsTest, SMatrixCommandOpensTheRealSMatrixViewerOnTheMatrixOfARun)
{
    AfxGetApp()->WriteProfileString("Plavo_H Config", "ExternSmatrixViewerName", UMXSMAT_PATH);
    DocumentEntry *entry = Open(QStringLiteral("guide.tpl"));
    const QString matrixFile = QFileInfo(m_dir.path()).canonicalFilePath() + "/sm.s";
    m_window->dispatchCommand(ID_RUN_RUN);
    // The viewer is opened only after the run has ended and the matrix has content, so it never
    // starts on an empty file here.
    ASSERT_TRUE(eventually([&] { return entry->document->IsIdle() && QFileInfo(matrixFile).size() > 0; }, 60000))
        << "the run wrote no S-matrix";

    m_window->dispatchCommand(ID_CONFIG_SMATRIX);
    // The viewer makes its graph document of the matrix beside it.
    QFile document(QFileInfo(matrixFile).path() + "/sm.soc");
    EXPECT_TRUE(eventually([&document] {
        return document.open(QIODevice::ReadOnly) && document.readAll().contains("sm.s sm.s 1 1 1 1 1");
    }, 30000));
    document.close();
    // Searched by the full path of the matrix file, so a umxsmat that another test has open is
    // neither counted nor ended.
    const QList<pid_t> viewers = ProcessesOn(matrixFile);
    EXPECT_EQ(viewers.size(), 1);
    for (pid_t pid : viewers)
        kill(pid, SIGTERM);
}

// For five external programs in turn, sets a name that cannot be started and expects one message,
// one file dialog, and the chosen program stored in document and profile but not started.
TEST_F(WindowCommandsTest, ViewerThatCannotStartPromptsThenOffersTheChoiceAndIsNotStartedAgain)
{
    DocumentEntry *entry = Open(QStringLiteral("guide.tpl"));
    ASSERT_NE(entry, nullptr);
    CPlavo_HDoc *document = entry->document;
    FakeProgram chosen(m_dir.filePath("chosen.sh"), m_dir.filePath("chosen.log"));
    // The messages now go into the list, so the prompt is not a dialog and the count of the watch
    // covers the file choice alone.
    UmxMessageHook = &CollectMessage;
    g_messages.clear();
    const struct
    {
        int command;
        // Pointers to the getter and the setter let one loop serve all five programs; std::invoke
        // calls them on the document.
        const char *(CPlavo_HDoc::*get)() const;
        void (CPlavo_HDoc::*set)(std::string);
        const char *message;
        const char *key;
    } cases[] = {
        {ID_VIEW_OUTPUT, &CPlavo_HDoc::GetSignalViewerName, &CPlavo_HDoc::SetSignalViewerName,
         "Please enter a name of the external output signal viewer", "ExternViewerName"},
        {ID_VIEW_FIELD_1, &CPlavo_HDoc::GetFieldViewerName, &CPlavo_HDoc::SetFieldViewerName,
         "Please enter a name of the external field viewer", "ExternUmxFluxerName"},
        {ID_CONFIG_SMATRIX, &CPlavo_HDoc::GetSMatrixViewerName, &CPlavo_HDoc::SetSMatrixViewerName,
         "Please enter a name of the external S-matrix viewer", "ExternSmatrixViewerName"},
        {ID_VIEW_DIRECTIONALPATTERN, &CPlavo_HDoc::GetPatternViewerName, &CPlavo_HDoc::SetPatternViewerName,
         "Please enter a name of the external directional pattern viewer", "ExternDirectPatViewerName"},
        {ID_EDIT_EDIT, &CPlavo_HDoc::GetEditorName, &CPlavo_HDoc::SetEditorName,
         "Please enter a name of the external editor", "ExternEditorName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        std::invoke(c.set, document, "umx-no-such-program");
        g_messages.clear();
        {
            // The command does not return until its dialog is closed, so the answer must be in
            // place beforehand. The block ends this watch before the next case sets up its own.
            ModalWatch watch([&chosen](QDialog *dialog, int) { answerFileDialog(dialog, chosen.path()); });
            m_window->dispatchCommand(c.command);
            EXPECT_EQ(watch.count(), 1);
        }
        EXPECT_EQ(g_messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_STREQ(std::invoke(c.get, document), chosen.program().c_str());
        EXPECT_EQ(profileValue(c.key), chosen.program());
        // That something does not happen cannot be waited for, so a program started by mistake
        // gets 300 ms to leave its record.
        QTest::qWait(300);
        EXPECT_FALSE(chosen.hasRun()) << "the chosen program was started at once";
    }

    // Cancelling the choice changes nothing.
    entry->document->SetSignalViewerName("umx-no-such-program");
    {
        ModalWatch watch([](QDialog *dialog, int) { dialog->reject(); });
        // This time the choice is opened by its own Config command and not by a failed start.
        m_window->dispatchCommand(ID_CONFIG_VIEWER_OUTPUTSIGNAL);
        EXPECT_EQ(watch.count(), 1);
    }
    EXPECT_STREQ(entry->document->GetSignalViewerName(), "umx-no-such-program");
    // The hook is global and would go on collecting the messages of later tests.
    UmxMessageHook = nullptr;
}

TEST_F(WindowCommandsTest, BackgroundColourIsChosenStoredAndDrawn)
{
    DocumentEntry *entry = Open(QStringLiteral("guide.tpl"));
    {
        // The function is called while the command below is still waiting in the dialog; accepting
        // it is what lets the command go on.
        ModalWatch watch([](QDialog *dialog, int) {
            auto *picker = dynamic_cast<UmxColorPickerDialog *>(dialog);
            ASSERT_NE(picker, nullptr);
            picker->setColor(Qt::red, UmxColorPickerDialog::Direct);
            picker->accept();
        });
        m_window->dispatchCommand(ID_CONFIG_COLOR_BACKGROUND);
        EXPECT_EQ(watch.count(), 1);
    }
    // A Windows colour value keeps red in its lowest byte, so pure red is 0x000000FF. The profile
    // stores the same number in decimal, 255.
    EXPECT_EQ(entry->view->GetBackgroundColor(), 0x000000FFul);
    EXPECT_EQ(profileValue("BackGroundColor"), "255");
}

// Both functions answer with an empty result, so the compute dialog has no card to list or test,
// whatever hardware the machine has.
umxcompute::Inventory NoCards() { return {}; }
QVector<umxcompute::SelfTestResult> NoTests(const QVector<umxcompute::Device> &) { return {}; }

TEST_F(WindowCommandsTest, ComputePrintPreviewAndPageSetupOpenTheirDialogs)
{
    // Must be set before the dialog is opened, and is taken back at the end because it holds for
    // the whole process.
    ComputeDialog::setCheckFunctionsForTest(&NoCards, &NoTests);
    Open(QStringLiteral("guide.tpl"));
    const struct
    {
        const char *name;
        std::function<void()> command;
        const char *dialogClass;
    } cases[] = {
        {"compute", [this] { TopMenu(4)->actions().first()->trigger(); }, "ComputeDialog"},
        {"print", [this] { m_window->dispatchCommand(ID_FILE_PRINT); }, "QPrintDialog"},
        {"preview", [this] { m_window->dispatchCommand(ID_FILE_PRINT_PREVIEW); }, "QPrintPreviewDialog"},
        {"page set-up", [this] { m_window->dispatchCommand(ID_FILE_PRINT_SETUP); }, "QPageSetupDialog"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        {
            ModalWatch watch([&shown](QDialog *dialog, int) {
                // The class name comes from the object itself, so the dialogs are told apart
                // without including their headers.
                shown = QString::fromLatin1(dialog->metaObject()->className());
                // Without this the modal dialog would stay open and the command would never
                // return.
                dialog->reject();
            });
            c.command();
        }
        EXPECT_EQ(shown, QString::fromLatin1(c.dialogClass));
    }
    ComputeDialog::setCheckFunctionsForTest(nullptr, nullptr);
}

// The designer: a fake UmxDraft records how it was started.
class DesignerTest : public WindowCommandsTest
{
protected:
    void SetUp() override
    {
        WindowCommandsTest::SetUp();
        // No designer in PATH, whatever this machine has.
        m_path = qgetenv("PATH");
        // This folder is never created, so a search along PATH finds nothing.
        qputenv("PATH", m_dir.filePath("empty").toLocal8Bit());
    }
    // Runs after a failed test too, so the old PATH always comes back before the next test.
    void TearDown() override
    {
        qputenv("PATH", m_path);
        WindowCommandsTest::TearDown();
    }

    // Gives an empty string when nothing is stored. SetUp removes the settings file, so each test
    // starts from there.
    QString StoredDesigner() const
    {
        return QSettings(designerSettingsPath(), QSettings::IniFormat).value("UmxDraft").toString();
    }

    QByteArray m_path;
};

TEST_F(DesignerTest, StoredDesignerStartsInItsFolderEmptyForNewAndWithTheTaskForEdit)
{
    QDir(m_dir.path()).mkdir("designer");
    FakeProgram designer(m_dir.filePath("designer/UmxDraft"), m_dir.filePath("designer.log"));
    // The settings object lives only for this statement and writes its file when it is destroyed,
    // so the value is on disk before New looks for it.
    QSettings(designerSettingsPath(), QSettings::IniFormat).setValue("UmxDraft", designer.path());
    const QString folder = QFileInfo(m_dir.filePath("designer")).canonicalFilePath();

    m_window->dispatchCommand(ID_FILE_NEW);
    EXPECT_EQ(designer.waitForRun(), (QStringList{folder, "0"}));

    // The upper-case ending is deliberate: such a file must go to the designer just as a .tpl one
    // does.
    DocumentEntry *entry = Open(QStringLiteral("Task.TPL"));
    FakeProgram editor(m_dir.filePath("editor.sh"), m_dir.filePath("editor.log"));
    // An editor is set that would record a start, so choosing it instead of the designer would be
    // noticed.
    entry->document->SetEditorName(editor.program());
    m_window->dispatchCommand(ID_EDIT_EDIT);
    EXPECT_EQ(designer.waitForRun(), (QStringList{folder, "1", m_dir.filePath("Task.TPL")}));
    EXPECT_FALSE(editor.hasRun());
}

TEST_F(DesignerTest, WithoutADesignerEditFallsBackToTheEditorWithoutAsking)
{
    DocumentEntry *entry = Open(QStringLiteral("task.tpl"));
    FakeProgram editor(m_dir.filePath("editor.sh"), m_dir.filePath("editor.log"));
    entry->document->SetEditorName(editor.program());
    // No dialog is expected. Should one open all the same, it is closed, and the test fails on the
    // count instead of hanging.
    ModalWatch watch([](QDialog *dialog, int) { dialog->reject(); });
    m_window->dispatchCommand(ID_EDIT_EDIT);
    // The working folder, first in the record, is left out; the number of arguments and the task's
    // path remain.
    EXPECT_EQ(editor.waitForRun().mid(1), (QStringList{"1", m_dir.filePath("task.tpl")}));
    EXPECT_EQ(watch.count(), 0) << "Edit asked where the designer is";
}

TEST_F(DesignerTest, CancellingWhereIsUmxDraftStartsAndStoresNothing)
{
    QStringList titles;
    {
        ModalWatch watch([&titles](QDialog *dialog, int) {
            titles << dialog->windowTitle();
            dialog->reject();
        });
        m_window->dispatchCommand(ID_FILE_NEW);
    }
    // The whole list is compared, so a second dialog after the cancel would fail here too.
    EXPECT_EQ(titles, QStringList{"Where is UMX Draft?"}) << "a warning followed the cancel";
    EXPECT_TRUE(StoredDesigner().isEmpty());
}

TEST_F(DesignerTest, ChosenFileThatCannotRunIsNamedInTheWarningAndStaysStored)
{
    const QString notAProgram = m_dir.filePath("UmxDraft.txt");
    QFile file(notAProgram);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program\n");
    // Closed so that the content is written before the file is offered as the designer. It has no
    // execute permission, which is why starting it must fail.
    file.close();
    QString warning;
    {
        ModalWatch watch([&](QDialog *dialog, int index) {
            // The first dialog asks for the designer and gets the text file; the one that follows
            // is the warning, whose text is kept.
            if (index == 0) {
                answerFileDialog(dialog, notAProgram);
            } else {
                if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    warning = box->text();
                dialog->accept();
            }
        });
        m_window->dispatchCommand(ID_FILE_NEW);
        EXPECT_EQ(watch.count(), 2);
    }
    EXPECT_EQ(warning, "Cannot start UMX Draft:\n" + notAProgram);
    // The choice is kept although it failed to start.
    EXPECT_EQ(StoredDesigner(), notAProgram);
}

// The designer beside the kernel is found through the running program's
// folder, so this test runs a link of itself in a folder with a fake one.
TEST_F(DesignerTest, DesignerBesideTheKernelStartsWithoutArgumentsInItsFolder)
{
    // The variable decides which part this process plays. It is set only for the linked copy,
    // which does the short part below and returns before it could start a copy of itself.
    const QByteArray log = qgetenv("UMX_TEST_DESIGNER_LOG");
    if (!log.isEmpty()) {
        // The linked copy: New with no Paths.ini; a designer found by
        // itself is not stored.
        ModalWatch watch([](QDialog *dialog, int) { dialog->reject(); });
        m_window->dispatchCommand(ID_FILE_NEW);
        EXPECT_EQ(watch.count(), 0);
        EXPECT_TRUE(StoredDesigner().isEmpty());
        return;
    }
    // Made beside the test program because a hard link must stay within one file system.
    QTemporaryDir beside(QCoreApplication::applicationDirPath() + "/designer-beside-XXXXXX");
    ASSERT_TRUE(beside.isValid());
    const QString self = beside.filePath("test_kernel_app");
    // A symbolic link would not do: Linux reports the file it points to, and the copy would look
    // for the designer in the original folder. Where a hard link is refused, the program is
    // copied.
    if (::link(QCoreApplication::applicationFilePath().toLocal8Bit().constData(), self.toLocal8Bit().constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), self));
    }
    FakeProgram designer(beside.filePath("UmxDraft"), m_dir.filePath("beside.log"));

    QProcess child;
    // Puts errors and normal output into one stream, so the failure message below shows both.
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("UMX_TEST_DESIGNER_LOG", m_dir.filePath("beside.log"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(m_dir.path());
    // The filter confines the copy to this one test; it must be changed along with the test's
    // name.
    child.start(self, {"--gtest_filter=DesignerTest.DesignerBesideTheKernelStartsWithoutArgumentsInItsFolder"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    // The copy has ended, but the designer it started is a process of its own, so its record is
    // waited for.
    EXPECT_EQ(designer.waitForRun(), (QStringList{QFileInfo(beside.path()).canonicalFilePath(), "0"}));
}

// Runs a harmless program under the name umxsmat and follows the button's state from before its
// start until after its end.
TEST_F(WindowCommandsTest, LauncherIconTurnsOnWhileItsProgramRunsAndOffAfterItEnds)
{
    // The real umxsmat, which other tests may be running at this moment,
    // turns the button on as well.
    const auto othersState = [] {
        return theme::countRunningPrograms(QStringLiteral("umxsmat")) ? QStringLiteral("on") : QStringLiteral("off");
    };
    QAction *smatrix = Command(ID_CONFIG_SMATRIX);
    m_window->updateIndicators();
    EXPECT_EQ(smatrix->property("umxIndicator").toString(), othersState());
    const bool othersRan = othersState() == QStringLiteral("on");
    const qint64 offIcon = smatrix->icon().cacheKey();

    const QString fake = m_dir.filePath("umxsmat");
    // Running programs are counted by name, so a copy of sleep called umxsmat is enough to turn
    // the button on.
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("sleep"), fake));
    QFile(fake).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QProcess running;
    // Thirty seconds outlast the ten that the wait below allows.
    running.start(fake, {"30"});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_TRUE(eventually([&] {
        m_window->updateIndicators();
        return smatrix->property("umxIndicator").toString() == QStringLiteral("on");
    }));
    // If another umxsmat was already running, the icon was lit from the start and there is no
    // change to see.
    if (!othersRan) {
        EXPECT_NE(smatrix->icon().cacheKey(), offIcon);
    }
    // Only the launched program's button follows it; umxsig's button follows
    // umxsig, which other tests may be running at this moment.
    m_window->updateIndicators();
    EXPECT_EQ(Command(ID_VIEW_OUTPUT)->property("umxIndicator").toString(),
              theme::countRunningPrograms(QStringLiteral("umxsig")) ? QStringLiteral("on") : QStringLiteral("off"));

    running.kill();
    // Waiting also collects the ended process, so that it does not linger in the process table
    // under the watched name.
    running.waitForFinished();
    // The expected state is worked out anew on each pass, since viewers of other tests may start
    // or end in the meantime.
    EXPECT_TRUE(eventually([&] {
        m_window->updateIndicators();
        return smatrix->property("umxIndicator").toString() == othersState();
    }));
}

// Pictures for a person to look at, with UMX_SCREENSHOT_DIR set: the window
// with a task open and the Config menu dropped down.
class KernelWindowOnScreen : public WindowCommandsTest
{
protected:
    void SetUp() override
    {
        // Skipping before the base set-up means that no window is made. TearDown still runs after
        // a skip and finds an empty pointer, which it can reset all the same.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen";
        WindowCommandsTest::SetUp();
    }
};

TEST_F(KernelWindowOnScreen, ConfigMenuInBothLanguages)
{
    Open(QStringLiteral("guide.tpl"));
    m_window->move(0, 0);
    for (bool russian : {true, false}) {
        umxi18n::setLanguage(russian ? 1 : 2);
        QAction *config = m_window->menuBar()->actions().at(4);
        m_window->activateWindow();
        m_window->menuBar()->setActiveAction(config);
        ASSERT_TRUE(eventually([config] { return config->menu()->isVisible(); }, 5000));
        // The menu counts as visible before it is painted, and the picture is taken from the
        // screen itself, so it gets a little time.
        QTest::qWait(300);
        EXPECT_EQ(config->text(), russian ? QString::fromUtf8("&Настройки") : QStringLiteral("&Config"));
        saveScreenScreenshot(russian ? QStringLiteral("kernel_config_ru.png") : QStringLiteral("kernel_config_en.png"));
        // Closed before the next pass changes the language, so the menu is dropped down anew with
        // the other texts.
        config->menu()->close();
        QTest::qWait(100);
    }
}

} // namespace
