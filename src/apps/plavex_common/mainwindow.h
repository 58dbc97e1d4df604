// The kernel programs' top-level window: every open task is a sub-window
// showing its view; menu, toolbar and shortcut commands go to the active
// view, and a status bar shows the kernel's texts and the progress of a run.
#pragma once

#include "mfcmdiframewindow.h"
#include "umxprogress.h"

#include <QList>
#include <QString>

class CMainFrame;
class CPlavo_HDoc;
class CPlavo_HView;
class QCloseEvent;
class QProgressBar;
class QResizeEvent;
class UmxStatusMessageLabel;

// One open task: its document, view, view host and sub-window, and the
// progress of its last run, which the status bar shows while it is active,
// as it shows the task's own message, data and output texts.
struct DocumentEntry : MfcDocumentWindowOf<CPlavo_HDoc, CPlavo_HView>
{
    UmxProgress progress;
    // The last Run or Run Step of the window was refused; the refusal stays
    // in its pane while its cause lasts.
    bool refused = false;
};

class MainWindow : public MfcMdiFrameWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window while it exists, else null.
    static MainWindow *instance();

    void openDocument(const QString &path);
    void dispatchCommand(int id);
    void updateCommandStates() override;
    DocumentEntry *activeDocument() const { return static_cast<DocumentEntry *>(activeDocumentWindow()); }
    // The launchers' toolbar pictures show whether their program runs.
    void updateIndicators();

    void updateProgress();
    // The progress of a run the task's view has just begun.
    void beginRunProgress(DocumentEntry *entry, int id);
    // A status text to the panes and the progress of the task that sent it
    // (null: not known, see entryOf); a closed task's text is dropped.
    void setStatusPaneOf(const CPlavo_HDoc *document, int pane, const QString &text);
    // A kernel message box (GUI thread), titled for the task whose view
    // speaks, else for the program.
    void showKernelMessage(const QString &text);
    // The program ends: every task's run stops, and each is waited for until
    // its thread has closed its files. No question; no run starts after it.
    void stopEveryRun();

signals:
    // Every text the window gives its panes, titles and boxes, as it gives
    // it: a watcher sees each one, however short its stay.
    void textShown(const QString &text);

public slots:
    void setStatusPane(int pane, const QString &text);
    void closeFromKernel();
    // A run's thread has ended its work: the commands follow at once, and a
    // refusal whose cause has ended gives way to its window's state.
    void onRunEnded();
    // A stop signal: the runs stop as for the Stop command, then the
    // program closes without asking.
    void stopForSignal();
    // Starts the designer without a task.
    void onNewDocument() override;
    // The suite's about box with this build's texts.
    void onAbout() override;
    void onComputeSettings();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void onCommand(int id) override { dispatchCommand(id); }
    void openDocumentPath(const QString &path) override { openDocument(path); }
    QString openFilter() const override;
    // A task that calculates closes only when the user agrees to stop it.
    bool documentWindowMayClose(MfcDocumentWindow *window) override;
    void showStatusWithoutDocument() override;
    void showStatusPane(int pane, const QString &text) override;
    int documentStatusPanes() const override { return 3; }

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QList<DocumentEntry *> documents() const { return documentWindowsAs<DocumentEntry>(); }
    // The open tasks and the closed ones, whose records live on.
    QList<DocumentEntry *> allDocuments() const;
    // The designer opens a task file when it can be found without asking.
    bool editInDesigner(const DocumentEntry *entry);
    bool confirmClose();
    // Asks whether to stop the task's calculation and close.
    bool confirmStop(const DocumentEntry *entry);
    // The title of a box about one task, which names the task's window
    // whichever is active; the program's own without a task.
    QString boxTitleFor(const DocumentEntry *entry) const;
    void setStageState(const char *state);
    // A pane's new text, told to the watchers too.
    void showInPane(UmxStatusMessageLabel *pane, const QString &text);
    // A box about to show: its title and text told to the watchers.
    void tellBox(const QString &title, const QString &text);
    // The sub-window title of a task: its file name, numbered from 2 while
    // the task is open in another window too.
    QString windowTitleFor(const QString &path, const QString &fileName) const;
    // A box that says how the run the user started ended short: the steps
    // calculated and not (summary), and why the first was not.
    void tellRunEnd(const QString &title, const QString &summary, const QString &reason);
    int progressBarWidth() const;
    // The task a text belongs to: the document named, else the first that
    // calculates, else the active one.
    DocumentEntry *entryOf(const CPlavo_HDoc *document) const;
    // Marks the task's run as going on, or decides once how a run that has
    // ended ended.
    void followRun(DocumentEntry *entry);

    UmxStatusMessageLabel *m_messagePane = nullptr;
    UmxStatusMessageLabel *m_dataLabel = nullptr;
    UmxStatusMessageLabel *m_outputLabel = nullptr;
    CMainFrame *m_mainFrame = nullptr;
    UmxStatusMessageLabel *m_computeLabel = nullptr;
    UmxStatusMessageLabel *m_stageLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    bool m_closingForSignal = false;
    // The program's close is under way (its questions up, its runs
    // stopping): a close meanwhile neither asks again nor ends it first.
    bool m_closing = false;
    // The program's runs are stopping: the program ends.
    bool m_stopping = false;
};

// The main frame's close callback: any thread.
void requestCloseFromKernel();
