/*
 * Implements the main window that the graph viewers share, with the differences between them read
 * from a GraphViewerIdentity. The constructor builds menus, tool bar and status bar, then creates
 * the main frame object and hooks up the status texts. Opening a file or a new document ends in
 * createDocumentWindow, which joins a document, a view and a host widget into one sub-window.
 * Commands pass through onCommand, and status texts from any thread are queued to the window and
 * filed under the document they belong to.
 */
#include "graphviewerwindow.h"

#include "cwinapp.h"
#include "graphcommandids.h"
#include "mainfrm.h"
#include "mfcviewwidget.h"
#include "regularfile.h"
#include "umxabout.h"
#include "umxgrexpression.h"
#include "umxi18n.h"
#include "umxsmatdoc.h"
#include "umxsmatview.h"
#include "umxstatustext.h"
#include "umxtheme.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>

#include <iterator>
#include <vector>

namespace {

// Set by the constructor and cleared at the end of the destructor; it does not own the window.
// There is one slot, so the code counts on one main window at a time.
GraphViewerWindow *g_mainWindow = nullptr;

// The kernel shell's status texts land in the window's labels, from any
// thread; said while a view runs, they belong to that view's document.
void PostStatusText(int pane, const char *text)
{
    if (GraphViewerWindow *window = GraphViewerWindow::instance()) {
        // The text is copied now because the call below is delivered later, when the caller's
        // buffer may be gone.
        const QString copy = text ? QString::fromLocal8Bit(text) : QString();
        // The speaking host is asked for here, while the view is still running. The QPointer turns
        // null if the host is destroyed before delivery, and the text then goes to the active
        // document.
        const QPointer<MfcViewWidget> host = MfcViewWidget::speakingHost();
        QMetaObject::invokeMethod(
            window, [window, host, pane, copy] { window->onHostStatusText(host.data(), pane, copy); },
            Qt::QueuedConnection);
    }
}

// The viewers' panes: the message pane and the permanent one.
int PaneOf(int pane)
{
    // Folds any pane number into the two that documentStatusPanes() announces: 0 and below is the
    // message pane, everything above is the permanent label.
    return pane <= 0 ? 0 : 1;
}

// 0x00BBGGRR to a colour of 16-bit channels.
QColor legacyColor(long long value)
{
    // Red is in the lowest byte. Multiplying by 257 repeats the byte in both halves of the 16-bit
    // channel, so 0xFF becomes 0xFFFF and 0x80 becomes 0x8080, and full intensity stays full.
    QColor color;
    color.setRgba64(QRgba64::fromRgba64(static_cast<quint16>((value & 0xFF) * 257),
                                        static_cast<quint16>(((value >> 8) & 0xFF) * 257),
                                        static_cast<quint16>(((value >> 16) & 0xFF) * 257), 0xFFFF));
    return color;
}

} // namespace

GraphViewerWindow *GraphViewerWindow::instance() { return g_mainWindow; }

GraphViewerWindow::GraphViewerWindow(const GraphViewerIdentity &identity, QWidget *parent)
    : MfcMdiFrameWindow(parent), m_identity(identity)
{
    g_mainWindow = this;
    if (m_identity.registerDialogs)
        m_identity.registerDialogs();
    setWindowTitle(QString::fromLatin1(m_identity.title));

    createMenus();
    updateStatesWhenMenusOpen();
    createToolBar();
    createStatusBar();

    SetMainFramePlacementKey("#UMXGROTS", "#INIWND");
    m_mainFrame = new CMainFrame;
    adoptMainFrame(m_mainFrame);
    // Hooked up only after createStatusBar, since the texts end in labels made there.
    SetStatusPaneHook(&PostStatusText);

    placeWindow(m_identity.width, m_identity.height);
    updateActions();
}

GraphViewerWindow::~GraphViewerWindow()
{
    // The hook goes first, so that closing the frame posts no more texts to a window being
    // destroyed. g_mainWindow is cleared last, which keeps instance() valid while closeFrame runs.
    SetStatusPaneHook(nullptr);
    closeFrame();
    m_mainFrame = nullptr;
    g_mainWindow = nullptr;
}

