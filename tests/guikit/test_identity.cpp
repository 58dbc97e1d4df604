/*
 * Checks process-wide state kept behind the theme functions and the dialog hook: the program id,
 * the embedded font families, the table of running programs and the hook pointer. The tests share
 * one process, so what one leaves behind is seen by the next. The id must still be unset when its
 * test begins, the process table may have been filled by an earlier lookup, and the hook is put
 * back to null at the end.
 */
#include "dialoghook.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

TEST(ProgramIdentity, EmptyUntilSetThenKept)
{
    EXPECT_TRUE(theme::programId().isEmpty());
    theme::setProgramId(QStringLiteral("umxsig"));
    EXPECT_EQ(theme::programId(), QStringLiteral("umxsig"));
}

TEST(SuiteFonts, EmbeddedFamiliesRegisterOnce)
{
    for (const char* file : {"Inter-Regular.ttf", "Inter-SemiBold.ttf", "Inter-Bold.ttf", "Inter-ExtraBold.ttf",
                             "JetBrainsMono-Regular.ttf", "JetBrainsMono-Bold.ttf"}) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/umxfonts/") + QLatin1String(file))) << file << " is not embedded";
    }
    const QString ui = theme::uiFontFamily();
    const QString mono = theme::monoFontFamily();
    EXPECT_EQ(ui, QStringLiteral("Inter"));
    EXPECT_EQ(mono, QStringLiteral("JetBrains Mono"));
    EXPECT_TRUE(QFontDatabase::families().contains(ui));
    EXPECT_EQ(theme::uiFontFamily(), ui);
    EXPECT_EQ(theme::monoFontFamily(), mono);
}

TEST(RunningPrograms, FindsOwnProcessWhateverTheCaseOrExeEnding)
{
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const struct {
        QString name;
        bool running;
    } cases[] = {
        {own, true},
        {own.toUpper(), true},
        {own + QStringLiteral(".exe"), true},
        {own.toUpper() + QStringLiteral(".EXE"), true},
        {own + QStringLiteral("x"), false},
        {QStringLiteral("umx_no_such_program_here"), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(theme::countRunningPrograms(c.name), c.running) << c.name.toStdString();
}

// The probe's name carries this test's pid, so no other process should match it. The same lookup
// is made before the start, soon after it, and once the table has aged.
TEST(RunningPrograms, StartedProgramSeenOnlyAfterTheTableIsOlderThanASecond)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral("umxprobe%1").arg(QCoreApplication::applicationPid());
    const QString path = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);

    // An earlier test may have just filled the table; 1050 ms puts it past the one-second limit.
    QThread::msleep(1050); // the next call must scan afresh
    EXPECT_FALSE(theme::countRunningPrograms(name));
    QElapsedTimer sinceScan;
    sinceScan.start();

    QProcess probe;
    probe.start(path, {QStringLiteral("30")});
    ASSERT_TRUE(probe.waitForStarted());
    // On a slow machine the start alone may outlast the table. At 950 ms, for example, this check
    // is skipped, as a fresh scan could rightly find the probe.
    if (sinceScan.elapsed() < 900) {
        EXPECT_FALSE(theme::countRunningPrograms(name)) << "the table was read again within a second";
    }
    while (sinceScan.elapsed() <= 1050)
        QThread::msleep(20);
    EXPECT_TRUE(theme::countRunningPrograms(name));
    probe.kill();
    probe.waitForFinished();
}

// Global because the hook is a plain function pointer and cannot carry a capture.
QWidget* g_seenDialog = nullptr;

void rememberDialog(QWidget* dialog)
{
    g_seenDialog = dialog;
}

TEST(DialogCreatedHook, SetCalledAndRemoved)
{
    EXPECT_EQ(dialogCreatedHook(), nullptr);
    setDialogCreatedHook(&rememberDialog);
    ASSERT_EQ(dialogCreatedHook(), &rememberDialog);
    QDialog dialog;
    dialogCreatedHook()(&dialog);
    EXPECT_EQ(g_seenDialog, &dialog);
    setDialogCreatedHook(nullptr);
    EXPECT_EQ(dialogCreatedHook(), nullptr);
}

} // namespace
