// The menu bar, the status bar with its panel toggles, and the recent-files
// submenu.
#include "mainwindow.h"

#include "umxi18n.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <initializer_list>

namespace umxflux {

namespace {

// Reads the literal as UTF-8, so the Cyrillic titles come out right only while the compiler is fed
// them as UTF-8.
QString ru(const char *text)
{
    return QString::fromUtf8(text);
}

}  // namespace

// Builds the menus from top to bottom. It has to run before buildStatusBar and buildToolBars,
// because both look up the panels submenu made here and quietly leave out their toggles when it is
// missing.
void MainWindow::buildMenus()
{
    // For commands of which one at a time may be chosen. QActionGroup is exclusive by default, so
    // checking one checkable action unchecks the others. An id without an action is passed over,
    // and the window owns the group.
    const auto group = [this](QMenu *menu, std::initializer_list<const char *> ids) {
        auto *g = new QActionGroup(this);
        for (const char *id : ids) {
            if (QAction *a = commandAction(id)) {
                g->addAction(a);
                menu->addAction(a);
            }
        }
    };
    QMenuBar *bar = menuBar();

    QMenu *file = bar->addMenu(ru("&Файл"));
    addCommands(file, {"ID_FILE_OPEN", "ID_FILE_CLOSE", nullptr, "ID_FILE_SAVE_IMAGE", "ID_FILE_SAVE_AS",
                       "ID_EXPORT_ANIMATION", nullptr, "ID_FILE_PRINT", "ID_FILE_PRINT_PREVIEW", "ID_FILE_PRINT_SETUP",
                       nullptr});
    // Kept in a member because rebuildRecentMenu clears and refills this submenu. It must be set
    // before the call below, which returns at once on a null menu.
    recentMenu = file->addMenu(ru("Последние файлы"));
    file->addSeparator();
    addCommands(file, {"ID_APP_EXIT"});
    rebuildRecentMenu();

    addCommands(bar->addMenu(ru("&Правка")), {"ID_EDIT_COPY"});

    QMenu *view = bar->addMenu(ru("&Вид"));
    addCommands(view, {"ID_VIEW_PARAMETERS", nullptr});
    QMenu *topology = view->addMenu(ru("&Топология"));
    addCommands(topology, {"ID_FLAGDRAWLINETOP", "ID_FLAGDRAWSURFACETOP", "ID_DIMENSION23SWITCHTOP"});
    addCommands(topology->addMenu(ru("Размер вдоль осей (Size)")),
                {"ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANXAXIES", "ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANYAXIES"});
    addCommands(topology->addMenu(ru("Размеры блоков (Dimensions)")),
                {"ID_VIEW_TOPOLOGY_SIZE_BLOCK", "ID_VIEW_TOPOLOGY_SIZE_LINKLIST"});
    addCommands(topology->addMenu(ru("Границы (Boundary)")),
                {"ID_VIEW_TOPOLOGY_BOUNDARY_EPS", "ID_VIEW_TOPOLOGY_BOUNDARY_METAL",
                 "ID_VIEW_TOPOLOGY_BOUNDARY_MAGNETIC", "ID_VIEW_TOPOLOGY_BOUNDARY_ABSORBER",
                 "ID_VIEW_TOPOLOGY_BOUNDARY_INPUT", "ID_VIEW_TOPOLOGY_BOUNDARY_PLASMA"});
    QMenu *eps = view->addMenu(ru("&ε и плазма (Eps)"));
    addCommands(eps, {"ID_FLAGDRAWLINEEPS", "ID_FLAGDRAWSURFACEEPS", "ID_DIMENSION23SWITCHEPS", "ID_VIEW_EPS_SIZE"});
    group(eps->addMenu(ru("Величина (Type)")), {"ID_EPS_TYPE_EPS", "ID_EPS_TYPE_N", "ID_EPS_TYPE_Y", "ID_EPS_TYPE_B"});
    QMenu *field = view->addMenu(ru("&Поле (Field)"));
    addCommands(field, {"ID_FLAGDRAWLINE", "ID_FLAGDRAWSURFACE", "ID_DIMENSION23SWITCH", "ID_VIEW_FIELD_SIZE",
                        "ID_FIELD_L", "ID_FIELD_VALUE", "ID_FIELD_MODUL", nullptr});
    QMenu *scale = field->addMenu(ru("Цветовая шкала"));
    group(scale, {"ID_FIELD_SCALE_AUTO", "ID_FIELD_SCALE_WAVE", "ID_FIELD_SCALE_GLOW", "ID_FIELD_SCALE_CUSTOM"});
    // Smoothing stays outside the group above, so it can be switched on or off with whichever
    // scale is chosen.
    addCommands(scale, {nullptr, "ID_FIELD_SMOOTH"});
    addCommands(field, {"ID_FIELD_ZPERFRAME"});
    view->addSeparator();
    addCommands(view->addMenu(ru("&Масштаб (Zoom)")), {"ID_VIEW_ZOOM_P", "ID_VIEW_ZOOM_PX", "ID_VIEW_ZOOM_PY",
                                                       "ID_VIEW_ZOOM_M", "ID_VIEW_ZOOM_MX", "ID_VIEW_ZOOM_MY"});
    addCommands(view->addMenu(ru("П&оворот (Rotate)")),
                {"ID_ROTATE_LEFT", "ID_ROTATE_RIGHT", nullptr, "ID_ROTATE_TOP", "ID_ROTATE_BOTTOM", nullptr,
                 "ID_ROTATE_LEFTY", "ID_ROTATE_RIGHTY"});
    addCommands(view->addMenu(ru("С&двиг (Translate)")),
                {"ID_TRANSLATE_XT", "ID_TRANSLATE_XB", nullptr, "ID_TRANSLATE_YT", "ID_TRANSLATE_YB", nullptr,
                 "ID_TRANSLATE_ZT", "ID_TRANSLATE_ZB"});
    view->addSeparator();
    addCommands(view->addMenu(ru("Окно данных по X (Change Xmax, Xmin)")), {"ID_STRELKLEFT", "ID_STRELKRIGHT"});
    addCommands(view->addMenu(ru("Окно данных по Y (Change Ymax, Ymin)")), {"ID_STRELKDOWN", "ID_STRELKUP"});
    addCommands(view, {nullptr, "ID_VIEW_DEFAULT12", "ID_VIEW_RESET_CAMERA", "ID_VIEW_TOP", "ID_VIEW_REREAD", nullptr,
                       "ID_VIEW_PROPORTIONALLY", nullptr});
    // Left empty here. The object name is the key by which buildStatusBar and buildToolBars find
    // this submenu, so a rename has to be made in all three places.
    view->addMenu(ru("Панели"))->setObjectName(QStringLiteral("panelsMenu"));
    view->addSeparator();
    umxi18n::addLanguageMenu(view);

    addCommands(bar->addMenu(ru("&Такты")), {"ID_ANIM_PLAY", "ID_ANIM_PREV", "ID_ANIM_NEXT", "ID_ANIM_FIRST",
                                             "ID_ANIM_LAST", nullptr, "ID_SYNC_KERNEL", "ID_SYNC_RECORD",
                                             "ID_SYNC_CLEAR", nullptr, "ID_EXPORT_ANIMATION", "ID_FILE_SAVE_AS"});

    windowMenu = bar->addMenu(ru("&Окно"));
    // Rebuilt each time the menu is about to open, so nothing else has to keep its list up to
    // date.
    connect(windowMenu, &QMenu::aboutToShow, this, [this] { rebuildWindowMenu(); });
    rebuildWindowMenu();

    addCommands(bar->addMenu(ru("&Справка")), {"ID_HELP_MANUAL", "ID_APP_ABOUT"});
}

// Needs the menu bar for the panel toggle, and the main toolbar for the toolbar command. A part
// whose counterpart does not exist yet is skipped, so this belongs after buildMenus and
// buildToolBars.
void MainWindow::buildStatusBar()
{
    statusTextLabel = new QLabel;
    paneDetailLabel = new QLabel;
    followLabel = new QLabel;
    rendererLabel = new QLabel;
    QStatusBar *bar = statusBar();
    // A long status text is cut rather than pushing the three labels at the
    // right out of the window.
    statusTextLabel->setMinimumWidth(1);
    // Stretch 1 gives this label all the spare width. The permanent widgets that follow sit at the
    // right and are not covered by temporary status messages.
    bar->addWidget(statusTextLabel, 1);
    bar->addPermanentWidget(followLabel, 0);
    bar->addPermanentWidget(paneDetailLabel, 0);
    bar->addPermanentWidget(rendererLabel, 0);

    // findChild searches nested children too, so it reaches the submenu inside the view menu.
    if (auto *panels = menuBar()->findChild<QMenu *>(QStringLiteral("panelsMenu"))) {
        auto *toggle = new QAction(ru("Строка состояния (Status Bar)"), this);
        toggle->setCheckable(true);
        // Checked before the connection is made, so setting the initial state does not call
        // setVisible.
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, bar, &QStatusBar::setVisible);
        commandActions.insert(QStringLiteral("ID_VIEW_STATUS_BAR"), toggle);
        panels->addAction(toggle);
    }
    // The toolbar's own toggle action is registered, not a new one, so its check mark follows the
    // bar's visibility.
    if (mainToolBar)
        commandActions.insert(QStringLiteral("ID_VIEW_TOOLBAR"), mainToolBar->toggleViewAction());
}

// Rereads the stored list and builds the submenu anew. A missing key gives an empty list.
void MainWindow::rebuildRecentMenu()
{
    if (!recentMenu)
        return;
    recentMenu->clear();
    const QStringList recent = QSettings().value(QStringLiteral("RecentFiles")).toStringList();
    int n = 0;
    for (const QString &path : recent) {
        // Numbers start at 1 and the digit is the access key: the first entry reads "&1 path". The
        // path is filled in last, so a "%1" inside a file name stays plain text.
        QAction *a = recentMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(QDir::toNativeSeparators(path)));
        // The path is captured by value, because the list it comes from is gone by the time the
        // action is triggered.
        connect(a, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    recentMenu->setEnabled(!recent.isEmpty());
}

}  // namespace umxflux
