// A user's way through the document windows of an MFC-style main window:
// opening, closing by each way the window offers, next and previous window,
// Cascade and Tile, as named sequences and as seeded random walks. After
// every step the window must show exactly the open documents, one window
// each; the active one is an open document, named in its title and in the
// window's title while maximised; a maximised window stays maximised; with
// none open only New, Open, About and Exit are enabled; and the status bar
// speaks of the active document, also when reports of the documents arrive
// late or come from those in the background.
#pragma once

#include "afxcommandids.h"
#include "documentclosing.h"
#include "filedialoganswer.h"
#include "mfcmdiframewindow.h"
#include "mfcviewwidget.h"
#include "modalanswer.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace documentwalk {

enum class Step
{
    Open,            // File > Open, a document not open now
    FileClose,       // File > Close
    OwnButton,       // the close button of the active sub-window
    CtrlF4,          // the sub-window's own shortcut
    Next,            // Ctrl+Tab
    Previous,        // Ctrl+Shift+Tab
    Cascade,         // Window > Cascade
    Tile,            // Window > Tile
};

inline const char *StepName(Step step)
{
    switch (step) {
    case Step::Open: return "open";
    case Step::FileClose: return "File > Close";
    case Step::OwnButton: return "close button";
    case Step::CtrlF4: return "Ctrl+F4";
    case Step::Next: return "next window";
    case Step::Previous: return "previous window";
    case Step::Cascade: return "Cascade";
    case Step::Tile: return "Tile";
    }
    return "?";
}

// Activation is the window manager's; without it Ctrl+Tab reaches nothing.
inline bool ActivateFrame(QWidget *frame)
{
    frame->show();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    return QTest::qWaitForWindowActive(frame);
}

// A key as the user types it into the frame: keys reach the window the user
// typed into, and a dialog that closed leaves no window active where no
// window manager gives it back.
inline void TypeInto(QWidget *frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QApplication::activeWindow() != frame)
        ActivateFrame(frame);
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != frame)
        target = frame;
    QTest::keyClick(target, key, modifiers);
}

