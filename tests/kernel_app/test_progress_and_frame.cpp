// The progress display's reading of status texts, the main frame's close
// forwarding and its placement key, and the main window reached through
// them with a task open.
#include "cwinapp.h"
#include "kerneltext.h"
#include "kernelwindowapp.h"
#include "mainfrm.h"
#include "mainwindow.h"
#include "mfcviewwidget.h"
#include "plavo_hdoc.h"
#include "profilestore.h"
#include "sendmessage.h"
#include "umxi18n.h"
#include "umxprogress.h"
#include "umxrunoptions.h"
#include "umxstatushost.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected texts are picked by the language set at the moment of the call, so the tables below
// hold in either language. The literals are UTF-8, hence fromUtf8.
QString Text(const char *ru, const char *en) { return QString::fromUtf8(umxi18n::isRussian() ? ru : en); }

// Each row begins a run, feeds it texts as (number, text) pairs and compares the label and the
// highest percentage. Percentages are cut, not rounded: in step 2 of 4 with nT 1000 of 2000 the
// share is (1 + 0.5) / 4 = 37.5 %, shown as 37.
TEST(ProgressTest, StatusTextsGiveStageStepAndPercentThatNeverMovesBack)
{
    using Texts = std::vector<std::pair<int, QString>>;
    const struct
    {
        const char *name;
        // first and last go to begin(), cur to runningText(). A run of one step gets no "Step n of
        // m" prefix, but a cur beyond last raises the total: 1, 1 and 3 read "Step 3 of 3".
        int first, last, cur;
        Texts texts;
        const char *ru;
        const char *en;
        // -1 means that no percentage exists yet, as in the preparing stages; 0 means that the
        // calculation has begun. An unreadable nT counts as 0, and one beyond nTmax is held at
        // 100.
        int percent;
    } cases[] = {
        {"one step at a quarter", 1, 1, 1, {{1, "nTmax 2000"}, {1, "nT:500;0.5"}}, "Расчёт 25%", "Calculation 25%", 25},
        {"second of four steps at half", 1, 4, 2, {{1, "nTmax 2000"}, {1, "nT:1000;0.5"}},
         "Шаг 2 из 4 · Расчёт 37%", "Step 2 of 4 · Calculation 37%", 37},
        {"smaller nT later keeps the bar", 1, 1, 1, {{1, "nTmax 100"}, {1, "nT:60;1"}, {1, "nT:20;1"}},
         "Расчёт 60%", "Calculation 60%", 60},
        {"nT with a bracket", 1, 1, 1, {{1, "nTmax 300"}, {1, "nT:150(3);7"}}, "Расчёт 50%", "Calculation 50%", 50},
        {"nT not a number", 1, 1, 1, {{1, "nTmax 300"}, {1, "nT:abc"}}, "Расчёт 0%", "Calculation 0%", 0},
        {"nT beyond nTmax", 1, 1, 1, {{1, "nTmax 10"}, {1, "nT:50"}}, "Расчёт 100%", "Calculation 100%", 100},
        {"preprocessor in any case", 1, 1, 1, {{0, "Preprocessor started"}}, "Подготовка: препроцессор",
         "Preparing: preprocessor", -1},
        {"reading", 1, 1, 1, {{0, "reading data"}}, "Подготовка: задание", "Preparing: the task", -1},
        {"blocks", 1, 1, 1, {{1, "nX:10 nY:12"}}, "Подготовка: блоки", "Preparing: blocks", -1},
        {"grid before the first nT", 1, 1, 1, {{1, "nTmax 5"}}, "Подготовка: сетка", "Preparing: grid", -1},
        {"calculating from the time loop's start, before its first count", 1, 1, 1,
         {{1, "nTmax 5000"}, {1, "nX:(10); nY:(12)"}, {1, "nNumNode:(120);"}, {0, "Put Topology"}, {0, "Run Step 1"}},
         "Расчёт 0%", "Calculation 0%", 0},
        {"lower-case ntmax is no progress text", 1, 1, 1, {{1, "ntmax 5"}}, "Подготовка: запуск",
         "Preparing: starting", -1},
        {"unattended start: step k of k", 1, 1, 3, {}, "Шаг 3 из 3 · Подготовка: запуск",
         "Step 3 of 3 · Preparing: starting", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, since the highest percentage would otherwise carry over from
        // the row before.
        UmxProgress progress;
        progress.begin(c.first, c.last);
        QString label;
        // The label is asked for after every text, as a live display would do. In the row with nT
        // 60 and then 20, the 60 % has already been given out when the smaller count arrives.
        for (const auto &t : c.texts) {
            progress.parse(t.first, t.second);
            label = progress.runningText(c.cur);
        }
        // Needed for the row without texts, where the loop never sets the label. For the other
        // rows it repeats the last question, which must give the same answer.
        label = progress.runningText(c.cur);
        EXPECT_EQ(label, Text(c.ru, c.en));
        EXPECT_EQ(progress.highestPercent, c.percent);
    }
}

// The figure belongs to the step its time steps came from: the step is read
// from the run's own texts, which arrive in order with nT and nTmax, so the
// last step's start never shows the previous step's end as 100 %.
TEST(ProgressTest, ThePercentFollowsTheStepItsTimeStepsBelongTo)
{
    UmxProgress progress;
    progress.begin(1, 4);
    // The order matters: parse() reads the step number out of the text, and only then can track()
    // be given the step that this text belongs to.
    const auto feed = [&progress](const std::vector<std::pair<int, QString>> &texts) {
        for (const auto &t : texts) {
            progress.parse(t.first, t.second);
            progress.track(progress.step);
        }
    };
    // Three of four steps run to their full count, 2544 of 2544, which makes 3 / 4 = 75 %.
    for (int step = 1; step <= 3; ++step)
        feed({{0, QStringLiteral("Step:%1;Error:no").arg(step)}, {0, QStringLiteral("Start step %1").arg(step)},
              {1, QStringLiteral("nTmax 2544")}, {1, QStringLiteral("nT:2544;3;0.001")}});
    EXPECT_EQ(progress.highestPercent, 75);
    // Step 4 has told no time steps yet. If step 3's count of 2544 were still taken as current,
    // the figure would be (3 + 1) / 4 = 100 %.
    feed({{0, QStringLiteral("Load prepr.")}, {0, QStringLiteral("Step:4;Error:no")}, {0, QStringLiteral("Start step 4")}});
    EXPECT_EQ(progress.step, 4);
    EXPECT_EQ(progress.runningText(progress.step), Text("Шаг 4 из 4 · Подготовка: препроцессор",
                                                        "Step 4 of 4 · Preparing: preprocessor"));
    feed({{1, QStringLiteral("nTmax 2544")}, {1, QStringLiteral("nT:1800;2;0.001")}});
    // 1800 / 2544 is about 0.708, so the share is 3.708 / 4 = 92.7 %, cut to 92.
    EXPECT_EQ(progress.highestPercent, 92) << "(3 + 1800/2544) / 4";
    feed({{1, QStringLiteral("nT:2544;3;0.001")}});
    EXPECT_EQ(progress.highestPercent, 100);
    // A text of the idle task or a repeated step number changes nothing.
    feed({{0, QStringLiteral("Step:4;Error:no")}, {0, QStringLiteral("Steps: 4")}});
    EXPECT_EQ(progress.nT, 2544);
}

// Run Step going on with a stopped step counts from where the step stood:
// no set-up is told, so the calculation's stage and the bar come at once and
// rise with the step's own time steps; a step that stood nowhere is a new one.
TEST(ProgressTest, AStoppedStepThatGoesOnCountsFromWhereItStood)
{
    const struct
    {
        const char *name;
        // The time step where the run stood and the step's full count. No row sends an nTmax text,
        // so the divisor can come only from here: 500 of 2000 is 25 %, 1100 of 2000 is 55 %, and
        // 2003 of 2000 is held at 100 %. Two zeros mean that there is nothing to go on from.
        int stoppedT, stepTmax;
        std::vector<std::pair<int, QString>> texts;
        const char *ru;
        const char *en;
        int percent;
    } cases[] = {
        {"at once", 500, 2000, {}, "Расчёт 25%", "Calculation 25%", 25},
        {"its start and elapsed texts change nothing",
         500, 2000, {{0, "Start step 1"}, {0, "Run Step 1"}}, "Расчёт 25%", "Calculation 25%", 25},
        {"its own time steps raise it", 500, 2000, {{1, "nT:1100;Time:2.5ns"}}, "Расчёт 55%", "Calculation 55%", 55},
        {"to its end", 500, 2000, {{1, "nT:2003;3;0.001"}}, "Расчёт 100%", "Calculation 100%", 100},
        {"a step with no time steps is set up anew", 0, 0, {}, "Подготовка: запуск", "Preparing: starting", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UmxProgress progress;
        progress.begin(1, 1, false, true);
        // Comes after begin() and before any text, so that even a row without texts has its stage
        // and figure.
        progress.resume(c.stoppedT, c.stepTmax);
        for (const auto &t : c.texts)
            progress.parse(t.first, t.second);
        EXPECT_EQ(progress.runningText(1), Text(c.ru, c.en));
        EXPECT_EQ(progress.highestPercent, c.percent);
    }
}

// The end of a run is decided once: errors win, a run that says it
// calculated every step is done even when its short last step was never
// sampled near its end, and one stopped short shows no end.
TEST(ProgressTest, EndOfARunFromItsOutcomeAndItsHighestPercent)
{
    const struct
    {
        const char *name;
        int highestPercent;
        // failed outranks the other two, and warned only changes the kind of a completed end. With
        // none of them set the percentage decides: 100 is done, 60 is no end.
        bool failed, warned, completed;
        UmxProgress::End end;
    } cases[] = {
        {"failed early", 10, true, false, false, UmxProgress::kDoneWithErrors},
        {"failed at the end", 100, true, true, true, UmxProgress::kDoneWithErrors},
        {"completed, last step unsampled", 0, false, false, true, UmxProgress::kDone},
        {"completed with warnings", 50, false, true, true, UmxProgress::kDoneWithWarnings},
        {"one step run to its end", 100, false, false, false, UmxProgress::kDone},
        {"stopped short", 60, false, false, false, UmxProgress::kNoEnd},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UmxProgress progress;
        progress.begin(1, 2);
        // Set directly instead of through texts, because finish() is to be tested on the figure
        // alone.
        progress.highestPercent = c.highestPercent;
        // The second call passes every flag inverted, so a fresh decision would differ. Even
        // kNoEnd is kept: the row stopped short then reports failure and still has no end.
        EXPECT_EQ(progress.finish(c.failed, c.warned, c.completed), c.end);
        // Decided once: a later look does not change it.
        EXPECT_EQ(progress.finish(!c.failed, !c.warned, !c.completed), c.end);
    }
}

class KernelTextTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        StartKernelWindowApplication("umxktext");
        umxi18n::install();
    }
    // The language is shared by the whole process, so it goes back to English (2) after each test,
    // even one that ended early.
    void TearDown() override { umxi18n::setLanguage(2); }
};

