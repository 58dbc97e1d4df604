// Runs in the kernel window through whole sequences of a user's actions, in
// the build this test is linked with: run, stop and run again; close a
// calculating task with Yes or No, then run another; open a task twice and
// run both; run a task that does not load; two runs at once. As named
// sequences and as seeded random walks, by keys and clicks. After every step:
// a run started on an open task calculates and writes whole files; no task
// runs twice; a refused run names the window in its way; every box is titled
// for the window whose run or command raised it; the panes show the active
// task's own texts; each window's elapsed time never goes back within its
// step; the progress figure rises within a run and is 100 % only at its end.
// A run's end is waited for as long as the runs move on; the other waits
// scale with the pace the machine has (busy, valgrind).
#include "afxcommandids.h"
#include "app_info.h"
#include "documentwindowwalk.h"
#include "filedialoganswer.h"
#include "guitestenvironment.h"
#include "guidetask.h"
#include "kerneltext.h"
#include "kernelwindowapp.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "signalrows.h"
#include "threadstacks.h"
#include "umxi18n.h"
#include "umxliberror.h"
#include "umxoutputfile.h"
#include "umxqzh_indanoutput.h"
#include "umxqzhrunnode.h"
#include "umxrunclaims.h"
#include "umxrunoptions.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The guide on a finer grid (its right port one grid step beyond the
// domain) with result files named after the task: fine grids calculate long
// for few rows of the signal file.
std::string FineGuide(const std::vector<double> &frequencies, double time, double delta, const std::string &base,
                      bool withEnd = true)
{
    std::string text = "! guide\n";
    for (double f : frequencies) {
        std::string step = GuideStep(f, time, delta, base);
        const auto swap = [&step](const std::string &from, const std::string &to) {
            step.replace(step.find(from), from.size(), to);
        };
        char link[64];
        std::snprintf(link, sizeof link, "T 4; %g; 2;", 12 + delta);
        swap("T 4; 13; 2;", link);
        swap("SMATRIX sm;", "SMATRIX sm_" + base + ";");
        text += step;
    }
    return withEnd ? text + "#EOF\n" : text;
}

// Steps of one task each writing its own files, bases[i].*, with one
// S-matrix file sm_task.s: a later step may write what another task writes.
std::string StepsWriting(const std::vector<std::string> &bases, double time, double delta, const std::string &task)
{
    std::string text = "! guide\n";
    double frequency = 20;
    for (const std::string &base : bases) {
        std::string step = FineGuide({frequency++}, time, delta, base, false);
        step.erase(0, step.find("#STEP"));
        step.replace(step.find("SMATRIX sm_" + base + ";"), 12 + base.size(), "SMATRIX sm_" + task + ";");
        text += step;
    }
    return text + "#EOF\n";
}

// Two steps of which the second has no #OUTPUT section, so it does not read.
std::string HalfReadable(const std::string &base = "half", double time = 1, double delta = 0.5)
{
    std::string text = StepsWriting({base + "0", base + "1"}, time, delta, base);
    const size_t second = text.find("#OUTPUT", text.find("#STEP", text.find("#STEP") + 1));
    text.erase(second, text.find("#END_OUTPUT", second) + 12 - second);
    return text;
}

enum class Act
{
    Open,           // Ctrl+O and the file picked
    Run,            // F5
    RunStep,        // F8
    Stop,           // Alt+F5
    CloseYes,       // the active window's close button, Yes if asked
    CloseNo,        // the same, No if asked
    Next,           // Ctrl+Tab
    Topology,       // F4 (View > Topology)
    Wait,           // a while with no input
    WaitRunning,    // until the active task calculates
    WaitCounting,   // until the active task's data pane counts its time steps
    Show,           // Ctrl+Tab until the nth window of the file is the active one
    WaitClock,      // until every calculating window's pane tells anew an elapsed time of 2 s or more
    WaitActiveEnd,  // until the active task's run has ended
    WaitEnd,        // until every run has ended
};

const char *ActName(Act act)
{
    switch (act) {
    case Act::Open: return "open";
    case Act::Run: return "F5";
    case Act::RunStep: return "F8 (Run Step)";
    case Act::WaitCounting: return "wait for the time steps";
    case Act::Show: return "Ctrl+Tab to a window";
    case Act::Stop: return "Stop";
    case Act::CloseYes: return "close, Yes";
    case Act::CloseNo: return "close, No";
    case Act::Next: return "next window";
    case Act::Topology: return "View > Topology";
    case Act::Wait: return "wait";
    case Act::WaitRunning: return "wait for the run";
    case Act::WaitClock: return "wait for the elapsed times";
    case Act::WaitActiveEnd: return "wait for the active run's end";
    case Act::WaitEnd: return "wait for the end";
    }
    return "?";
}

struct Action
{
    Act act;
    int file = -1;  // for Open and Show
    int nth = 1;    // for Show: the first or a later window of the file
};

// The tasks of the walks.
enum TaskFile
{
    kSlow,    // one step, about a second
    kMulti,   // four short steps
    kQuick,   // one short step
    kBroken,  // no #EOF: does not load
    kLong,    // four steps writing long0 .. long3
    kOther,   // one step, about a second, writing long3 too
    kHalf,    // two steps; the second does not read
    kTaskFiles,
    // Only in named sequences: one step of a minute or more, stopped there;
    // two steps as kHalf whose first lasts a while; two steps of which the
    // second fails in its calculation (its frequency is below cutoff).
    kLasting = kTaskFiles,
    kSlowHalf,
    kFailing,
    // Two steps of which the second writes s.*; one step of a few seconds
    // writing s.* too; three steps of a few seconds each.
    kTa,
    kTc,
    kThree,
};

// What each step of a task writes, as the walk tells who is in whose way:
// the file bases and the S-matrix file.
std::vector<std::vector<std::string>> StepFiles(int file)
{
    switch (file) {
    case kSlow: return {{"slow", "sm_slow"}};
    case kMulti: return std::vector<std::vector<std::string>>(4, {"multi", "sm_multi"});
    case kQuick: return {{"quick", "sm_quick"}};
    case kBroken: return {{"broken", "sm_broken"}};
    case kLong: return {{"long0", "sm_long"}, {"long1", "sm_long"}, {"long2", "sm_long"}, {"long3", "sm_long"}};
    case kOther: return {{"long3", "sm_other"}};
    case kHalf: return {{"half0", "sm_half"}, {"half1", "sm_half"}};
    case kLasting: return {{"lasting", "sm_lasting"}};
    case kSlowHalf: return {{"shalf0", "sm_shalf"}, {"shalf1", "sm_shalf"}};
    case kFailing: return {{"failing", "sm_failing"}, {"failing", "sm_failing"}};
    case kTa: return {{"ta1", "sm_ta"}, {"s", "sm_ta"}};
    case kTc: return {{"s", "sm_tc"}};
    case kThree: return {{"three0", "sm_three"}, {"three1", "sm_three"}, {"three2", "sm_three"}};
    default: return {};
    }
}

// The files of the steps from `first` on.
std::vector<std::string> FilesFrom(int file, int first)
{
    std::vector<std::string> files;
    const auto steps = StepFiles(file);
    for (int s = std::max(1, first); s <= static_cast<int>(steps.size()); ++s)
        files.insert(files.end(), steps[s - 1].begin(), steps[s - 1].end());
    return files;
}

bool Busy(const CPlavo_HDoc *document)
{
    return !document->IsIdle() || document->IsCalcThreadAlive();
}

QString Pane(QLabel *label)
{
    return label && label->isVisible() ? label->text() : QString();
}

// The step and the elapsed seconds of a pane text "Run Step 2  ElapsTime: 1: 5"
// (seconds, minutes:seconds or hours:minutes:seconds); false for any other.
bool ElapsedTime(const QString &text, int *step, int *seconds)
{
    static const QRegularExpression elapsed(
        QStringLiteral("^Run Step (\\d+)  ElapsTime: *(\\d+)(?:: *(\\d+))?(?:: *(\\d+))?$"));
    const QRegularExpressionMatch match = elapsed.match(text);
    if (!match.hasMatch())
        return false;
    *step = match.captured(1).toInt();
    int total = 0;
    for (int i = 2; i <= 4; ++i)
        if (match.hasCaptured(i) && !match.captured(i).isEmpty())
            total = total * 60 + match.captured(i).toInt();
    *seconds = total;
    return true;
}

// The pace of this machine now: how long one small step takes to calculate
// here (a quiet machine, a busy one, valgrind), measured before the walk's
// window opens. A limit that holds on a quiet machine grows with it.
class WalkPace
{
public:
    explicit WalkPace(const QString &task)
    {
        // As often as it takes a quarter of a second, so that a quiet
        // machine's clock reads more than its noise.
        const std::string path = task.toLocal8Bit().toStdString();
        QElapsedTimer clock;
        clock.start();
        int runs = 0;
        do {
            CUmxQZHRunNode node;
            node.LoadStep(path.c_str(), 1);
            node.RunStep();
            EXPECT_FALSE(node.IsError()) << "the pace task: " << node.GetError();
            ++runs;
        } while (clock.elapsed() < 250);
        m_seconds = clock.elapsed() / 1000.0 / runs;
        std::printf("[ run walk ] pace: a small step in %.3f s, limits x%.1f\n", m_seconds, Factor());
    }

    // A limit that a quiet machine keeps, on this one.
    int Scaled(int quietMs) const { return static_cast<int>(quietMs * Factor()); }
    // How long the runs may go without anything moving on (a time step, a
    // step, a text, a thread's end) before they count as stuck.
    int StallMs() const { return Scaled(10000); }
    double Seconds() const { return m_seconds; }

private:
    // The step calculates in about 10 ms on a quiet machine.
    double Factor() const { return std::max(1.0, m_seconds / 0.01); }

    double m_seconds = 0;
};

class RunWalk
{
public:
    RunWalk(MainWindow *window, const QStringList &files, const WalkPace &pace)
        : m_window(window), m_files(files), m_pace(pace)
    {
        m_progress = window->findChild<QProgressBar *>(QStringLiteral("umxProgress"));
        m_stage = window->findChild<QLabel *>(QStringLiteral("umxProgressStage"));
        // Every box and file dialog is answered as it comes, whenever that is.
        QObject::connect(&m_watch, &QTimer::timeout, [this] { AnswerModal(); });
        m_watch.start(5);
        // Every text the window gives, at the moment it gives it.
        m_shown = QObject::connect(window, &MainWindow::textShown, [this](const QString &text) { Shown(text); });
    }
    ~RunWalk() { QObject::disconnect(m_shown); }
    RunWalk(const RunWalk &) = delete;
    RunWalk &operator=(const RunWalk &) = delete;

