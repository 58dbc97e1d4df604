// umxsmat's document windows through whole sequences of opening, closing
// and switching; each graph document shows its S-parameters on an axis of
// its own, which the status bar names while it is active, also when a view's
// report arrives after the switch or comes from a document in the background.
#include "documentwindowwalk.h"
#include "graphtesthelpers.h"
#include "mainwindow.h"
#include "viewerreports.h"
#include "viewerwindowfixture.h"

#include <gtest/gtest.h>

namespace {

class SMatrixWalk : public ViewerWindow
{
protected:
    documentwalk::Program Describe(MfcMdiFrameWindow *frame)
    {
        folder.Write("line.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n");
        documentwalk::Program program;
        program.frame = frame;
        for (const char *name : {"vswr", "loss", "modulus"})
            program.files << QString::fromStdString(folder.Write(
                std::string(name) + ".soc",
                "#UMXSMAT\n!Graphics parameters\n#nYType " + std::to_string(program.files.size()) +
                    "\n!Graphics data\nline.s2p line.s2p 1 1 1 1 1\n"));
        program.statusOf = [](int file) {
            return file == 0 ? QStringLiteral("VSWR") : file == 1 ? QStringLiteral("L dB") : QStringLiteral("|S|");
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

TEST_F(SMatrixWalk, DocumentWindowsFollowEveryUserSequence)
{
    documentwalk::WalkEverySequence([this] { return Fresh(); }, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

TEST_F(SMatrixWalk, DocumentWindowsFollowSeededRandomWalks)
{
    documentwalk::WalkRandomly([this] { return Fresh(); }, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

}  // namespace