// The window's texts read in the interface's language: the kit translates a
// run text, and the unit of a step's frequency inserted in it as well; other
// inserted values stay as the kernel wrote them.
TEST_F(KernelTextTest, RunTextsAndTheFrequencyUnitsInThemReadInTheInterfacesLanguage)
{
    // The rows also cover Russian plural forms (21 takes the singular), an error nested after
    // "First:", which is translated too and starts in lower case, and a progress text that must
    // pass through unchanged.
    const struct
    {
        const char *english;
        const char *russian;
    } cases[] = {
        {"Error at step 2 (10 GHz): Frequency 1e+10 is below cutoff of port (width 0.01)",
         "Ошибка на шаге 2 (10 ГГц): Frequency 1e+10 is below cutoff of port (width 0.01)"},
        {"Calculated with errors at 2 step(s): 1 (1.5 MHz), 3 (2e+06 kHz) - the S-matrix there is zeros. First: "
         "Error at step 1 (1.5 MHz): x",
         "Рассчитано с ошибками на 2 шагах: 1 (1.5 МГц), 3 (2e+06 кГц) — S-матрица там нулевая. Первая: ошибка на "
         "шаге 1 (1.5 МГц): x"},
        {"Error at step 4 (700 Hz): (width 0.01)", "Ошибка на шаге 4 (700 Гц): (width 0.01)"},
        {"The topology file is written when the calculation is stopped or finished.",
         "Файл топологии записывается, когда расчёт остановлен или завершён."},
        {"nT:120(0.5ns);3;0.025", "nT:120(0.5ns);3;0.025"},
        {"21 point in file eps.dat", "21 точка в файле eps.dat"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        umxi18n::setLanguage(1);
        EXPECT_EQ(translateKernelText(QString::fromUtf8(c.english)), QString::fromUtf8(c.russian));
        umxi18n::setLanguage(2);
        EXPECT_EQ(translateKernelText(QString::fromUtf8(c.english)), QString::fromUtf8(c.english));
    }
}

// The callback takes no arguments, so its count is kept outside the test, which sets it to zero
// before use.
int g_closeCalls = 0;
void CountClose() { ++g_closeCalls; }

TEST(MainFrameTest, CloseMessageToAnyHandleReachesTheCallbackAndNothingElseDoes)
{
    SetCloseCallback(&CountClose);
    g_closeCalls = 0;
    EXPECT_EQ(SendMessage(nullptr, WM_CLOSE, 0, 0), 1);
    // A made-up handle that belongs to no window: the call may not look behind it.
    EXPECT_EQ(SendMessage(reinterpret_cast<HWND>(0x1234), WM_CLOSE, 0, 0), 1);
    EXPECT_EQ(SendMessage(nullptr, 15, 0, 0), 0);
    EXPECT_EQ(g_closeCalls, 2);
    CMainFrame frame;
    // The frame's own method returns 0 although the close was forwarded; the count shows that, not
    // the result.
    EXPECT_EQ(frame.SendMessage(WM_CLOSE), 0);
    EXPECT_EQ(g_closeCalls, 3);
    SetCloseCallback(nullptr);
    // Without a callback the result is still 1, so it does not tell whether anybody received the
    // close.
    EXPECT_EQ(SendMessage(nullptr, WM_CLOSE, 0, 0), 1);
    EXPECT_EQ(g_closeCalls, 3);
}

class KernelWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartKernelWindowApplication("umxkapptest"); }

    // The caller owns the returned string and must release it with free().
    static char *Profile(const char *key)
    {
        return AfxGetApp()->GetProfileString("Plavo_H Config", key, "");
    }
};