    bool Run(const std::vector<Action> &actions, const std::string &name)
    {
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (!Do(actions[i], name + ", step " + std::to_string(i + 1)))
                return false;
        return true;
    }

    // Up to count steps; the program then closes, at a step and in a way the
    // seed chooses (Finish).
    bool RunRandom(unsigned seed, int count)
    {
        std::mt19937 random(seed);
        count = count / 2 + static_cast<int>(random() % static_cast<unsigned>(count / 2 + 1));
        m_finishWay = static_cast<int>(random() % 4);
        const std::vector<Act> acts = {Act::Open,     Act::Run,     Act::Run,  Act::Run,  Act::RunStep, Act::Stop,
                                       Act::CloseYes, Act::CloseNo, Act::Next, Act::Wait, Act::Wait};
        for (int i = 0; i < count; ++i) {
            Action action{acts[random() % acts.size()], static_cast<int>(random() % kTaskFiles)};
            // A window of its own for every task, up to two of one task.
            if (action.act == Act::Open && m_window->documentWindows().size() >= 5)
                action.act = Act::CloseYes;
            // Half the opens are a second window of the active task.
            DocumentEntry *active = m_window->activeDocument();
            if (action.act == Act::Open && active && random() % 2 == 0)
                action.file = m_runs[active->document].file;
            if (action.act == Act::Open && OpenCount(action.file) >= 2)
                action.file = (action.file + 1) % kTaskFiles;
            if (!Do(action, "seed " + std::to_string(seed) + ", step " + std::to_string(i + 1)))
                return false;
        }
        return true;
    }

    // The program window closes as a user closes it: Yes to the question;
    // every run then has ended and is checked.
    void Finish(const std::string &where)
    {
        SCOPED_TRACE(where + " (closing the program)");
        m_closeAnswer = QMessageBox::Yes;
        m_closing = true;
        for (const auto &entry : m_runs)
            if (Busy(entry.first))
                m_runs[entry.first].stopAsked = true;
        // Its close button, File > Exit, the kernel's close at the end of an
        // unattended run, or the application's quit.
        switch (m_finishWay) {
        case 1:
            m_window->commandAction(ID_APP_EXIT)->trigger();
            break;
        case 2:
            requestCloseFromKernel();
            break;
        case 3:
            QApplication::closeAllWindows();
            break;
        default:
            m_window->close();
            break;
        }
        WaitWhileMoving([this] { return AllEnded() && !m_window->isVisible(); },
                        "runs go on after the program window closed");
        for (MfcDocumentWindow *w : AllWindows())
            EXPECT_FALSE(static_cast<DocumentEntry *>(w)->document->HasRun())
                << static_cast<DocumentEntry *>(w)->document->GetWindowName() << " calculates after the close";
        m_closing = false;
        // The windows are gone with the program: no pane nor box tells an
        // end that came with the close.
        CheckEndedRuns();
    }

    // Sees every box before it is answered.
    std::function<void(QMessageBox *)> onBox;
    // Sees the window at every moment watched.
    std::function<void()> onWatch;
    // Sees every text the window gives its panes, titles and boxes.
    std::function<void(const QString &)> onText;
    // Continued steps whose bar and stage were followed to their end.
    int ContinuedSteps() const { return m_continued; }
    QStringList Boxes() const
    {
        QStringList texts;
        for (const Box &box : m_allBoxes)
            texts << box.text;
        return texts;
    }
    QStringList BoxTitles() const
    {
        QStringList titles;
        for (const Box &box : m_allBoxes)
            titles << box.title;
        return titles;
    }

    int Steps() const { return m_steps; }
    int RunsChecked() const { return m_runsChecked; }
    int Refusals() const { return m_refusals; }

private:
    struct RunState
    {
        int file = -1;
        bool running = false;  // a run this walk started has not been checked yet
        bool stepOnly = false;  // Run Step
        // Run Step goes on with a stopped step from this percent.
        int resumedFrom = -1;
        bool stopAsked = false;
        int highestShown = -1;
        int firstBox = 0;  // the boxes shown since the run started
        int serial = 0;    // which of the walk's runs
    };

    // The last elapsed time a window's pane told, and of which run and step.
    struct ClockState
    {
        int serial = -1;
        int step = 0;
        int seconds = -1;
    };

    // A box as it came: its text and title.
    struct Box
    {
        QString text;
        QString title;
    };

    bool Do(const Action &action, const std::string &where)
    {
        ++m_steps;
        const std::string at = where + " (" + ActName(action.act) + ")";
        SCOPED_TRACE(at);
        m_boxes.clear();
        switch (action.act) {
        case Act::Open:
            Open(action.file);
            break;
        case Act::Run:
            PressRun(true);
            break;
        case Act::RunStep:
            PressRun(false);
            break;
        case Act::Show:
            Show(action.file, action.nth);
            break;
        case Act::WaitCounting:
            EXPECT_TRUE(QTest::qWaitFor(
                [this] {
                    CheckAlways();
                    DocumentEntry *entry = m_window->activeDocument();
                    return ::testing::Test::HasFailure() ||
                           (entry && entry->document->IsBusy() &&
                            entry->statusTexts.value(1).startsWith(QStringLiteral("nT:")) &&
                            entry->document->GetComputation()->GetnT() > 0);
                },
                m_pace.Scaled(30000)))
                << "the active task counts no time steps";
            break;
        case Act::Stop:
            if (DocumentEntry *entry = m_window->activeDocument()) {
                if (Busy(entry->document))
                    m_runs[entry->document].stopAsked = true;
                // A step that calculates is stopped once Stop is offered, as
                // the tool bar shows it a moment after the run starts.
                if (entry->document->IsBusy()) {
                    QAction *stop = m_window->commandAction(ID_RUN_STOP);
                    m_window->updateCommandStates();
                    const CPlavo_HDoc *document = entry->document;
                    EXPECT_TRUE(QTest::qWaitFor([stop, document] { return stop->isEnabled() || document->IsIdle(); },
                                                m_pace.Scaled(3000)))
                        << "Stop is not offered while a step calculates";
                }
            }
            Keys(Qt::Key_F5, Qt::AltModifier);
            break;
        case Act::CloseYes:
        case Act::CloseNo:
            Close(action.act == Act::CloseYes);
            break;
        case Act::Next:
            Keys(Qt::Key_Tab, Qt::ControlModifier);
            break;
        case Act::Topology:
            PressTopology();
            break;
        case Act::Wait:
            Watch(150);
            break;
        case Act::WaitRunning:
            EXPECT_TRUE(QTest::qWaitFor(
                [this] {
                    CheckAlways();
                    DocumentEntry *entry = m_window->activeDocument();
                    return ::testing::Test::HasFailure() || (entry && !entry->document->IsIdle());
                },
                m_pace.Scaled(20000)))
                << "the active task does not calculate";
            break;
        case Act::WaitClock:
            WaitClock();
            break;
        case Act::WaitActiveEnd:
            if (DocumentEntry *entry = m_window->activeDocument()) {
                const CPlavo_HDoc *document = entry->document;
                WaitWhileMoving([document] { return !Busy(document); }, "the active task's run did not end");
            }
            break;
        case Act::WaitEnd:
            WaitWhileMoving([this] { return AllEnded(); }, "a run did not end");
            break;
        }
        Watch(60);
        CheckEndedRuns();
        CheckPanes();
        return !::testing::Test::HasFailure();
    }

    int OpenCount(int file) const
    {
        const std::string path = m_files[file].toLocal8Bit().toStdString();
        int count = 0;
        for (MfcDocumentWindow *window : m_window->documentWindows())
            count += static_cast<DocumentEntry *>(window)->document->m_strPathName == path;
        return count;
    }

    void Open(int file)
    {
        const qsizetype before = m_window->documentWindows().size();
        m_openPath = m_files[file];
        Keys(Qt::Key_O, Qt::ControlModifier);
        const bool opened = QTest::qWaitFor(
            [this, before] { return m_window->documentWindows().size() == before + 1; }, m_pace.Scaled(10000));
        m_openPath.clear();
        ASSERT_TRUE(opened) << "Ctrl+O opened no window";
        auto *entry = static_cast<DocumentEntry *>(m_window->documentWindows().back());
        m_runs[entry->document].file = file;
    }

    // What the user can see of a window before a command: its step, the
    // state of the step it holds, its progress and, while it is active, the
    // bar and the stage.
    std::string WindowState(DocumentEntry *entry) const
    {
        CPlavo_HDoc *document = entry->document;
        const sStepTiming timing = document->GetComputation()->GetCurrentTiming();
        std::ostringstream text;
        text << "step " << document->GetStep() << ", holds step " << timing.nStep << " in state " << timing.nState
             << ", nT " << document->GetComputation()->GetnT() << " of " << document->GetComputation()->GetnTmax()
             << ", run " << document->GetRunSerial() << ", end " << entry->progress.end << " at "
             << entry->progress.highestPercent << " %";
        if (entry == m_window->activeDocument())
            text << ", bar " << (m_progress->isVisible() ? m_progress->value() : -1) << ", stage \""
                 << Pane(m_stage).toStdString() << "\"";
        return text.str();
    }

    // The step Run Step runs: the stopped or unrun step the window holds,
    // else the next; 0 when the step it holds ended and was the last.
    int StepRunStepRuns(CPlavo_HDoc *document) const
    {
        const sStepTiming timing = document->GetComputation()->GetCurrentTiming();
        if (timing.nState != STEP_STATE_FINISHED && timing.nState != STEP_STATE_ERROR)
            return document->GetStep();
        const auto it = m_runs.find(document);
        const int steps = it == m_runs.end() ? 0 : static_cast<int>(StepFiles(it->second.file).size());
        return timing.nStep < steps ? timing.nStep + 1 : 0;
    }

