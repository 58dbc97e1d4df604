// The kernel programs' top-level window: every open task is a sub-window
// showing its view; menu, toolbar and shortcut commands go to the active
// view, and a status bar shows the kernel's texts and the progress of a run.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>

#include "umxprogress.h"

class CMainFrame;
class CPlavo_HDoc;
class CPlavo_HView;
class MfcViewWidget;
class QAction;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class UmxRecentFiles;
class UmxStatusMessageLabel;

struct DocumentEntry
{
    CPlavo_HDoc *document = nullptr;
    CPlavo_HView *view = nullptr;
    MfcViewWidget *host = nullptr;
    QMdiSubWindow *subWindow = nullptr;
};

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window while it exists, else null.
    static MainWindow *instance();

    void openDocument(const QString &path);
    void dispatchCommand(int id);
    void updateCommandStates();
    DocumentEntry *activeDocument() const;
    // The launchers' toolbar pictures show whether their program runs.
    void updateIndicators();

    void parseProgressText(int pane, const QString &text);
    void updateProgress();
    void beginRunProgress(int id);
    const UmxProgress &progress() const { return m_progress; }

public slots:
    void setStatusPane(int pane, const QString &text);
    void closeFromKernel();
    // A stop signal: the runs stop as for the Stop command, then the
    // program closes without asking.
    void stopForSignal();
    // Starts the designer without a task.
    void onNewDocument();
    void onOpenDocument();
    void onCloseDocument();
    // The suite's about box with this build's texts.
    void onAbout();
    void onSubWindowActivated(QMdiSubWindow *subWindow);
    void onComputeSettings();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // One action per command id, routed to dispatchCommand; a later action
    // of the same id replaces the earlier one in the map.
    QAction *addCommand(int id, const QString &text, const QString &shortcut = QString(), bool checkable = false);
    void buildMenus();
    void buildConfigMenu(QMenu *config);
    void buildToolBar();
    void buildStatusBar();
    // The designer opens a task file when it can be found without asking.
    bool editInDesigner(const DocumentEntry *entry);
    bool confirmClose();
    void setStageState(const char *state);

    QMdiArea *m_mdiArea = nullptr;
    QMap<int, QAction *> m_actions;
    QList<DocumentEntry *> m_documents;
    UmxStatusMessageLabel *m_messageLabel = nullptr;
    QLabel *m_dataLabel = nullptr;
    QLabel *m_outputLabel = nullptr;
    CMainFrame *m_mainFrame = nullptr;
    QTimer *m_commandTimer = nullptr;
    QLabel *m_computeLabel = nullptr;
    QLabel *m_stageLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    UmxProgress m_progress;
    UmxRecentFiles *m_recentFiles = nullptr;
    QToolBar *m_toolBar = nullptr;
    bool m_closingForSignal = false;
};

// The main frame's close callback: any thread.
void requestCloseFromKernel();
