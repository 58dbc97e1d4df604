// umxsig's document windows through whole sequences of opening, closing and
// switching, each document a signal file of its own frequency, which the
// status bar names while it is active.
#include "documentwindowwalk.h"
#include "graphtesthelpers.h"
#include "mainwindow.h"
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
        program.statusOf = [](int file) { return QStringLiteral("Freq=%1 GHz").arg(file == 0 ? 4 : file == 1 ? 10 : 20); };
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

}  // namespace
