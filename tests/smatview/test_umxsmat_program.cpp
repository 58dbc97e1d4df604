// The program started as a user or a kernel starts it: on a Touchstone file,
// for which it makes its graph document beside the file.
#include "graphtesthelpers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(UmxsmatProgram, OpensATouchstoneFileAsTheGraphDocumentMadeBesideIt)
{
    graphtest::TempFolder folder;
    folder.Write("line.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n");

    QProcess viewer;
    viewer.setProcessEnvironment(graphtest::PrivateProgramEnvironment(folder));
    viewer.start(UMXSMAT_PATH, {QString::fromStdString(folder.Path("line.s2p"))});
    ASSERT_TRUE(viewer.waitForStarted(10000));

    // The document is whole once its curve line is written.
    const std::string document = folder.Path("line.soc");
    QElapsedTimer clock;
    clock.start();
    while (graphtest::ReadBytes(document).find("line.s2p line.s2p 1 1 1 1 1") == std::string::npos
           && clock.elapsed() < 30000)
        QThread::msleep(50);
    viewer.terminate();
    viewer.waitForFinished(10000);
    if (viewer.state() != QProcess::NotRunning) {
        viewer.kill();
        viewer.waitForFinished(5000);
    }
    const std::string text = graphtest::ReadBytes(document);
    EXPECT_EQ(text.rfind("#UMXSMAT", 0), 0u) << text;
    EXPECT_NE(text.find("line.s2p line.s2p 1 1 1 1 1"), std::string::npos) << text;
}

}  // namespace