    // F5 runs all steps from the current one, F8 (Run Step) one step.
    void PressRun(bool allSteps)
    {
        DocumentEntry *entry = m_window->activeDocument();
        if (!entry)
            return;
        CPlavo_HDoc *document = entry->document;
        // A user presses the key once its command is offered, as the tool
        // bar shows it.
        QAction *run = m_window->commandAction(allSteps ? ID_RUN_RUN : ID_RUN_STARTSTEP);
        // The tool bar as its timer's next tick shows it: on a busy machine
        // the tick itself comes late.
        m_window->updateCommandStates();
        if (Busy(document) || !QTest::qWaitFor([run] { return run->isEnabled(); }, m_pace.Scaled(500)))
            return;
        // Runs that ended are checked before this one may write their files
        // again.
        CheckEndedRuns();
        const int first = allSteps ? document->GetStep() : StepRunStepRuns(document);
        // Who calculates this task, or writes a file a step of its run would
        // write, as the user sees it at the key: runs end while the tool bar comes up.
        std::vector<std::string> wanted = FilesFrom(m_runs[document].file, first);
        if (!allSteps && first > 0)
            wanted.resize(std::min(wanted.size(), StepFiles(m_runs[document].file)[first - 1].size()));
        QStringList others;
        bool sameTask = false;
        for (MfcDocumentWindow *w : AllWindows()) {
            auto *other = static_cast<DocumentEntry *>(w);
            if (other == entry || !Busy(other->document))
                continue;
            const std::vector<std::string> held =
                FilesFrom(m_runs[other->document].file, other->document->GetRunFirstStep());
            const bool shares = std::any_of(wanted.begin(), wanted.end(), [&held](const std::string &f) {
                return std::find(held.begin(), held.end(), f) != held.end();
            });
            if (other->document->m_strPathName == document->m_strPathName || shares)
                others << QString::fromLocal8Bit(other->document->GetWindowName().c_str());
            if (other->document->m_strPathName == document->m_strPathName)
                sameTask = true;
        }
        const int boxesBefore = static_cast<int>(m_allBoxes.size());
        const int stoppedT = document->GetComputation()->GetnT();
        const int stepTmax = document->GetComputation()->GetnTmax();
        const bool continues = !allSteps && document->GetComputation()->GetCurrentTiming().nState ==
                                                STEP_STATE_STOPPED && stoppedT > 0 && stoppedT < stepTmax;
        const std::string before = WindowState(entry);
        const bool quiet = AllEnded();
        const std::vector<QByteArray> filesBefore = ReadFiles(FilesFrom(m_runs[document].file, 1));
        // Whatever ran before, a new run's figure starts again; a run that
        // goes on with a stopped step is followed from its first text.
        const RunState previous = m_runs[document];
        RunState &state = m_runs[document];
        state.highestShown = -1;
        state.running = true;
        state.stepOnly = !allSteps;
        state.resumedFrom = continues ? static_cast<int>(100.0 * stoppedT / stepTmax) : -1;
        state.stopAsked = false;
        state.firstBox = boxesBefore;
        // A refusal is the task's own box, whichever window is active when
        // it comes.
        m_asking = document;
        Keys(allSteps ? Qt::Key_F5 : Qt::Key_F8);
        Watch(40);
        m_asking = nullptr;
        const QString refusal = RefusalBox();
        if (!refusal.isEmpty()) {
            ++m_refusals;
            m_runs[document] = previous;
            const QString noneLeft =
                umxi18n::translate(QStringLiteral("Not started: step %1 is the last step of the task; no step is left "
                                                  "to calculate")
                                       .arg(document->GetComputation()->GetCurrentTiming().nStep));
            if (!allSteps && first == 0 && (!sameTask || refusal == noneLeft)) {
                // Nothing left: said in the window's language, nothing
                // calculated. The task comes first: its other window had
                // given the task back by the key, as its run ended then.
                EXPECT_EQ(refusal, noneLeft);
                sRunClaimHolder holder;
                EXPECT_FALSE(FindRunFilesHolder(document, {{document->m_strPathName, document->m_strPathName}}, &holder))
                    << "\"" << refusal.toStdString() << "\" while the window " << holder.window
                    << " calculates the task";
            } else {
                // The window named is one that calculates this task.
                const bool named = std::any_of(others.begin(), others.end(),
                                               [&refusal](const QString &o) { return refusal.contains(o); });
                EXPECT_TRUE(named) << "the refusal \"" << refusal.toStdString()
                                   << "\" names no window that calculates the task or writes its files ("
                                   << others.join(QStringLiteral(", ")).toStdString() << ")";
            }
            // A file as the task names it, not the whole path.
            EXPECT_FALSE(refusal.contains(QFileInfo(m_files.front()).absolutePath()))
                << "the refusal names a whole path: " << refusal.toStdString();
            // The refusal stays in the task's pane while its cause lasts;
            // once the run in its way has ended, the pane shows the task's
            // own step again.
            const QString pane = translateKernelText(entry->statusTexts.value(0));
            if (pane != refusal) {
                EXPECT_TRUE(document->RunRefusal(allSteps).empty())
                    << "the refused task's message pane: " << pane.toStdString() << ", refused with \""
                    << refusal.toStdString() << "\", now \"" << document->RunRefusal(allSteps) << "\"";
                EXPECT_EQ(pane, translateKernelText(QString::fromLocal8Bit(
                                    FormatText("Step:%d;%s", document->GetStep(), document->GetStatusText()).c_str())))
                    << "the refused task's message pane";
            }
            EXPECT_FALSE(Busy(document)) << "a refused run calculates";
            // The window is as it was; its files too.
            EXPECT_EQ(WindowState(entry), before) << "a refused run changed the window";
            // While no other window calculates, that is.
            if (quiet && AllEnded()) {
                EXPECT_TRUE(ReadFiles(FilesFrom(m_runs[document].file, 1)) == filesBefore)
                    << "a refused run changed a file of its task";
            }
            return;
        }
        EXPECT_NE(first, 0) << "Run Step after the last step was not refused";
        // Nobody was in its way: a window that still calculates the task
        // calculated it when the key came.
        for (const QString &other : others)
            EXPECT_FALSE(IsCalculating(other)) << "a run of a task whose files " << other.toStdString()
                                               << " writes was not refused";
        if (!allSteps) {
            EXPECT_EQ(document->GetRunFirstStep(), first) << "Run Step runs another step";
        }
        // From now on this run writes these files: a run that ended before
        // no longer owns what they hold.
        m_runs[document].serial = ++m_runStarts;
        for (const std::string &base : wanted)
            m_lastWriter[base] = m_runStarts;
        Note(document, std::string(allSteps ? "F5" : "F8") + " steps " + std::to_string(document->GetRunFirstStep()) +
                           "-" + std::to_string(document->GetRunLastStep()) + (continues ? ", continued" : ""));
    }

    // What the walk did with runs lately, for a failure to tell.
    void Note(const CPlavo_HDoc *document, const std::string &what)
    {
        m_history.push_back("walk step " + std::to_string(m_steps) + ": " + document->GetWindowName() + " (" +
                            std::to_string(m_runs[document].file) + ") " + what);
        if (m_history.size() > 24)
            m_history.erase(m_history.begin());
    }

    std::string History() const
    {
        std::string text = "\nthe runs before:";
        for (const std::string &line : m_history)
            text += "\n  " + line;
        return text;
    }

