// The kernel window's command table: menus, toolbar and the launcher
// indicators. The texts are English; the kit's dictionary holds their
// Russian twins.
#include "mainwindow.h"

#include "app_info.h"
#include "plavo_hview.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <iterator>

namespace {

// A row with id 0 and null strings stands between two groups. Every other id also appears in a
// menu built below, so a button and its menu entry name the same command. Rows can be added
// freely, since buildToolBar takes the count from the array itself.
const MfcToolBarItem kToolbar[] = {
    {ID_FILE_NEW, "umxdraft", "New task (UMX Draft)"},
    {ID_FILE_OPEN, "ID_FILE_OPEN", "Open"},
    {0, nullptr, nullptr},
    {ID_EDIT_EDIT, "ID_EDIT_EDIT", "Extern edit"},
    {ID_VIEW_OUTPUT, "ID_VIEW_OUTPUT", "View output"},
    {ID_VIEW_FIELD_1, "ID_VIEW_FIELD_1", "View field and topology"},
    {ID_CONFIG_SMATRIX, "ID_CONFIG_SMATRIX", "View S-matrix"},
    {ID_VIEW_DIRECTIONALPATTERN, "ID_VIEW_DIRECTIONALPATTERN", "View Directional Pattern"},
    {0, nullptr, nullptr},
    {ID_VIEW_STATISTICS, "ID_VIEW_STATISTICS", "View statistics dialog"},
    {0, nullptr, nullptr},
    {ID_RUN_RESTARTALL, "ID_RUN_RESTARTALL", "Load first step"},
    {ID_RUN_RUN, "ID_RUN_RUN", "Run"},
    {ID_RUN_STOP, "ID_RUN_STOP", "Stop"},
    {ID_RUN_STARTSTEP, "ID_RUN_STARTSTEP", "Run step"},
    {ID_RUN_RESTARTSTEP, "ID_RUN_RESTARTSTEP", "Load step"},
    {ID_RUN_SKIPSTEP, "ID_RUN_SKIPSTEP", "Skip step"},
    {ID_RUN_BACKSTEP, "ID_RUN_BACKSTEP", "Back step"},
    {0, nullptr, nullptr},
    {ID_VIEW_TOPOLOGY, "ID_VIEW_TOPOLOGY", "Output topology"},
    {ID_VIEW_FIELD, "ID_VIEW_FIELD", "Output fields"},
    {ID_CONFIG_SINCHRONIZATION, "ID_CONFIG_SINCHRONIZATION", "Synchronization"},
    {ID_CONFIG_DIRECTIONALPATTERN, "ID_CONFIG_DIRECTIONALPATTERN", "Export to directional Pattern file"},
    {0, nullptr, nullptr},
    {ID_CONFIG_SOUND, "ID_CONFIG_SOUND", "Sound effect"},
    {ID_CONFIG_AUTORUN, "ID_CONFIG_AUTORUN", "Batch mode"},
    {0, nullptr, nullptr},
    {ID_FILE_PRINT, "ID_FILE_PRINT", "Print"},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "About"},
};

// The commands that start another program, with the program's name.
const struct
{
    // Looks up the command's action in updateIndicators; an id without an action, or with a
    // checkable one, is passed over there.
    int id;
    // The same picture name as the command's row in kToolbar. updateIndicators replaces the
    // button's picture with one found by this name, so a change in one table belongs in the other
    // too.
    const char *icon;
    // Handed as it stands to the count of running programs. It is separate from the picture name:
    // ID_FILE_NEW has the picture "umxdraft" but the program "UmxDraft".
    const char *program;
} kLaunchers[] = {
    {ID_FILE_NEW, "umxdraft", "UmxDraft"},
    {ID_VIEW_OUTPUT, "ID_VIEW_OUTPUT", "umxsig"},
    {ID_VIEW_FIELD_1, "ID_VIEW_FIELD_1", "umxflux"},
    {ID_CONFIG_SMATRIX, "ID_CONFIG_SMATRIX", "umxsmat"},
    {ID_VIEW_DIRECTIONALPATTERN, "ID_VIEW_DIRECTIONALPATTERN", "umx_pat"},
};

// Name of the dynamic property in which a launcher's action remembers the state its picture shows,
// "on" or "off".
const char kIndicator[] = "umxIndicator";

} // namespace

