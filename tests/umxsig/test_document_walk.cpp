// umxsig's document windows through whole sequences of opening, closing and
// switching, each document a signal file of its own frequency, which the
// status bar names while it is active, also when a view's report arrives
// after the switch or comes from a document in the background.
#include "documentwindowwalk.h"
#include "graphtesthelpers.h"
#include "guitestenvironment.h"
#include "mainwindow.h"
#include "umxi18n.h"
#include "viewerreports.h"
#include "viewerwindowfixture.h"

#include <gtest/gtest.h>

namespace {

class SignalWalk : public ViewerWindow
{
protected:
    documentwalk::Program Describe(MfcMdiFrameWindow *frame)
    {
        documentwalk::Program program;
        program.frame = frame;
        for (int ghz : {4, 10, 20})
            program.files << QString::fromStdString(folder.Write(
                "run" + std::to_string(ghz) + ".t", graphtest::SignalFile(ghz * 1e9, {graphtest::PortWave{[](double t) { return t; },
                                                                                   [](double t) { return -t; }}},
                                                               30, 1e-12)));
        program.statusOf = [](int file) {
            return umxi18n::tr("Частота=%1 ГГц", "Freq=%1 GHz").arg(file == 0 ? 4 : file == 1 ? 10 : 20);
        };
        program.postReport = &viewerreports::PostAxisReport;
        return program;
    }
    std::unique_ptr<MfcMdiFrameWindow> Fresh()
    {
        window.reset();
        return std::make_unique<MainWindow>();
    }
};

TEST_F(SignalWalk, DocumentWindowsFollowEveryUserSequence)
{
    documentwalk::WalkEverySequence([this] { return Fresh(); }, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

TEST_F(SignalWalk, DocumentWindowsFollowSeededRandomWalks)
{
    documentwalk::WalkRandomly([this] { return Fresh(); }, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

// Closing the active one of two leaves the other maximised, named in the
// window's title, with its own frequency on the status bar, in both
// languages; pictures for a person with UMX_SCREENSHOT_DIR.
TEST_F(SignalWalk, ClosingOneOfTwoLeavesTheOtherMaximisedWithItsOwnStatus)
{
    for (int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "Russian" : "English");
        umxi18n::setLanguage(language);
        window.reset();
        window = std::make_unique<MainWindow>();
        window->resize(1100, 780);
        if (!documentwalk::ActivateFrame(window.get()))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        documentwalk::Walk walk(Describe(window.get()));
        ASSERT_TRUE(walk.Run({documentwalk::Step::Open, documentwalk::Step::Open, documentwalk::Step::FileClose},
                             "open two, close the active"));
        DocumentWindow *left = window->activeDocument();
        ASSERT_NE(left, nullptr);
        EXPECT_TRUE(left->subWindow->isMaximized());
        EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("[run4.t]"))) << window->windowTitle().toStdString();
        saveScreenshot(window.get(), QStringLiteral("umxsig_closed_one_of_two_%1.png")
                                         .arg(language == 1 ? QStringLiteral("ru") : QStringLiteral("en")));
    }
    umxi18n::setLanguage(2);
}

}  // namespace
