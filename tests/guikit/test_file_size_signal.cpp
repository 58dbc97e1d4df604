// Every window program of the suite ignores SIGXFSZ, so that
// a write past a file-size limit fails as a write onto a full disk fails
// and the program tells it, instead of dying with a core. (The kernels',
// the generator's and a viewer's refused writes are followed to their
// messages in their own tests.) The programs start side by side.
#include "processsignals.h"
#include "programhome.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <memory>
#include <vector>

namespace {

TEST(FileSizeSignal, EveryWindowProgramIgnoresIt)
{
    const struct
    {
        const char *path;
        const char *name;
    } programs[] = {
        {UMXDRAFT_PATH, "umxdraft"}, {UMXSIG_PATH, "umxsig"},   {UMXSMAT_PATH, "umxsmat"}, {UMX_PAT_PATH, "umx_pat"},
        {UMXFLUX_PATH, "umxflux"},   {UMX_QZX_PATH, "umx_qzx"}, {UMX_QZH_PATH, "umx_qzh"},
    };
    ProgramHome home("en");
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("UMX_GPU"));
    std::vector<std::unique_ptr<QProcess>> started;
    for (const auto &program : programs) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(home.path());
        process->start(QString::fromLocal8Bit(program.path), QStringList());
        started.push_back(std::move(process));
    }
    // One deadline for all: they start at the same time.
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < started.size(); ++i) {
        SCOPED_TRACE(programs[i].name);
        QProcess &process = *started[i];
        ASSERT_TRUE(process.waitForStarted(10000));
        const qint64 pid = process.processId();
        bool ignored = false;
        for (;;) {
            ignored = processsignals::HasSignal(processsignals::SignalMask(pid, "SigIgn:"), SIGXFSZ);
            if (ignored || process.state() != QProcess::Running || clock.elapsed() > 60000)
                break;
            QThread::msleep(20);
        }
        EXPECT_TRUE(ignored) << "SIGXFSZ keeps its default";
    }
    for (size_t i = 0; i < started.size(); ++i) {
        SCOPED_TRACE(programs[i].name);
        QProcess &process = *started[i];
        process.terminate();
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(10000);
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    }
}

}  // namespace
