// The kernels find the designer by the name UmxDraft beside themselves: the
// build puts that link beside the built kernels. The launcher looks in the
// running program's folder, so this test runs a link of itself there.
#include "designerlauncher.h"
#include "guitestenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Registered during static initialisation, before main runs the tests. GoogleTest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_designer_launch"));

// One test body plays two roles: the parent run starts a second process on this same test, and the
// variable tells that child to report and stop.
TEST(KernelLauncher, FindsTheBuiltDesignerThroughItsLinkBesideTheKernel)
{
    const QString report = qEnvironmentVariable("UMX_TEST_FOUND_DESIGNER");
    // Returning inside this branch is what keeps the child from starting a child of its own.
    if (!report.isEmpty()) {
        // The copy beside the kernel: no stored choice, nothing in PATH.
        QFile out(report);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(locateDesigner(nullptr, false).toUtf8());
        return;
    }

    const QString kernelDir = QFileInfo(QStringLiteral(UMX_QZX_PATH)).absolutePath();
    ASSERT_TRUE(QFileInfo(kernelDir + QStringLiteral("/UmxDraft")).isSymLink());
    QTemporaryDir work;
    // The process ID keeps two simultaneous runs from sharing a probe name.
    const QString probe =
        kernelDir + QStringLiteral("/designer_launch_probe_%1").arg(QCoreApplication::applicationPid());
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    // A hard link has no target to resolve, so the child sees the kernel folder as its own.
    // Linking fails across file systems, hence the copy.
    if (::link(self.constData(), probe.toLocal8Bit().constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), probe));
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("UMX_TEST_FOUND_DESIGNER"), work.filePath(QStringLiteral("found")));
    // This folder is never created, so a search through PATH finds nothing.
    env.insert(QStringLiteral("PATH"), work.filePath(QStringLiteral("empty")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(work.path());
    child.start(probe, {QStringLiteral("--gtest_filter=KernelLauncher.FindsTheBuiltDesignerThroughItsLinkBesideTheKernel")});
    const bool finished = child.waitForFinished(60000);
    // Removed before the assertions, since a failing ASSERT_TRUE returns at once and would leave
    // the probe beside the kernels.
    QFile::remove(probe);
    ASSERT_TRUE(finished);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    QFile found(work.filePath(QStringLiteral("found")));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    const QString path = QString::fromUtf8(found.readAll());
    // The unresolved path must be the link itself; the canonical comparison then proves where it
    // leads.
    EXPECT_EQ(path.toStdString(), QDir(kernelDir).absoluteFilePath(QStringLiteral("UmxDraft")).toStdString());
    EXPECT_EQ(QFileInfo(path).canonicalFilePath().toStdString(),
              QFileInfo(QStringLiteral(UMXDRAFT_PATH)).canonicalFilePath().toStdString());
}

} // namespace
