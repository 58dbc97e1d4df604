/*
 * Runs the main window: field files open as panes in an MDI area, and the status bar, the actions
 * and the level table follow the active pane. setActivePane() moves the signal connections from
 * the old pane to the new one, and the update functions read the pane afresh through activePane().
 * Several panes may share one document. Window layout, recent files and the last folder are kept
 * in QSettings. The constructor creates all bars and docks before it restores the saved layout,
 * since Qt can only place what already exists.
 */
#include "mainwindow.h"

#include "aboutdata.h"
#include "commandicons.h"
#include "fielddocument.h"
#include "fieldpane.h"
#include "fieldrhiview.h"
#include "fluxfonts.h"
#include "startup.h"
#include "umxabout.h"
#include "umxdisplay.h"
#include "umxi18n.h"
#include "viewsettings.h"

#include <QAction>
#include <QBrush>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>

namespace umxflux {

namespace {

const char kGeometryKey[] = "UMX_GraphicsOutputFieldFile/INIWND";
const char kStateKey[] = "UMX_GraphicsOutputFieldFile/WindowState";
const char kRecentKey[] = "RecentFiles";
const char kLastDirKey[] = "LastDir";
constexpr int kMaxRecent = 7;
constexpr int kLevelRows = 20;
constexpr qint64 kStatusThrottleMs = 500;

// The last status refresh made because a renderer drew a frame; one value for
// all panes.
qint64 g_lastRenderStatus = 0;

// Gives null for a null sub-window and also for one that holds some other widget, so callers need
// a single check.
FieldPane *paneOf(QMdiSubWindow *sub)
{
    return sub ? qobject_cast<FieldPane *>(sub->widget()) : nullptr;
}

}  // namespace

MainWindow::MainWindow()
{
    setWindowIcon(appIcon());
    setAcceptDrops(true);

    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setBackground(QBrush(QColor(0x0a, 0x0e, 0x16)));
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { onSubWindowActivated(); });

    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageOrientation(QPageLayout::Landscape);

    // Order matters here: the levels dock looks up the panels menu in the menu bar, and
    // restoreState() below finds tool bars and docks by object name, so all of them must exist
    // first.
    buildActions();
    buildMenus();
    buildToolBars();
    buildStatusBar();
    buildLevelsDock();

    QSettings settings;
    // With nothing stored, both calls get an empty array and change nothing. The missing geometry
    // key then marks a first start, which gets a fixed size.
    restoreGeometry(settings.value(QLatin1String(kGeometryKey)).toByteArray());
    restoreState(settings.value(QLatin1String(kStateKey)).toByteArray(), 0);
    if (!settings.contains(QLatin1String(kGeometryKey)))
        resize(1500, 920);

    updateActions();
    updateStatusBar();
}

MainWindow::~MainWindow()
{
    // The base class hides the window while tearing it down; the docks and
    // sub-windows must not call back into a window that is half gone.
    const auto children = findChildren<QObject *>();
    // This cuts the lambda connections too, because Qt treats the context object passed to
    // connect() as the receiver.
    for (QObject *child : children)
        child->disconnect(this);
}

// Opens a file once: if a pane already shows it, the oldest such window is brought forward and
// nothing is read again. In that case the recent list keeps its order too.
void MainWindow::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QFileInfo wanted(absolute);
    const auto subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        FieldPane *pane = paneOf(sub);
        // Compared as QFileInfo and not as text, so two spellings of the path to one file can
        // still match.
        if (pane && QFileInfo(pane->document->filePath()) == wanted) {
            mdiArea->setActiveSubWindow(sub);
            return;
        }
    }

    auto document = std::make_shared<FieldDocument>();
    // A file that cannot be read still gets a window, which shows the error.
    document->open(absolute);
    auto *pane = new FieldPane(document, ViewSettings::load());
    // Taken before the new window is added, because adding one can change which window is active.
    QMdiSubWindow *previous = mdiArea->activeSubWindow();
    QMdiSubWindow *sub = mdiArea->addSubWindow(pane);
    sub->setWindowTitle(pane->fileName());
    sub->setWindowIcon(appIcon());
    // The new window is already in the list, so a size of 1 means it is the first. Later ones are
    // maximized only when the window active before them was.
    if (mdiArea->subWindowList().size() == 1 || (previous && previous->isMaximized()))
        sub->showMaximized();
    else
        sub->show();
    mdiArea->setActiveSubWindow(sub);
    // The activation signal may have done this already. The call is harmless then, since
    // setActivePane() returns at once for the pane it already watches.
    setActivePane(pane);
    addRecentFile(absolute);
    updateActions();
    updateStatusBar();
}

