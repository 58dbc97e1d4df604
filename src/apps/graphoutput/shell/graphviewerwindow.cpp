#include "graphviewerwindow.h"

#include "commandui.h"
#include "cwinapp.h"
#include "graphcommandids.h"
#include "mainfrm.h"
#include "mfcmessagemap.h"
#include "mfcviewwidget.h"
#include "umxabout.h"
#include "umxgrexpression.h"
#include "umxi18n.h"
#include "umxrecentfiles.h"
#include "umxsmatdoc.h"
#include "umxsmatview.h"
#include "umxstatustext.h"
#include "umxtheme.h"
#include "viewprinting.h"
#include "windowplacement.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <iterator>

namespace {

GraphViewerWindow *g_mainWindow = nullptr;

// The kernel shell's status texts land in the window's labels, from any thread.
void PostStatusText(int pane, const char *text)
{
    if (GraphViewerWindow *window = GraphViewerWindow::instance()) {
        const QString copy = text ? QString::fromLocal8Bit(text) : QString();
        QMetaObject::invokeMethod(window, "onStatusText", Qt::QueuedConnection, Q_ARG(int, pane),
                                  Q_ARG(QString, copy));
    }
}

bool isWithoutDocument(int id)
{
    return id == ID_FILE_NEW || id == ID_FILE_OPEN || id == ID_APP_ABOUT || id == ID_APP_EXIT;
}

// 0x00BBGGRR to a colour of 16-bit channels.
QColor legacyColor(long long value)
{
    QColor color;
    color.setRgba64(QRgba64::fromRgba64(static_cast<quint16>((value & 0xFF) * 257),
                                        static_cast<quint16>(((value >> 8) & 0xFF) * 257),
                                        static_cast<quint16>(((value >> 16) & 0xFF) * 257), 0xFFFF));
    return color;
}

} // namespace

GraphViewerWindow *GraphViewerWindow::instance() { return g_mainWindow; }

GraphViewerWindow::GraphViewerWindow(const GraphViewerIdentity &identity, QWidget *parent)
    : QMainWindow(parent), m_identity(identity)
{
    g_mainWindow = this;
    if (m_identity.registerDialogs)
        m_identity.registerDialogs();
    setWindowTitle(QString::fromLatin1(m_identity.title));
    setWindowIcon(theme::appIcon());

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &GraphViewerWindow::onSubWindowActivated);

    createMenus();
    for (QAction *action : menuBar()->actions())
        if (QMenu *menu = action->menu())
            connect(menu, &QMenu::aboutToShow, this, &GraphViewerWindow::updateCommandUi);
    createToolBar();
    createStatusBar();

    SetMainFramePlacementKey("#UMXGROTS", "#INIWND");
    m_mainFrame = new CMainFrame;
    AfxGetApp()->m_pMainWnd = m_mainFrame;
    SetStatusPaneHook(&PostStatusText);

    resize(m_identity.width, m_identity.height);
    installPlacementKeeper(this, QStringLiteral("MainWindow"));
    installMouseGrabWatchdog(this);
    updateActions();
}

GraphViewerWindow::~GraphViewerWindow()
{
    disconnect(m_mdiArea, nullptr, this, nullptr);
    SetStatusPaneHook(nullptr);
    for (DocumentWindow *window : m_documents) {
        window->host->setView(nullptr);
        delete window->view;
        delete window->document;
        delete window;
    }
    m_documents.clear();
    if (AfxGetApp()->m_pMainWnd == m_mainFrame)
        AfxGetApp()->m_pMainWnd = nullptr;
    delete m_mainFrame;
    g_mainWindow = nullptr;
}

QAction *GraphViewerWindow::addCommandAction(int id, const QString &text, const QString &shortcut)
{
    auto *action = new QAction(text, this);
    action->setData(id);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    m_commands.insert(id, action);
    return action;
}

