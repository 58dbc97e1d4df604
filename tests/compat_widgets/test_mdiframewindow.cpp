// The MFC-style main window over views that count what reaches them: a
// closed sub-window keeps its document and view, but no command and no
// command state goes to it any more, whether the frame has the focus or
// another window has it.
#include "afxcommandids.h"
#include "ccmdui.h"
#include "cdocument.h"
#include "cview.h"
#include "mfcmdiframewindow.h"
#include "mfcmessagemap.h"
#include "mfcviewwidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <vector>

namespace {

constexpr int kCount = 32771;

class CountingView : public CView
{
public:
    void OnDraw(CDC *) override {}
    void UmxBuildMessageMap(MfcMessageMap &map) override
    {
        CView::UmxBuildMessageMap(map);
        map.commands[kCount] = [this] { ++commands; };
        map.updateHandlers[kCount] = [this](CCmdUI *ui) {
            ++updates;
            ui->SetCheck(1);
        };
    }

    int commands = 0;
    int updates = 0;
};

struct CountingWindow : MfcDocumentWindowOf<CDocument, CountingView>
{
};

class CountingFrame : public MfcMdiFrameWindow
{
public:
    CountingFrame()
    {
        fillMenu(menuBar()->addMenu(QStringLiteral("&File")),
                 {{ID_FILE_NEW, "&New", "Ctrl+N"}, {ID_FILE_CLOSE, "&Close", ""}, {kCount, "&Count", ""}});
        addStatusMessagePane();
        resize(640, 480);
    }
    ~CountingFrame() override { closeFrame(); }

    CountingWindow *open(const QString &title)
    {
        auto *window = new CountingWindow;
        window->document = new CDocument;
        window->view = new CountingView;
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
        if (!runViewCommand(id))
            runWindowCommand(id);
    }
    using MfcMdiFrameWindow::enableCommandsForActiveDocument;
    using MfcMdiFrameWindow::mdiArea;

    std::vector<MfcDocumentWindow *> closed;

protected:
    void openDocumentPath(const QString &) override {}
    QString openFilter() const override { return QString(); }
    void documentWindowClosed(MfcDocumentWindow *window) override { closed.push_back(window); }
};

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
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        CountingWindow *first = frame.open(QStringLiteral("first"));
        CountingWindow *second = frame.open(QStringLiteral("second"));
        ASSERT_EQ(frame.activeDocumentWindow(), second);
        QAction *count = frame.commandAction(kCount);
        count->trigger();
        EXPECT_EQ(second->view->commands, 1);

        QWidget other;
        if (c.otherWindowHasFocus) {
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        second->subWindow->close();
        first->subWindow->close();
        EXPECT_EQ(frame.closed, (std::vector<MfcDocumentWindow *>{second, first}));
        ASSERT_EQ(frame.documentWindows().size(), 2) << "a closed sub-window keeps its records";
        EXPECT_TRUE(second->subWindow->isHidden());
        EXPECT_EQ(frame.activeDocumentWindow(), nullptr)
            << "the area names " << frame.mdiArea()->currentSubWindow() << " as current";

        frame.enableCommandsForActiveDocument();
        EXPECT_FALSE(count->isEnabled());
        EXPECT_TRUE(frame.commandAction(ID_FILE_NEW)->isEnabled());
        const int updates = second->view->updates;
        frame.updateCommandStates();
        EXPECT_EQ(second->view->updates, updates) << "the closed view still sets command states";
        frame.onCommand(kCount);
        EXPECT_EQ(first->view->commands + second->view->commands, 1) << "a closed view ran the command";

        // A document opened later is the active one again.
        frame.onCommand(ID_FILE_NEW);
        ASSERT_EQ(frame.documentWindows().size(), 3);
        auto *third = static_cast<CountingWindow *>(frame.documentWindows().back());
        EXPECT_EQ(frame.activeDocumentWindow(), third);
        frame.onCommand(kCount);
        EXPECT_EQ(third->view->commands, 1);
    }
}

}  // namespace