    // The contents of the files, as far as they are there.
    std::vector<QByteArray> ReadFiles(const std::vector<std::string> &bases) const
    {
        std::vector<QByteArray> contents;
        const QString folder = QFileInfo(m_files.front()).absolutePath() + QLatin1Char('/');
        for (const std::string &base : bases)
            for (const char *suffix : {".t", ".s"}) {
                QFile file(folder + QString::fromStdString(base) + QLatin1String(suffix));
                contents.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)"));
            }
        return contents;
    }

    // Ctrl+Tab until the nth window of the file is the active one.
    void Show(int file, int nth)
    {
        const std::string path = m_files[file].toLocal8Bit().toStdString();
        DocumentEntry *wanted = nullptr;
        int seen = 0;
        for (MfcDocumentWindow *w : m_window->documentWindows()) {
            auto *entry = static_cast<DocumentEntry *>(w);
            if (entry->document->m_strPathName == path && ++seen == nth)
                wanted = entry;
        }
        ASSERT_NE(wanted, nullptr) << "no window " << nth << " of " << path;
        for (int i = 0; i <= m_window->documentWindows().size() && m_window->activeDocument() != wanted; ++i) {
            Keys(Qt::Key_Tab, Qt::ControlModifier);
            Watch(20);
        }
        ASSERT_EQ(m_window->activeDocument(), wanted) << "Ctrl+Tab did not reach the window";
    }

    // A text the window gives: while a continued step of the active window
    // calculates, the bar stands where the step stood or above, and the
    // stage counts the calculation, never a preparation.
    void Shown(const QString &text)
    {
        if (onText)
            onText(text);
        // Each elapsed time as the window tells it.
        CheckClocks();
        DocumentEntry *entry = m_window->activeDocument();
        if (!entry || !m_stage || !m_stage->isVisible() || entry->progress.end != UmxProgress::kRunning)
            return;
        const auto run = m_runs.find(entry->document);
        int nT = 0, nTmax = 0;
        // Once the window follows the step's run (Run Step's, not the run
        // before it, whose end the window may not have seen yet).
        if (run == m_runs.end() || !run->second.running || run->second.resumedFrom < 0 ||
            !entry->document->GetRunResumes(&nT, &nTmax) || entry->progress.wholeTask)
            return;
        // While the step calculates: at its end the finish melody counts the
        // task's steps again, and the preprocessor tells so, as in any run.
        const CUmxQZHRunNode *node = entry->document->GetComputation();
        if (node->GetnT() >= node->GetnTmax())
            return;
        // "Calculation 42%", with no step prefix: Run Step runs one step.
        const QString calculation = umxi18n::tr("Расчёт %1%", "Calculation %1%");
        const QString before = calculation.section(QStringLiteral("%1"), 0, 0);
        const QString after = calculation.section(QStringLiteral("%1"), 1);
        const QString stage = m_stage->text();
        bool number = false;
        const int percent = stage.startsWith(before) && stage.endsWith(after)
                                ? stage.mid(before.size(), stage.size() - before.size() - after.size()).toInt(&number)
                                : -1;
        EXPECT_TRUE(number) << "a continued step's stage reads \"" << stage.toStdString() << "\"";
        EXPECT_TRUE(m_progress->isVisible()) << "a continued step shows no bar";
        EXPECT_GE(m_progress->value(), run->second.resumedFrom) << "the bar of a continued step starts lower";
        if (number) {
            EXPECT_EQ(percent, m_progress->value()) << "the stage and the bar disagree";
        }
    }

    const DocumentEntry *FindEntry(const CPlavo_HDoc *document) const
    {
        for (MfcDocumentWindow *w : AllWindows())
            if (static_cast<DocumentEntry *>(w)->document == document)
                return static_cast<DocumentEntry *>(w);
        return nullptr;
    }

    // Whether the window's run goes on; its thread may take a moment more to
    // end.
    bool IsCalculating(const QString &windowName) const
    {
        for (MfcDocumentWindow *w : AllWindows()) {
            auto *entry = static_cast<DocumentEntry *>(w);
            if (QString::fromLocal8Bit(entry->document->GetWindowName().c_str()) == windowName)
                return !entry->document->IsIdle();
        }
        return false;
    }

    void Close(bool yes)
    {
        DocumentEntry *entry = m_window->activeDocument();
        if (!entry)
            return;
        m_closeAnswer = yes ? QMessageBox::Yes : QMessageBox::No;
        const bool busy = Busy(entry->document);
        m_asking = entry->document;
        documentwalk::ClickActiveCloseButton(m_window);
        Watch(40);
        m_asking = nullptr;
        const bool asked = m_boxes.contains(StopQuestion());
        if (asked && yes)
            m_runs[entry->document].stopAsked = true;
        if (asked && !yes) {
            EXPECT_TRUE(m_window->documentWindows().contains(entry)) << "No closed the window";
            EXPECT_TRUE(entry->subWindow->isVisible());
        }
        if (!busy && !asked && m_window->documentWindows().contains(entry))
            ADD_FAILURE() << "a task that does not calculate did not close";
        if (asked && yes) {
            EXPECT_TRUE(QTest::qWaitFor([entry] { return !Busy(entry->document); }, m_pace.Scaled(30000)))
                << "Yes did not stop the run";
        }
    }

    // F4 during a step's calculation says why the topology output does not
    // change, in the task's own box; otherwise it switches the output.
    void PressTopology()
    {
        DocumentEntry *entry = m_window->activeDocument();
        if (!entry)
            return;
        CPlavo_HDoc *document = entry->document;
        const bool calculating = document->IsBusy();
        const int before = document->IsTopologyOutput();
        m_asking = document;
        Keys(Qt::Key_F4);
        Watch(40);
        m_asking = nullptr;
        const QString refused =
            umxi18n::translate(QStringLiteral("The topology file is written when the calculation is stopped or finished."));
        const bool told = m_boxes.contains(refused);
        if (calculating && document->IsBusy()) {
            EXPECT_TRUE(told) << "F4 during a calculation said nothing";
        }
        if (told) {
            EXPECT_EQ(document->IsTopologyOutput(), before) << "F4 during a calculation switched the topology output";
        } else {
            EXPECT_NE(document->IsTopologyOutput(), before) << "F4 did not switch the topology output";
        }
    }

    // Every window that calculates tells in its pane an elapsed time it had
    // not told when the wait began, of 2 s or more.
    void WaitClock()
    {
        std::map<const CPlavo_HDoc *, QString> before;
        for (MfcDocumentWindow *w : AllWindows())
            before[static_cast<DocumentEntry *>(w)->document] = static_cast<DocumentEntry *>(w)->statusTexts.value(0);
        WaitWhileMoving(
            [this, &before] {
                for (MfcDocumentWindow *w : AllWindows()) {
                    auto *entry = static_cast<DocumentEntry *>(w);
                    if (!Busy(entry->document))
                        continue;
                    const QString text = entry->statusTexts.value(0);
                    int step = 0, seconds = 0;
                    if (text == before[entry->document] || !ElapsedTime(text, &step, &seconds) || seconds < 2)
                        return false;
                }
                return true;
            },
            "a calculating window told no elapsed time");
    }

    // Waits until done() while the runs move on; fails, with where every
    // thread stands, once nothing has moved for the stall limit.
    void WaitWhileMoving(const std::function<bool()> &done, const char *what)
    {
        std::string mark = Movement();
        QElapsedTimer still;
        still.start();
        for (;;) {
            CheckAlways();
            if (::testing::Test::HasFailure() || done())
                return;
            QTest::qWait(10);
            const std::string now = Movement();
            if (now != mark) {
                mark = now;
                still.restart();
            } else if (still.elapsed() > m_pace.StallMs()) {
                ADD_FAILURE() << what << ": nothing moved for " << still.elapsed() / 1000 << " s\n"
                              << mark << "\nthe threads:\n" << threadstacks::all();
                return;
            }
        }
    }

    // What moves while runs go on: each window's step, time steps, run and
    // thread state and pane texts, and the boxes shown.
    std::string Movement() const
    {
        std::ostringstream text;
        for (MfcDocumentWindow *w : AllWindows()) {
            auto *entry = static_cast<DocumentEntry *>(w);
            CPlavo_HDoc *document = entry->document;
            if (!Busy(document))
                continue;
            text << document->GetWindowName() << ": step " << document->GetStep() << ", nT "
                 << document->GetComputation()->GetnT() << " of " << document->GetComputation()->GetnTmax()
                 << (document->IsBusy() ? ", calculating" : "") << (document->IsRunning() ? ", running" : "")
                 << (document->IsCalcThreadAlive() ? ", thread alive" : "") << ", panes \""
                 << entry->statusTexts.value(0).toStdString() << "\" \"" << entry->statusTexts.value(1).toStdString()
                 << "\"\n";
        }
        text << m_allBoxes.size() << " boxes";
        return text.str();
    }

    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        documentwalk::TypeInto(m_window, key, modifiers);
    }

    void AnswerModal()
    {
        QWidget *modal = shownModal();
        if (!modal || m_answering)
            return;
        m_answering = true;
        struct Done
        {
            bool &flag;
            ~Done() { flag = false; }
        } done{m_answering};
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            answerFileDialog(files, m_openPath);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            ADD_FAILURE() << "an unexpected window: " << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        m_boxes << box->text();
        m_allBoxes << Box{box->text(), box->windowTitle()};
        CheckBoxTitle(box->text(), box->windowTitle());
        if (onBox)
            onBox(box);
        QAbstractButton *button = box->button(m_closeAnswer);
        if (!button || box->text() != StopQuestion())
            button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().front();
        if (button)
            button->click();
    }

    // The window a box title names: the program's title with the task's
    // window, "Plavex H analyzer - [half.tpl]"; null when it names none.
    const CPlavo_HDoc *OwnerOf(const QString &title) const
    {
        const QString program = umxi18n::translate(QString::fromLocal8Bit(appInfo().windowTitle));
        for (MfcDocumentWindow *w : AllWindows()) {
            const CPlavo_HDoc *document = static_cast<DocumentEntry *>(w)->document;
            if (title == program + QStringLiteral(" - [") + QString::fromLocal8Bit(document->GetWindowName().c_str()) +
                             QLatin1Char(']'))
                return document;
        }
        return nullptr;
    }

    // Every box carries the program's title and names the task whose run or
    // command raised it, whichever window is active: the question before a
    // close and a refused run the window acted on (any calculating one when
    // the program closes), the end of a run a window of a task that ends short.
    void CheckBoxTitle(const QString &text, const QString &title)
    {
        const std::string what = "the box \"" + text.toStdString() + "\" titled \"" + title.toStdString() + "\"";
        const CPlavo_HDoc *owner = OwnerOf(title);
        if (!owner) {
            ADD_FAILURE() << what << " names no task window";
            return;
        }
        const bool question = text == StopQuestion();
        const bool answer =
            question || text.startsWith(RefusalMark()) ||
            text == umxi18n::translate(
                        QStringLiteral("The topology file is written when the calculation is stopped or finished."));
        if (answer) {
            if (m_asking)
                EXPECT_EQ(owner, m_asking) << what << " is not of " << m_asking->GetWindowName();
            else if (question && m_closing)
                EXPECT_TRUE(Busy(owner)) << what << " asks about a task that does not calculate";
            else
                ADD_FAILURE() << what << " came without an action of the user";
            return;
        }
        // The end of a run, which comes by itself whenever the run ends.
        const auto run = m_runs.find(owner);
        const int file = run == m_runs.end() ? -1 : run->second.file;
        EXPECT_TRUE(file == kHalf || file == kSlowHalf || file == kBroken)
            << what << " tells the end of a task that ends whole";
    }

    // The texts of the boxes that came before `first` are left out.
    bool BoxCame(const CPlavo_HDoc *owner, int first, const std::function<bool(const QString &)> &text) const
    {
        for (qsizetype i = std::min<qsizetype>(first, m_allBoxes.size()); i < m_allBoxes.size(); ++i)
            if (OwnerOf(m_allBoxes[i].title) == owner && text(m_allBoxes[i].text))
                return true;
        return false;
    }

    static QString StopQuestion()
    {
        return umxi18n::tr("Идёт расчёт. Остановить и закрыть?", "Computation in progress. Stop and close?");
    }

    static QString RefusalMark()
    {
        return umxi18n::translate(QStringLiteral("Not started: this task is being calculated in the window W"))
                   .section(QLatin1Char(':'), 0, 0) +
               QLatin1Char(':');
    }

    QString RefusalBox() const
    {
        const QString mark = RefusalMark();
        for (const QString &text : m_boxes)
            if (text.startsWith(mark))
                return text;
        return QString();
    }

    QList<MfcDocumentWindow *> AllWindows() const
    {
        return m_window->documentWindows() + m_window->closedDocumentWindows();
    }

    bool AllEnded() const
    {
        const QList<MfcDocumentWindow *> all = AllWindows();
        return std::none_of(all.begin(), all.end(),
                            [](MfcDocumentWindow *w) { return Busy(static_cast<DocumentEntry *>(w)->document); });
    }

    // Time passes with the invariants that hold at every moment watched.
    void Watch(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            QTest::qWait(10);
            CheckAlways();
        } while (clock.elapsed() < ms && !::testing::Test::HasFailure());
    }

    void CheckAlways()
    {
        // No task runs twice.
        std::map<std::string, QStringList> calculating;
        for (MfcDocumentWindow *w : AllWindows()) {
            auto *entry = static_cast<DocumentEntry *>(w);
            if (!entry->document->IsIdle())
                calculating[entry->document->m_strPathName] << QString::fromLocal8Bit(entry->document->GetWindowName().c_str());
        }
        for (const auto &task : calculating)
            EXPECT_EQ(task.second.size(), 1) << task.first << " calculates in " << task.second.join(QStringLiteral(", ")).toStdString();
        // A closed task does not calculate once its close was answered.
        for (MfcDocumentWindow *w : m_window->closedDocumentWindows())
            if (!static_cast<DocumentEntry *>(w)->document->IsIdle() && !shownModal())
                ADD_FAILURE() << "the closed " << static_cast<DocumentEntry *>(w)->document->GetWindowName() << " calculates";
        CheckClocks();
        CheckProgress();
        if (onWatch)
            onWatch();
    }

    // Each window's elapsed time counts its own step: told again and again,
    // it never goes back, whatever steps other windows start meanwhile. A
    // text of another kind between two tellings starts the count anew.
    void CheckClocks()
    {
        for (MfcDocumentWindow *w : AllWindows()) {
            auto *entry = static_cast<DocumentEntry *>(w);
            const CPlavo_HDoc *document = entry->document;
            ClockState &clock = m_clocks[document];
            int step = 0, seconds = 0;
            if (!ElapsedTime(entry->statusTexts.value(0), &step, &seconds)) {
                clock = ClockState();
                continue;
            }
            if (clock.serial == document->GetRunSerial() && clock.step == step) {
                EXPECT_GE(seconds, clock.seconds)
                    << document->GetWindowName() << "'s elapsed time went back from " << clock.seconds << " s to "
                    << seconds << " s in step " << step;
            }
            clock = ClockState{document->GetRunSerial(), step, seconds};
        }
    }

    // The figure of the active task's run: it never falls within the run,
    // and never stands above what the steps finished and the current step's
    // own time steps give (read after it, so they can only be further on).
    void CheckProgress()
    {
        DocumentEntry *entry = m_window->activeDocument();
        if (!entry || !m_progress || !m_progress->isVisible() || entry->document->IsIdle())
            return;
        const int shown = m_progress->value();
        const UmxProgress &progress = entry->progress;
        CPlavo_HDoc *document = entry->document;
        const int step = document->GetStep();
        const int nT = document->GetComputation()->GetnT();
        const int nTmax = document->GetComputation()->GetnTmax();
        if (document->IsIdle())
            return;
        const int n = std::max(0, std::max(step, progress.lastStep) - progress.firstStep);
        const double f = nTmax > 0 ? std::min(1.0, static_cast<double>(nT) / nTmax) : 0.0;
        const double bound = (std::max(0, step - progress.firstStep) + f) / (n + 1) * 100.0;
        EXPECT_LE(shown, static_cast<int>(std::floor(bound + 1e-9)))
            << "the bar shows " << shown << " % at step " << step << " of " << progress.firstStep << ".."
            << progress.lastStep << ", nT " << nT << " of " << nTmax << " (" << Pane(m_stage).toStdString() << ")";
        RunState &run = m_runs[document];
        EXPECT_GE(shown, run.highestShown) << "the bar went back";
        run.highestShown = std::max(run.highestShown, shown);
    }

    // A run that ended short tells it: its window's pane shows `pane`, and a
    // box of that window whose text is `box` comes, maybe a while after the
    // run's thread has ended. A window closed before that tells nothing.
    void CheckToldEnd(const RunState &run, const CPlavo_HDoc *document, const std::function<bool(const QString &)> &box,
                      const std::function<bool(const QString &)> &pane, const char *what)
    {
        const DocumentEntry *entry = FindEntry(document);
        const auto open = [this, entry] { return entry && m_window->documentWindows().contains(entry); };
        const int first = run.firstBox;
        const bool boxCame = QTest::qWaitFor([&] { return BoxCame(document, first, box) || !open(); },
                                             m_pace.Scaled(3000));
        if (!open())
            return;
        EXPECT_TRUE(boxCame && BoxCame(document, first, box))
            << "no box of " << document->GetWindowName() << " tells " << what << "; boxes since its run: "
            << BoxesSince(first);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane(entry->statusTexts.value(0)); }, m_pace.Scaled(3000)))
            << "the message pane of " << document->GetWindowName() << " does not tell " << what << ": "
            << entry->statusTexts.value(0).toStdString();
    }

    std::string BoxesSince(int first) const
    {
        std::string text;
        for (qsizetype i = std::min<qsizetype>(first, m_allBoxes.size()); i < m_allBoxes.size(); ++i)
            text += "\"" + m_allBoxes[i].text.toStdString() + "\" (" + m_allBoxes[i].title.toStdString() + ") ";
        return text;
    }

    // Runs that have ended since: how they ended and what they wrote.
    void CheckEndedRuns()
    {
        for (auto &entry : m_runs) {
            RunState &run = entry.second;
            const CPlavo_HDoc *document = entry.first;
            if (!run.running || Busy(document))
                continue;
            run.running = false;
            ++m_runsChecked;
            Note(document, "ended with " + std::to_string(document->GetRunResult()) +
                               (run.stepOnly ? std::string(document->GetStepCompleted() ? ", step done" : ", step not done")
                                             : std::string()));
            if (run.stepOnly) {
                CheckEndedStep(run, const_cast<CPlavo_HDoc *>(document));
                continue;
            }
            const int result = document->GetRunResult();
            if (run.file == kBroken) {
                // The window says why: the pane, and a box of its own for the
                // user who ran it, whichever window is active.
                EXPECT_EQ(result, UMX_EXIT_TASK_ERROR);
                const QString reason = QString::fromLocal8Bit(document->GetRunFailure().c_str());
                EXPECT_TRUE(reason.contains(QStringLiteral("#EOF"))) << reason.toStdString();
                CheckToldEnd(run, document, [](const QString &text) { return text.contains(QStringLiteral("#EOF")); },
                             [](const QString &pane) { return pane.contains(QStringLiteral("#EOF")); },
                             "why the task did not load");
                continue;
            }
            if ((run.file == kHalf || run.file == kSlowHalf) && result != UMX_EXIT_STOPPED) {
                // The end says which steps are calculated and which not: the
                // pane and the box; the first step's files are whole.
                EXPECT_EQ(result, UMX_EXIT_TASK_ERROR);
                const bool fromFirst = document->GetRunFirstStep() == 1;
                const QString summary = QString::fromLocal8Bit(document->GetRunSummary().c_str());
                EXPECT_EQ(summary, fromFirst ? QStringLiteral("Steps calculated: 1; not calculated: 2") : QString());
                const QString boxStart = fromFirst ? umxi18n::translate(summary)
                                                   : umxi18n::translate(QStringLiteral("The task is not calculated: %1"))
                                                         .section(QLatin1Char(':'), 0, 0);
                // A run from the first step ends with its summary in the pane.
                CheckToldEnd(
                    run, document, [&boxStart](const QString &text) { return text.startsWith(boxStart); },
                    [fromFirst, &summary](const QString &pane) { return !fromFirst || pane == summary; },
                    "the steps calculated and not");
                EXPECT_FALSE(QString::fromLocal8Bit(document->GetRunFailure().c_str()).isEmpty());
                if (fromFirst && WritesLast(run, StepFiles(run.file).front().front())) {
                    const QString first = QString::fromStdString(StepFiles(run.file).front().front()) + ".t";
                    const SignalRows rows = ReadSignalRows(QFileInfo(m_files.front()).absolutePath() + '/' + first);
                    EXPECT_TRUE(rows.whole && rows.rows > 100) << first.toStdString() << ": " << rows.problem;
                }
                continue;
            }
            if (run.file == kFailing && result != UMX_EXIT_STOPPED) {
                // Calculated with errors: the pane's last text lists the
                // failed step with its frequency.
                EXPECT_EQ(result, UMX_EXIT_CALCULATED_WITH_ERRORS);
                const QString summary = QString::fromLocal8Bit(document->GetRunSummary().c_str());
                EXPECT_TRUE(summary.startsWith(QStringLiteral("Calculated with errors at 1 step(s): 2 (10 GHz)")))
                    << summary.toStdString();
                const DocumentEntry *entry = FindEntry(document);
                if (entry && m_window->documentWindows().contains(entry)) {
                    EXPECT_TRUE(QTest::qWaitFor([entry, &summary] { return entry->statusTexts.value(0) == summary; },
                                                m_pace.Scaled(3000)))
                        << "the message pane: " << entry->statusTexts.value(0).toStdString();
                }
                continue;
            }
            const QString signal = QString::fromLocal8Bit(
                const_cast<CPlavo_HDoc *>(document)->GetIndanOutput()->GetSignalName());
            if (signal.isEmpty()) {
                EXPECT_TRUE(run.stopAsked) << "a run that was not stopped read no step";
                continue;
            }
            if (run.stopAsked)
                EXPECT_TRUE(result == UMX_EXIT_CALCULATED || result == UMX_EXIT_STOPPED) << "result " << result;
            else
                EXPECT_EQ(result, UMX_EXIT_CALCULATED) << document->GetWindowName() << " did not calculate";
            // A run stopped after reading its step and before creating its
            // signal file (a slow machine, valgrind) wrote nothing: fine.
            if (result == UMX_EXIT_STOPPED && !QFileInfo::exists(signal))
                continue;
            const SignalRows rows = ReadSignalRows(signal);
            EXPECT_TRUE(rows.whole) << signal.toStdString() << ": " << rows.problem;
            if (result != UMX_EXIT_CALCULATED)
                continue;
            // Every step of a calculated run wrote its own files whole, with
            // one header, whatever another window calculated meanwhile.
            const auto steps = StepFiles(run.file);
            for (int step = document->GetRunFirstStep(); step <= document->GetRunLastStep(); ++step) {
                const QString path = QFileInfo(m_files.front()).absolutePath() + QLatin1Char('/') +
                                     QString::fromStdString(steps[step - 1].front()) + QStringLiteral(".t");
                if (!WritesLast(run, steps[step - 1].front()))
                    continue;
                const SignalRows stepRows = ReadSignalRows(path);
                EXPECT_TRUE(stepRows.whole) << path.toStdString() << " of step " << step << ": " << stepRows.problem;
                if (!stepRows.whole)
                    continue;
                int &reference = m_completeRows[std::to_string(run.file) + ":" + std::to_string(step)];
                if (reference == 0)
                    reference = stepRows.rows;
                EXPECT_EQ(stepRows.rows, reference) << path.toStdString() << " of a calculated run" << History();
                EXPECT_GT(stepRows.rows, 100);
            }
        }
    }

    // Whether no run started after this one writes the file base: what the
    // file holds is this run's.
    bool WritesLast(const RunState &run, const std::string &base) const
    {
        const auto it = m_lastWriter.find(base);
        return it != m_lastWriter.end() && it->second == run.serial;
    }

    // A run of one step calculates its step to the end, unless it was
    // stopped or the step fails: its signal file is whole from its first time
    // step, with the rows of any whole run of that step, whether the step went
    // on after a stop or not. A continued step ends as any run: "Done".
    void CheckEndedStep(const RunState &run, CPlavo_HDoc *document)
    {
        const int step = document->GetRunFirstStep();
        const bool fails = run.file == kBroken || (run.file == kFailing && step == 2) ||
                           ((run.file == kHalf || run.file == kSlowHalf) && step == 2);
        if (!run.stopAsked && !fails) {
            EXPECT_TRUE(document->GetStepCompleted())
                << document->GetWindowName() << " did not calculate step " << step;
        }
        if (fails) {
            EXPECT_FALSE(document->GetStepCompleted()) << "step " << step << " of a failing task calculated";
        }
        if (!document->GetStepCompleted())
            return;
        const auto steps = StepFiles(run.file);
        ASSERT_LE(step, static_cast<int>(steps.size()));
        const std::string &base = steps[step - 1].front();
        const QString path = QFileInfo(m_files.front()).absolutePath() + QLatin1Char('/') +
                             QString::fromStdString(base) + QStringLiteral(".t");
        const SignalRows rows = ReadSignalRows(path);
        if (WritesLast(run, base)) {
            EXPECT_TRUE(rows.whole) << path.toStdString() << " of Run Step " << step << ": " << rows.problem;
        }
        if (rows.whole && WritesLast(run, base)) {
            int &reference = m_completeRows[std::to_string(run.file) + ":" + std::to_string(step)];
            if (reference == 0)
                reference = rows.rows;
            EXPECT_EQ(rows.rows, reference) << path.toStdString() << " of Run Step" << History();
            EXPECT_GT(rows.rows, 100);
        }
        const DocumentEntry *entry = FindEntry(document);
        int nT = 0, nTmax = 0;
        if (run.resumedFrom < 0 || !document->GetRunResumes(&nT, &nTmax) || entry != m_window->activeDocument())
            return;
        const QString done = umxi18n::tr("Готово", "Done");
        EXPECT_TRUE(QTest::qWaitFor([this, &done] { return Pane(m_stage) == done; }, m_pace.Scaled(3000)))
            << "a continued step ends with \"" << Pane(m_stage).toStdString() << "\"";
        EXPECT_TRUE(m_progress->isVisible() && m_progress->value() == 100) << "the bar at the end of a continued step";
        ++m_continued;
    }

    // The panes speak of the active task: its own last texts, a bar only for
    // a task that ran, and 100 % only once its run has ended.
    void CheckPanes()
    {
        DocumentEntry *entry = m_window->activeDocument();
        if (!entry)
            return;
        auto *message = m_window->findChild<QLabel *>(QStringLiteral("umxStatusMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), translateKernelText(entry->statusTexts.value(0)))
            << "the message pane does not show the active task's own text";
        const bool ran = entry->progress.end != UmxProgress::kNoEnd || Busy(entry->document);
        if (!ran) {
            EXPECT_FALSE(m_progress->isVisible()) << "a bar under a task that did not run";
        }
        if (m_progress->isVisible() && m_progress->value() == 100 && Busy(entry->document)) {
            CPlavo_HDoc *document = entry->document;
            EXPECT_TRUE(document->GetStep() >= entry->progress.lastStep &&
                        document->GetComputation()->GetnT() >= document->GetComputation()->GetnTmax())
                << "100 % while the run is short of its end (" << Pane(m_stage).toStdString() << ")";
        }
    }

    MainWindow *m_window;
    QStringList m_files;
    const WalkPace &m_pace;
    QProgressBar *m_progress = nullptr;
    QLabel *m_stage = nullptr;
    QTimer m_watch;
    QString m_openPath;
    QMessageBox::StandardButton m_closeAnswer = QMessageBox::Yes;
    QStringList m_boxes;
    QList<Box> m_allBoxes;
    // The task whose box the action under way may raise: F5, F4, a close.
    const CPlavo_HDoc *m_asking = nullptr;
    // The program window closes: each calculating task asks.
    bool m_closing = false;
    // How Finish closes the program window (RunRandom chooses).
    int m_finishWay = 0;
    std::map<const CPlavo_HDoc *, ClockState> m_clocks;
    bool m_answering = false;
    std::map<const CPlavo_HDoc *, RunState> m_runs;
    // Rows of a calculated step's signal file, by task and step.
    std::map<std::string, int> m_completeRows;
    std::vector<std::string> m_history;
    // The run that last started writing each file base.
    std::map<std::string, int> m_lastWriter;
    int m_runStarts = 0;
    int m_steps = 0;
    int m_runsChecked = 0;
    int m_refusals = 0;
    int m_continued = 0;
    QMetaObject::Connection m_shown;
};

class KernelRunWalk : public KernelWindowTasks
{
protected:
    static void SetUpTestSuite() { StartThemed("umxkrunwalk"); }

    void SetUp() override
    {
        KernelWindowTasks::SetUp();
        // One sweep thread each: the walks run beside other tests.
        qputenv("UMX_SWEEP_THREADS", "1");
        qunsetenv("UMX_GPU");
        m_files.clear();
        m_files << Write(QStringLiteral("slow.tpl"), FineGuide({20}, 4, 0.1, "slow"))
                << Write(QStringLiteral("multi.tpl"), FineGuide({20, 21, 22, 23}, 2, 0.2, "multi"))
                << Write(QStringLiteral("quick.tpl"), FineGuide({20}, 1, 0.5, "quick"))
                << Write(QStringLiteral("broken.tpl"), FineGuide({20}, 1, 0.5, "broken", false))
                << Write(QStringLiteral("long.tpl"), StepsWriting({"long0", "long1", "long2", "long3"}, 2, 0.2, "long"))
                << Write(QStringLiteral("other.tpl"), StepsWriting({"long3"}, 4, 0.1, "other"))
                << Write(QStringLiteral("half.tpl"), HalfReadable())
                << Write(QStringLiteral("lasting.tpl"), FineGuide({20}, 300, 0.1, "lasting"))
                << Write(QStringLiteral("shalf.tpl"), HalfReadable("shalf", 4, 0.1))
                << Write(QStringLiteral("failing.tpl"), FineGuide({20, 10}, 1, 0.5, "failing"))
                << Write(QStringLiteral("ta.tpl"), StepsWriting({"ta1", "s"}, 4, 0.1, "ta"))
                << Write(QStringLiteral("tc.tpl"), StepsWriting({"s"}, 12, 0.1, "tc"))
                << Write(QStringLiteral("three.tpl"), StepsWriting({"three0", "three1", "three2"}, 8, 0.1, "three"));
        m_pace = std::make_unique<WalkPace>(Write(QStringLiteral("pace.tpl"), FineGuide({20}, 1, 0.5, "pace")));
    }

    QStringList m_files;
    std::unique_ptr<WalkPace> m_pace;
};

struct RunSequence
{
    const char *name;
    std::vector<Action> actions;
};

std::vector<RunSequence> RunSequences()
{
    using A = Act;
    const Action slow{A::Open, kSlow}, multi{A::Open, kMulti}, quick{A::Open, kQuick}, broken{A::Open, kBroken},
        longTask{A::Open, kLong}, other{A::Open, kOther}, lasting{A::Open, kLasting},
        slowHalf{A::Open, kSlowHalf}, ta{A::Open, kTa}, tc{A::Open, kTc}, three{A::Open, kThree};
    return {
        {"run, stop, F5 again", {slow, {A::Run}, {A::WaitRunning}, {A::Stop}, {A::WaitEnd}, {A::Run}, {A::WaitEnd}}},
        {"close a calculating task with Yes, then F5 on another",
         {quick, slow, {A::Run}, {A::WaitRunning}, {A::CloseYes}, {A::Run}, {A::WaitEnd}, {A::Run}, {A::WaitEnd}}},
        {"close a calculating task with No, then F5 on another",
         {quick, slow, {A::Run}, {A::WaitRunning}, {A::CloseNo}, {A::Next}, {A::Run}, {A::WaitEnd}}},
        {"open a task twice and run both",
         {slow, slow, {A::Run}, {A::WaitRunning}, {A::Next}, {A::Run}, {A::WaitEnd}, {A::Run}, {A::WaitEnd}}},
        {"run a task that does not load", {broken, {A::Run}, {A::WaitEnd}, quick, {A::Run}, {A::WaitEnd}}},
        {"four steps to their end", {multi, {A::Run}, {A::WaitEnd}}},
        {"stop in the second window of a task, run the first",
         {multi, multi, {A::Run}, {A::WaitRunning}, {A::Stop}, {A::WaitEnd}, {A::Next}, {A::Run}, {A::WaitEnd}}},
        {"four steps run, F5 on a task whose one step writes the fourth's file",
         {longTask, other, {A::Next}, {A::Run}, {A::WaitRunning}, {A::Next}, {A::Run}, {A::WaitEnd}, {A::Run},
          {A::WaitEnd}}},
        {"one step runs, F5 on a task whose fourth step writes its file",
         {longTask, other, {A::Run}, {A::WaitRunning}, {A::Next}, {A::Run}, {A::WaitEnd}, {A::Run}, {A::WaitEnd}}},
        {"two steps, the second does not read, then F5 on it again",
         {{A::Open, kHalf}, {A::Run}, {A::WaitEnd}, {A::Run}, {A::WaitEnd}}},
        {"four steps to their end, then the task sharing the last file, then the last step again",
         {longTask, other, {A::Next}, {A::Run}, {A::WaitEnd}, {A::Next}, {A::Run}, {A::WaitRunning}, {A::Next},
          {A::Run}, {A::WaitEnd}}},
        {"F5 on a task whose second step does not read, another task opened at once",
         {slowHalf, {A::Run}, quick, {A::WaitEnd}, {A::Wait}}},
        {"F5 on a task whose second step does not read, then the other window",
         {quick, slowHalf, {A::Run}, {A::Next}, {A::WaitEnd}, {A::Wait}}},
        {"two runs at once keep their own elapsed times",
         {lasting, {A::Run}, {A::WaitClock}, quick, {A::Run}, {A::WaitActiveEnd}, {A::WaitClock}, {A::Next},
          {A::Stop}, {A::WaitEnd}}},
        {"View > Topology while a step calculates, then after the stop",
         {lasting, {A::Run}, {A::WaitClock}, {A::Topology}, {A::Stop}, {A::WaitEnd}, {A::Topology}}},
        {"Run Step after the last step, once F5 was refused and another window stopped a step writing the same file",
         {ta, {A::Run}, {A::WaitEnd}, ta, {A::Run}, {A::WaitRunning}, {A::Show, kTa, 1}, {A::Run}, {A::WaitEnd}, tc,
          {A::RunStep}, {A::WaitCounting}, {A::Stop}, {A::WaitEnd}, {A::Show, kTa, 1}, {A::RunStep}, {A::RunStep}}},
        {"Run Step after the last step, another window stopped a step writing the same file",
         {ta, {A::Run}, {A::WaitEnd}, tc, {A::RunStep}, {A::WaitCounting}, {A::Stop}, {A::WaitEnd}, {A::Show, kTa, 1},
          {A::RunStep}}},
        {"Run Step on a stopped step whose signal file another window wrote since runs it from its start",
         {tc, {A::RunStep}, {A::WaitCounting}, {A::Stop}, {A::WaitEnd}, ta, {A::Run}, {A::WaitEnd}, {A::Show, kTc, 1},
          {A::RunStep}, {A::WaitEnd}, {A::RunStep}}},
        {"three steps, F5 stopped in the first, Run Step goes on with it, Run Step runs the next ones",
         {three, three, {A::Run}, {A::WaitEnd}, {A::Show, kThree, 1}, {A::Run}, {A::WaitCounting}, {A::Stop},
          {A::WaitEnd}, {A::RunStep}, {A::WaitEnd}, {A::RunStep}, {A::WaitCounting}, {A::Stop}, {A::WaitEnd},
          {A::RunStep}, {A::WaitEnd}, {A::RunStep}, {A::WaitEnd}, {A::RunStep}}},
    };
}

std::unique_ptr<MainWindow> FreshWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->resize(1130, 700);
    return window;
}

