// A main window on a clean settings store, field files to open in it, and
// the interface language set for one scope.
#pragma once

#include "fluxtesthelpers.h"

#include "fieldpane.h"
#include "mainwindow.h"
#include "umxi18n.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace fluxui {

// 1 Russian, 2 English (the test run's language, put back at the end).
class InterfaceLanguage
{
public:
    explicit InterfaceLanguage(int code) { umxi18n::setLanguage(code); }
    ~InterfaceLanguage() { umxi18n::setLanguage(2); }
};

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        window = std::make_unique<umxflux::MainWindow>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        QSettings().clear();
    }

    // A frame file of nX x nY nodes in the test folder.
    QString Frame(const QString &name, int nT = 7, int nX = 4, int nY = 3)
    {
        fluxtest::FrameSpec spec;
        spec.nT = nT;
        spec.nX = nX;
        spec.nY = nY;
        return folder.Write(name, fluxtest::FrameText(spec));
    }

    QList<QMdiSubWindow *> Subs() const { return window->mdiArea->subWindowList(QMdiArea::CreationOrder); }
    QStringList Recent() const { return QSettings().value(QStringLiteral("RecentFiles")).toStringList(); }

    fluxtest::Folder folder;
    std::unique_ptr<umxflux::MainWindow> window;
};

}  // namespace fluxui
