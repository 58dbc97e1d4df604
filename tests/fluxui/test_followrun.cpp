// End to end: the X-mode kernel computes a task with field frames while the
// main window follows its field file from before the first frame; the
// recorded frames are then exported through the window's own command.
// Pictures during the run with UMX_SCREENSHOT_DIR (run under Xvfb).
#include "mainwindowtesthelpers.h"

#include "animationexport.h"
#include "animationexportdialog.h"
#include "fielddocument.h"
#include "fieldfilereader.h"
#include "fieldpane.h"
#include "filedialoganswer.h"
#include "guitestenvironment.h"
#include "modalwatch.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

using fluxui::InterfaceLanguage;
using fluxui::WindowTest;
using umxflux::FieldPane;

// A short stretch of guide fed at its left end, small in space and long in
// time: thousands of small frames, one at every step, over some seconds.
std::string GuideTask()
{
    return "! follow run\n#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 12;\n"
           "Y_MIN 0;\nY_MAX 8;\nDELTA 0.5;\nTIME 0; 2.4;\nFREQ 30;\n#END_PARM\n#TOPOLOGY\n"
           "BLOCK 1;\nRECT_STAT METAL; 0; 12.5; 0; 1;\nEND_B\n"
           "BLOCK 2;\nRECT_STAT METAL; 0; 12.5; 7; 8.5;\nEND_B\n"
           "BLOCK 3;\nINPUT_X ; 0; 6; 0; 1000; exp(-((t-0.2)/0.08)^2); 0; ;\nEND_B\n"
           "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 1;\n#END_LINK\n"
           "#OUTPUT\nFILE run;\nFIELDS;\nTOPOLOGY;\n#END_OUTPUT\n#END_STEP\n#EOF\n";
}

int FileFrameNumber(const QString &path)
{
    QFile file(path);
    umxflux::FieldFrame frame;
    if (!file.open(QIODevice::ReadOnly) || !umxflux::parseFieldFrame(file.readAll(), frame, nullptr))
        return -1;
    return frame.header.nT;
}

TEST_F(WindowTest, KernelRunFollowedToItsLastFrameAndExportedOnScreen)
{
    // The kernel's own switch for waiting on the viewer, as a user sets it.
    const QString profile = testHome() + QStringLiteral("/.config/UMX_Suite");
    ASSERT_TRUE(QDir().mkpath(profile));
    {
        QFile conf(profile + QStringLiteral("/Plavex_X.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[Plavo_H Config]\nOutputSinchrFlagdOutField=1\nOutputFlagdOutField=1\n");
    }
    const QString task = folder.Write("run.tpl", GuideTask());
    const QString frame = folder.Path("run.ex");

    window->resize(1100, 760);
    window->openFile(frame);  // not written yet: the window waits for it
    FieldPane *pane = window->activePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->document->isSync());

    // Every frame that arrives whole is shown without a read error in
    // between; the pauses between frames are measured for the report.
    QStringList readErrors;
    QElapsedTimer sinceFrame;
    qint64 longestPause = 0;
    int frames = 0;
    QObject listener;  // goes before the values its slots write to
    QObject::connect(pane->document.get(), &umxflux::FieldDocument::errorChanged, &listener, [&] {
        if (!pane->document->errorText().isEmpty())
            readErrors << pane->document->errorText();
    });
    QObject::connect(pane->document.get(), &umxflux::FieldDocument::frameArrived, &listener, [&] {
        if (frames++ > 0)
            longestPause = std::max(longestPause, sinceFrame.elapsed());
        sinceFrame.start();
    });

    QProcess kernel;
    fluxui::UsePrivateHome(kernel, testHome());
    kernel.setWorkingDirectory(QFileInfo(task).absolutePath());
    kernel.start(QStringLiteral(UMX_QZX_PATH), {task, QStringLiteral("/Arb")});
    ASSERT_TRUE(kernel.waitForStarted(10000));

    // A picture while the kernel runs, a second into the run.
    bool pictured = false;
    QElapsedTimer running;
    running.start();
    ASSERT_TRUE(fluxtest::WaitFor(
        [&] {
            if (!pictured && running.elapsed() > 1000) {
                saveScreenshot(window.get(), QStringLiteral("umxflux_following_en.png"));
                pictured = true;
            }
            return kernel.state() == QProcess::NotRunning;
        },
        180000));
    ASSERT_EQ(kernel.exitCode(), 0) << kernel.readAllStandardOutput().toStdString();
    EXPECT_TRUE(readErrors.isEmpty()) << readErrors.join(QStringLiteral("; ")).toStdString();
    RecordProperty("frames_arrived", frames);
    RecordProperty("longest_pause_ms", int(longestPause));
    std::printf("followed %d frames; longest pause between frames %lld ms\n", frames,
                static_cast<long long>(longestPause));
    const int lastFrame = FileFrameNumber(frame);
    ASSERT_GT(lastFrame, 0);

    ASSERT_TRUE(fluxtest::WaitFor([&] { return pane->currentFrame && pane->currentFrame->header.nT == lastFrame; }))
        << "the window reaches the kernel's last frame";
    // An unattended kernel does not wait for the viewer, so the window keeps
    // the frames it caught whole: at least the last.
    const int n = pane->frameCount();
    ASSERT_GE(n, 1);
    EXPECT_GE(pane->document->kernelFrameCount(), 1);
    EXPECT_EQ(pane->frameIndex, n - 1);
    EXPECT_EQ(window->frameLabel->text(), QStringLiteral("%1 / %1").arg(n));
    const int caught = pane->document->kernelFrameCount();
    EXPECT_TRUE(window->followLabel->text().endsWith(
        caught == 1 ? QStringLiteral(": 1 frame from the kernel")
                    : QStringLiteral(": %1 frames from the kernel").arg(caught)))
        << window->followLabel->text().toStdString();
    EXPECT_EQ(pane->document->entry(n - 1).header.nT, lastFrame);
    for (int language : {1, 2}) {
        InterfaceLanguage chosen(language);
        window->updateStatusBar();
        fluxtest::WaitFor([] { return false; }, 300);
        saveScreenshot(window.get(), QStringLiteral("umxflux_followed_%1.png").arg(language == 1 ? "ru" : "en"));
    }

    // The recorded frames as one GIF, through the command and its dialogs.
    const QString gif = folder.Path("run.gif");
    ModalWatch watch([&](QDialog *dialog, int) {
        if (dynamic_cast<umxflux::AnimationExportDialog *>(dialog)) {
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        } else if (qobject_cast<QFileDialog *>(dialog)) {
            answerFileDialog(dialog, gif);
        } else if (!qobject_cast<QProgressDialog *>(dialog)) {
            ADD_FAILURE() << "unexpected " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    window->commandAction("ID_EXPORT_ANIMATION")->trigger();
    QImageReader reader(gif);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    const int expected = int(umxflux::exportFrameList(1, n, umxflux::proposedExportStep(n)).size());
    EXPECT_EQ(reader.imageCount(), expected);
    int decoded = 0;
    while (!reader.read().isNull())
        ++decoded;
    EXPECT_EQ(decoded, expected) << "every frame decodes";
    EXPECT_EQ(pane->frameIndex, n - 1) << "the window shows the newest frame again";
}

}  // namespace
