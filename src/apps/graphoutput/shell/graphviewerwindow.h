// The top-level window of the graph viewers: every open graph document is a
// sub-window showing its view; menu and tool-bar commands go to the active
// view first. A viewer passes its identity and makes its own document, view
// and host widget.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>

#include <cstddef>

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

// A menu row: a command (0: a separator), its text and shortcut.
struct GraphViewerMenuItem
{
    int id;
    const char *text;
    const char *shortcut;
};

// A tool-bar row: a command (0: a separator), the name that picks its
// picture, its tool tip (null: the about title).
struct GraphViewerToolItem
{
    int id;
    const char *name;
    const char *tip;
};

// What tells the viewers apart. Texts are English; the kit's dictionary
// holds their Russian.
struct GraphViewerIdentity
{
    void (*registerDialogs)();
    const char *title;
    int width, height;
    const char *newTitle;  // followed by the document number
    const char *openFilter;
    const char *aboutMenuText;
    const char *aboutTitle;  // also the about button's tip
    const char *aboutProgram;
    const char *aboutText;  // Russian, as the about box shows it
    bool recentFiles;
    bool toSMatrix;  // "&To S-matrix" in Edit and on the tool bar
    bool phaseUnwrap;
    // A viewer whose commands differ from the shared ones: its items of
    // "Change Xmax, Xmin" and its tool bar; none given: the shared ones.
    const GraphViewerMenuItem *xTranslateItems = nullptr;
    std::size_t xTranslateCount = 0;
    const GraphViewerToolItem *toolBarItems = nullptr;
    std::size_t toolBarCount = 0;
};

class GraphViewerWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit GraphViewerWindow(const GraphViewerIdentity &identity, QWidget *parent = nullptr);
    ~GraphViewerWindow() override;

    // The window while it exists, else null.
    static GraphViewerWindow *instance();

    DocumentWindow *activeDocument() const;
    const QList<DocumentWindow *> &documents() const { return m_documents; }
    QAction *commandAction(int id) const { return m_commands.value(id); }
    QToolBar *toolBar() const { return m_toolBar; }
    // An empty title: the file's name.
    void openDocument(const QString &path, const QString &title = QString());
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

protected:
    CMainFrame *mainFrame() const { return m_mainFrame; }
    virtual CUMXSMATDoc *createDocument();
    virtual CUMXSMATView *createView();
    virtual MfcViewWidget *createHost();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addCommandAction(int id, const QString &text, const QString &shortcut = QString());
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createDocumentWindow(const QString &path, const QString &title);

    const GraphViewerIdentity m_identity;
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