TEST_F(KernelRunWalk, RunsFollowEveryUserSequence)
{
    const std::vector<RunSequence> sequences = RunSequences();
    int steps = 0, runs = 0, refusals = 0, continued = 0;
    for (const RunSequence &sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        const std::unique_ptr<MainWindow> window = FreshWindow();
        if (!documentwalk::ActivateFrame(window.get()))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        RunWalk walk(window.get(), m_files, *m_pace);
        const bool passed = walk.Run(sequence.actions, sequence.name);
        walk.Finish(sequence.name);
        steps += walk.Steps();
        runs += walk.RunsChecked();
        refusals += walk.Refusals();
        continued += walk.ContinuedSteps();
        ResetRunOptions();
        if (!passed)
            break;
    }
    std::printf("[ run walk ] %zu sequences, %d steps, %d runs checked, %d refused, %d continued steps\n",
                sequences.size(), steps, runs, refusals, continued);
    // Three steps stopped and gone on with: twice.
    if (!::testing::Test::HasFailure()) {
        EXPECT_EQ(continued, 2);
    }
}

TEST_F(KernelRunWalk, RunsFollowSeededRandomWalks)
{
    for (unsigned seed : documentwalk::Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::unique_ptr<MainWindow> window = FreshWindow();
        if (!documentwalk::ActivateFrame(window.get()))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        RunWalk walk(window.get(), m_files, *m_pace);
        const bool passed = walk.RunRandom(seed, 220);
        walk.Finish("seed " + std::to_string(seed));
        std::printf("[ run walk ] seed %u: %d steps, %d runs checked, %d refused%s\n", seed, walk.Steps(),
                    walk.RunsChecked(), walk.Refusals(), passed ? "" : ", failed");
        ResetRunOptions();
        if (!passed)
            return;
    }
}

