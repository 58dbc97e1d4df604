/*
 * Carries the calculation's texts to the Qt window. A hook set at static initialization passes
 * each pane text to the host attached to the main frame's status bar. The host copies it, finds
 * the document it belongs to and hands both to the window's thread. Messages bypass the status bar
 * and go to the window, a plain box or the log, depending on the calling thread.
 */
#include "umxstatushost.h"

#include "app_info.h"
#include "cstatusbar.h"
#include "cwinapp.h"
#include "handover.h"
#include "mainfrm.h"
#include "mainwindow.h"
#include "mfcviewwidget.h"
#include "plavo_hview.h"
#include "plavo_hdoc.h"
#include "umxstatustext.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QtGlobal>

namespace {

UmxStatusHost g_statusHost;

// The kernel posts its texts through the main frame's status bar.
void PostStatusToFrame(int pane, const char *text)
{
    auto *frame = dynamic_cast<CMainFrame *>(AfxGetApp()->m_pMainWnd);
    if (frame && frame->m_wndStatusBar.m_pHost)
        frame->m_wndStatusBar.m_pHost->setStatusText(pane, text);
}

// The constant exists only for its initializer's side effect, so the hook needs no explicit call.
const bool g_hookInstalled = [] {
    SetStatusPaneHook(&PostStatusToFrame);
    return true;
}();

} // namespace

UmxStatusHost *umxStatusHost() { return &g_statusHost; }

void UmxStatusHost::clientRect(RECT *rect)
{
    if (rect)
        *rect = RECT{0, 0, 0, 0};
}

void UmxStatusHost::setStatusText(int pane, const char *text)
{
    MainWindow *window = MainWindow::instance();
    if (!window)
        return;
    // Copied before the hand-over, since the lambda may run after the caller's buffer has changed.
    // Null becomes an empty text and is still delivered.
    const QString copy = text ? QString::fromLocal8Bit(text) : QString();
    // A queued call to a window that is gone is dropped with it.
    const CPlavo_HDoc *document = CPlavo_HDoc::CalculatingDocument();
    // On the window's thread a text belongs to the task whose view speaks.
    if (!document)
        if (const MfcViewWidget *host = MfcViewWidget::speakingHost())
            if (const auto *view = dynamic_cast<const CPlavo_HView *>(host->view()))
                document = view->GetDocument();
    handOverToThreadOf(window, [window, document, pane, copy] { window->setStatusPaneOf(document, pane, copy); });
}

void showMessageText(const char *text)
{
    const QString message = text ? QString::fromLocal8Bit(text) : QString();
    // Qt widgets belong to the GUI thread, so other threads, and a process without an application
    // object, use the log.
    if (qApp && QThread::currentThread() == qApp->thread()) {
        if (MainWindow *window = MainWindow::instance())
            window->showKernelMessage(message);
        else
            QMessageBox::information(nullptr, QString::fromLocal8Bit(appInfo().windowTitle), message, QMessageBox::Ok);
        return;
    }
    qWarning("%s", message.toLocal8Bit().constData());
}