void MainWindow::openDialog()
{
    QSettings settings;
    const QString folder = settings.value(QLatin1String(kLastDirKey)).toString();
    // The dialog's file-type list is no widget text the translation layer
    // sees, so each filter is looked up here.
    QStringList filters = fieldFileFilter.split(QStringLiteral(";;"));
    for (QString &filter : filters)
        filter = umxi18n::translate(filter);
    const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("Открыть файл поля"), folder,
                                                            filters.join(QStringLiteral(";;")));
    // A cancelled dialog returns an empty list, so neither the stored folder nor any window
    // changes.
    for (const QString &file : files) {
        QSettings().setValue(QLatin1String(kLastDirKey), QFileInfo(file).absolutePath());
        openFile(file);
    }
}

// The list is newest first, so this opens the most recent file that still exists. Missing files
// are passed over but stay in the list.
void MainWindow::reopenLastFile()
{
    const QStringList recent = QSettings().value(QLatin1String(kRecentKey)).toStringList();
    for (const QString &path : recent) {
        if (QFileInfo::exists(path)) {
            openFile(path);
            return;
        }
    }
}

void MainWindow::addRecentFile(const QString &path)
{
    QSettings settings;
    QStringList recent = settings.value(QLatin1String(kRecentKey)).toStringList();
    // Removing the path before putting it in front keeps it unique and moves a reopened file to
    // the top. With seven entries stored, an eighth path pushes out the oldest.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecent)
        recent.removeLast();
    settings.setValue(QLatin1String(kRecentKey), recent);
    rebuildRecentMenu();
}

// Falls back to the most recently created sub-window when none is active, so commands still have a
// target. Null means that there is no sub-window, or that the chosen one holds no FieldPane.
FieldPane *MainWindow::activePane() const
{
    QMdiSubWindow *sub = mdiArea->activeSubWindow();
    if (!sub) {
        const auto subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
        if (subs.isEmpty())
            return nullptr;
        sub = subs.last();
    }
    return paneOf(sub);
}

void MainWindow::setActivePane(FieldPane *pane)
{
    if (watchedPane && watchedPane == pane)
        return;
    // The old pane must be cut off first. Otherwise its signals would go on refreshing the window,
    // and returning to it would connect everything twice.
    for (const QMetaObject::Connection &c : std::as_const(paneConnections_))
        disconnect(c);
    paneConnections_.clear();
    if (!pane) {
        watchedPane = nullptr;
        return;
    }
    watchedPane = pane;
    paneConnections_ << connect(pane, &FieldPane::statusChanged, this, [this] {
        updateStatusBar();
        updateLevelsDock();
    });
    paneConnections_ << connect(pane, &FieldPane::stateChanged, this, [this] {
        updateActions();
        updateStatusBar();
    });
    paneConnections_ << connect(pane, &FieldPane::requestParameters, this, [this] { showParameters(); });
    paneConnections_ << connect(pane->rhiView, &FieldRhiView::frameRendered, this, [this] {
        // Continuous rendering would rebuild the texts on every frame.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // At most one refresh per 500 ms comes from rendering: after one at 1000, frames up to
        // 1500 are skipped. Refreshes from statusChanged and stateChanged are not held back.
        if (now - g_lastRenderStatus <= kStatusThrottleMs)
            return;
        g_lastRenderStatus = now;
        updateStatusBar();
    });
}

void MainWindow::onSubWindowActivated()
{
    // The watched pane is changed first. The three updates are then called by hand, because the
    // new pane's signals report only later changes. Using activePane() also covers an activation
    // signal without a window.
    setActivePane(activePane());
    updateActions();
    updateStatusBar();
    updateLevelsDock();
}