// A refused run, a task that does not load and Run Step with no step left
// say why in the window, in either language: the box and the message pane. Pictures of both for a
// person to look at with UMX_SCREENSHOT_DIR (on a screen: run_under_xvfb.sh).
class KernelRunPictures : public KernelRunWalk
{
protected:
    // The body in Russian, then in English, each with a program window of
    // its own and the suffix of its pictures. False when the platform
    // activates no window.
    bool InEitherLanguage(const std::function<void(MainWindow *, bool russian, const QString &suffix)> &body)
    {
        bool shown = true;
        for (const bool russian : {true, false}) {
            SCOPED_TRACE(russian ? "Russian" : "English");
            umxi18n::setLanguage(russian ? 1 : 2);
            const std::unique_ptr<MainWindow> window = FreshWindow();
            shown = documentwalk::ActivateFrame(window.get());
            if (!shown)
                break;
            body(window.get(), russian, russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png"));
            // The program window closes: the next one is a program of its own.
            ResetRunOptions();
        }
        umxi18n::setLanguage(2);
        return shown;
    }
};

TEST_F(KernelRunPictures, RefusalAndLoadErrorSayWhyInEitherLanguage)
{
    using A = Act;
    const bool windowShown = InEitherLanguage([this](MainWindow *window, bool russian, const QString &suffix) {
        auto *message = window->findChild<QLabel *>(QStringLiteral("umxStatusMessage"));
        ASSERT_NE(message, nullptr);
        RunWalk walk(window, m_files, *m_pace);
        QString picture;
        // The pane as the refusal's box comes up: the slow run in the way
        // may end soon after, and then the pane rightly gives way.
        QString paneAtBox;
        walk.onBox = [&picture, &paneAtBox, message](QMessageBox *) {
            paneAtBox = message->text();
            if (picture.isEmpty())
                return;
            QTest::qWait(200);
            saveScreenScreenshot(picture);
        };

        picture = QStringLiteral("kernel_run_refused") + suffix;
        ASSERT_TRUE(walk.Run({{A::Open, kSlow}, {A::Open, kSlow}, {A::Run}, {A::WaitRunning}, {A::Next}, {A::Run}},
                             "a task run in two windows"));
        const QString refusal = russian ? QString::fromUtf8("Расчёт не начат: это задание уже считается в окне slow.tpl:2")
                                        : QStringLiteral("Not started: this task is being calculated in the window slow.tpl:2");
        ASSERT_FALSE(walk.Boxes().isEmpty());
        EXPECT_EQ(walk.Boxes().back(), refusal);
        EXPECT_EQ(paneAtBox, refusal);
        saveScreenshot(window, QStringLiteral("kernel_run_refused_window") + suffix);

        picture = QStringLiteral("kernel_load_error") + suffix;
        ASSERT_TRUE(walk.Run({{A::Open, kBroken}, {A::Run}, {A::WaitEnd}, {A::Wait}}, "a task without #EOF"));
        const QString failed = russian ? QString::fromUtf8("Задание не рассчитано: ") : QStringLiteral("The task is not calculated: ");
        EXPECT_TRUE(walk.Boxes().back().startsWith(failed) && walk.Boxes().back().contains(QStringLiteral("Missing #EOF")))
            << walk.Boxes().back().toStdString();
        const QString pane = russian ? QString::fromUtf8("Шаг:1;") : QStringLiteral("Step:1;");
        EXPECT_TRUE(message->text().startsWith(pane) && message->text().contains(QStringLiteral("Missing #EOF")))
            << message->text().toStdString();
        picture.clear();
        saveScreenshot(window, QStringLiteral("kernel_load_error_window") + suffix);

        picture = QStringLiteral("kernel_run_partial") + suffix;
        ASSERT_TRUE(walk.Run({{A::Open, kHalf}, {A::Run}, {A::WaitEnd}, {A::Wait}}, "a task whose second step does not read"));
        const QString partial = russian ? QString::fromUtf8("Рассчитаны шаги: 1; не рассчитаны: 2")
                                        : QStringLiteral("Steps calculated: 1; not calculated: 2");
        EXPECT_TRUE(walk.Boxes().back().startsWith(partial + QLatin1Char('\n'))) << walk.Boxes().back().toStdString();
        EXPECT_EQ(message->text(), partial);
        picture.clear();
        saveScreenshot(window, QStringLiteral("kernel_run_partial_window") + suffix);

        // Run Step once the task's last step is calculated: nothing left.
        picture = QStringLiteral("kernel_run_step_none_left") + suffix;
        ASSERT_TRUE(walk.Run({{A::Open, kQuick}, {A::Run}, {A::WaitEnd}, {A::RunStep}}, "Run Step after the last step"));
        const QString noneLeft =
            russian ? QString::fromUtf8("Расчёт не начат: шаг 1 — последний шаг задания, шагов для расчёта не осталось")
                    : QStringLiteral("Not started: step 1 is the last step of the task; no step is left to calculate");
        EXPECT_EQ(walk.Boxes().back(), noneLeft);
        EXPECT_EQ(message->text(), noneLeft);
        picture.clear();
        walk.Finish("pictures");
    });
    if (!windowShown)
        GTEST_SKIP() << "the platform activates no window (no window manager)";
}


// The message pane of a running step shows its elapsed time whole in either
// language, beside the progress, the time steps, the output and the device.
TEST_F(KernelRunPictures, TheElapsedTimeOfARunShowsWholeInEitherLanguage)
{
    using A = Act;
    const bool windowShown = InEitherLanguage([this](MainWindow *window, bool russian, const QString &suffix) {
        // Narrower than it opens: the other panes give way, not the time.
        window->resize(900, 600);
        QTest::qWait(50);
        auto *message = window->findChild<QLabel *>(QStringLiteral("umxStatusMessage"));
        ASSERT_NE(message, nullptr);
        // A step long enough to be watched; the program's close stops it.
        RunWalk walk(window, m_files, *m_pace);
        ASSERT_TRUE(walk.Run({{A::Open, kLasting}, {A::Run}, {A::WaitRunning}}, "a step runs"));
        const QString elapsed = russian ? QString::fromUtf8("Прошло: ") : QStringLiteral("ElapsTime: ");
        // The longest output the run can describe stands in the pane beside.
        window->setStatusPaneOf(window->activeDocument()->document, 2,
                                QStringLiteral("Output: Signal + Topology + Field + Sinchronization"));
        const bool shown = QTest::qWaitFor([message, &elapsed] { return message->text().contains(elapsed); }, 20000);
        EXPECT_TRUE(shown) << "the pane never showed the elapsed time: " << message->text().toStdString();
        const QString step = russian ? QString::fromUtf8("Расчёт шага 1  Прошло: ") : QStringLiteral("Run Step 1  ElapsTime: ");
        EXPECT_TRUE(message->text().startsWith(step)) << message->text().toStdString();
        // The longest time a step shows, hours and all, fits the pane.
        const QString longest = umxi18n::translate(QStringLiteral("Run Step 10  ElapsTime: 10:59:59"));
        EXPECT_GE(message->contentsRect().width(), message->fontMetrics().horizontalAdvance(longest))
            << "the pane is " << message->contentsRect().width() << " px for \"" << longest.toStdString() << "\"";
        saveScreenshot(window, QStringLiteral("kernel_run_elapsed") + suffix);
        walk.Finish("elapsed time");
    });
    if (!windowShown)
        GTEST_SKIP() << "the platform activates no window (no window manager)";
}

// A step stopped in a run of three and gone on with by Run Step shows its
// bar from where it stood and the calculation's stage to its end, "Done", in
// either language (the walk checks every stage text the window gives).
// Pictures of the running and the finished step with UMX_SCREENSHOT_DIR.
TEST_F(KernelRunPictures, AContinuedStepShowsItsBarAndStageToItsEndInEitherLanguage)
{
    using A = Act;
    const bool windowShown = InEitherLanguage([this](MainWindow *window, bool russian, const QString &suffix) {
        auto *stage = window->findChild<QLabel *>(QStringLiteral("umxProgressStage"));
        ASSERT_NE(stage, nullptr);
        RunWalk walk(window, m_files, *m_pace);
        QStringList stages;
        // The stage of Run Step's run once the window follows it.
        MainWindow *shown = window;
        const QString finished = russian ? QString::fromUtf8("Готово") : QStringLiteral("Done");
        walk.onText = [&stages, stage, shown, finished](const QString &) {
            const DocumentEntry *entry = shown->activeDocument();
            if (!entry || entry->progress.wholeTask || !stage->isVisible())
                return;
            // Past the step's last time step only its end counts: the melody
            // of a step's end reads the task again, as after any run.
            CUmxQZHRectNode *computation = entry->document->GetComputation();
            if (computation->GetnT() >= computation->GetnTmax() && stage->text() != finished)
                return;
            if (stages.isEmpty() || stages.back() != stage->text())
                stages << stage->text();
        };
        ASSERT_TRUE(walk.Run({{A::Open, kThree}, {A::Run}, {A::WaitCounting}, {A::Stop}, {A::WaitEnd}},
                             "three steps, stopped in the first"));
        stages.clear();
        ASSERT_TRUE(walk.Run({{A::RunStep}, {A::WaitCounting}}, "Run Step goes on with it"));
        saveScreenshot(window, QStringLiteral("kernel_continued_step") + suffix);
        ASSERT_TRUE(walk.Run({{A::WaitEnd}, {A::Wait}}, "to its end"));
        saveScreenshot(window, QStringLiteral("kernel_continued_step_done") + suffix);
        EXPECT_EQ(walk.ContinuedSteps(), 1);
        const QString done = russian ? QString::fromUtf8("Готово") : QStringLiteral("Done");
        EXPECT_EQ(stage->text(), done);
        ASSERT_FALSE(stages.isEmpty());
        const QString counting = russian ? QString::fromUtf8("Расчёт ") : QStringLiteral("Calculation ");
        for (const QString &text : std::as_const(stages))
            EXPECT_TRUE(text.startsWith(counting) || text == done) << text.toStdString();
        EXPECT_EQ(stages.back(), done);
        walk.Finish("continued step");
    });
    if (!windowShown)
        GTEST_SKIP() << "the platform activates no window (no window manager)";
}

// Every text a menu shows, submenus included, but for the language choice,
// which names each language in its own.
void MenuTexts(QMenu *menu, QSet<QString> *texts)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || action->property("umxNoTranslate").toBool())
            continue;
        texts->insert(action->text());
        if (action->menu())
            MenuTexts(action->menu(), texts);
    }
}

