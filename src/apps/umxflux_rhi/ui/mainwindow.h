// The field viewer's only top-level window: one sub-window per field pane
// in a multiple-document area, the command table shared by menus, toolbars
// and shortcuts, a four-part status bar and a dock with the colour levels.
// It declares no signals or slots; every reaction is a function object.
#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QSlider;
class QSpinBox;
class QTableWidget;
class QToolBar;

namespace umxflux {

class FieldPane;

using PaneGetter = std::function<bool(FieldPane *)>;
using PaneTrigger = std::function<void(FieldPane *)>;

class MainWindow : public QMainWindow
{
public:
    MainWindow();
    ~MainWindow() override;

    // Opening and the recent list.
    void openFile(const QString &path);
    void openDialog();
    void reopenLastFile();
    void addRecentFile(const QString &path);

    // The pane of the active sub-window, else of the last one made.
    FieldPane *activePane() const;
    void setActivePane(FieldPane *pane);
    void updateStatusBar();
    void updateLevelsDock();
    void buildLevelsDock();
    void rebuildWindowMenu();
    void newWindow();
    void showParameters();
    void showAbout();
    void openManual();

    // The command table.
    QAction *makeAction(const QString &id, const QString &text, const QString &tip, const QList<QKeySequence> &keys,
                        std::function<void()> trigger);
    QAction *makePaneAction(const QString &id, const QString &text, const QString &tip,
                            const QList<QKeySequence> &keys, PaneTrigger trigger, PaneGetter checked = {},
                            PaneGetter enabled = {});
    QAction *commandAction(const char *id) const;
    // Places the commands in order on a menu or toolbar; null is a separator.
    void addCommands(QWidget *to, std::initializer_list<const char *> ids);
    void buildActions();

    // Menus, status bar, toolbars and the command-state refresh.
    void buildMenus();
    void buildStatusBar();
    void rebuildRecentMenu();
    void buildToolBars();
    void updateActions();

    // Image export, copying and printing; each takes the active pane itself.
    void copyImage();
    void saveImage();
    void saveFrameSeries();
    void exportAnimationDialog();
    void printView(bool preview);
    void pageSetup();

    QMdiArea *mdiArea = nullptr;
    QHash<QString, QAction *> commandActions;
    QHash<QAction *, PaneGetter> checkedGetters;
    QHash<QAction *, PaneGetter> enabledGetters;
    QList<QAction *> paneActions;
    QMenu *recentMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QToolBar *mainToolBar = nullptr;
    QToolBar *animToolBar = nullptr;
    QSlider *frameSlider = nullptr;
    QLabel *frameLabel = nullptr;
    QSpinBox *contrastSpin = nullptr;
    QSpinBox *speedSpin = nullptr;
    QLabel *statusTextLabel = nullptr;
    QLabel *paneDetailLabel = nullptr;
    QLabel *followLabel = nullptr;
    QLabel *rendererLabel = nullptr;
    QDockWidget *levelsDock = nullptr;
    QTableWidget *levelsTable = nullptr;
    QPointer<FieldPane> watchedPane;
    std::unique_ptr<QPrinter> printer;
    bool updatingActions = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onSubWindowActivated();
    QList<QMetaObject::Connection> paneConnections_;
};

// The follow command's picture with its state dot, green when following.
QIcon followIcon(bool following);

// The local user manual looked up from a folder and up to five parents;
// empty when none of the known names exists there.
QString findLocalManual(const QString &startFolder);

}  // namespace umxflux
