/*
 * Runs a main window whose document records move one way: addDocumentWindow puts a record into
 * m_documents, a permitted Close event seen by eventFilter moves it to m_closedDocuments, and
 * closeFrame deletes the records of both lists. The closed sub-window is taken out of the area by
 * a queued call, and m_closing protects m_activationOrder until that has run. Menu and tool-bar
 * tables become actions in m_commands, whose triggers go to the program's onCommand. Command
 * states, view commands and status panes all ask activeDocumentWindow which record they concern.
 * Menus are to be filled before buildToolBar, which reuses their actions, and before
 * updateStatesWhenMenusOpen, which connects only menus that exist.
 */
#include "mfcmdiframewindow.h"

#include "afxcommandids.h"
#include "cdocument.h"
#include "cframewnd.h"
#include "commandui.h"
#include "cview.h"
#include "cwinapp.h"
#include "mfcmessagemap.h"
#include "mfcviewwidget.h"
#include "umxi18n.h"
#include "umxrecentfiles.h"
#include "umxstatusmessagelabel.h"
#include "umxtheme.h"
#include "viewprinting.h"
#include "windowplacement.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

bool isWithoutDocument(int id)
{
    return id == ID_FILE_NEW || id == ID_FILE_OPEN || id == ID_APP_ABOUT || id == ID_APP_EXIT;
}

} // namespace

MfcMdiFrameWindow::MfcMdiFrameWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowIcon(theme::appIcon());
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setBackground(theme::documentAreaBackground());
    setCentralWidget(m_mdiArea);
    // A child of this window, so the sub-windows moved into it are still deleted with the frame.
    m_closedKeeper = new QWidget(this);
    m_closedKeeper->setObjectName(QStringLiteral("closedDocumentWindows"));
    m_closedKeeper->hide();
    // Connected before onSubWindowActivated: Qt calls slots in the order of connection, so the
    // order list is up to date when the states are refreshed.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        // The area signals null when no sub-window is active. While m_closing is set, activations
        // come from the falling focus, not from the user, and must not change the order.
        if (!sub || m_closing)
            return;
        // Removing first keeps one entry per sub-window: with A, B, C in the list, activating A
        // gives B, C, A.
        m_activationOrder.removeOne(sub);
        m_activationOrder.append(sub);
    });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MfcMdiFrameWindow::onSubWindowActivated);
}

MfcMdiFrameWindow::~MfcMdiFrameWindow()
{
    // Does no harm after a program's own call: by then both lists are empty and m_mainFrame is
    // null.
    closeFrame();
}

void MfcMdiFrameWindow::closeFrame()
{
    // From here on an activation would run slots that read records being deleted.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    for (QList<MfcDocumentWindow *> *list : {&m_documents, &m_closedDocuments}) {
        for (MfcDocumentWindow *window : *list) {
            window->subWindow->removeEventFilter(this);
            // The host stays in its sub-window after the record is gone, so it gets a null view
            // before the record's destructor deletes the real one.
            window->host->setView(nullptr);
            delete window;
        }
        list->clear();
    }
    if (m_mainFrame) {
        // Cleared only while it still names this frame, so that the application keeps no pointer
        // to a deleted one and another main window is left alone.
        if (AfxGetApp()->m_pMainWnd == m_mainFrame)
            AfxGetApp()->m_pMainWnd = nullptr;
        delete m_mainFrame;
        m_mainFrame = nullptr;
    }
}

void MfcMdiFrameWindow::adoptMainFrame(CFrameWnd *frame)
{
    m_mainFrame = frame;
    AfxGetApp()->m_pMainWnd = frame;
}

void MfcMdiFrameWindow::placeWindow(int width, int height)
{
    resize(width, height);
    installPlacementKeeper(this, QStringLiteral("MainWindow"));
    installMouseGrabWatchdog(this);
}

// The trigger carries the id, so each action made here reaches onCommand. The map keeps only the
// last action of an id: an earlier one would still trigger, but updateCommandStates would no
// longer enable or check it.
QAction *MfcMdiFrameWindow::addCommand(int id, const QString &text, const QString &shortcut, bool checkable)
{
    auto *action = new QAction(text, this);
    action->setData(id);
    action->setObjectName(QStringLiteral("cmd_%1").arg(id));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    m_commands.insert(id, action);
    return action;
}

