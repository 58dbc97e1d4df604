#include "mainwindow.h"

#include "appsettings.h"
#include "checkrunner.h"
#include "fieldhistory.h"
#include "issuedialog.h"
#include "language.h"
#include "projectexport.h"
#include "runscripts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

bool sameFolder(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

QString generateReport(const tpl::Project &project, const QString &folder,
                       const tpl::ExportResult &result)
{
    QString report = ::tr("Записано в %1:\n\n  %2\n", "Written to %1:\n\n  %2\n")
                         .arg(folder, result.files.join(QLatin1String("\n  ")));
    if (project.sMatrixOn)
        report += ::tr("\nПеред прогоном удалите %1.s — ядро его ДОПИШЕТ, а не перезапишет, и старые "
                       "данные подмешаются к новым.\n",
                       "\nBefore the run delete %1.s — the kernel will APPEND to it, not overwrite "
                       "it, and old data will mix with the new.\n")
                      .arg(project.sMatrixFile);
    if (result.files.size() > 1)
        report += ::tr("\nОба файла должны лежать РЯДОМ: ядро ищет %1 только в папке задания. "
                       "Запускать с путём до .tpl.\n",
                       "\nBoth files must lie NEXT TO each other: the kernel looks for %1 only in "
                       "the task folder. Run with the path to the .tpl.\n")
                      .arg(result.files.at(1));
    if (project.partCount() <= 1) {
        const QString line = QStringLiteral("%1 %2.tpl %3")
                                 .arg(tpl::kernelProgram(project), project.name,
                                      tpl::kernelFlags(project));
        report += ::tr("\nЗапуск: %1", "\nLaunch: %1").arg(line);
    } else {
        report += ::tr("\nЗапуск всей пачки: %1_run.bat (Windows) или sh %1_run.sh (Linux, macOS). "
                       "Задания независимы, так что их можно считать и одновременно.",
                       "\nRun the whole batch: %1_run.bat (Windows) or sh %1_run.sh (Linux, macOS). "
                       "The tasks are independent, so they can also be run simultaneously.")
                      .arg(project.name);
    }
    if (result.lossy)
        report += ::tr("\n\nЧасть символов описания заменена на '?': в кодировке задания их нет.",
                       "\n\nSome characters of the description were replaced with '?': the task "
                       "encoding does not have them.");
    return report;
}

} // namespace

void MainWindow::onGenerate()
{
    // The file holds the value still being typed, finished as leaving its
    // field would finish it.
    finishTyping(this);
    const QPointer<MainWindow> alive(this);
    const std::optional<CheckRunner::Verdict> verdict = checker->waitFor(project);
    if (!alive || !verdict)
        return;
    const tpl::Issues &issues = verdict->issues;
    if (!issues.errors.isEmpty()) {
        IssueDialog::run(this, ::tr("Нельзя создать файл", "Cannot create the file"),
                         ::tr("Ядро отвергло бы такое задание. Сначала исправьте:",
                              "The kernel would reject such a task. Fix these first:"),
                         issues.errors, {});
        return;
    }
    const QString folder = QFileDialog::getExistingDirectory(
        this, ::tr("Куда положить задание", "Where to put the task"), taskFolder,
        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;

    // The task's own file: of a task split into parts, its first part, since
    // no file of the task's bare name is written then.
    const QStringList names = tpl::exportFileNames(project, companions);
    const QString path = QDir(folder).filePath(names.value(0, project.name + QLatin1String(".tpl")));
    if (QFileInfo::exists(path) && appSettings().confirmOverwrite) {
        const bool opened = !taskBaseName.isEmpty() && sameFolder(folder, taskFolder)
            && project.name == taskBaseName;
        const QString text = opened
            ? ::tr("Это тот самый файл, который вы открыли. Он будет перезаписан целиком:\n\n%1\n\n"
                   "Чтобы сохранить рядом новый, смените имя задания на вкладке «Расчёт».",
                   "This is the very file you opened. It will be overwritten entirely:\n\n%1\n\n"
                   "To save a new one next to it, change the task name on the «Calculation» page.")
                  .arg(path)
            : ::tr("Файл уже существует и будет перезаписан:\n\n%1",
                   "The file already exists and will be overwritten:\n\n%1")
                  .arg(path);
        const auto answer = QMessageBox::warning(this, ::tr("Перезаписать файл?", "Overwrite the file?"),
                                                 text, QMessageBox::Save | QMessageBox::Cancel,
                                                 QMessageBox::Cancel);
        if (answer != QMessageBox::Save)
            return;
    }

    const tpl::ExportResult result = tpl::exportProject(folder, project, companions);
    if (!result.ok) {
        QMessageBox::critical(this, ::tr("Не удалось записать", "Could not write"), result.error,
                              QMessageBox::Ok);
        return;
    }
    const QString report = generateReport(project, folder, result);
    taskFolder = folder;
    taskBaseName = project.name;

    QMessageBox box(QMessageBox::Information, ::tr("Задание создано", "Task created"), report,
                    QMessageBox::NoButton, this);
    QPushButton *home = box.addButton(::tr("В начало", "Home"), QMessageBox::AcceptRole);
    box.addButton(::tr("Остаться в задании", "Stay in the task"), QMessageBox::RejectRole);
    box.setDefaultButton(home);
    box.exec();
    if (box.clickedButton() == home)
        emit backToStartRequested();
}
