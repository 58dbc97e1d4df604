/*
 * Writes the task into a folder the user picks and tells how to run it. The press gathers the
 * task, its companions and its last known place into one PressedTask; the flow hands back the
 * issues of that task, and then writeTask asks, writes and builds the report. The window's folder
 * and base name are changed here only after a successful write, so a refusal, a cancel or a failed
 * write leaves them as they were. The wish to go home is acted on after the flow is finished.
 */
#include "mainwindow.h"

#include "appsettings.h"
#include "checkrunner.h"
#include "fieldhistory.h"
#include "issuedialog.h"
#include "language.h"
#include "pressflow.h"
#include "projectexport.h"
#include "runscripts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace {

// Compares the folders on disk, not their spelling: canonical paths have links and ".." resolved,
// so "/tasks/a/../b" equals "/tasks/b" when both exist.
bool sameFolder(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // A folder that does not exist has an empty canonical path. Without this test two missing
    // folders would count as the same.
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Starts with the list of written files and adds a paragraph for each condition that holds, so a
// plain task gets a short report.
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
    // The size test also guards the at(1) below, which needs a second file in the list.
    if (result.files.size() > 1)
        report += ::tr("\nОба файла должны лежать РЯДОМ: ядро ищет %1 только в папке задания. "
                       "Запускать с путём до .tpl.\n",
                       "\nBoth files must lie NEXT TO each other: the kernel looks for %1 only in "
                       "the task folder. Run with the path to the .tpl.\n")
                      .arg(result.files.at(1));
    if (project.partCount() <= 1) {
        // The three values go in with one arg() call, which replaces in a single pass: a "%1"
        // inside a task name is not mistaken for a place to fill.
        const QString line = QStringLiteral("%1 %2.tpl %3")
                                 .arg(tpl::kernelProgram(project), project.name,
                                      tpl::kernelFlags(project));
        report += ::tr("\nЗапуск: %1", "\nLaunch: %1").arg(line);
    } else {
        // The scripts are named after the task: a task "horn" in three parts is run with
        // horn_run.bat or horn_run.sh.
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

// What "Create task file" found at the press: the task, its files and
// where it was opened from or last written to.
struct PressedTask
{
    // Held by value, so the verdict can come later and still find the task as it was at the press.
    tpl::Project project;
    QMap<QString, QByteArray> companions;
    QString folder;
    QString baseName;
};

struct WrittenTask
{
    // Becomes the window's task folder once the writing is done.
    QString folder;
    QString report;
};

// The questions before the writing and the writing itself; nothing when
// the task is refused, the user stops or the writing fails.
std::optional<WrittenTask> writeTask(QWidget *parent, const PressedTask &at, const tpl::Issues &issues)
{
    const tpl::Project &project = at.project;
    // Comes before the folder is asked for, so a task with errors never reaches the disk from
    // here.
    if (!issues.errors.isEmpty()) {
        IssueDialog::run(parent, ::tr("Нельзя создать файл", "Cannot create the file"),
                         ::tr("Ядро отвергло бы такое задание. Сначала исправьте:",
                              "The kernel would reject such a task. Fix these first:"),
                         issues.errors, {});
        return std::nullopt;
    }
    // The dialog opens where the task was last read or written. Cancelling gives an empty string,
    // which ends the writing below.
    const QString folder = QFileDialog::getExistingDirectory(
        parent, ::tr("Куда положить задание", "Where to put the task"), at.folder, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;

    // The task's own file: of a task split into parts, its first part, since
    // no file of the task's bare name is written then.
    const QStringList names = tpl::exportFileNames(project, at.companions);
    // The fallback name serves when the list of names is empty; value() then returns it, where
    // at(0) would be out of range.
    const QString path = QDir(folder).filePath(names.value(0, project.name + QLatin1String(".tpl")));
    if (QFileInfo::exists(path) && appSettings().confirmOverwrite) {
        // The stronger warning needs both the folder and the name to match. With horn.tpl opened
        // from a folder, writing "horn" there again gets it; after renaming the task to "horn2",
        // an existing horn2.tpl gets the plain question.
        const bool opened = !at.baseName.isEmpty() && sameFolder(folder, at.folder) && project.name == at.baseName;
        const QString text = opened
            ? ::tr("Это тот самый файл, который вы открыли. Он будет перезаписан целиком:\n\n%1\n\n"
                   "Чтобы сохранить рядом новый, смените имя задания на вкладке «Расчёт».",
                   "This is the very file you opened. It will be overwritten entirely:\n\n%1\n\n"
                   "To save a new one next to it, change the task name on the «Calculation» page.")
                  .arg(path)
            : ::tr("Файл уже существует и будет перезаписан:\n\n%1",
                   "The file already exists and will be overwritten:\n\n%1")
                  .arg(path);
        // Cancel is the default button, so a hasty Enter keeps the existing file.
        const auto answer = QMessageBox::warning(parent, ::tr("Перезаписать файл?", "Overwrite the file?"), text,
                                                 QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Save)
            return std::nullopt;
    }

    const tpl::ExportResult result = tpl::exportProject(folder, project, at.companions);
    // No report is made for a failed write, and the empty result tells the caller to keep its old
    // folder and name.
    if (!result.ok) {
        QMessageBox::critical(parent, ::tr("Не удалось записать", "Could not write"), result.error,
                              QMessageBox::Ok);
        return std::nullopt;
    }
    return WrittenTask{folder, generateReport(project, folder, result)};
}

// The final box; true when the user chose to go back to the start page.
bool askHome(QWidget *parent, const QString &report)
{
    // Built by hand and not with QMessageBox::information, because the two buttons carry their own
    // words.
    QMessageBox box(QMessageBox::Information, ::tr("Задание создано", "Task created"), report,
                    QMessageBox::NoButton, parent);
    QPushButton *home = box.addButton(::tr("В начало", "Home"), QMessageBox::AcceptRole);
    box.addButton(::tr("Остаться в задании", "Stay in the task"), QMessageBox::RejectRole);
    box.setDefaultButton(home);
    box.exec();
    // Escape or closing the box activates the button with the reject role, so it counts as staying
    // in the task.
    return box.clickedButton() == home;
}

} // namespace

void MainWindow::onGenerate()
{
    PressFlow *flow = PressFlow::start(this, ::tr("Создать файл задания", "Create task file"));
    if (!flow)
        return;
    // The file holds the value still being typed, finished as leaving its
    // field would finish it.
    finishTyping(this);
    // Copied only after the typing is finished. The place is copied too, so the overwrite question
    // compares with where the task stood at the press.
    const PressedTask at{project, companions, taskFolder, taskBaseName};
    // The callback keeps its own copy of the pressed task; the local one is gone once this method
    // returns.
    flow->afterVerdict(checker, at.project, [this, flow, at](const tpl::Issues &issues) {
        const std::optional<WrittenTask> written = writeTask(this, at, issues);
        if (!written)
            return;
        // Set before the final box, so that the next press starts in this folder and knows the
        // file as the task's own.
        taskFolder = written->folder;
        // The name that was written, which need not be the one in the form by now.
        taskBaseName = at.project.name;
        const bool home = askHome(this, written->report);
        // The start page is shown once the flow is over.
        flow->finish();
        if (home)
            emit backToStartRequested();
    });
}
