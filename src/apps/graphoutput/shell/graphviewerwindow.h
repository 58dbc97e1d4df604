// The top-level window of the graph viewers: every open graph document is a
// sub-window showing its view; menu and tool-bar commands go to the active
// view first. A viewer passes its identity and makes its own document, view
// and host widget.
#pragma once

#include "mfcmdiframewindow.h"

#include <QList>
#include <QString>

#include <cstddef>

class CMainFrame;
class CUMXSMATDoc;
class CUMXSMATView;
class QLabel;
class QMenu;

// One open graph document: its document, view, view host and sub-window.
struct DocumentWindow : MfcDocumentWindowOf<CUMXSMATDoc, CUMXSMATView>
{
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
    // "Change Xmax, Xmin" and its tool bar (an entry without a tip: the
    // about title); none given: the shared ones.
    const MfcMenuItem *xTranslateItems = nullptr;
    std::size_t xTranslateCount = 0;
    const MfcToolBarItem *toolBarItems = nullptr;
    std::size_t toolBarCount = 0;
};

class GraphViewerWindow : public MfcMdiFrameWindow
{
    Q_OBJECT
public:
    explicit GraphViewerWindow(const GraphViewerIdentity &identity, QWidget *parent = nullptr);
    ~GraphViewerWindow() override;

    // The window while it exists, else null.
    static GraphViewerWindow *instance();

    DocumentWindow *activeDocument() const { return static_cast<DocumentWindow *>(activeDocumentWindow()); }
    QList<DocumentWindow *> documents() const { return documentWindowsAs<DocumentWindow>(); }
    // An empty title: the file's name.
    void openDocument(const QString &path, const QString &title = QString());
    void onCommand(int id) override;
    void updateActions();
    void updateCommandUi();
    void togglePhaseUnwrap(bool on);
    void onNewWindow();

public slots:
    void onNewDocument() override;
    void onAbout() override;
    void onSubWindowActivated(QMdiSubWindow *subWindow) override;
    // A text of the active document.
    void onStatusText(int pane, const QString &text);
    // A text of the document the host shows; none: the active one.
    void onHostStatusText(const QWidget *host, int pane, const QString &text);

protected:
    CMainFrame *mainFrame() const { return m_mainFrame; }
    virtual CUMXSMATDoc *createDocument();
    virtual CUMXSMATView *createView();
    virtual MfcViewWidget *createHost();
    void openDocumentPath(const QString &path) override;
    QString openFilter() const override;
    void documentWindowClosed(MfcDocumentWindow *window) override;
    void showStatusWithoutDocument() override;
    void showStatusPane(int pane, const QString &text) override;
    int documentStatusPanes() const override { return 2; }
    void viewCommandDone(MfcDocumentWindow *window) override;

private:
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createDocumentWindow(const QString &path, const QString &title);

    const GraphViewerIdentity m_identity;
    QLabel *m_permanentLabel = nullptr;
    CMainFrame *m_mainFrame = nullptr;
    QMenu *m_windowMenu = nullptr;
    int m_newCounter = 0;
};