TEST_F(KernelWindowTest, PlacementIsWrittenLeftRightTopBottomOnlyForANormalWindow)
{
    const struct
    {
        unsigned showCmd;
        // The order of the rows matters. The key is emptied once before the loop, so the row that
        // must write nothing comes first; after the other one it would find that row's text.
        const char *expected;
    } cases[] = {{3, ""}, {1, "10 300 20 400"}};
    AfxGetApp()->WriteProfileString("Plavo_H Config", "MainFrameSizeAndPlace__1", "");
    for (const auto &c : cases) {
        CMainFrame frame;
        frame.m_Placement.showCmd = c.showCmd;
        frame.m_Placement.left = 10;
        frame.m_Placement.top = 20;
        frame.m_Placement.right = 300;
        frame.m_Placement.bottom = 400;
        frame.OnDestroy();
        char *value = Profile("MainFrameSizeAndPlace__1");
        // EXPECT rather than ASSERT, so that a mismatch still reaches the free() below.
        EXPECT_STREQ(value, c.expected);
        free(value);
    }
}

TEST_F(KernelWindowTest, OpenTaskShowsItsStepAndAKernelCloseEndsTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString task = dir.filePath("quiet.tpl");
    QFile file(task);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("! nothing to calculate\n#EOF\n");
    // Closed before the window opens the task, so that the text is on disk and not in the buffer.
    file.close();

    ResetRunOptions();
    auto *window = new MainWindow;
    window->show();
    window->openDocument(task);
    ASSERT_NE(window->activeDocument(), nullptr);
    EXPECT_EQ(window->activeDocument()->document->m_strPathName, task.toLocal8Bit().toStdString());

    // A text from the kernel goes through the frame's status bar to pane 0.
    PutStatusMessage("kernel says hello");
    QLabel *message = nullptr;
    QElapsedTimer timer;
    timer.start();
    // The text arrives through the event loop, so events are processed until a label shows it or
    // two seconds pass.
    while (timer.elapsed() < 2000) {
        QCoreApplication::processEvents();
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->text() == "kernel says hello")
                message = label;
        if (message)
            break;
    }
    EXPECT_NE(message, nullptr) << "the status text did not arrive";

    // The null handle is enough, since the close goes to the registered callback and not to a
    // window looked up by handle.
    SendMessage(nullptr, WM_CLOSE, 0, 0);
    timer.restart();
    while (window->isVisible() && timer.elapsed() < 2000)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    // Closing only hides the window; it is deleted here so that the rest runs without one.
    delete window;

    // With the window gone, texts and closes are dropped.
    PutStatusMessage("late text");
    EXPECT_EQ(SendMessage(nullptr, WM_CLOSE, 0, 0), 1);
    // Gives a late text still in the queue the chance to be delivered, now that its window is
    // gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(MainWindow::instance(), nullptr);
}

TEST_F(KernelWindowTest, StatusHostShowsNothingAndReportsAnEmptyArea)
{
    // Four nonzero values, so that a field left unwritten shows: the OR below is zero only when
    // all four are.
    RECT rect{1, 2, 3, 4};
    umxStatusHost()->clientRect(&rect);
    EXPECT_EQ(rect.left | rect.top | rect.right | rect.bottom, 0);
    EXPECT_EQ(umxStatusHost()->messageBox("text", "caption", 0), 1);
}

} // namespace