// Entries appear in the order of the statements, because each call appends to its menu. An id, not
// a text, ties an entry to its command, and several ids read differently from their labels, so go
// by the id when moving or renaming one.
void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    fillMenu(file, {{ID_FILE_NEW, "&New task (UMX Draft)...", "Ctrl+N", false},
                    {ID_FILE_OPEN, "&Open...", "Ctrl+O", false},
                    {ID_FILE_CLOSE, "&Close", "", false},
                    {ID_FILE_SAVE, "&Save", "Ctrl+S", false},
                    {ID_FILE_SAVE_AS, "Save &As...", "", false},
                    {0, nullptr, nullptr, false},
                    {ID_FILE_PRINT, "&Print...", "Ctrl+P", false},
                    {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "", false},
                    {ID_FILE_PRINT_SETUP, "P&rint Setup...", "", false},
                    {0, nullptr, nullptr, false}});
    // Picks up the separator that ends the list above, as the anchor for the recent files. It has
    // to be taken before Exit is appended, or constLast would return Exit; for the same reason the
    // list above must keep its separator as the last row.
    QAction *lastSeparator = file->actions().constLast();
    fillMenu(file, {{ID_APP_EXIT, "E&xit", "", false}});
    attachRecentFiles(file, lastSeparator);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    fillMenu(edit, {{ID_EDIT_EDIT, "&Edit", "Alt+F7", false},
                    {0, nullptr, nullptr, false},
                    {ID_EDIT_UNDO, "&Undo", "Ctrl+Z", false},
                    {0, nullptr, nullptr, false},
                    {ID_EDIT_CUT, "Cu&t", "Ctrl+X", false},
                    {ID_EDIT_COPY, "&Copy", "Ctrl+C", false},
                    {ID_EDIT_PASTE, "&Paste", "Ctrl+V", false}});
    // The dictionary turns "&Edit" into the menu title's twin; this entry
    // has a twin of its own.
    for (QAction *action : edit->actions())
        if (action->data().toInt() == ID_EDIT_EDIT || action->text() == QLatin1String("&Edit"))
            umxi18n::setActionText(action, "&Редактор задания", "&Edit");

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    // ID_VIEW_FIELD_1 here and ID_VIEW_FIELD in the Config menu are two commands, as are the three
    // directional pattern ids of the View, Viewer and Config lists. Swapping them would still
    // compile but bind an entry to the wrong command.
    fillMenu(view, {{ID_VIEW_OUTPUT, "Outp&ut", "Alt+Shift+F4", false},
                    {ID_VIEW_FIELD_1, "&Field and topology", "", false},
                    {ID_VIEW_STATISTICS, "St&atistics", "Shift+F4", false},
                    {ID_CONFIG_SMATRIX, "S-&matrix", "Ctrl+Shift+F4", false},
                    {ID_VIEW_DIRECTIONALPATTERN, "&Directional Pattern", "Ctrl+Alt+F4", false}});
    view->addSeparator();
    addToolBarToggle(view);
    addStatusBarToggle(view);

    QMenu *run = menuBar()->addMenu(QStringLiteral("&Run"));
    // The labels differ from the ids: ID_RUN_STARTSTEP is "Run Step", while ID_RUN_RESTARTALL and
    // ID_RUN_RESTARTSTEP are the two "Load" entries. A new shortcut must be unique in the window,
    // as Qt triggers neither of two enabled actions that share one; F4, F5, F6 and F8 are already
    // used with several modifiers.
    fillMenu(run, {{ID_RUN_RUN, "Run", "F5", false},
                   {ID_RUN_RESTARTALL, "Load first step", "Shift+F5", false},
                   {0, nullptr, nullptr, false},
                   {ID_RUN_STARTSTEP, "Run Step", "F8", false},
                   {ID_RUN_RESTARTSTEP, "Load Step", "Shift+F8", false},
                   {0, nullptr, nullptr, false},
                   {ID_RUN_SKIPSTEP, "Skip Step", "Ctrl+F6", false},
                   {ID_RUN_BACKSTEP, "Back Step", "Alt+F6", false},
                   {0, nullptr, nullptr, false},
                   {ID_RUN_STOP, "&Stop", "Alt+F5", false}});

    QMenu *config = menuBar()->addMenu(QStringLiteral("&Config"));
    // This entry has no command id: it is connected straight to onComputeSettings and doesn't pass
    // through dispatchCommand.
    QAction *compute = config->addAction(QStringLiteral("Compute (&GPU)..."));
    compute->setIcon(QIcon(QStringLiteral(":/umxicons/app/") + theme::programId() + QStringLiteral("_sm.svg")));
    connect(compute, &QAction::triggered, this, &MainWindow::onComputeSettings);
    umxi18n::addLanguageMenu(config);
    config->addSeparator();
    fillMenu(config, {{ID_CONFIG_EDITOR, "&Editor", "", false}});
    config->addSeparator();
    // The Config menu mixes submenus with plain entries, so it is filled in several calls; joining
    // them would change the order of its entries.
    fillMenu(config->addMenu(QStringLiteral("Viewer")),
             {{ID_CONFIG_VIEWER_OUTPUTSIGNAL, "&Output signal", "", false},
              {ID_CONFIG_VIEWER_FIELD, "&Field", "", false},
              {ID_CONFIG_VIEWER_SMATRIX, "&S-matrix", "", false},
              {ID_CONFIG_VIEWER_DIRECTIONALPATTERN, "Directional Pattern", "", false}});
    fillMenu(config->addMenu(QStringLiteral("&Color")), {{ID_CONFIG_COLOR_BACKGROUND, "&BackGround", "", false}});
    fillMenu(config->addMenu(QStringLiteral("&Format")),
             {{ID_CONFIG_FORMAT_OUTPUTDATAFILE, "&OutputDataFile", "", false}});
    fillMenu(config, {{0, nullptr, nullptr, false},
                      {ID_VIEW_TOPOLOGY, "T&opology", "F4", true},
                      {ID_VIEW_FIELD, "&Field", "Ctrl+F4", true},
                      {ID_CONFIG_SINCHRONIZATION, "&Synchronization", "", true},
                      {ID_CONFIG_DIRECTIONALPATTERN, "&Directional Pattern", "", false},
                      {0, nullptr, nullptr, false}});
    fillMenu(config->addMenu(QStringLiteral("Sound")),
             {{ID_CONFIG_SOUND, "On/Off", "", true}, {ID_CONFIG_SOUND_MELODY, "Melody", "", false}});
    fillMenu(config, {{ID_CONFIG_AUTORUN, "&AutoRun", "", true}, {ID_CONFIG_SETUP, "Setup", "", false}});

    QMenu *window = menuBar()->addMenu(QStringLiteral("&Window"));
    addArrangeItems(window);
    // Also without a command id: the click goes directly to the MDI area, which tiles the
    // sub-windows.
    connect(window->addAction(QStringLiteral("&Arrange Icons")), &QAction::triggered, mdiArea(),
            &QMdiArea::tileSubWindows);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    // The label comes from the running program's own info, as the window is shared by several
    // programs, and its bytes are read in the system's 8-bit encoding.
    help->addAction(addCommand(ID_APP_ABOUT, QString::fromLocal8Bit(appInfo().aboutMenuText)));

    updateStatesWhenMenusOpen();
}

