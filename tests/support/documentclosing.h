// An MFC-style main window once its documents are closed through the window
// itself: which of its commands (the actions named "cmd_<id>", in the menus
// and on the tool bar alike) are still enabled beside New, Open, About and
// Exit, and what its message pane says. The window refreshes them once the
// closed sub-window has left the area, so a test waits for them.
#pragma once

#include "afxcommandids.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStringList>
#include <QTest>
#include <QToolBar>

inline QStringList EnabledDocumentCommands(const QMainWindow &window)
{
    QStringList enabled;
    const auto isDocumentCommand = [](const QAction *action) {
        if (!action->objectName().startsWith(QStringLiteral("cmd_")))
            return false;
        const int id = action->data().toInt();
        return id != ID_FILE_NEW && id != ID_FILE_OPEN && id != ID_APP_ABOUT && id != ID_APP_EXIT;
    };
    for (const QAction *action : window.findChildren<QAction *>())
        if (isDocumentCommand(action) && action->isEnabled())
            enabled << action->text();
    for (const QToolBar *bar : window.findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            if (const QWidget *button = bar->widgetForAction(action))
                if (isDocumentCommand(action) && button->isEnabled())
                    enabled << QStringLiteral("tool bar: ") + button->objectName();
    return enabled;
}

inline QString MessagePaneText(const QMainWindow &window)
{
    const auto *pane = window.statusBar()->findChild<QLabel *>(QStringLiteral("umxStatusMessage"));
    return pane ? pane->text() : QString();
}

// The texts of the status bar's panes beside the message pane, empty ones
// left out.
inline QStringList PaneTexts(const QMainWindow &window)
{
    QStringList texts;
    for (const QLabel *pane : window.statusBar()->findChildren<QLabel *>())
        if (pane->objectName() != QStringLiteral("umxStatusMessage") && !pane->text().isEmpty())
            texts << pane->text();
    return texts;
}

// True once only the commands without a document are enabled.
inline bool WaitForNoDocumentCommands(const QMainWindow &window)
{
    return QTest::qWaitFor([&window] { return EnabledDocumentCommands(window).isEmpty(); }, 5000);
}

// Closes the open sub-windows (in opening order) as a user does, the newest
// first by their own close and the first one by File > Close, and expects
// the window to offer only what needs no document, with "Ready" in its
// message pane.
inline void CloseEveryDocumentThroughTheWindow(const QMainWindow &window, const QList<QMdiSubWindow *> &open,
                                               QAction *fileClose)
{
    ASSERT_FALSE(open.isEmpty());
    for (qsizetype i = open.size() - 1; i > 0; --i)
        open[i]->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fileClose->isEnabled()) << "a document is left";
    fileClose->trigger();
    EXPECT_TRUE(open.front()->isHidden()) << "File > Close left the last document open";
    EXPECT_TRUE(WaitForNoDocumentCommands(window)) << EnabledDocumentCommands(window).join(", ").toStdString();
    EXPECT_EQ(MessagePaneText(window), QStringLiteral("Ready")) << "the closed document's text stays";
}