// The mouse events that reached one widget, to tell a click that missed
// from a button that did nothing.
class MouseTrace : public QObject
{
public:
    explicit MouseTrace(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~MouseTrace() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    MouseTrace(const MouseTrace &) = delete;
    MouseTrace &operator=(const MouseTrace &) = delete;

    bool Reached(QEvent::Type type, QPoint at) const
    {
        return std::find(m_seen.begin(), m_seen.end(), std::make_pair(type, at)) != m_seen.end();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_widget &&
            (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
            m_seen.emplace_back(type, static_cast<QMouseEvent *>(event)->position().toPoint());
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    std::vector<std::pair<QEvent::Type, QPoint>> m_seen;
};

// A click on a button drawn in a widget, the pointer brought onto it from
// another point of the widget as a hand brings it: a move to where the
// pointer already rests reaches no widget, and a sub-window's title bar
// acts only on the button it saw the pointer move over, which takes a move
// within the button after the one that left the title's move area.
inline void ClickButtonIn(QWidget *widget, QPoint from, QPoint button, const std::string &what)
{
    // Looked up in the program's window: the test screen may be smaller
    // than the window, leaving the button off the screen.
    QWidget *window = widget->window();
    QWidget *under = window->childAt(window->mapFromGlobal(widget->mapToGlobal(button)));
    ASSERT_EQ(under, widget) << what << " lies under "
                             << (under ? under->metaObject()->className() + std::string(" ") +
                                             under->windowTitle().toStdString()
                                       : std::string("nothing"));
    MouseTrace trace(widget);
    const auto towards = [](int a, int b) { return a < b ? 1 : a > b ? -1 : 0; };
    const QPoint step(towards(from.x(), button.x()), towards(from.y(), button.y()));
    for (const QPoint &at : {from, (from + button) / 2, button - step, button})
        QTest::mouseMove(widget, at);
    EXPECT_TRUE(trace.Reached(QEvent::MouseMove, button)) << "the pointer never came over " << what;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_TRUE(trace.Reached(QEvent::MouseButtonPress, button) && trace.Reached(QEvent::MouseButtonRelease, button))
        << "the click did not land on " << what;
}

// The close button of the active sub-window as a user clicks it: in the
// menu bar's corner while the window is maximised, else in its title bar.
inline void ClickActiveCloseButton(MfcMdiFrameWindow *frame)
{
    MfcDocumentWindow *active = frame->activeDocumentWindow();
    QMdiSubWindow *sub = active ? active->subWindow : nullptr;
    if (!sub)
        return;
    const std::string what = "the close button of " + sub->windowTitle().toStdString();
    QStyle *style = sub->style();
    if (sub->isMaximized()) {
        QWidget *controls = frame->menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_NE(controls, nullptr) << "a maximised window without its buttons in the menu bar";
        QStyleOptionComplex option;
        option.initFrom(controls);
        option.subControls = QStyle::SC_MdiCloseButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiMinButton;
        const auto rect = [&](QStyle::SubControl control) {
            return style->subControlRect(QStyle::CC_MdiControls, &option, control, controls);
        };
        ClickButtonIn(controls, rect(QStyle::SC_MdiNormalButton).center(), rect(QStyle::SC_MdiCloseButton).center(),
                      what + " in the menu bar");
        return;
    }
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = sub->windowState() | QStyle::State_Active;
    option.state |= QStyle::State_Active;
    // As the sub-window lays out its title bar: inside its frame border.
    const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &option, sub) ? 0 : 4;
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub) - border;
    option.rect = QRect(border, border, sub->width() - 2 * border, height);
    const auto rect = [&](QStyle::SubControl control) {
        return style->subControlRect(QStyle::CC_TitleBar, &option, control, sub);
    };
    // A title bar learns where its buttons now lie 200 ms after its last
    // resize (Tile, Cascade); until then it takes them for where they were.
    // No hand reaches a button that fast.
    QTest::qWait(250);
    ClickButtonIn(sub, rect(QStyle::SC_TitleBarLabel).center(), rect(QStyle::SC_TitleBarCloseButton).center(), what);
}

// What a program brings to the walk.
struct Program
{
    MfcMdiFrameWindow *frame = nullptr;
    // Documents to open, each with its own file name; two or more.
    QStringList files;
    // A text the status bar shows while that document is active (in the
    // interface's language), and no other document's text.
    std::function<QString(int file)> statusOf;
    // Ctrl+F4 closes the active sub-window (the kernels give it a command).
    bool ctrlF4Closes = true;
    // Called after every step (a program's own invariant); may add failures.
    std::function<void(const std::string &where)> extraCheck;
    // Sends one status report of the record's document as the program's
    // own code sends it (from its worker thread where it calculates on
    // one) and returns before the report is delivered. Given, every step
    // comes between a report of the active document and its delivery, and
    // after every step a document the user is not looking at, open or
    // closed, reports too: none of it may reach another document's panes.
    std::function<void(MfcDocumentWindow *record)> postReport;
};

class Walk
{
public:
    explicit Walk(Program program) : m_p(std::move(program)) {}

    // Runs the steps with Open taking the files in turn (a closed one comes
    // back first); false once a check failed.
    bool Run(const std::vector<Step> &steps, const std::string &name)
    {
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (!Do(steps[i], name + ", step " + std::to_string(i + 1)))
                return false;
        return true;
    }

