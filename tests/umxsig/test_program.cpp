// The program started as a kernel starts it: on the .t file of a real run,
// also where its graph document cannot be written.
#include "graphtesthelpers.h"

#include "programhome.h"
#include "smallfilesystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/resource.h>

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

// Opening a signal file writes its graph document beside it; a write that a
// file-size limit or a full disk refuses is told with the document's name,
// leaves no document and no temporary, and the program is not killed by
// SIGXFSZ (left at its default here): a stop ends it as quitting does.
TEST(UmxsigProgram, AGraphDocumentTheDiskRefusesIsToldAndLeavesNothing)
{
    TempFolder data;
    ASSERT_TRUE(graphtest::RunKernelOnExample(data));
    const struct
    {
        const char *what;
        bool smallFileSystem;
    } cases[] = {{"file-size limit", false}, {"full file system", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SmallFileSystem> disk;
        if (c.smallFileSystem) {
            disk.emplace(16 * 4096);
            if (!disk->mounted())
                GTEST_SKIP() << disk->skipReason();
        }
        const QString folder = disk ? disk->path() : QString::fromStdString(data.Path("limited"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString signal = QDir(folder).filePath(QStringLiteral("run.t"));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(data.Path("guide.t")), signal));
        if (disk) {
            ASSERT_TRUE(disk->leaveFree(0));
        }

        ProgramHome home("en");
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        if (!disk)
            viewer.setChildProcessModifier([] {
                const rlimit limit{64, 64};
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        viewer.start(UMXSIG_PATH, {signal});
        ASSERT_TRUE(viewer.waitForStarted(10000));

        // Its message box shows the text on standard error too.
        const QString document = QDir(folder).filePath(QStringLiteral("run.tos"));
        const QByteArray told = "when write data file " + document.toLocal8Bit();
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        while (!err.contains(told) && viewer.state() == QProcess::Running && clock.elapsed() < 60000) {
            viewer.waitForReadyRead(100);
            err += viewer.readAllStandardError();
        }
        EXPECT_TRUE(err.contains(told)) << err.toStdString();
        EXPECT_EQ(viewer.state(), QProcess::Running) << "it ended at the refused write";
        EXPECT_FALSE(QFileInfo::exists(document));
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.~*")}, QDir::Files), QStringList());

        viewer.terminate();
        EXPECT_TRUE(viewer.waitForFinished(60000));
        if (viewer.state() != QProcess::NotRunning) {
            viewer.kill();
            viewer.waitForFinished(5000);
        }
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    }
}

}  // namespace
