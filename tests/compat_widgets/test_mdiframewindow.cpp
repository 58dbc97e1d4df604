// The MFC-style main window over views that count what reaches them: a
// closed sub-window keeps its document and view, but no command and no
// command state goes to it any more, whether the frame has the focus or
// another window has it; closing the last one through the window leaves
// only the commands that need no document; Cascade keeps the windows large.
#include "afxcommandids.h"
#include "documentclosing.h"
#include "ccmdui.h"
#include "cdocument.h"
#include "cview.h"
#include "mfcmdiframewindow.h"
#include "mfcmessagemap.h"
#include "mfcviewwidget.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <set>
#include <utility>
#include <vector>

namespace {

// Handled by the views alone, so a change in their counters shows that a command or a state query
// got through to them.
constexpr int kCount = 32771;

// Counts the two ways a frame reaches a view: running a command and asking for its state.
class CountingView : public CView
{
public:
    void OnDraw(CDC *) override {}
    void UmxBuildMessageMap(MfcMessageMap &map) override
    {
        // The base class fills the map first, so the entries added below are not replaced by its
        // own.
        CView::UmxBuildMessageMap(map);
        // Both handlers capture this view by pointer, so the map may be used only as long as the
        // view exists.
        map.commands[kCount] = [this] { ++commands; };
        map.updateHandlers[kCount] = [this](CCmdUI *ui) {
            ++updates;
            ui->SetCheck(1);
        };
    }

    int commands = 0;
    int updates = 0;
};

// Gives the window record a view of the counting type, so the tests read its counters without a
// cast.
struct CountingWindow : MfcDocumentWindowOf<CDocument, CountingView>
{
};

// The smallest frame that opens documents without files: the menu supplies the actions, open()
// builds a document window, and the closing hook records which windows were closed and in what
// order.
class CountingFrame : public MfcMdiFrameWindow
{
public:
    CountingFrame()
    {
        fillMenu(menuBar()->addMenu(QStringLiteral("&File")),
                 {{ID_FILE_NEW, "&New", "Ctrl+N"},
                  {ID_FILE_CLOSE, "&Close", ""},
                  {kCount, "&Count", ""},
                  {ID_APP_EXIT, "E&xit", ""}});
        addStatusMessagePane();
        resize(640, 480);
    }
    // Called here and not left to the base destructor: while this body runs, virtual calls still
    // reach the overrides of this class, and the list of closed windows still exists.
    ~CountingFrame() override { closeFrame(); }

    CountingWindow *open(const QString &title)
    {
        auto *window = new CountingWindow;
        window->document = new CDocument;
        window->view = new CountingView;
        // The view is tied to its document before it goes into the host, and the window is added
        // to the frame last, when document, view and host are all in place.
        window->view->m_pDocument = window->document;
        window->host = new MfcViewWidget(this);
        window->host->setView(window->view);
        addDocumentWindow(window, title);
        return window;
    }

    void onNewDocument() override { open(QStringLiteral("new")); }
    void onAbout() override {}
    void onCommand(int id) override
    {
        // The view gets the command first; the frame's own commands run only if no view took it.
        // With no active document a count command therefore changes no counter, while New still
        // opens a window.
        if (!runViewCommand(id))
            runWindowCommand(id);
    }
    using MfcMdiFrameWindow::cascadeDocumentWindows;
    using MfcMdiFrameWindow::mdiArea;
    using MfcMdiFrameWindow::showStatusMessage;