// The Latin words left in a text once the names, file names and the kernel's
// own texts are taken out; none in the kernel's progress data.
QStringList EnglishWords(QString text, const QStringList &kernelTexts)
{
    // The kernel's progress data in the data pane, which the progress display
    // reads: counters and set-up stages as the kernel writes them.
    static const QRegularExpression progressData(QStringLiteral(
        "^(nT:|nTmax |nX:|nNumNode:|nBlock:|n:|Inp:|Load n:|Read n:|Save n:|X:\\(|dDelta |dT |dTcurrent |"
        "CalculatedXYCenter$|Delete Dublicated Data$|Delete Stationary Data$|SetnType$)"));
    if (progressData.match(text).hasMatch())
        return {};
    for (const QString &kernel : kernelTexts)
        if (!kernel.isEmpty())
            text.remove(kernel);
    // File names, as a task names them: slow.tpl, slow.tpl:2, sm_slow.s.
    static const QRegularExpression file(QStringLiteral("[\\w~$-]+\\.[A-Za-z]{1,4}(:\\d+)?\\b"));
    text.remove(file);
    // A block's own text as the task writes it: "eps = {METAL}".
    static const QRegularExpression taskText(QStringLiteral("\\{[^}]*\\}"));
    text.remove(taskText);
    // Names: the programs, the model and the computing devices, the symbol
    // of permittivity; the accelerator keys of the menus.
    static const QRegularExpression names(QStringLiteral(
        "\\b(Plavex|Plavo_[XH]|UMX Draft|UMX|Double|CPU|GPU|OpenCL|eps|Ctrl|Alt|Shift|Del|Ins|Esc|Tab|F\\d+|PgUp|"
        "PgDown)\\b"));
    text.remove(names);
    QStringList words;
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    for (QRegularExpressionMatchIterator it = latin.globalMatch(text); it.hasNext();)
        words << it.next().captured();
    return words;
}