// Each entry is a command id, an English text and a shortcut, where an empty shortcut means none
// and id 0 makes a separator. Entries that depend on the viewer are added under a flag of
// m_identity, in the place they hold in the menu.
void GraphViewerWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    fillMenu(file, {{ID_FILE_NEW, "&New", "Ctrl+N"},
                    {ID_FILE_OPEN, "&Open...", "Ctrl+O"},
                    {ID_FILE_CLOSE, "&Close", ""},
                    {ID_FILE_SAVE, "&Save", "Ctrl+S"},
                    {ID_FILE_SAVE_AS, "Save &As...", ""},
                    {0, nullptr, nullptr},
                    {ID_FILE_PRINT, "&Print...", "Ctrl+P"},
                    {ID_FILE_PRINT_PREVIEW, "Print Pre&view", ""},
                    {ID_FILE_PRINT_SETUP, "P&rint Setup...", ""}});
    // Kept in a variable because the recent files are attached at this separator, between the
    // print commands and Exit.
    QAction *recentAnchor = file->addSeparator();
    fillMenu(file, {{ID_APP_EXIT, "E&xit", ""}});
    if (m_identity.recentFiles)
        attachRecentFiles(file, recentAnchor);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    fillMenu(edit, {{ID_EDIT_DOCUMENT, "&Characteristics", "Ctrl+D"},
                    {ID_EDIT_ADDCHARACTERISTICS, "&Add characteristics", "Ctrl+A"}});
    if (m_identity.toSMatrix)
        fillMenu(edit, {{ID_EDIT_TOSMATRIX, "&To S-matrix", "Alt+T"}});
    fillMenu(edit, {{ID_EDIT_EDIT, "&Editor", "Alt+F7"}});

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    fillMenu(view, {{ID_EDIT_GRAPHICSPARAMETERS, "&Viewport", "Ctrl+H"}, {ID_VIEW_GRAPHICS, "Redra&w data", "Ctrl+W"}});
    view->addSeparator();
    QMenu *zoom = view->addMenu(QStringLiteral("Zoom"));
    fillMenu(zoom, {{ID_VIEW_RESIZECTRLR, "&ReSize viewport", "Ctrl+R"},
                    {0, nullptr, nullptr},
                    {ID_VIEW_ZOOM_ZOOMP, "Zoom +", "+"},
                    {ID_VIEW_ZOOM_ZOOMXP, "Zoom +X", "X"},
                    {ID_VIEW_ZOOM_ZOOMYP, "Zoom +Y", "Y"},
                    {ID_VIEW_ZOOM_ZOOM, "Zoom -", "-"},
                    {ID_VIEW_ZOOM_ZOOMX, "Zoom -X", "Shift+X"},
                    {ID_VIEW_ZOOM_ZOOMY, "Zoom -Y", "Shift+Y"},
                    {0, nullptr, nullptr},
                    {ID_VIEW_RESIZEWINDOW, "R&esize window", "Ctrl+T"},
                    {ID_VIEW_AUTOXSIZE, "Auto X size", "Alt+X"},
                    {ID_VIEW_AUTOYSIZE, "Auto Y size", "Alt+Y"}});
    QMenu *translate = view->addMenu(QStringLiteral("Translate"));
    QMenu *xTranslate = translate->addMenu(QStringLiteral("Change Xmax, Xmin"));
    // A viewer's own list replaces the four shared items as a whole; nothing is merged.
    if (m_identity.xTranslateItems)
        fillMenu(xTranslate, m_identity.xTranslateItems, m_identity.xTranslateCount);
    else
        fillMenu(xTranslate, {{ID_VIEW_CHANGEXMAXXMIN_DECRIMENT, "Decrement", "Left"},
                              {ID_VIEW_CHANGEXMAXXMIN_INCREMENT, "Increment", "Right"},
                              {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME, "Home", "Home"},
                              {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END, "End", "End"}});
    // V, not the Down arrow, moves the y range down.
    fillMenu(translate->addMenu(QStringLiteral("Change Ymax, Ymin")),
             {{ID_VIEW_CHANGEYMAXYMIN_DECREMENT, "Decrement", "V"},
              {ID_VIEW_CHANGEYMAXYMIN_INCREMENT, "Increment", "Up"}});
    view->addSeparator();
    addStatusBarToggle(view);
    addToolBarToggle(view);

    QMenu *config = menuBar()->addMenu(QStringLiteral("&Config"));
    umxi18n::addLanguageMenu(config);
    config->addSeparator();
    fillMenu(config, {{ID_CONFIG_EDITOR, "&Editor", ""}});
    QMenu *color = config->addMenu(QStringLiteral("&Color"));
    fillMenu(color, {{ID_CONFIG_COLOR_BACKGROUND, "&Background", ""},
                     {ID_CONFIG_COLOR_GRID, "&Grid", ""},
                     {ID_CONFIG_COLOR_AXIS, "&Axies", ""},
                     {ID_CONFIG_COLORPOINT, "&Point", ""},
                     {ID_CONFIG_COLOR_GRAPHICS, "&Graphics", ""}});
    fillMenu(config, {{ID_CONFIG_FONT, "&Font", ""}});
    if (m_identity.phaseUnwrap) {
        config->addSeparator();
        QAction *phase = config->addAction(QStringLiteral("Phase unwrapping: standard (threshold pi)"));
        phase->setObjectName(QStringLiteral("actionPhaseUnwrap"));
        phase->setCheckable(true);
        // Only a stored 1 switches the mode on; a missing entry or any other number counts as 0. A
        // viewer without phaseUnwrap does not read the setting here.
        g_phaseUnwrap = AfxGetApp()->GetProfileInt("Settings", "PhaseUnwrap", 0) == 1 ? 1 : 0;
        // Checked before the signal is connected; the other way round, restoring a stored 1 would
        // run togglePhaseUnwrap, which writes the profile again.
        phase->setChecked(g_phaseUnwrap == 1);
        connect(phase, &QAction::toggled, this, &GraphViewerWindow::togglePhaseUnwrap);
    }

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    connect(m_windowMenu->addAction(QStringLiteral("&New Window")), &QAction::triggered, this,
            &GraphViewerWindow::onNewWindow);
    addArrangeItems(m_windowMenu);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    fillMenu(help, {{ID_APP_ABOUT, m_identity.aboutMenuText, ""}});
}

