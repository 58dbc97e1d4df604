// A main window on a clean settings store, field files to open in it, and
// the interface language set for one scope.
#pragma once

#include "fluxtesthelpers.h"

#include "fieldpane.h"
#include "mainwindow.h"
#include "umxi18n.h"

#include "guitestenvironment.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace fluxui {

// A program started on the offscreen platform with its settings in a
// private home, on the processor, with the backend it chooses itself.
inline void UsePrivateHome(QProcess &process, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    env.remove("UMX_GPU");
    env.remove("UMXFLUX_RHI");
    process.setProcessEnvironment(env);
}

// A guide with a port at each end and a dielectric insert, writing its field
// frame and topology at the end of the run.
inline std::string KernelTask()
{
    return "! field viewer\n#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 40;\n"
           "Y_MIN 0;\nY_MAX 28;\nDELTA 0.5;\nTIME 0; 0.95;\nFREQ 12;\n#END_PARM\n#TOPOLOGY\n"
           "BLOCK 1;\nRECT_STAT METAL; 0; 40.5; 0; 2;\nEND_B\n"
           "BLOCK 2;\nRECT_STAT METAL; 0; 40.5; 26; 29;\nEND_B\n"
           "BLOCK 3;\nINPUT_X ; 0; 24; 0; 1000; exp(-((t-0.8)/0.25)^2); 0; ;\nEND_B\n"
           "BLOCK 4;\nINPUT_X ; 0; 24; 0; 1000; 0; 0; ;\nEND_B\n"
           "BLOCK 5;\nRECT_STAT 4; 16; 30; 6; 20;\nEND_B\n"
           "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; 40.5; 2;\nT 5; 0; 0;\n#END_LINK\n"
           "#OUTPUT\nFILE run;\nFIELDS;\nTOPOLOGY;\n#END_OUTPUT\n#END_STEP\n#EOF\n";
}

// The X-mode kernel run unattended on that task in the folder, as a run
// script starts it; the path of its field frame "run.ex", empty on failure.
inline QString RunKernel(const fluxtest::Folder &folder)
{
    QProcess kernel;
    UsePrivateHome(kernel, testHome());
    const QString task = folder.Write("run.tpl", KernelTask());
    kernel.setWorkingDirectory(QFileInfo(task).absolutePath());
    kernel.start(QStringLiteral(UMX_QZX_PATH), {task, QStringLiteral("/Arb")});
    EXPECT_TRUE(kernel.waitForFinished(120000));
    EXPECT_EQ(kernel.exitCode(), 0) << kernel.readAllStandardOutput().toStdString();
    const QString frame = folder.Path("run.ex");
    return kernel.exitCode() == 0 && QFileInfo::exists(frame) ? frame : QString();
}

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