    // Random steps, the seed in every failure.
    bool RunRandom(unsigned seed, int count)
    {
        std::mt19937 random(seed);
        const std::vector<Step> all = {Step::Open, Step::Open,     Step::FileClose, Step::OwnButton, Step::CtrlF4,
                                       Step::Next, Step::Previous, Step::Cascade,   Step::Tile};
        for (int i = 0; i < count; ++i) {
            Step step = all[random() % all.size()];
            if (step == Step::CtrlF4 && !m_p.ctrlF4Closes)
                step = Step::FileClose;
            // With every file open, something closes.
            if (step == Step::Open && m_open.size() >= static_cast<std::size_t>(m_p.files.size()))
                step = Step::OwnButton;
            const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(i + 1);
            if (!Do(step, where, static_cast<int>(random() % m_p.files.size())))
                return false;
        }
        return true;
    }

    // Closes what is open, through File > Close.
    void CloseAll()
    {
        while (!m_open.empty())
            if (!Do(Step::FileClose, "closing what is left"))
                return;
    }

    int StepsRun() const { return m_steps; }

private:
    struct OpenDocument
    {
        int file;
        MfcDocumentWindow *record;
    };

    bool Do(Step step, const std::string &where, int pick = -1)
    {
        ++m_steps;
        const std::string at = where + " (" + StepName(step) + ")";
        SCOPED_TRACE(at);
        QMdiSubWindow *before = ActiveSub();
        if (m_p.postReport && m_p.frame->activeDocumentWindow())
            m_p.postReport(m_p.frame->activeDocumentWindow());
        switch (step) {
        case Step::Open:
            Open(pick);
            break;
        case Step::FileClose:
            Command(ID_FILE_CLOSE)->trigger();
            break;
        case Step::OwnButton:
            ClickCloseButton();
            break;
        case Step::CtrlF4:
            Keys(Qt::Key_F4, Qt::ControlModifier);
            break;
        case Step::Next:
            Keys(Qt::Key_Tab, Qt::ControlModifier);
            break;
        case Step::Previous:
            Keys(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case Step::Cascade:
        case Step::Tile:
            WindowMenuItem(step == Step::Cascade ? QStringLiteral("&Cascade") : QStringLiteral("&Tile"))->trigger();
            if (!m_open.empty())
                m_maximized = false;
            break;
        }
        const bool closing = step == Step::FileClose || step == Step::OwnButton || step == Step::CtrlF4;
        if (closing && before) {
            const auto it = std::find_if(m_open.begin(), m_open.end(),
                                         [before](const OpenDocument &d) { return d.record->subWindow == before; });
            if (it != m_open.end()) {
                m_closed.push_back(it->record);
                m_open.erase(it);
                m_used.erase(std::remove(m_used.begin(), m_used.end(), before), m_used.end());
            }
        }
        // A report that went astray is kept in another document's record:
        // delivered before the wait below, it cannot hide behind a window
        // that looked right for a moment.
        if (m_p.postReport)
            DeliverReports();
        // Everything the step set going has happened once the window is
        // what the user expects; a window that never gets there fails below.
        const bool settled = QTest::qWaitFor([this] { return Problems().isEmpty(); }, 10000);
        const QStringList problems = settled ? QStringList() : Problems();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString() << "\n"
                                        << Trail().toStdString();
        if (closing && before && !m_used.empty()) {
            EXPECT_EQ(ActiveSub(), m_used.back()) << "the window used last is not the active one: "
                                                  << Trail().toStdString();
        }
        if (m_p.extraCheck)
            m_p.extraCheck(at);
        // Activation by the keys and the arrangements is the area's; the
        // walk follows it.
        if (QMdiSubWindow *active = ActiveSub()) {
            m_used.erase(std::remove(m_used.begin(), m_used.end(), active), m_used.end());
            m_used.push_back(active);
        }
        if (m_p.postReport)
            ReportFromTheBackground(at);
        return !::testing::Test::HasFailure();
    }

    // Only the queued calls that carry reports: the step's other events
    // come as the walk goes on.
    static void DeliverReports() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // One document other than the active one reports, chosen in turn over
    // the open ones behind it and the closed ones.
    void ReportFromTheBackground(const std::string &at)
    {
        std::vector<MfcDocumentWindow *> others;
        MfcDocumentWindow *active = m_p.frame->activeDocumentWindow();
        for (const OpenDocument &d : m_open)
            if (d.record != active)
                others.push_back(d.record);
        others.insert(others.end(), m_closed.begin(), m_closed.end());
        if (others.empty())
            return;
        MfcDocumentWindow *other = others[static_cast<std::size_t>(m_steps) % others.size()];
        SCOPED_TRACE("then " + other->subWindow->windowTitle().toStdString() + " reports from the background");
        m_p.postReport(other);
        DeliverReports();
        const bool settled = QTest::qWaitFor([this] { return Problems().isEmpty(); }, 10000);
        const QStringList problems = settled ? QStringList() : Problems();
        EXPECT_TRUE(problems.isEmpty()) << at << ": " << problems.join(QStringLiteral("; ")).toStdString();
    }

    void Open(int pick)
    {
        // A file not open now, the one picked if it is free.
        std::vector<int> free;
        for (int f = 0; f < m_p.files.size(); ++f)
            if (std::none_of(m_open.begin(), m_open.end(), [f](const OpenDocument &d) { return d.file == f; }))
                free.push_back(f);
        ASSERT_FALSE(free.empty());
        int file = free.front();
        if (pick >= 0 && std::find(free.begin(), free.end(), pick) != free.end())
            file = pick;
        const qsizetype known = m_p.frame->documentWindows().size();
        const QString path = m_p.files[file];
        ModalAnswer answer([path](QWidget *dialog) { answerFileDialog(qobject_cast<QDialog *>(dialog), path); });
        Command(ID_FILE_OPEN)->trigger();
        ASSERT_TRUE(answer.answered) << "no file dialog";
        ASSERT_EQ(m_p.frame->documentWindows().size(), known + 1) << "File > Open opened no window";
        m_open.push_back({file, m_p.frame->documentWindows().back()});
        m_maximized = true;
    }

    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers) { TypeInto(m_p.frame, key, modifiers); }

