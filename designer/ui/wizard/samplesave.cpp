#include "mainwindow.h"

#include "checkrunner.h"
#include "fieldhistory.h"
#include "issuedialog.h"
#include "language.h"
#include "projectexport.h"
#include "usersamples.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kProposedTitleLength = 80;

QString proposedTitle(const tpl::Project &project)
{
    const QString first = project.description.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (first.isEmpty())
        return project.name;
    return first.left(kProposedTitleLength);
}

} // namespace

void MainWindow::onSaveAsSample()
{
    finishTyping(this);
    pullFromForm();
    const QPointer<MainWindow> alive(this);
    const std::optional<CheckRunner::Verdict> verdict = checker->waitFor(project);
    if (!alive || !verdict)
        return;
    const tpl::Issues &issues = verdict->issues;
    if (!issues.errors.isEmpty()) {
        IssueDialog::run(this, ::tr("Нельзя сохранить образец", "Cannot save the sample"),
                         ::tr("В образцы кладутся только задания, которые ядро примет. Сначала "
                              "исправьте:",
                              "Only tasks the kernel will accept go into samples. Fix these first:"),
                         issues.errors, {});
        return;
    }

    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("saveAsSampleDialog"));
    dialog.setWindowTitle(::tr("Сохранить как образец", "Save as sample"));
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
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return;
    if (title->text().trimmed().isEmpty())
        return;

    QString folder;
    const tpl::ExportResult result = tpl::samples::saveAsSample(
        title->text(), summary->toPlainText(), project, companions, &folder);
    if (result.ok) {
        QMessageBox::information(
            this, ::tr("Образец сохранён", "Sample saved"),
            ::tr("Задание лежит в «Моих образцах»:\n\n%1\n\nЕго видно в библиотеке образцов, "
                 "раздел «Мои образцы».",
                 "The task is in «My samples»:\n\n%1\n\nIt is visible in the sample library, "
                 "section «My samples».")
                .arg(folder),
            QMessageBox::Ok);
    } else {
        QMessageBox::critical(this, ::tr("Не удалось сохранить образец", "Could not save the sample"),
                              result.error, QMessageBox::Ok);
    }
}