// Of a separator row only the id is read, so its other fields may be null. A null shortcut becomes
// an empty string, for which addCommand sets none.
void MfcMdiFrameWindow::fillMenu(QMenu *menu, const MfcMenuItem *items, std::size_t count)
{
    for (const MfcMenuItem *item = items; item != items + count; ++item) {
        if (item->id == 0)
            menu->addSeparator();
        else
            menu->addAction(addCommand(item->id, QString::fromLatin1(item->text), QString::fromLatin1(item->shortcut),
                                       item->checkable));
    }
}

void MfcMdiFrameWindow::fillMenu(QMenu *menu, std::initializer_list<MfcMenuItem> items)
{
    fillMenu(menu, items.begin(), items.size());
}

// The tool bar is looked up when the item is toggled, so the menu may be built before it. The item
// is checked before the connection is made, so this sets off no call.
void MfcMdiFrameWindow::addToolBarToggle(QMenu *menu)
{
    QAction *toggle = menu->addAction(QStringLiteral("&Toolbar"));
    toggle->setCheckable(true);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, this, [this](bool on) {
        if (m_toolBar)
            m_toolBar->setVisible(on);
    });
}

void MfcMdiFrameWindow::addStatusBarToggle(QMenu *menu)
{
    QAction *toggle = menu->addAction(QStringLiteral("&Status Bar"));
    toggle->setCheckable(true);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
}

void MfcMdiFrameWindow::addArrangeItems(QMenu *menu)
{
    connect(menu->addAction(QStringLiteral("&Cascade")), &QAction::triggered, this,
            &MfcMdiFrameWindow::cascadeDocumentWindows);
    connect(menu->addAction(QStringLiteral("&Tile")), &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
}

void MfcMdiFrameWindow::cascadeDocumentWindows()
{
    // The area's own cascade sizes each window to its size hint, where a
    // plot's axis labels run into each other.
    QList<QMdiSubWindow *> open;
    // Stacking order lists the topmost sub-window last. Raising them in this order keeps the stack
    // as it was, with the topmost one at the last offset.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder))
        if (!sub->isHidden())
            open.append(sub);
    if (open.isEmpty())
        return;
    const QSize area = m_mdiArea->viewport()->size();
    // At least 16, so windows stay visibly apart and the division by step below cannot be by zero.
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, open.front()));
    const int last = static_cast<int>(open.size()) - 1;
    // In an area of 1000 by 700 with a step of 30, four windows become 910 by 610. For 21 windows
    // the half-area limit takes over and gives 500 by 350.
    const QSize size(std::max(area.width() / 2, area.width() - last * step),
                     std::max(area.height() / 2, area.height() - last * step));
    // Offsets start again at the top left once a window would leave the area.
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    // In the same area four windows have a room of 90 and so 4 places, at 0, 30, 60 and 90. With
    // 21 windows the room is 350, which gives 12 places, and the thirteenth window starts at 0
    // again.
    const int places = std::max(1, room / step + 1);
    for (int i = 0; i <= last; ++i) {
        QMdiSubWindow *sub = open[i];
        // Back to the normal state first, so that the geometry is given to an ordinary window.
        if (sub->isMaximized() || sub->isMinimized())
            sub->showNormal();
        const int offset = (i % places) * step;
        sub->setGeometry(offset, offset, size.width(), size.height());
        sub->raise();
    }
}

// The search goes down into submenus but finds only menus that exist now, so call this once the
// menu bar is complete.
void MfcMdiFrameWindow::updateStatesWhenMenusOpen()
{
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &MfcMdiFrameWindow::updateCommandStates);
}

// A chosen entry takes the same way as a file picked in the Open dialog, through openDocumentPath.
void MfcMdiFrameWindow::attachRecentFiles(QMenu *menu, QAction *before)
{
    m_recentFiles = new UmxRecentFiles(this);
    m_recentFiles->attachMenu(menu, before);
    m_recentFiles->load();
    connect(m_recentFiles, &UmxRecentFiles::fileRequested, this,
            [this](const QString &path) { openDocumentPath(path); });
}

