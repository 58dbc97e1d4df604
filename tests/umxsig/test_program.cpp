// The program started as a kernel starts it: on the .t file of a real run.
#include "graphtesthelpers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using graphtest::TempFolder;

TEST(UmxsigProgram, OpensAKernelSignalFileAsItsGraphDocument)
{
    TempFolder folder;
    ASSERT_TRUE(graphtest::RunKernelOnExample(folder));
    std::filesystem::rename(folder.Path("guide.t"), folder.Path("run.t"));

    QProcess viewer;
    viewer.setProcessEnvironment(graphtest::PrivateProgramEnvironment(folder));
    viewer.start(UMXSIG_PATH, {QString::fromStdString(folder.Path("run.t"))});
    ASSERT_TRUE(viewer.waitForStarted(10000));

    // The document is whole once its curve line is written.
    const std::string document = folder.Path("run.tos");
    QElapsedTimer clock;
    clock.start();
    while (graphtest::ReadBytes(document).find("run.t run.t") == std::string::npos && clock.elapsed() < 30000)
        QThread::msleep(50);
    viewer.terminate();
    viewer.waitForFinished(10000);
    if (viewer.state() != QProcess::NotRunning) {
        viewer.kill();
        viewer.waitForFinished(5000);
    }

    graphtest::LoadedDocument loaded(document);
    ASSERT_EQ(loaded.doc.GraphCount, 1) << loaded.doc.ErrorText;
    EXPECT_EQ(loaded.doc.Graphs.front().TFileName, "run.t");
    EXPECT_GT(loaded.doc.Graphs.front().Count, 0);
}

}  // namespace