    // Filled by documentWindowClosed in the order of closing, which the tests compare.
    std::vector<MfcDocumentWindow *> closed;

protected:
    void openDocumentPath(const QString &) override {}
    QString openFilter() const override { return QString(); }
    void documentWindowClosed(MfcDocumentWindow *window) override { closed.push_back(window); }
};

// Activation is the window manager's: a bare X server without one never
// activates a window, and the focus cases cannot be played there.
bool Activate(QWidget *window)
{
    // Asks for activation and then waits for it; the result is false if the window has not become
    // active in time, and the callers skip the test then.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

struct ClosingCase
{
    const char *name;
    bool otherWindowHasFocus;
};

TEST(MdiFrameWindow, AClosedSubWindowKeepsItsDocumentButNoCommandReachesIt)
{
    const ClosingCase cases[] = {{"frame has the focus", false}, {"another window has the focus", true}};
    for (const ClosingCase &c : cases) {
        SCOPED_TRACE(c.name);
        CountingFrame frame;
        frame.show();
        if (!Activate(&frame))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        CountingWindow *first = frame.open(QStringLiteral("first"));
        CountingWindow *second = frame.open(QStringLiteral("second"));
        // The window opened last is the active one, so the command triggered below has to reach
        // the second view and not the first.
        ASSERT_EQ(frame.activeDocumentWindow(), second);
        QAction *count = frame.commandAction(kCount);
        count->trigger();
        EXPECT_EQ(second->view->commands, 1);

        // Declared outside the branch so that it lives until the end of the round; inside, it
        // would be destroyed at once and could not keep the focus while the sub-windows close.
        QWidget other;
        if (c.otherWindowHasFocus) {
            other.show();
            if (!Activate(&other))
                GTEST_SKIP() << "the platform activates no second window (no window manager)";
        }
        // The active window is closed first, then the one that remains. The lists compared below
        // have to show this order.
        second->subWindow->close();
        first->subWindow->close();
        EXPECT_EQ(frame.closed, (std::vector<MfcDocumentWindow *>{second, first}));
        EXPECT_TRUE(frame.documentWindows().isEmpty());
        ASSERT_EQ(frame.closedDocumentWindows(), (QList<MfcDocumentWindow *>{second, first}))
            << "a closed sub-window keeps its records";
        // Closing only hides the sub-window, which is why its pointer and the view's counters can
        // still be read here.
        EXPECT_TRUE(second->subWindow->isHidden());
        EXPECT_EQ(frame.activeDocumentWindow(), nullptr)
            << "the area names " << frame.mdiArea()->currentSubWindow() << " as current";

        EXPECT_TRUE(WaitForNoDocumentCommands(frame)) << EnabledDocumentCommands(frame).join(", ").toStdString();
        EXPECT_FALSE(count->isEnabled());
        EXPECT_TRUE(frame.commandAction(ID_FILE_NEW)->isEnabled());
        // Read after the waiting, so that just the refresh on the next line can make a difference.
        const int updates = second->view->updates;
        frame.updateCommandStates();
        EXPECT_EQ(second->view->updates, updates) << "the closed view still sets command states";
        frame.onCommand(kCount);
        // The single run is the one triggered on the second view before closing; a command sent
        // now must not add to it.
        EXPECT_EQ(first->view->commands + second->view->commands, 1) << "a closed view ran the command";

        // A document opened later is the active one again.
        frame.onCommand(ID_FILE_NEW);
        ASSERT_EQ(frame.documentWindows().size(), 1);
        // The cast holds because New goes through open(), which creates windows of this type. Its
        // view is new, so its counter starts at 0 in spite of the earlier runs.
        auto *third = static_cast<CountingWindow *>(frame.documentWindows().back());
        EXPECT_EQ(frame.activeDocumentWindow(), third);
        frame.onCommand(kCount);
        EXPECT_EQ(third->view->commands, 1);
    }
}

// Closed as a user closes them, with no refresh asked for; the empty area
// then shows the theme's background. Needs no activation.
TEST(MdiFrameWindow, ClosingTheLastSubWindowLeavesOnlyTheCommandsWithoutADocument)
{
    CountingFrame frame;
    frame.show();
    CountingWindow *first = frame.open(QStringLiteral("first"));
    CountingWindow *second = frame.open(QStringLiteral("second"));
    // Lets pending events run, so that the command is enabled before the closing starts; otherwise
    // finding it disabled later would prove nothing.
    QCoreApplication::processEvents();
    QAction *count = frame.commandAction(kCount);
    ASSERT_TRUE(count->isEnabled());
    frame.showStatusMessage(QStringLiteral("Pattern; Freq=1 GHz"));

    CloseEveryDocumentThroughTheWindow(frame, {first->subWindow, second->subWindow},
                                       frame.commandAction(ID_FILE_CLOSE));
    for (int id : {ID_FILE_NEW, ID_APP_EXIT})
        EXPECT_TRUE(frame.commandAction(id)->isEnabled()) << id;
    // Taken from the viewport itself, so the middle pixel is the empty area and not the frame
    // around it.
    const QImage empty = frame.mdiArea()->viewport()->grab().toImage();
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), theme::documentAreaBackground().color());
}

// Cascade keeps every open window at half the area or more, the active one
// on top, and leaves the closed ones hidden.
TEST(MdiFrameWindow, CascadeKeepsTheOpenWindowsAtAUsableSize)
{
    // The first window is closed below, so 1, 4 and 29 windows are left open: one alone, a few,
    // and more than can be stepped diagonally across the area at half its size.
    for (int count : {2, 5, 30}) {
        SCOPED_TRACE(count);
        CountingFrame frame;
        frame.resize(1130, 700);
        frame.show();
        std::vector<CountingWindow *> windows;
        for (int i = 0; i < count; ++i)
            windows.push_back(frame.open(QStringLiteral("w%1").arg(i)));
        // This is why the loop below starts at 1, and why the first window must still be hidden
        // after Cascade.
        windows.front()->subWindow->close();
        QCoreApplication::processEvents();

        frame.cascadeDocumentWindows();
        const QSize area = frame.mdiArea()->viewport()->size();
        const QRect room(QPoint(0, 0), area);
        QList<QRect> places;
        for (size_t i = 1; i < windows.size(); ++i) {
            QMdiSubWindow *sub = windows[i]->subWindow;
            EXPECT_FALSE(sub->isMaximized());
            EXPECT_GE(sub->width(), area.width() / 2);
            EXPECT_GE(sub->height(), area.height() / 2);
            EXPECT_TRUE(room.contains(sub->geometry())) << "a window leaves the area";
            places << sub->geometry();
        }
        EXPECT_TRUE(windows.front()->subWindow->isHidden()) << "Cascade showed a closed document";
        if (count == 2) {
            EXPECT_EQ(places.front().size(), area) << "one window takes the whole area";
        } else {
            // Collects the different top left corners. Four open windows need a corner each to
            // reach the bound, while 29 may share some as long as four differ.
            std::set<std::pair<int, int>> corners;
            for (const QRect &place : places)
                corners.insert({place.x(), place.y()});
            EXPECT_GE(corners.size(), 4u) << "the windows lie on each other";
        }
        // Qt lists the stacking order from the bottom to the top, so the last entry is the window
        // in front.
        EXPECT_EQ(frame.mdiArea()->subWindowList(QMdiArea::StackingOrder).back(), windows.back()->subWindow)
            << "the last opened window is no longer on top";
    }
}

}  // namespace