void MfcMdiFrameWindow::rememberRecentFile(const QString &path)
{
    if (m_recentFiles)
        m_recentFiles->add(path);
}

void MfcMdiFrameWindow::buildToolBar(const MfcToolBarItem *items, std::size_t count)
{
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(30, 30));
    for (const MfcToolBarItem *item = items; item != items + count; ++item) {
        if (item->id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        const QString tip = QString::fromLatin1(item->tip);
        const QString name = QString::fromLatin1(item->name);
        // Sharing the menu's action gives the button the same enabled and checked state. A menu
        // filled afterwards would replace the action in the map and leave the button without state
        // updates.
        QAction *action = m_commands.value(item->id);
        if (!action)
            action = addCommand(item->id, tip);
        const QIcon icon = theme::toolbarIcon(name);
        action->setIcon(icon);
        action->setToolTip(tip);
        m_toolBar->addAction(action);
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action))) {
            button->setObjectName(QStringLiteral("tb_") + name);
            button->setAccessibleName(tip);
            // A command without a picture still shows what it does.
            if (icon.pixmap(16).isNull())
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }
}

void MfcMdiFrameWindow::addStatusMessagePane()
{
    m_messageLabel = new UmxStatusMessageLabel(QStringLiteral("Ready"), statusBar());
    m_messageLabel->setObjectName(QStringLiteral("umxStatusMessage"));
    statusBar()->addWidget(m_messageLabel, 1);
}

void MfcMdiFrameWindow::showStatusMessage(const QString &text)
{
    if (m_messageLabel)
        m_messageLabel->setMessage(umxi18n::translate(text));
}

// A second call keeps the one timer and its one connection, and restarts it with the new interval.
void MfcMdiFrameWindow::startCommandStateTimer(int intervalMs)
{
    if (!m_commandTimer) {
        m_commandTimer = new QTimer(this);
        connect(m_commandTimer, &QTimer::timeout, this, &MfcMdiFrameWindow::updateCommandStates);
    }
    m_commandTimer->setInterval(intervalMs);
    m_commandTimer->start();
}

void MfcMdiFrameWindow::stopCommandStateTimer()
{
    if (m_commandTimer)
        m_commandTimer->stop();
}

void MfcMdiFrameWindow::addDocumentWindow(MfcDocumentWindow *window, const QString &title)
{
    window->subWindow = m_mdiArea->addSubWindow(window->host);
    window->subWindow->setWindowIcon(theme::appIcon());
    window->subWindow->setWindowTitle(title);
    // The record keeps pointers to the sub-window and its host after the close, so closing must
    // not delete them.
    window->subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    // Lets eventFilter see the Close event before the sub-window handles it.
    window->subWindow->installEventFilter(this);
    // Known before it is shown, which activates it.
    m_documents.append(window);
    window->host->show();
    window->subWindow->showMaximized();
}

MfcDocumentWindow *MfcMdiFrameWindow::activeDocumentWindow() const
{
    QMdiSubWindow *sub = m_mdiArea->activeSubWindow();
    if (!sub)
        sub = m_mdiArea->currentSubWindow();
    // The area may still name a sub-window that was closed: its document is
    // kept, but no command may reach what the user no longer sees.
    if (!sub || sub->isHidden())
        return nullptr;
    // Only open records are searched, so a record just moved by closeDocumentWindow is not found
    // even while its sub-window is still visible.
    for (MfcDocumentWindow *window : m_documents)
        if (window->subWindow == sub)
            return window;
    return nullptr;
}

void MfcMdiFrameWindow::enableCommandsForActiveDocument()
{
    const bool active = activeDocumentWindow() != nullptr;
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it)
        it.value()->setEnabled(active || isWithoutDocument(it.key()));
}

void MfcMdiFrameWindow::updateCommandStates()
{
    // Sets the plain state first, and the view's update handlers then refine it. In the other
    // order this would enable again what a handler had disabled.
    enableCommandsForActiveDocument();
    MfcDocumentWindow *window = activeDocumentWindow();
    // Lives to the end of the function, so it spans the update handlers; without an active
    // document it gets a null host.
    const MfcViewWidget::Speaking speaking(window ? window->host : nullptr);
    UpdateAllCommandUi(m_commands, window ? window->mfcView() : nullptr);
}

