// The main window of the MFC-style programs, as a multiple-document frame:
// every open document is a sub-window showing its view in a view host, every
// command is one action kept by its id, and commands and their states go to
// the active view. What is the same in every program lives here (the document
// area and its records, menus and tool bar built from tables, the message
// pane of the status bar, the recent-file list, the command-state timer,
// printing); a program adds its own menus, texts, commands and panes.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>

#include <cstddef>
#include <initializer_list>

class CDocument;
class CFrameWnd;
class CView;
class MfcViewWidget;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class UmxRecentFiles;
class UmxStatusMessageLabel;

// A menu row: a command (0: a separator), its English text (the kit's
// dictionary holds the Russian), its shortcut and whether it can be checked.
struct MfcMenuItem
{
    int id;
    const char *text;
    const char *shortcut;
    bool checkable = false;
};

// A tool-bar row: a command (0: a separator), the name that picks its
// picture and names its button, its tool tip.
struct MfcToolBarItem
{
    int id;
    const char *name;
    const char *tip;
};

// One document: its view's host and the sub-window showing it. The frame
// owns the record; a closed document's record, view and document live until
// the frame goes, but its sub-window leaves the document area for good.
struct MfcDocumentWindow
{
    MfcDocumentWindow() = default;
    MfcDocumentWindow(const MfcDocumentWindow &) = delete;
    MfcDocumentWindow &operator=(const MfcDocumentWindow &) = delete;
    virtual ~MfcDocumentWindow() = default;

    virtual CDocument *mfcDocument() const = 0;
    virtual CView *mfcView() const = 0;

    MfcViewWidget *host = nullptr;
    QMdiSubWindow *subWindow = nullptr;
    // The last text the document gave each status pane: the panes show
    // them again whenever it becomes the active document.
    QMap<int, QString> statusTexts;
};

// The record with the program's own document and view classes.
template <class Document, class View>
struct MfcDocumentWindowOf : MfcDocumentWindow
{
    ~MfcDocumentWindowOf() override
    {
        delete view;
        delete document;
    }
    CDocument *mfcDocument() const override { return document; }
    CView *mfcView() const override { return view; }

    Document *document = nullptr;
    View *view = nullptr;
};

class MfcMdiFrameWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MfcMdiFrameWindow(QWidget *parent = nullptr);
    ~MfcMdiFrameWindow() override;

    // The record of the active sub-window (the current one while another
    // program has the focus); a closed sub-window is no active document.
    MfcDocumentWindow *activeDocumentWindow() const;
    // The open documents, in opening order.
    const QList<MfcDocumentWindow *> &documentWindows() const { return m_documents; }
    // The closed ones, kept until the frame goes, in closing order.
    const QList<MfcDocumentWindow *> &closedDocumentWindows() const { return m_closedDocuments; }
    // The open records as the program's own record type, in opening order.
    template <class Record>
    QList<Record *> documentWindowsAs() const
    {
        QList<Record *> list;
        for (MfcDocumentWindow *window : m_documents)
            list.append(static_cast<Record *>(window));
        return list;
    }
    QAction *commandAction(int id) const { return m_commands.value(id); }
    QToolBar *toolBar() const { return m_toolBar; }

    // Only New, Open, About and Exit without an active document; with one,
    // enabled and checked states from its view's update handlers.
    virtual void updateCommandStates();

public slots:
    virtual void onNewDocument() = 0;
    // Asks for a file with the program's filter and opens it.
    void onOpenDocument();
    // Closes the active sub-window.
    void onCloseDocument();
    virtual void onAbout() = 0;
    virtual void onSubWindowActivated(QMdiSubWindow *subWindow);