// In Russian the kernel window reads Russian through a run calculated with
// errors, a run that ends short and the Topology box of a running step: the
// panes at every moment, the boxes, the window's title and its menus. Left in
// English: names, file names, the kernel's own error texts and its progress
// data.
TEST_F(KernelRunPictures, TheRussianWindowReadsRussianThroughARunWithErrors)
{
    using A = Act;
    umxi18n::setLanguage(1);
    const std::unique_ptr<MainWindow> window = FreshWindow();
    if (!documentwalk::ActivateFrame(window.get()))
        GTEST_SKIP() << "the platform activates no window (no window manager)";
    RunWalk walk(window.get(), m_files, *m_pace);
    QSet<QString> texts;
    walk.onBox = [&texts](QMessageBox *box) {
        texts << box->windowTitle() << box->text();
        if (box->text().startsWith(QString::fromUtf8("Файл топологии"))) {
            QTest::qWait(200);
            saveScreenScreenshot(QStringLiteral("kernel_topology_box_ru.png"));
        }
    };
    // Every text as the window gives it, however short its stay; and what
    // stands in the window at every moment watched.
    walk.onText = [&texts](const QString &text) { texts << text; };
    walk.onWatch = [&texts, &window] {
        texts << window->windowTitle();
        for (QLabel *label : window->statusBar()->findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
    };
    QString summary;
    ASSERT_TRUE(walk.Run({{A::Open, kFailing}, {A::Run}, {A::WaitEnd}, {A::Wait}}, "a run with errors"));
    summary = window->findChild<QLabel *>(QStringLiteral("umxStatusMessage"))->text();
    saveScreenshot(window.get(), QStringLiteral("kernel_errors_summary_ru.png"));
    ASSERT_TRUE(walk.Run({{A::Open, kHalf}, {A::Run}, {A::WaitEnd}, {A::Wait}, {A::Open, kLasting}, {A::Run},
                          {A::WaitClock}, {A::Topology}, {A::Stop}, {A::WaitEnd}},
                         "a run that ends short, View > Topology while a step calculates"));
    for (QAction *top : window->menuBar()->actions())
        if (top->menu())
            MenuTexts(top->menu(), &texts);

    // The summary names the failed step's frequency in the interface's unit.
    EXPECT_TRUE(summary.startsWith(QString::fromUtf8("Рассчитано с ошибками на 1 шаге: 2 (10 ГГц) — ")))
        << summary.toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Файл топологии записывается, когда расчёт остановлен или завершён.")))
        << "no Russian Topology box";

    QStringList kernelTexts;
    for (MfcDocumentWindow *w : window->documentWindows() + window->closedDocumentWindows()) {
        CPlavo_HDoc *document = static_cast<DocumentEntry *>(w)->document;
        for (const std::string &kernel : {std::string(document->GetStatusText()), document->GetRunFailure()}) {
            const QString text = QString::fromLocal8Bit(kernel.c_str());
            // Whole, and as a message inserted after the kit's "Error : ".
            kernelTexts << text << text.section(QStringLiteral(": "), 1);
        }
    }
    std::sort(kernelTexts.begin(), kernelTexts.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &text : std::as_const(texts)) {
        const QStringList words = EnglishWords(text, kernelTexts);
        EXPECT_TRUE(words.isEmpty()) << "\"" << text.toStdString() << "\" reads "
                                     << words.join(QStringLiteral(", ")).toStdString();
    }
    walk.Finish("Russian");
    ResetRunOptions();
    umxi18n::setLanguage(2);
}

}  // namespace