    void ClickCloseButton() { ClickActiveCloseButton(m_p.frame); }

    QAction *Command(int id) const
    {
        QAction *action = m_p.frame->commandAction(id);
        EXPECT_NE(action, nullptr) << id;
        return action;
    }

    QAction *WindowMenuItem(const QString &text) const
    {
        for (QAction *top : m_p.frame->menuBar()->actions())
            if (top->menu() && top->text() == QStringLiteral("&Window"))
                for (QAction *item : top->menu()->actions())
                    if (item->text() == text)
                        return item;
        ADD_FAILURE() << "no Window menu item " << text.toStdString();
        static QAction none;
        return &none;
    }

    QMdiSubWindow *ActiveSub() const
    {
        MfcDocumentWindow *active = m_p.frame->activeDocumentWindow();
        return active ? active->subWindow : nullptr;
    }

    QMdiArea *Area() const { return m_p.frame->findChild<QMdiArea *>(); }

    // The windows in the order the walk saw them used, and the area's own.
    QString Trail() const
    {
        QStringList walk, area;
        for (QMdiSubWindow *sub : m_used)
            walk << sub->windowTitle();
        for (QMdiSubWindow *sub : Area()->subWindowList(QMdiArea::ActivationHistoryOrder))
            area << sub->windowTitle();
        QWidget *focus = QApplication::focusWidget();
        return QStringLiteral("used %1; the area's history %2; focus on %3")
            .arg(walk.join(QStringLiteral(", ")), area.join(QStringLiteral(", ")),
                 focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"));
    }

    QString StatusTexts() const
    {
        QStringList texts;
        for (const QLabel *pane : m_p.frame->statusBar()->findChildren<QLabel *>())
            texts << pane->text();
        return texts.join(QStringLiteral(" | "));
    }

    // Everything wrong with the window now, as a user would see it.
    QStringList Problems() const
    {
        QStringList problems;
        // Shown windows: exactly the open documents, one each.
        QStringList shown, expected;
        for (QMdiSubWindow *sub : Area()->subWindowList())
            if (!sub->isHidden())
                shown << sub->windowTitle();
        for (const OpenDocument &d : m_open)
            expected << QFileInfo(m_p.files[d.file]).fileName();
        shown.sort();
        expected.sort();
        if (shown != expected)
            problems << QStringLiteral("windows shown: [%1], documents open: [%2]")
                            .arg(shown.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        QList<MfcDocumentWindow *> records;
        for (const OpenDocument &d : m_open)
            records << d.record;
        QList<MfcDocumentWindow *> open = m_p.frame->documentWindows();
        std::sort(records.begin(), records.end());
        std::sort(open.begin(), open.end());
        if (records != open)
            problems << QStringLiteral("the window holds %1 open documents, the user opened %2")
                            .arg(open.size())
                            .arg(records.size());
        for (MfcDocumentWindow *closed : m_closed) {
            if (closed->subWindow->isVisible() || Area()->subWindowList().contains(closed->subWindow))
                problems << QStringLiteral("the closed %1 is still a window of the area")
                                .arg(closed->subWindow->windowTitle());
        }
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QMdiSubWindow *>(top) && top->isVisible())
                problems << QStringLiteral("a document window of its own on the screen: ") + top->windowTitle();

        MfcDocumentWindow *active = m_p.frame->activeDocumentWindow();
        if (m_open.empty()) {
            if (active)
                problems << QStringLiteral("an active document with none open");
            const QStringList enabled = EnabledDocumentCommands(*m_p.frame);
            if (!enabled.isEmpty())
                problems << QStringLiteral("enabled without a document: ") + enabled.join(QStringLiteral(", "));
            if (MessagePaneText(*m_p.frame) != umxi18n::translate(QStringLiteral("Ready")))
                problems << QStringLiteral("the message pane says ") + MessagePaneText(*m_p.frame);
        } else if (!active) {
            problems << QStringLiteral("no active document");
        } else {
            const auto it = std::find_if(m_open.begin(), m_open.end(),
                                         [active](const OpenDocument &d) { return d.record == active; });
            if (it == m_open.end()) {
                problems << QStringLiteral("the active document was closed: ") + active->subWindow->windowTitle();
            } else {
                const QString name = QFileInfo(m_p.files[it->file]).fileName();
                if (active->subWindow->windowTitle() != name)
                    problems << QStringLiteral("the active window is titled %1, not %2")
                                    .arg(active->subWindow->windowTitle(), name);
                if (active->subWindow->isMaximized() &&
                    !m_p.frame->windowTitle().contains(QStringLiteral("[%1]").arg(name)))
                    problems << QStringLiteral("the window's title %1 does not name %2")
                                    .arg(m_p.frame->windowTitle(), name);
                if (m_maximized && !active->subWindow->isMaximized())
                    problems << QStringLiteral("%1 is no longer maximised (%2 x %3)")
                                    .arg(name)
                                    .arg(active->subWindow->width())
                                    .arg(active->subWindow->height());
                if (!active->subWindow->isVisible() || !active->host->isVisible())
                    problems << QStringLiteral("the active %1 shows no view").arg(name);
                const QString status = StatusTexts();
                for (int f = 0; f < m_p.files.size(); ++f) {
                    const bool own = f == it->file;
                    const QString text = umxi18n::translate(m_p.statusOf(f));
                    if (status.contains(text) != own)
                        problems << QStringLiteral("the status bar (%1) %2 %3 while %4 is active")
                                        .arg(status, own ? QStringLiteral("lacks") : QStringLiteral("shows"), text,
                                             name);
                }
            }
        }
        return problems;
    }

    Program m_p;
    std::vector<OpenDocument> m_open;
    std::vector<MfcDocumentWindow *> m_closed;
    std::vector<QMdiSubWindow *> m_used;
    bool m_maximized = true;
    int m_steps = 0;
};

// The sequences every program walks; Ctrl+F4 ones only where it closes.
struct NamedSequence
{
    const char *name;
    std::vector<Step> steps;
};

inline std::vector<NamedSequence> Sequences(bool ctrlF4Closes)
{
    using S = Step;
    std::vector<NamedSequence> all = {
        {"open two, close the active", {S::Open, S::Open, S::FileClose}},
        {"open two, close both, open again", {S::Open, S::Open, S::FileClose, S::FileClose, S::Open}},
        {"close, open again, next, next, close",
         {S::Open, S::Open, S::FileClose, S::Open, S::Next, S::Next, S::FileClose}},
        {"previous window after a close", {S::Open, S::Open, S::Open, S::FileClose, S::Previous, S::Previous, S::Next}},
        {"close by the window's own button", {S::Open, S::Open, S::OwnButton, S::OwnButton, S::Open}},
        {"close after Cascade", {S::Open, S::Open, S::Open, S::Cascade, S::FileClose, S::Next, S::OwnButton}},
        {"close after Tile", {S::Open, S::Open, S::Open, S::Tile, S::OwnButton, S::Previous, S::FileClose}},
        {"open after Tile maximises again", {S::Open, S::Open, S::Tile, S::Open, S::FileClose, S::Next}},
        {"next and previous with one open", {S::Open, S::Next, S::Previous, S::FileClose, S::Next}},
    };
    if (ctrlF4Closes)
        all.push_back({"close by Ctrl+F4", {S::Open, S::Open, S::Open, S::CtrlF4, S::Next, S::CtrlF4, S::CtrlF4}});
    return all;
}

// Seeds of the random walks: UMX_WALK_SEED adds one (a failure names its seed).
inline std::vector<unsigned> Seeds()
{
    std::vector<unsigned> seeds = {1, 2};
    if (const char *extra = std::getenv("UMX_WALK_SEED"))
        seeds.push_back(static_cast<unsigned>(std::strtoul(extra, nullptr, 10)));
    return seeds;
}

constexpr int kRandomSteps = 300;

// A fresh main window of the program under test, and what its documents are.
using MakeFrame = std::function<std::unique_ptr<MfcMdiFrameWindow>()>;
using Describe = std::function<Program(MfcMdiFrameWindow *)>;

// Every named sequence, each in a new window that ends with none open.
inline void WalkEverySequence(const MakeFrame &make, const Describe &describe)
{
    int steps = 0;
    std::size_t count = 0;
    for (std::size_t i = 0;; ++i) {
        const std::unique_ptr<MfcMdiFrameWindow> frame = make();
        Program program = describe(frame.get());
        const std::vector<NamedSequence> sequences = Sequences(program.ctrlF4Closes);
        count = sequences.size();
        if (i >= count)
            break;
        SCOPED_TRACE(sequences[i].name);
        if (!ActivateFrame(frame.get()))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        Walk walk(std::move(program));
        if (!walk.Run(sequences[i].steps, sequences[i].name))
            return;
        walk.CloseAll();
        steps += walk.StepsRun();
    }
    std::printf("[ walk     ] %zu sequences, %d steps\n", count, steps);
}

// The seeded random walks, kRandomSteps each.
inline void WalkRandomly(const MakeFrame &make, const Describe &describe)
{
    for (unsigned seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::unique_ptr<MfcMdiFrameWindow> frame = make();
        if (!ActivateFrame(frame.get()))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        Walk walk(describe(frame.get()));
        const bool passed = walk.RunRandom(seed, kRandomSteps);
        if (passed)
            walk.CloseAll();
        std::printf("[ walk     ] seed %u: %d steps%s\n", seed, walk.StepsRun(), passed ? "" : ", failed");
        if (!passed)
            return;
    }
}

}  // namespace documentwalk