// Rebuilds all four labels from the active pane. Without a pane it shows the hint on how to open a
// file and clears the rest.
void MainWindow::updateStatusBar()
{
    // Signals may arrive before the status bar is built. This one label stands for all four.
    if (!statusTextLabel)
        return;
    FieldPane *pane = activePane();
    if (!pane) {
        statusTextLabel->setText(umxi18n::translate(QStringLiteral("Готово. Откройте файл поля: Файл → Открыть (Ctrl+O)")));
        paneDetailLabel->clear();
        followLabel->clear();
        rendererLabel->clear();
        return;
    }
    statusTextLabel->setText(umxi18n::translate(pane->statusText));
    paneDetailLabel->setText(pane->timeText);

    const bool russian = umxi18n::isRussian();
    const FieldDocument &doc = *pane->document;
    QString follow;
    // The coloured dot is rich text, green while following and red when off. The frame count is
    // added only above zero.
    if (doc.isSync()) {
        follow = QStringLiteral("<span style='color:#5ce08a'>●</span> ")
                 + (russian ? QStringLiteral("слежение") : QStringLiteral("following"));
        if (doc.kernelFrameCount() > 0)
            follow += QStringLiteral(": ")
                      + umxi18n::countText(doc.kernelFrameCount(), "кадр", "кадра", "кадров", "frame", "frames")
                      + (russian ? QStringLiteral(" от ядра") : QStringLiteral(" from the kernel"));
    } else {
        follow = QStringLiteral("<span style='color:#ff6b6b'>●</span> ")
                 + (russian ? QStringLiteral("слежение выкл.") : QStringLiteral("following off"));
    }
    followLabel->setText(follow);

    // An empty backend name leaves the text blank instead of showing a rate without a renderer.
    // The rate is shown without decimals, so 59.6 reads as 60.
    const QString backend = pane->rhiView->backendName();
    QString renderer = backend.isEmpty() ? QString()
                                         : umxi18n::translate(QStringLiteral("%1 · %2 к/с")
                                                                  .arg(backend)
                                                                  .arg(pane->rhiView->fps(), 0, 'f', 0));
    if (pane->rhiView->fellBackToOpenGL())
        renderer = umxi18n::translate(QStringLiteral("Vulkan недоступен: рисуется через OpenGL")) + QStringLiteral(" · ")
                   + renderer;
    rendererLabel->setText(renderer);
    // The status bar lays its labels out again only when its height changes,
    // so a label that gained text would stay squeezed.
    if (QLayout *layout = statusBar()->layout())
        layout->activate();
}

void MainWindow::buildLevelsDock()
{
    levelsDock = new QDockWidget(QStringLiteral("Уровни цвета"), this);
    // saveState() and restoreState() identify a dock by this name, so changing it loses the stored
    // position.
    levelsDock->setObjectName(QStringLiteral("levelsDock"));
    levelsTable = new QTableWidget(kLevelRows, 2, levelsDock);
    levelsTable->setHorizontalHeaderLabels({QStringLiteral("Цвет"), QStringLiteral("Значение от")});
    levelsTable->verticalHeader()->hide();
    levelsTable->horizontalHeader()->setStretchLastSection(true);
    levelsTable->setColumnWidth(0, 54);
    levelsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    levelsTable->setSelectionMode(QAbstractItemView::NoSelection);
    levelsTable->setFont(monoFont(12, 400));
    levelsDock->setWidget(levelsTable);
    levelsDock->setMinimumWidth(220);
    addDockWidget(Qt::RightDockWidgetArea, levelsDock);
    // Hidden before the signal is connected, so this call does not run the updates while the
    // window is still being built.
    levelsDock->hide();
    connect(levelsDock, &QDockWidget::visibilityChanged, this, [this] {
        updateLevelsDock();
        updateActions();
    });
    if (auto *panels = menuBar()->findChild<QMenu *>(QStringLiteral("panelsMenu")))
        panels->addAction(levelsDock->toggleViewAction());
}