// Picks the viewer's own table or the shared one, then copies it entry by entry, because two
// things depend on the identity: whether the S-matrix button is present, and the tip of an entry
// that has none.
void GraphViewerWindow::createToolBar()
{
    static const MfcToolBarItem shared[] = {
        {ID_FILE_OPEN, "ID_FILE_OPEN", "Open"},
        {0, nullptr, nullptr},
        {ID_EDIT_ADDCHARACTERISTICS, "ID_EDIT_ADDCHARACTERISTICS", "Add characteristics"},
        {ID_EDIT_DOCUMENT, "ID_EDIT_DOCUMENT", "Characteristics"},
        {ID_EDIT_TOSMATRIX, "ID_EDIT_TOSMATRIX", "To S-matrix"},
        {0, nullptr, nullptr},
        {ID_EDIT_GRAPHICSPARAMETERS, "ID_EDIT_GRAPHICSPARAMETERS", "Viewport"},
        {ID_VIEW_GRAPHICS, "ID_VIEW_GRAPHICS", "Redraw data"},
        {0, nullptr, nullptr},
        {ID_VIEW_RESIZECTRLR, "ID_VIEW_RESIZECTRLR", "ReSize viewport"},
        {0, nullptr, nullptr},
        {ID_VIEW_ZOOM_ZOOMP, "ID_VIEW_ZOOM_ZOOMP", "Zoom +"},
        {ID_VIEW_ZOOM_ZOOMXP, "ID_VIEW_ZOOM_ZOOMXP", "Zoom +X"},
        {ID_VIEW_ZOOM_ZOOMYP, "ID_VIEW_ZOOM_ZOOMYP", "Zoom +Y"},
        {ID_VIEW_ZOOM_ZOOM, "ID_VIEW_ZOOM_ZOOM", "Zoom -"},
        {ID_VIEW_ZOOM_ZOOMX, "ID_VIEW_ZOOM_ZOOMX", "Zoom -X"},
        {ID_VIEW_ZOOM_ZOOMY, "ID_VIEW_ZOOM_ZOOMY", "Zoom -Y"},
        {0, nullptr, nullptr},
        {ID_VIEW_RESIZEWINDOW, "ID_VIEW_RESIZEWINDOW", "Resize window"},
        {ID_VIEW_AUTOXSIZE, "ID_VIEW_AUTOXSIZE", "Auto X size"},
        {ID_VIEW_AUTOYSIZE, "ID_VIEW_AUTOYSIZE", "Auto Y size"},
        {0, nullptr, nullptr},
        {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME, "ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME", "Home"},
        {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END, "ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END", "End"},
        {ID_VIEW_CHANGEXMAXXMIN_DECRIMENT, "ID_VIEW_CHANGEXMAXXMIN_DECRIMENT", "Decrement X"},
        {ID_VIEW_CHANGEXMAXXMIN_INCREMENT, "ID_VIEW_CHANGEXMAXXMIN_INCREMENT", "Increment X"},
        {ID_VIEW_CHANGEYMAXYMIN_DECREMENT, "ID_VIEW_CHANGEYMAXYMIN_DECREMENT", "Decrement Y"},
        {ID_VIEW_CHANGEYMAXYMIN_INCREMENT, "ID_VIEW_CHANGEYMAXYMIN_INCREMENT", "Increment Y"},
        {0, nullptr, nullptr},
        {ID_FILE_PRINT, "ID_FILE_PRINT", "Print"},
        {ID_APP_ABOUT, "ID_APP_ABOUT", nullptr},
    };
    const MfcToolBarItem *const entries = m_identity.toolBarItems ? m_identity.toolBarItems : shared;
    const std::size_t count = m_identity.toolBarItems ? m_identity.toolBarCount : std::size(shared);
    std::vector<MfcToolBarItem> items;
    for (const MfcToolBarItem *entry = entries; entry != entries + count; ++entry) {
        // Applies to a viewer's own table as well, so the flag decides for menu and tool bar
        // alike.
        if (entry->id == ID_EDIT_TOSMATRIX && !m_identity.toSMatrix)
            continue;
        // A separator has id 0 and keeps its null tip. A real command with a null tip, such as
        // ID_APP_ABOUT in the shared table, gets the about title.
        items.push_back({entry->id, entry->name, entry->tip || !entry->id ? entry->tip : m_identity.aboutTitle});
    }
    buildToolBar(items.data(), items.size());
}

