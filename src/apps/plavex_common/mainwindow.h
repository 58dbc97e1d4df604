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
class QLabel;
class QProgressBar;

// One open task: its document, view, view host and sub-window.
struct DocumentEntry : MfcDocumentWindowOf<CPlavo_HDoc, CPlavo_HView>
{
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
    void onNewDocument() override;
    // The suite's about box with this build's texts.
    void onAbout() override;
    void onComputeSettings();

protected:
    void closeEvent(QCloseEvent *event) override;
    void onCommand(int id) override { dispatchCommand(id); }
    void openDocumentPath(const QString &path) override { openDocument(path); }
    QString openFilter() const override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QList<DocumentEntry *> documents() const { return documentWindowsAs<DocumentEntry>(); }
    // The designer opens a task file when it can be found without asking.
    bool editInDesigner(const DocumentEntry *entry);
    bool confirmClose();
    void setStageState(const char *state);

    QLabel *m_dataLabel = nullptr;
    QLabel *m_outputLabel = nullptr;
    CMainFrame *m_mainFrame = nullptr;
    QLabel *m_computeLabel = nullptr;
    QLabel *m_stageLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    UmxProgress m_progress;
    bool m_closingForSignal = false;
};

// The main frame's close callback: any thread.
void requestCloseFromKernel();