void GraphViewerWindow::createMenus()
{
    using Item = GraphViewerMenuItem;
    const auto fillRange = [this](QMenu *menu, const Item *items, std::size_t count) {
        for (const Item *item = items; item != items + count; ++item) {
            if (item->id == 0)
                menu->addSeparator();
            else
                menu->addAction(addCommandAction(item->id, QString::fromLatin1(item->text),
                                                 QString::fromLatin1(item->shortcut)));
        }
    };
    const auto fill = [&fillRange](QMenu *menu, std::initializer_list<Item> items) {
        fillRange(menu, items.begin(), items.size());
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    fill(file, {{ID_FILE_NEW, "&New", "Ctrl+N"},
                {ID_FILE_OPEN, "&Open...", "Ctrl+O"},
                {ID_FILE_CLOSE, "&Close", ""},
                {ID_FILE_SAVE, "&Save", "Ctrl+S"},
                {ID_FILE_SAVE_AS, "Save &As...", ""},
                {0, nullptr, nullptr},
                {ID_FILE_PRINT, "&Print...", "Ctrl+P"},
                {ID_FILE_PRINT_PREVIEW, "Print Pre&view", ""},
                {ID_FILE_PRINT_SETUP, "P&rint Setup...", ""}});
    QAction *recentAnchor = file->addSeparator();
    file->addAction(addCommandAction(ID_APP_EXIT, QStringLiteral("E&xit")));
    if (m_identity.recentFiles) {
        m_recentFiles = new UmxRecentFiles(this);
        m_recentFiles->load();
        m_recentFiles->attachMenu(file, recentAnchor);
        connect(m_recentFiles, &UmxRecentFiles::fileRequested, this,
                [this](const QString &path) { openDocument(path); });
    }

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    fill(edit, {{ID_EDIT_DOCUMENT, "&Characteristics", "Ctrl+D"},
                {ID_EDIT_ADDCHARACTERISTICS, "&Add characteristics", "Ctrl+A"}});
    if (m_identity.toSMatrix)
        fill(edit, {{ID_EDIT_TOSMATRIX, "&To S-matrix", "Alt+T"}});
    fill(edit, {{ID_EDIT_EDIT, "&Editor", "Alt+F7"}});

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    fill(view, {{ID_EDIT_GRAPHICSPARAMETERS, "&Viewport", "Ctrl+H"}, {ID_VIEW_GRAPHICS, "Redra&w data", "Ctrl+W"}});
    view->addSeparator();
    QMenu *zoom = view->addMenu(QStringLiteral("Zoom"));
    fill(zoom, {{ID_VIEW_RESIZECTRLR, "&ReSize viewport", "Ctrl+R"},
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
    if (m_identity.xTranslateItems)
        fillRange(xTranslate, m_identity.xTranslateItems, m_identity.xTranslateCount);
    else
        fill(xTranslate, {{ID_VIEW_CHANGEXMAXXMIN_DECRIMENT, "Decrement", "Left"},
                          {ID_VIEW_CHANGEXMAXXMIN_INCREMENT, "Increment", "Right"},
                          {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME, "Home", "Home"},
                          {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END, "End", "End"}});
    // V, not the Down arrow, moves the y range down.
    fill(translate->addMenu(QStringLiteral("Change Ymax, Ymin")),
         {{ID_VIEW_CHANGEYMAXYMIN_DECREMENT, "Decrement", "V"}, {ID_VIEW_CHANGEYMAXYMIN_INCREMENT, "Increment", "Up"}});
    view->addSeparator();
    QAction *statusBarAction = view->addAction(QStringLiteral("&Status Bar"));
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    connect(statusBarAction, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    QAction *toolBarAction = view->addAction(QStringLiteral("&Toolbar"));
    toolBarAction->setCheckable(true);
    toolBarAction->setChecked(true);
    connect(toolBarAction, &QAction::toggled, this, [this](bool on) {
        if (m_toolBar)
            m_toolBar->setVisible(on);
    });

    QMenu *config = menuBar()->addMenu(QStringLiteral("&Config"));
    umxi18n::addLanguageMenu(config);
    config->addSeparator();
    fill(config, {{ID_CONFIG_EDITOR, "&Editor", ""}});
    QMenu *color = config->addMenu(QStringLiteral("&Color"));
    fill(color, {{ID_CONFIG_COLOR_BACKGROUND, "&Background", ""},
                 {ID_CONFIG_COLOR_GRID, "&Grid", ""},
                 {ID_CONFIG_COLOR_AXIS, "&Axies", ""},
                 {ID_CONFIG_COLORPOINT, "&Point", ""},
                 {ID_CONFIG_COLOR_GRAPHICS, "&Graphics", ""}});
    fill(config, {{ID_CONFIG_FONT, "&Font", ""}});
    if (m_identity.phaseUnwrap) {
        config->addSeparator();
        QAction *phase = config->addAction(QStringLiteral("Phase unwrapping: standard (threshold pi)"));
        phase->setObjectName(QStringLiteral("actionPhaseUnwrap"));
        phase->setCheckable(true);
        g_phaseUnwrap = AfxGetApp()->GetProfileInt("Settings", "PhaseUnwrap", 0) == 1 ? 1 : 0;
        phase->setChecked(g_phaseUnwrap == 1);
        connect(phase, &QAction::toggled, this, &GraphViewerWindow::togglePhaseUnwrap);
    }

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    connect(m_windowMenu->addAction(QStringLiteral("&New Window")), &QAction::triggered, this,
            &GraphViewerWindow::onNewWindow);
    connect(m_windowMenu->addAction(QStringLiteral("&Cascade")), &QAction::triggered, m_mdiArea,
            &QMdiArea::cascadeSubWindows);
    connect(m_windowMenu->addAction(QStringLiteral("&Tile")), &QAction::triggered, m_mdiArea,
            &QMdiArea::tileSubWindows);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    fill(help, {{ID_APP_ABOUT, m_identity.aboutMenuText, ""}});
}

void GraphViewerWindow::createToolBar()
{
    using Entry = GraphViewerToolItem;
    static const Entry shared[] = {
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
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(30, 30));
    const Entry *const entries = m_identity.toolBarItems ? m_identity.toolBarItems : shared;
    const std::size_t count = m_identity.toolBarItems ? m_identity.toolBarCount : std::size(shared);
    for (const Entry *row = entries; row != entries + count; ++row) {
        const Entry &entry = *row;
        if (entry.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        if (entry.id == ID_EDIT_TOSMATRIX && !m_identity.toSMatrix)
            continue;
        const char *tip = entry.tip ? entry.tip : m_identity.aboutTitle;
        QAction *action = m_commands.value(entry.id);
        if (!action)
            action = addCommandAction(entry.id, QString::fromLatin1(tip));
        const QIcon icon = theme::toolbarIcon(QString::fromLatin1(entry.name));
        action->setIcon(icon);
        action->setToolTip(QString::fromLatin1(tip));
        m_toolBar->addAction(action);
        // A command without a picture still shows what it does.
        if (icon.pixmap(16).isNull())
            if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action)))
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

void GraphViewerWindow::createStatusBar()
{
    m_readyLabel = new QLabel(QStringLiteral("Ready"), statusBar());
    m_permanentLabel = new QLabel(statusBar());
    statusBar()->addWidget(m_readyLabel, 1);
    statusBar()->addPermanentWidget(m_permanentLabel);
}

DocumentWindow *GraphViewerWindow::activeDocument() const
{
    // The current sub-window stays the active one while another program
    // has the focus.
    QMdiSubWindow *sub = m_mdiArea->activeSubWindow();
    if (!sub)
        sub = m_mdiArea->currentSubWindow();
    if (!sub || !sub->isVisible())
        return nullptr;
    for (DocumentWindow *window : m_documents)
        if (window->subWindow == sub)
            return window;
    return nullptr;
}

void GraphViewerWindow::updateActions()
{
    const bool active = activeDocument() != nullptr;
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it)
        it.value()->setEnabled(active || isWithoutDocument(it.key()));
}

void GraphViewerWindow::updateCommandUi()
{
    DocumentWindow *window = activeDocument();
    UpdateAllCommandUi(m_commands, window ? window->view : nullptr);
}

void GraphViewerWindow::onSubWindowActivated(QMdiSubWindow *)
{
    updateActions();
}

void GraphViewerWindow::onStatusText(int pane, const QString &text)
{
    const QString shown = umxi18n::translate(text);
    if (pane <= 0)
        m_readyLabel->setText(shown);
    else
        m_permanentLabel->setText(shown);
}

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
    connect(window->host, &MfcViewWidget::statusTextChanged, this, &GraphViewerWindow::onStatusText);

    window->subWindow = m_mdiArea->addSubWindow(window->host);
    window->subWindow->setWindowIcon(theme::appIcon());
    window->subWindow->setWindowTitle(title);
    window->subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    window->subWindow->installEventFilter(this);
    m_documents.append(window);
    window->host->show();
    window->subWindow->showMaximized();

    window->document->LoadDefaultParameters();
    window->document->ReadParameters();
    window->host->setBackgroundColor(legacyColor(window->document->sDrawBckgrdColor));
    window->host->initialUpdate();

    if (!path.isEmpty() && m_recentFiles)
        m_recentFiles->add(path);
    updateActions();
}

void GraphViewerWindow::openDocument(const QString &path, const QString &title)
{
    if (path.isEmpty()) {
        createDocumentWindow(path, title);
        return;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        QMessageBox::warning(this, windowTitle(),
                             umxi18n::tr("Файл не найден:\n%1", "File not found:\n%1").arg(QDir::toNativeSeparators(path)),
                             QMessageBox::Ok);
        return;
    }
    createDocumentWindow(path, info.fileName());
}

void GraphViewerWindow::onNewDocument()
{
    // A new document writes a file named by its title in the current folder:
    // a title whose file exists would truncate that file.
    QString title;
    do {
        ++m_newCounter;
        title = QStringLiteral("%1%2").arg(QString::fromLatin1(m_identity.newTitle)).arg(m_newCounter);
    } while (QFileInfo::exists(title));
    openDocument(QString(), title);
}

void GraphViewerWindow::onOpenDocument()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QString(),
        QString::fromLatin1(m_identity.openFilter));
    if (!file.isEmpty())
        openDocument(file);
}

