/*
 * Finds the UmxDraft executable and launches it as a process of its own. The search tries a stored
 * path and the usual places first and falls back to a file dialog, whose answer goes into the ini
 * file that the next search reads first. Launching runs that search with asking allowed, so it can
 * open the dialog itself.
 */
#include "designerlauncher.h"

#include "mainwindow.h"
#include "umxi18n.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

const char kProgram[] = "UmxDraft";
const char kKey[] = "UmxDraft";

} // namespace

QString designerSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/UMX_Suite_Qt/Paths.ini");
}

QString locateDesigner(QWidget *parent, bool ask)
{
    QSettings settings(designerSettingsPath(), QSettings::IniFormat);
    const QString program = QString::fromLatin1(kProgram);
    const QString kernelDir = QCoreApplication::applicationDirPath();
    // The order is the priority: the first entry that is a file wins, so a stored path overrides a
    // copy beside the kernel.
    const QStringList candidates = {
        settings.value(QLatin1String(kKey)).toString(),
        kernelDir + QLatin1Char('/') + program,
        kernelDir + QLatin1Char('/') + program + QLatin1Char('/') + program,
        kernelDir + QStringLiteral("/../") + program + QLatin1Char('/') + program,
        QStandardPaths::findExecutable(program),
    };
    for (const QString &candidate : candidates) {
        // A stored path whose file has gone falls through to the next candidate. Testing for a
        // file, not mere existence, matters because the second candidate may be the folder that
        // the third one looks into.
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    }
    if (!ask)
        return QString();
    const QString chosen = QFileDialog::getOpenFileName(parent, umxi18n::tr("Где находится UMX Draft?", "Where is UMX Draft?"),
                                                        kernelDir, QStringLiteral("UMX Draft (UmxDraft);;All files (*)"));
    if (chosen.isEmpty())
        return QString();
    settings.setValue(QLatin1String(kKey), chosen);
    // Written out at once, so that another process reading the ini file sees the choice.
    settings.sync();
    return chosen;
}

bool startDesigner(QWidget *parent, const QString &task)
{
    const QString exe = locateDesigner(parent, true);
    // A cancelled search ends quietly; the warning below is for a program that was found but did
    // not start.
    if (exe.isEmpty())
        return false;
    QStringList arguments;
    if (!task.isEmpty())
        arguments << task;
    const bool started = QProcess::startDetached(exe, arguments, QFileInfo(exe).absolutePath());
    if (!started) {
        QMessageBox::warning(parent, parent ? parent->windowTitle() : QString(),
                             umxi18n::tr("Не удалось запустить UMX Draft:\n%1", "Cannot start UMX Draft:\n%1")
                                 .arg(QDir::toNativeSeparators(exe)),
                             QMessageBox::Ok);
    }
    if (MainWindow *window = MainWindow::instance())
        window->updateIndicators();
    return started;
}