void GraphViewerWindow::createStatusBar()
{
    addStatusMessagePane();
    m_permanentLabel = new QLabel(statusBar());
    statusBar()->addPermanentWidget(m_permanentLabel);
}

void GraphViewerWindow::updateActions()
{
    enableCommandsForActiveDocument();
}

void GraphViewerWindow::updateCommandUi()
{
    updateCommandStates();
}

// The argument is not used: both calls work from whichever document is active now, which also
// covers the case that none is.
void GraphViewerWindow::onSubWindowActivated(QMdiSubWindow *)
{
    updateActions();
    showActiveDocumentStatus();
}

void GraphViewerWindow::onStatusText(int pane, const QString &text)
{
    // A null document window stands for the active document.
    setDocumentStatus(nullptr, PaneOf(pane), text);
}

void GraphViewerWindow::onHostStatusText(const QWidget *host, int pane, const QString &text)
{
    setDocumentStatus(documentWindowOfHost(host), PaneOf(pane), text);
}

// Expects a pane already reduced by PaneOf. The base class shows the message pane; the permanent
// label belongs to this class, so its text is translated here.
void GraphViewerWindow::showStatusPane(int pane, const QString &text)
{
    if (pane == 0)
        showStatusMessage(text);
    else
        m_permanentLabel->setText(umxi18n::translate(text));
}

// Builds a document window in a fixed order: the document gets its path and title, the view gets
// its document, the host gets the view, and only then is the sub-window added and the content
// loaded. An empty path marks a new document, whose m_strPathName is not set here.
void GraphViewerWindow::createDocumentWindow(const QString &path, const QString &title)
{
    auto *window = new DocumentWindow;
    window->document = createDocument();
    if (!path.isEmpty())
        window->document->m_strPathName = path.toLocal8Bit().toStdString();
    window->document->m_strTitle = title.toLocal8Bit().toStdString();
    window->view = createView();
    window->view->m_pDocument = window->document;
    window->host = createHost();
    window->host->setView(window->view);
    // The lambda holds the bare window pointer, so the DocumentWindow has to live as long as its
    // host can send this signal.
    connect(window->host, &MfcViewWidget::statusTextChanged, this,
            [this, window](int pane, const QString &text) { setDocumentStatus(window, PaneOf(pane), text); });
    addDocumentWindow(window, title);

    // Defaults go in first, so whatever ReadParameters sets afterwards wins. The background colour
    // is taken from the document after both and before the first update, so the host starts with
    // the final colour.
    window->document->LoadDefaultParameters();
    window->document->ReadParameters();
    window->host->setBackgroundColor(legacyColor(window->document->sDrawBckgrdColor));
    window->host->initialUpdate();

    // A new document has no file yet and stays out of the recent list.
    if (!path.isEmpty())
        rememberRecentFile(path);
    updateActions();
}

