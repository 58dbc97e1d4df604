/*
 * Stores the task on show among the user's own samples. A press finishes the typing, copies the
 * task with its companion files and hands the copy to the flow, which calls back with the issues
 * found in it. Errors end the matter with a list of what to fix; otherwise a dialog asks for title
 * and description, and the sample is written. The steps after the press work on the copies, so a
 * later change of the task does not reach the sample.
 */
#include "mainwindow.h"

#include "checkrunner.h"
#include "fieldhistory.h"
#include "issuedialog.h"
#include "language.h"
#include "pressflow.h"
#include "projectexport.h"
#include "usersamples.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kProposedTitleLength = 80;

// The first line of the description, trimmed and cut to the limit, or the task's name when that
// line is blank. "Horn antenna\nSecond run" proposes "Horn antenna"; a description that begins
// with an empty line proposes the name, even if text follows.
QString proposedTitle(const tpl::Project &project)
{
    const QString first = project.description.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (first.isEmpty())
        return project.name;
    return first.left(kProposedTitleLength);
}

// The dialog of the sample's title and description, then the sample
// stored: `project` and `companions` as they were at the press.
void saveSample(QWidget *parent, const tpl::Project &project, const QMap<QString, QByteArray> &companions,
                const tpl::Issues &issues)
{
    // Checked before the dialog opens, so the user does not fill in a title for a task that will
    // be refused.
    if (!issues.errors.isEmpty()) {
        IssueDialog::run(parent, ::tr("Нельзя сохранить образец", "Cannot save the sample"),
                         ::tr("В образцы кладутся только задания, которые ядро примет. Сначала "
                              "исправьте:",
                              "Only tasks the kernel will accept go into samples. Fix these first:"),
                         issues.errors, {});
        return;
    }

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("saveAsSampleDialog"));
    dialog.setWindowTitle(::tr("Сохранить как образец", "Save as sample"));
    // The layout is installed on the dialog, so the widgets added as rows become its children and
    // are destroyed with it, though they are created without a parent.
    auto *form = new QFormLayout(&dialog);
    auto *title = new QLineEdit(proposedTitle(project));
    title->setObjectName(QStringLiteral("sampleTitle"));
    title->setMinimumWidth(420);
    form->addRow(::tr("Название:", "Title:"), title);
    auto *summary = new QPlainTextEdit;
    summary->setObjectName(QStringLiteral("sampleSummary"));
    summary->setMaximumHeight(110);
    summary->setPlaceholderText(::tr("Что это за задание и на что смотреть в результатах",
                                     "What this task is and what to look at in the results"));
    form->addRow(::tr("Описание:", "Description:"), summary);
    auto *where = new QLabel(::tr("Ляжет в: %1", "Will be saved to: %1")
                                 .arg(tpl::samples::userSamplesDir()));
    where->setWordWrap(true);
    where->setProperty("mute", true);
    form->addRow(where);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(::tr("Сохранить", "Save"));
    buttons->button(QDialogButtonBox::Cancel)->setText(::tr("Отмена", "Cancel"));
    // The button box only reports the press; these two connections are what closes the dialog and
    // sets the result of exec().
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return;
    // A title of nothing but spaces stores nothing, just as Cancel does.
    if (title->text().trimmed().isEmpty())
        return;

    // Filled in by the saving call and shown in the success box, so that the user learns where the
    // sample lies.
    QString folder;
    const tpl::ExportResult result = tpl::samples::saveAsSample(
        title->text(), summary->toPlainText(), project, companions, &folder);
    if (result.ok) {
        QMessageBox::information(
            parent, ::tr("Образец сохранён", "Sample saved"),
            ::tr("Задание лежит в «Моих образцах»:\n\n%1\n\nЕго видно в библиотеке образцов, "
                 "раздел «Мои образцы».",
                 "The task is in «My samples»:\n\n%1\n\nIt is visible in the sample library, "
                 "section «My samples».")
                .arg(folder),
            QMessageBox::Ok);
    } else {
        QMessageBox::critical(parent, ::tr("Не удалось сохранить образец", "Could not save the sample"),
                              result.error, QMessageBox::Ok);
    }
}

} // namespace

void MainWindow::onSaveAsSample()
{
    PressFlow *flow = PressFlow::start(this, ::tr("Сохранить как образец", "Save as sample"));
    // Without a flow the press does nothing: no typing is finished and no task is copied.
    if (!flow)
        return;
    // Both calls must come before the copy below: first the value being typed is finished, then
    // the form goes into the task. Copied earlier, the sample would miss the last edit.
    finishTyping(this);
    pullFromForm();
    const tpl::Project pressed = project;
    const QMap<QString, QByteArray> files = companions;
    // The check is asked about the same copy that is saved, so the issues belong to exactly what
    // is written. Capturing by value keeps the copies alive until the verdict comes, after this
    // method may have returned.
    flow->afterVerdict(checker, pressed, [this, pressed, files](const tpl::Issues &issues) {
        saveSample(this, pressed, files, issues);
    });
}
