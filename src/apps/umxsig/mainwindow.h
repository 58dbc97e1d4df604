// umxsig's top-level window: every open graph document is a sub-window
// showing its view; menu and tool-bar commands go to the active view first.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>

class CMainFrame;
class CUMXSMATDoc;
class CUMXSMATView;
class MfcViewWidget;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class UmxRecentFiles;

struct DocumentWindow
{
    CUMXSMATDoc *document = nullptr;
    CUMXSMATView *view = nullptr;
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

    DocumentWindow *activeDocument() const;
    const QList<DocumentWindow *> &documents() const { return m_documents; }
    QAction *commandAction(int id) const { return m_commands.value(id); }
    void openDocument(const QString &path);
    void onCommand(int id);
    void updateActions();
    void updateCommandUi();
    void togglePhaseUnwrap(bool on);
    void onNewWindow();

public slots:
    void onNewDocument();
    void onOpenDocument();
    void onCloseDocument();
    void onAbout();
    void onSubWindowActivated(QMdiSubWindow *subWindow);
    void onStatusText(int pane, const QString &text);

private:
    QAction *addCommandAction(int id, const QString &text, const QString &shortcut = QString());
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createDocumentWindow(const QString &path, const QString &title);

    QMdiArea *m_mdiArea = nullptr;
    UmxRecentFiles *m_recentFiles = nullptr;
    QMap<int, QAction *> m_commands;
    QList<DocumentWindow *> m_documents;
    QLabel *m_readyLabel = nullptr;
    QLabel *m_permanentLabel = nullptr;
    CMainFrame *m_mainFrame = nullptr;
    QMenu *m_windowMenu = nullptr;
    QToolBar *m_toolBar = nullptr;
    int m_newCounter = 0;
};