void MainWindow::buildToolBar()
{
    // The class name is needed: this method hides the base class's method of the same name, so an
    // unqualified call with two arguments would not compile.
    MfcMdiFrameWindow::buildToolBar(kToolbar, std::size(kToolbar));
}

// Compares each launcher's running state with the one stored on its action and changes the picture
// only when they differ. For example, when a program starts, the state becomes "on" while the
// property still says "off", so the picture is swapped once; the next call finds "on" twice and
// skips it.
void MainWindow::updateIndicators()
{
    for (const auto &launcher : kLaunchers) {
        QAction *action = commandAction(launcher.id);
        if (!action || action->isCheckable())
            continue;
        const bool running = theme::countRunningPrograms(QString::fromLatin1(launcher.program));
        const QString state = running ? QStringLiteral("on") : QStringLiteral("off");
        // Before the first change the property is unset and reads as an empty string, which equals
        // neither state, so the first call goes on to set a picture.
        if (action->property(kIndicator).toString() == state)
            continue;
        const QIcon icon = theme::toolbarStateIcon(QString::fromLatin1(launcher.icon), running);
        // Without a picture the old one stays and the property is left alone, so the next call
        // tries again.
        if (icon.isNull())
            continue;
        action->setIcon(icon);
        action->setProperty(kIndicator, state);
    }
}