protected:
    // What a program says.
    virtual void onCommand(int id) = 0;
    virtual void openDocumentPath(const QString &path) = 0;
    virtual QString openFilter() const = 0;
    // Asked before a sub-window closes by any way; false keeps it open.
    virtual bool documentWindowMayClose(MfcDocumentWindow *window);
    // After a sub-window was closed; its records stay.
    virtual void documentWindowClosed(MfcDocumentWindow *window);
    // The panes once no document is left to speak: "Ready" in the message
    // pane; a program clears its own panes too.
    virtual void showStatusWithoutDocument();
    // One of the program's status panes; pane 0 is the message pane.
    virtual void showStatusPane(int pane, const QString &text);
    // How many panes a document speaks to, from 0.
    virtual int documentStatusPanes() const { return 1; }
    // After the active view ran a command, before its host repaints.
    virtual void viewCommandDone(MfcDocumentWindow *window);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    const QMap<int, QAction *> &commandActions() const { return m_commands; }

    // One action per command id, routed to onCommand; a later action of the
    // same id replaces the earlier one in the map.
    QAction *addCommand(int id, const QString &text, const QString &shortcut = QString(), bool checkable = false);
    void fillMenu(QMenu *menu, const MfcMenuItem *items, std::size_t count);
    void fillMenu(QMenu *menu, std::initializer_list<MfcMenuItem> items);
    void addToolBarToggle(QMenu *menu);
    void addStatusBarToggle(QMenu *menu);
    // "&Cascade" and "&Tile" of the Window menu.
    void addArrangeItems(QMenu *menu);
    // The open document windows one over the other, each at least half the
    // area wide and high, the active one on top.
    void cascadeDocumentWindows();
    // Every menu under the menu bar refreshes the command states as it opens.
    void updateStatesWhenMenusOpen();
    // The list's entries stand before `before` in the menu; choosing one
    // opens it.
    void attachRecentFiles(QMenu *menu, QAction *before);
    // Does nothing for a program without the list.
    void rememberRecentFile(const QString &path);
    // An entry reuses its command's action (a command without one gets an
    // action named by the tip).
    void buildToolBar(const MfcToolBarItem *items, std::size_t count);
    // A document's text for one of its panes: kept with it and shown while
    // it is the active one. Null: the active document's; with none open
    // the text is shown as it is.
    void setDocumentStatus(MfcDocumentWindow *window, int pane, const QString &text);
    // The record, open or closed, whose view the host shows; null if none.
    MfcDocumentWindow *documentWindowOfHost(const QWidget *host) const;
    // The pane that takes what the others leave, "Ready" at first.
    void addStatusMessagePane();
    // Translated; the pane cuts it at its edge and shows it whole as tip.
    void showStatusMessage(const QString &text);
    void startCommandStateTimer(int intervalMs);
    void stopCommandStateTimer();
    // The frame becomes the application's main window; this window owns it.
    void adoptMainFrame(CFrameWnd *frame);
    void placeWindow(int width, int height);

    // The record's host and view are made; the host becomes a maximised
    // sub-window with the title; once closed it leaves the area for good.
    void addDocumentWindow(MfcDocumentWindow *window, const QString &title);
    // Deletes every record with its view and document, then the main frame;
    // a program calls it first in its destructor.
    void closeFrame();

    // Only New, Open, About and Exit without an active document.
    void enableCommandsForActiveDocument();
    // Print, Print Preview and Print Setup; false for any other id.
    bool runPrintCommand(int id);
    // The active view's handler of the id; false without one.
    bool runViewCommand(int id);
    // New, Open, Close, About and Exit; any other id does nothing.
    void runWindowCommand(int id);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The panes as the active document left them, or as without one.
    void showActiveDocumentStatus();

private:
    // A sub-window's close, once accepted: its record is closed at once, so
    // no command reaches it.
    void closeDocumentWindow(MfcDocumentWindow *window);
    // Once Qt has hidden closed sub-windows: they leave the area, so no
    // activation can show them again, and the one used last becomes active,
    // maximised when the closed one was.
    void retireClosedWindows();

    QMdiArea *m_mdiArea = nullptr;
    // Holds closed sub-windows out of the area; never shown.
    QWidget *m_closedKeeper = nullptr;
    QMap<int, QAction *> m_commands;
    QList<MfcDocumentWindow *> m_documents;
    QList<MfcDocumentWindow *> m_closedDocuments;
    // Sub-windows as they were activated, the last one last: the area's own
    // history also moves when a modal dialog hands the focus back.
    QList<QMdiSubWindow *> m_activationOrder;
    // Between a close and its retirement the area moves the activation as
    // the focus falls; the window to activate is chosen at the close.
    bool m_closing = false;
    QMdiSubWindow *m_activateAfterClose = nullptr;
    bool m_maximizeAfterClose = false;
    QToolBar *m_toolBar = nullptr;
    UmxStatusMessageLabel *m_messageLabel = nullptr;
    UmxRecentFiles *m_recentFiles = nullptr;
    QTimer *m_commandTimer = nullptr;
    CFrameWnd *m_mainFrame = nullptr;
};
