// What the card's buttons do: write the sample's task into a folder, hand
// it to the wizard, or remove one of the user's own samples.
#include "samplespage.h"

#include "issuedialog.h"
#include "language.h"
#include "pressflow.h"
#include "projectexport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace {

// Carries out the presses of the sample card's buttons. Saving and opening in the editor first
// stop the pending rebuild timer and rebuild at once, so the task they take holds the latest
// edits. Saving then waits for the checker's verdict on its own copy of the task, and only after
// that asks for a folder, asks about files it would overwrite, writes and reports. Deleting asks
// first, then removes the sample's folder, drops the selection and reloads the list. An action
// gives up when PressFlow yields no flow or reports busy.
const char kLastDirKey[] = "samples/lastDir";

// What the card showed at the press of Save.
struct CardTask
{
    tpl::Project project;
    // Keyed by file name; the files go into the same folder as the .tpl.
    QMap<QString, QByteArray> companions;
    QString title;
};

// Asks for the folder and whether to overwrite, writes the task and says
// what was written.
void writeCardTask(QWidget *parent, const CardTask &at, const tpl::Issues &issues)
{
    // Errors end the save before a folder is asked for, so a task the kernel would reject is not
    // written. Warnings do not stop it.
    if (!issues.errors.isEmpty()) {
        IssueDialog::run(parent, ::tr("Нельзя создать файл", "Cannot create the file"),
                         ::tr("Ядро отвергло бы такое задание:", "The kernel would reject this task:"), issues.errors,
                         {});
        return;
    }
    QSettings settings;
    const QString start = settings.value(kLastDirKey).toString();
    const QString folder = QFileDialog::getExistingDirectory(
        parent, ::tr("Куда положить задание «%1»", "Where to put the task “%1”").arg(at.title), start,
        QFileDialog::ShowDirsOnly);
    // A cancelled folder dialog returns an empty string.
    if (folder.isEmpty())
        return;
    // Stored before the overwrite question, so the next save starts in this folder even if the
    // user declines to overwrite here.
    settings.setValue(kLastDirKey, folder);

    // The names are computed from the same project and companions that exportProject gets below,
    // so the question covers the companion files as well as the task itself.
    QStringList existing;
    const QDir dir(folder);
    for (const QString &name : tpl::exportFileNames(at.project, at.companions)) {
        if (QFileInfo::exists(dir.filePath(name)))
            existing << name;
    }
    if (!existing.isEmpty()) {
        const auto answer = QMessageBox::warning(
            parent, ::tr("Перезаписать файлы?", "Overwrite files?"),
            ::tr("В папке уже есть:\n\n  %1\n\nОни будут перезаписаны.",
                 "The folder already contains:\n\n  %1\n\nThey will be overwritten.")
                .arg(existing.join(QStringLiteral("\n  "))),
            QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
        // Cancel is the default button, and any answer but Save leaves the folder's files as they
        // were.
        if (answer != QMessageBox::Save)
            return;
    }

    const tpl::ExportResult result = tpl::exportProject(folder, at.project, at.companions);
    if (!result.ok) {
        QMessageBox::critical(parent, ::tr("Не удалось записать", "Failed to write"), result.error, QMessageBox::Ok);
        return;
    }
    QString report = ::tr("Записано в %1:\n\n  %2\n", "Written to %1:\n\n  %2\n")
                         .arg(QDir::toNativeSeparators(folder), result.files.join(QStringLiteral("\n  ")));
    if (at.project.sMatrixOn)
        report += ::tr("\nПеред повторным прогоном удаляйте старые .s — ядро их ДОПИСЫВАЕТ, и прежние точки "
                       "подмешаются к новым.\n",
                       "\nDelete old .s files before a rerun — the kernel APPENDS to them, and the previous "
                       "points will mix with the new ones.\n");
    // A task that fits in a single .tpl has nothing to keep together, so it gets no such line.
    if (result.files.size() > 1)
        report += ::tr("\nФайлы должны лежать рядом: ядро ищет их только в папке задания.\n",
                       "\nThe files must lie together: the kernel looks for them only in the task folder.\n");
    // A text the kernel's code page lacks was written as '?': the user must
    // not take the files for a faithful copy.
    if (result.lossy)
        report += ::tr("\nНекоторые символы нельзя записать в CP1251 — в файлах они заменены на '?'.\n",
                       "\nSome characters could not be written in CP1251 and were replaced by '?' in the "
                       "files.\n");
    // For kernel 1 and a project named horn this gives "plavex_x horn.tpl /Arb"; any other kernel
    // value gives plavex_h.
    const QString run = QStringLiteral("%1 %2.tpl %3")
                            .arg(at.project.kernel == 1 ? QStringLiteral("plavex_x") : QStringLiteral("plavex_h"),
                                 at.project.name, QStringLiteral("/Arb"));
    report += ::tr("\nЗапуск: %1", "\nRun: %1").arg(run);
    QMessageBox::information(parent, ::tr("Задание создано", "Task created"), report, QMessageBox::Ok);
}

} // namespace

void SamplesPage::saveTask()
{
    if (currentIndex < 0)
        return;
    PressFlow *flow = PressFlow::start(this, ::tr("Сохранить .tpl", "Save .tpl"));
    if (!flow)
        return;
    debounce.stop();
    rebuild();
    // Another card chosen while the task is checked does not change what
    // is written.
    const CardTask at{current.project, current.companions, entries[currentIndex].title};
    // The callback owns its copy of the task, because the local one is gone once this method
    // returns and the verdict may come later.
    flow->afterVerdict(&checker, at.project,
                       [this, at](const tpl::Issues &issues) { writeCardTask(this, at, issues); });
}

void SamplesPage::openInEditor()
{
    if (currentIndex < 0 || PressFlow::busy())
        return;
    // The explicit rebuild takes in edits still waiting for the timer; without it the receiver
    // would get the task as it was before them.
    debounce.stop();
    rebuild();
    emit openRequested(current.project, current.companions);
}

void SamplesPage::deleteUserSample()
{
    if (currentIndex < 0 || currentIndex >= entries.size() || !entries[currentIndex].user || PressFlow::busy())
        return;
    const int userIndex = entries[currentIndex].userIndex;
    // A copy, not a reference into userSamples: the question below runs its own event loop, and
    // the folder removed must be the one the user was shown.
    const tpl::samples::UserSample u =
        userIndex >= 0 && userIndex < userSamples.size() ? userSamples[userIndex] : tpl::samples::UserSample();
    const auto answer = QMessageBox::question(
        this, ::tr("Удалить образец?", "Delete sample?"),
        ::tr("Образец «%1» будет удалён вместе с папкой:\n\n%2",
             "Sample “%1” will be deleted together with its folder:\n\n%2")
            .arg(u.title, QDir::toNativeSeparators(u.dir)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (!tpl::samples::removeUserSample(u.dir)) {
        QMessageBox::critical(this, ::tr("Не удалось удалить", "Failed to delete"),
                              ::tr("Папку %1 удалить не получилось.", "Could not delete folder %1.").arg(u.dir),
                              QMessageBox::Ok);
        return;
    }
    // The index still points at the deleted sample. With -1 no card is selected, and saveTask,
    // openInEditor and rebuild return at once.
    currentIndex = -1;
    reload();
}