void MainWindow::updateLevelsDock()
{
    // A hidden table is not kept up to date. The visibilityChanged connection fills it when the
    // dock appears.
    if (!levelsDock || !levelsDock->isVisible())
        return;
    FieldPane *pane = activePane();
    const std::vector<ColorLevel> rows = pane ? pane->levelTable() : std::vector<ColorLevel>();
    for (int i = 0; i < kLevelRows; ++i) {
        // New items are made for each cell every time. setItem() takes ownership and deletes the
        // old item, and a level without data gets blank ones, which clears what stood there.
        auto *color = new QTableWidgetItem;
        auto *value = new QTableWidgetItem;
        if (i < int(rows.size())) {
            color->setBackground(QBrush(rows[size_t(i)].color));
            value->setText(QString::number(rows[size_t(i)].value, 'g', 6));
        }
        // The highest level at the top.
        levelsTable->setItem(kLevelRows - 1 - i, 0, color);
        levelsTable->setItem(kLevelRows - 1 - i, 1, value);
    }
}

void MainWindow::rebuildWindowMenu()
{
    if (!windowMenu)
        return;
    // clear() deletes the window entries, which the menu owns, but only detaches actions that
    // belong to another object.
    windowMenu->clear();
    for (const char *id : {"ID_WINDOW_NEW", "ID_WINDOW_CASCADE", "ID_WINDOW_TILE_HORZ", "ID_WINDOW_NEXT",
                           "ID_WINDOW_PREV"}) {
        if (QAction *a = commandAction(id))
            windowMenu->addAction(a);
    }
    const auto subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    windowMenu->addSeparator();
    QMdiSubWindow *active = mdiArea->activeSubWindow();
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        // The number is the position in creation order, and the ampersand makes its first digit
        // the shortcut key, as in "&1 name".
        QAction *entry = windowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(sub == active);
        // The window may be closed while its entry still exists. The QPointer then turns null and
        // the click does nothing.
        QPointer<QMdiSubWindow> target = sub;
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                mdiArea->setActiveSubWindow(target);
        });
    }
}

// Opens a second pane on the same document object, starting from the current pane's settings, so
// the file is not read again. The actions and the status bar follow through the activation signal.
void MainWindow::newWindow()
{
    FieldPane *current = activePane();
    if (!current)
        return;
    auto *pane = new FieldPane(current->document, current->settings);
    QMdiSubWindow *sub = mdiArea->addSubWindow(pane);
    // The suffix counts all sub-windows including the new one, not the views of this file: with
    // two files open, the new window gets ":3".
    sub->setWindowTitle(pane->fileName() + QStringLiteral(":%1").arg(mdiArea->subWindowList().size()));
    sub->setWindowIcon(appIcon());
    sub->show();
    mdiArea->setActiveSubWindow(sub);
}

void MainWindow::showAbout()
{
    umxabout::show(this, QStringLiteral("About UmxFlux"), QStringLiteral("UmxFlux"), QString());
}

// Searches the start folder and up to five parents, and the nearest folder wins over the order of
// the names. From a/b/c it tries all three names there, then in a/b, then in a. It stops early
// when there is no parent and returns an empty string if nothing is found.
QString findLocalManual(const QString &startFolder)
{
    static const char *const names[] = {"UMX_Suite_User_Manual.pdf", "docs/user-manual/umxflux.md", "umxflux.md"};
    QDir dir(startFolder);
    for (int level = 0; level < 6; ++level) {
        for (const char *name : names) {
            const QString candidate = dir.filePath(QLatin1String(name));
            if (QFileInfo::exists(candidate))
                return candidate;
        }
        if (!dir.cdUp())
            break;
    }
    return QString();
}

void MainWindow::openManual()
{
    // Three sources in order: the path from umxabout, a manual near the program, and finally the
    // online page.
    QString manual = umxabout::userManualPath();
    if (manual.isEmpty())
        manual = findLocalManual(QCoreApplication::applicationDirPath());
    if (!manual.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
    else
        QDesktopServices::openUrl(QUrl(umxabout::onlineManualUrl()));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The version number 0 must match the one given to restoreState() in the constructor, or Qt
    // ignores the saved layout.
    if (umxdisplay::storesScreenSettings()) {
        QSettings settings;
        settings.setValue(QLatin1String(kGeometryKey), saveGeometry());
        settings.setValue(QLatin1String(kStateKey), saveState(0));
    }
    mdiArea->closeAllSubWindows();
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL is accepted here, and dropEvent() then opens only local files. A dropped web link
    // therefore has no effect.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const auto urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            openFile(url.toLocalFile());
    }
}

}  // namespace umxflux