void GraphViewerWindow::onCloseDocument()
{
    if (QMdiSubWindow *sub = m_mdiArea->activeSubWindow())
        sub->close();
}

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

bool GraphViewerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A closed sub-window keeps its document and view until the program
    // ends; its view must stop following the files, or a change on disk
    // would recalculate (and ask questions about) a document nobody sees.
    if (event->type() == QEvent::Close)
        for (DocumentWindow *window : m_documents)
            if (window->subWindow == watched)
                window->view->StopFollowing();
    return QMainWindow::eventFilter(watched, event);
}

void GraphViewerWindow::onNewWindow()
{
    if (DocumentWindow *window = activeDocument())
        openDocument(QString::fromLocal8Bit(window->document->m_strPathName.c_str()));
}

void GraphViewerWindow::onAbout()
{
    umxabout::show(this, umxi18n::translate(QString::fromLatin1(m_identity.aboutTitle)),
                   QString::fromLatin1(m_identity.aboutProgram), QString::fromUtf8(m_identity.aboutText));
}

void GraphViewerWindow::togglePhaseUnwrap(bool on)
{
    g_phaseUnwrap = on ? 1 : 0;
    AfxGetApp()->WriteProfileInt("Settings", "PhaseUnwrap", g_phaseUnwrap);
    if (activeDocument())
        onCommand(ID_VIEW_GRAPHICS);
}

void GraphViewerWindow::onCommand(int id)
{
    DocumentWindow *window = activeDocument();
    if (id == ID_FILE_PRINT || id == ID_FILE_PRINT_PREVIEW) {
        if (!window)
            return;
        const QString job = QString::fromLocal8Bit(window->document->m_strTitle.c_str());
        if (id == ID_FILE_PRINT)
            printView(this, window->view, job);
        else
            printPreviewView(this, window->view, job);
        return;
    }
    if (id == ID_FILE_PRINT_SETUP) {
        printSetup(this);
        return;
    }
    if (window && DispatchCommand(window->view, static_cast<UINT>(id))) {
        // The host paints the background itself: a new background colour
        // shows only when the host has it too.
        window->host->setBackgroundColor(legacyColor(window->document->sDrawBckgrdColor));
        updateCommandUi();
        window->host->viewport()->update();
        return;
    }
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