bool MfcMdiFrameWindow::runPrintCommand(int id)
{
    if (id == ID_FILE_PRINT || id == ID_FILE_PRINT_PREVIEW) {
        if (MfcDocumentWindow *window = activeDocumentWindow()) {
            const QString job = QString::fromLocal8Bit(window->mfcDocument()->m_strTitle.c_str());
            if (id == ID_FILE_PRINT)
                printView(this, window->mfcView(), job);
            else
                printPreviewView(this, window->mfcView(), job);
        }
        // True means the id belongs to printing, not that something was printed: without an active
        // document the command ends here.
        return true;
    }
    if (id == ID_FILE_PRINT_SETUP) {
        printSetup(this);
        return true;
    }
    return false;
}

bool MfcMdiFrameWindow::runViewCommand(int id)
{
    MfcDocumentWindow *window = activeDocumentWindow();
    if (!window)
        return false;
    {
        // The block ends this object before viewCommandDone and updateCommandStates, which makes
        // one of its own.
        const MfcViewWidget::Speaking speaking(window->host);
        if (!DispatchCommand(window->mfcView(), static_cast<UINT>(id)))
            return false;
    }
    // The record is still valid if the command closed its own sub-window, because closing moves a
    // record and does not delete it.
    viewCommandDone(window);
    window->host->viewport()->update();
    updateCommandStates();
    return true;
}

void MfcMdiFrameWindow::runWindowCommand(int id)
{
    switch (id) {
    case ID_FILE_NEW:
        onNewDocument();
        break;
    case ID_FILE_OPEN:
        onOpenDocument();
        break;
    case ID_FILE_CLOSE:
        onCloseDocument();
        break;
    case ID_APP_ABOUT:
        onAbout();
        break;
    case ID_APP_EXIT:
        close();
        break;
    default:
        break;
    }
}

void MfcMdiFrameWindow::onOpenDocument()
{
    // Cancelling gives an empty name, and nothing is opened.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(), openFilter());
    if (!file.isEmpty())
        openDocumentPath(file);
}

// Sends the sub-window a Close event, so eventFilter asks documentWindowMayClose just as it does
// for the close box.
void MfcMdiFrameWindow::onCloseDocument()
{
    // The area names no active sub-window while another program has the focus.
    if (MfcDocumentWindow *window = activeDocumentWindow())
        window->subWindow->close();
}

// The argument is not read: both calls ask activeDocumentWindow, which also accepts the area's
// current sub-window.
void MfcMdiFrameWindow::onSubWindowActivated(QMdiSubWindow *)
{
    updateCommandStates();
    showActiveDocumentStatus();
}

bool MfcMdiFrameWindow::documentWindowMayClose(MfcDocumentWindow *)
{
    return true;
}

void MfcMdiFrameWindow::documentWindowClosed(MfcDocumentWindow *) {}

void MfcMdiFrameWindow::showStatusWithoutDocument()
{
    showStatusMessage(QStringLiteral("Ready"));
}

void MfcMdiFrameWindow::showStatusPane(int pane, const QString &text)
{
    if (pane == 0)
        showStatusMessage(text);
}

void MfcMdiFrameWindow::setDocumentStatus(MfcDocumentWindow *window, int pane, const QString &text)
{
    MfcDocumentWindow *active = activeDocumentWindow();
    if (!window)
        window = active;
    // With documents open but none active, the text is dropped, since it belongs to no record and
    // would stand in the panes as if it did.
    if (!window) {
        if (m_documents.isEmpty())
            showStatusPane(pane, text);
        return;
    }
    // Stored even for a document in the background, whose text showActiveDocumentStatus puts up
    // later. That brings back only panes below documentStatusPanes().
    window->statusTexts.insert(pane, text);
    if (window == active)
        showStatusPane(pane, text);
}

MfcDocumentWindow *MfcMdiFrameWindow::documentWindowOfHost(const QWidget *host) const
{
    if (!host)
        return nullptr;
    for (const QList<MfcDocumentWindow *> *list : {&m_documents, &m_closedDocuments})
        for (MfcDocumentWindow *window : *list)
            if (window->host == host)
                return window;
    return nullptr;
}

