// A graph viewer's main window (the MainWindow of the test's program) in a
// fresh folder, which is the current folder while the window lives.
#pragma once

#include "graphcommandids.h"
#include "graphtesthelpers.h"
#include "mainwindow.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

class ViewerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.Path("")));
        window = std::make_unique<MainWindow>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(m_previous);
    }
    void Trigger(int id) { window->commandAction(id)->trigger(); }

    graphtest::TempFolder folder;
    std::unique_ptr<MainWindow> window;

private:
    QString m_previous;
};

// A viewer window whose test switches the language and the program's
// pictures: both are put back for the tests that follow.
class ViewerScreenWindow : public ViewerWindow
{
protected:
    void TearDown() override
    {
        ViewerWindow::TearDown();
        theme::setProgramId(QString());
        umxi18n::setLanguage(2);
    }
};