// An empty path makes a new document under the given title, with no check of the disk. Otherwise
// the path must name a regular file, or a link to one, and the window takes the file's name as its
// title; title is not used then. A failed check shows a warning and creates nothing.
void GraphViewerWindow::openDocument(const QString &path, const QString &title)
{
    if (path.isEmpty()) {
        createDocumentWindow(path, title);
        return;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        // A FIFO, a device or a folder is there, but is nothing to read.
        const QString shown = QDir::toNativeSeparators(path);
        const QString text =
            info.exists() ? umxi18n::translate(QString::fromLocal8Bit(
                                NotRegularFileText(shown.toLocal8Bit().constData()).c_str()))
                          : umxi18n::tr("Файл не найден:\n%1", "File not found:\n%1").arg(shown);
        QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok);
        return;
    }
    createDocumentWindow(path, info.fileName());
}

void GraphViewerWindow::openDocumentPath(const QString &path)
{
    openDocument(path);
}

QString GraphViewerWindow::openFilter() const
{
    return QString::fromLatin1(m_identity.openFilter);
}

void GraphViewerWindow::onNewDocument()
{
    // A new document writes a file named by its title in the current folder:
    // a title whose file exists would truncate that file.
    QString title;
    // The counter is raised before each try and never goes back, so numbers are not reused while
    // the window lives. If files for 1 and 2 exist at the first call, the loop stops at 3.
    do {
        ++m_newCounter;
        title = QStringLiteral("%1%2").arg(QString::fromLatin1(m_identity.newTitle)).arg(m_newCounter);
    } while (QFileInfo::exists(title));
    openDocument(QString(), title);
}

// createDocumentWindow calls the three factories in the order document, view, host. A viewer with
// its own classes overrides them; the results must derive from the types returned here.
CUMXSMATDoc *GraphViewerWindow::createDocument()
{
    return new CUMXSMATDoc;
}

CUMXSMATView *GraphViewerWindow::createView()
{
    return new CUMXSMATView;
}

MfcViewWidget *GraphViewerWindow::createHost()
{
    return new MfcViewWidget(this);
}

void GraphViewerWindow::documentWindowClosed(MfcDocumentWindow *window)
{
    // The document and view stay until the program ends; the view must stop
    // following the files, or a change on disk would recalculate (and ask
    // questions about) a document nobody sees.
    static_cast<DocumentWindow *>(window)->view->StopFollowing();
}

// The base class does its own part first; the permanent label is cleared here because this class
// created it.
void GraphViewerWindow::showStatusWithoutDocument()
{
    MfcMdiFrameWindow::showStatusWithoutDocument();
    m_permanentLabel->clear();
}

void GraphViewerWindow::viewCommandDone(MfcDocumentWindow *window)
{
    // The host paints the background itself: a new background colour shows
    // only when the host has it too.
    window->host->setBackgroundColor(legacyColor(static_cast<DocumentWindow *>(window)->document->sDrawBckgrdColor));
}

// Opens the active document's path a second time, which gives a separate document with its own
// view rather than a second view of the same one. The path was stored as local 8-bit text and is
// converted back the same way.
void GraphViewerWindow::onNewWindow()
{
    if (DocumentWindow *window = activeDocument())
        openDocument(QString::fromLocal8Bit(window->document->m_strPathName.c_str()));
}

void GraphViewerWindow::onAbout()
{
    // The about text is decoded as UTF-8 because it is Russian; the title and program name are
    // plain Latin-1, and only the title goes through the dictionary.
    umxabout::show(this, umxi18n::translate(QString::fromLatin1(m_identity.aboutTitle)),
                   QString::fromLatin1(m_identity.aboutProgram), QString::fromUtf8(m_identity.aboutText));
}

// The flag is changed and stored before the redraw command, so the redraw already sees the new
// value. The flag is shared by all documents, but only the active one is redrawn here.
void GraphViewerWindow::togglePhaseUnwrap(bool on)
{
    g_phaseUnwrap = on ? 1 : 0;
    AfxGetApp()->WriteProfileInt("Settings", "PhaseUnwrap", g_phaseUnwrap);
    if (activeDocument())
        onCommand(ID_VIEW_GRAPHICS);
}

// The handlers are asked in turn, and the first that returns true ends the search: print commands,
// then view commands, then those of the window itself. An id claimed by an earlier handler
// therefore never reaches a later one.
void GraphViewerWindow::onCommand(int id)
{
    if (runPrintCommand(id) || runViewCommand(id))
        return;
    runWindowCommand(id);
}