void MfcMdiFrameWindow::showActiveDocumentStatus()
{
    MfcDocumentWindow *window = activeDocumentWindow();
    if (!window) {
        showStatusWithoutDocument();
        return;
    }
    // Panes the document never wrote to are set as well, to "Ready" or to empty, so no text of the
    // previous document stays behind.
    for (int pane = 0; pane < documentStatusPanes(); ++pane)
        showStatusPane(pane, window->statusTexts.value(pane, pane == 0 ? QStringLiteral("Ready") : QString()));
}

void MfcMdiFrameWindow::closeDocumentWindow(MfcDocumentWindow *window)
{
    // Asked before the record leaves m_documents, after which it would no longer be found as
    // active. With the order A, C, B and B closing, C is chosen. Closing a background window
    // chooses nothing.
    if (window == activeDocumentWindow()) {
        m_activationOrder.removeOne(window->subWindow);
        m_activateAfterClose = m_activationOrder.isEmpty() ? nullptr : m_activationOrder.back();
        if (window->subWindow->isMaximized())
            m_maximizeAfterClose = true;
    }
    m_activationOrder.removeOne(window->subWindow);
    m_documents.removeOne(window);
    m_closedDocuments.append(window);
    // Set before the sub-window is hidden, as the activations that follow must not enter the
    // order.
    m_closing = true;
    documentWindowClosed(window);
    // Queued because this runs inside the sub-window's Close event: Qt has yet to handle the event
    // and hide the window, which must not change its parent before that.
    QMetaObject::invokeMethod(this, &MfcMdiFrameWindow::retireClosedWindows, Qt::QueuedConnection);
}

void MfcMdiFrameWindow::retireClosedWindows()
{
    // A hidden sub-window left in the area comes back through the area's own
    // activation (next window, history) as an empty window.
    for (MfcDocumentWindow *window : m_closedDocuments) {
        QMdiSubWindow *sub = window->subWindow;
        // Retired by an earlier call; closed records stay in the list until closeFrame.
        if (sub->parentWidget() == m_closedKeeper)
            continue;
        sub->removeEventFilter(this);
        // Reparented straight to the keeper: the area lets go of a child
        // that leaves it, and no top-level window is made on the way.
        sub->setParent(m_closedKeeper);
        sub->hide();
    }
    // Cleared before setActiveSubWindow below, so that this activation is recorded in the order.
    m_closing = false;
    // The one used last before the closed one is active, as the user expects
    // of a document frame, whatever the falling focus woke meanwhile.
    QMdiSubWindow *next = m_activateAfterClose;
    m_activateAfterClose = nullptr;
    // The chosen window may have been closed in the meantime, or none was chosen. A replacement is
    // needed only if no document is active: the one activated last, or else the one opened last.
    if (!next || !m_activationOrder.contains(next)) {
        if (!activeDocumentWindow() && !m_documents.isEmpty())
            next = m_activationOrder.isEmpty() ? m_documents.back()->subWindow : m_activationOrder.back();
        else
            next = nullptr;
    }
    if (next)
        m_mdiArea->setActiveSubWindow(next);
    MfcDocumentWindow *active = activeDocumentWindow();
    if (active && m_maximizeAfterClose && !active->subWindow->isMaximized())
        active->subWindow->showMaximized();
    m_maximizeAfterClose = false;
    // Called directly because the area may signal no change here. After the last document closes,
    // this disables its commands and shows the status without a document.
    onSubWindowActivated(m_mdiArea->activeSubWindow());
}

void MfcMdiFrameWindow::viewCommandDone(MfcDocumentWindow *) {}

bool MfcMdiFrameWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        for (MfcDocumentWindow *window : m_documents) {
            if (window->subWindow != watched)
                continue;
            if (!documentWindowMayClose(window)) {
                // Ignored and kept from the sub-window, so close() reports failure and the window
                // stays as it is.
                event->ignore();
                return true;
            }
            closeDocumentWindow(window);
            // closeDocumentWindow has taken the record out of the list being walked, so the loop
            // must not go on. The event then passes to the base class and on to the sub-window,
            // which carries out the close.
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
