#include "mainwindow.h"

#include "checkpage.h"
#include "checkrunner.h"
#include "issuedialog.h"
#include "language.h"
#include "projectexport.h"
#include "sametask.h"
#include "taskreader.h"
#include "textfiles.h"
#include "userinputwatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace {

struct CompanionScan
{
    QMap<QString, QByteArray> files;
    QStringList refused; // names that would reach outside the task folder
};

// The .eps files the shapes read, from the task's folder. A missing file is
// no error here: the shape keeps its name and the export writes nothing for it.
CompanionScan readCompanions(const tpl::Project &project, const QString &folder)
{
    CompanionScan scan;
    for (const tpl::Shape &shape : project.shapes) {
        if (!shape.epsProfile || !shape.epsFromFile || shape.epsFile.trimmed().isEmpty())
            continue;
        const QString name = shape.epsFileName() + QLatin1String(".eps");
        // A name such as "../../x" would read, and later write, files
        // outside the task's folder.
        if (!tpl::isPlainFileName(name)) {
            if (!scan.refused.contains(name))
                scan.refused.append(name);
            continue;
        }
        QByteArray bytes;
        if (readUserFile(QDir(folder).filePath(name), &bytes))
            scan.files.insert(name, bytes);
    }
    return scan;
}

QString joinedLines(const QList<int> &lines)
{
    QStringList numbers;
    for (int line : lines)
        numbers.append(QString::number(line));
    return numbers.join(QLatin1String(", "));
}

// What the report says of the file before the Check's part, in the
// language now in force.
QString readReportText(const MainWindow::OpenReport &facts)
{
    const tpl::ReadResult &r = facts.read;
    QString report = ::tr("Прочитано из %1:\n\n", "Read from %1:\n\n").arg(QFileInfo(facts.path).fileName());
    report += ::tr("  фигур: %1\n  портов: %2\n  частот: %3\n",
                   "  shapes: %1\n  ports: %2\n  frequencies: %3\n")
                  .arg(r.project.shapes.size())
                  .arg(r.project.ports.size())
                  .arg(facts.frequencies);
    if (!r.project.variants.isEmpty())
        report += ::tr("  вариантов геометрии: %1\n", "  geometry variants: %1\n")
                      .arg(r.project.variants.size());
    if (r.macrosUsed) {
        report += ::tr("\nФайл был макро-версией", "\nThe file was a macro version");
        if (!r.includedFiles.isEmpty())
            report += ::tr(" (подключено: %1)", " (included: %1)")
                          .arg(r.includedFiles.join(QLatin1String(", ")));
        report += ::tr(". Макросы раскрыты — правите геометрию, а не текст.\n",
                       ". Macros are expanded — you edit the geometry, not the text.\n");
    }
    for (const QString &name : facts.refusedEps)
        report += ::tr("\nФайл eps «%1» не прочитан: имя должно быть именем файла в папке "
                       "задания, без пути.\n",
                       "\nThe eps file \"%1\" was not read: its name must be a file name in the "
                       "task folder, without a path.\n")
                      .arg(name);
    if (!r.messages.isEmpty())
        report += ::tr("\nЧасть задания модель редактора выражает не так, как в файле. Если "
                       "сохранить поверх — написанное ниже изменится.",
                       "\nThe editor model expresses part of the task differently from the file. "
                       "If you save over it, what is written below will change.");
    return report;
}

} // namespace

bool MainWindow::openTaskFile(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    bool unitsFixed = false;
    tpl::ReadResult r = tpl::readTaskFile(path, unitsFixed);
    if (r.errors.isEmpty() && !r.unitLines.isEmpty()) {
        const auto answer = QMessageBox::question(
            this, ::tr("Единица после величины", "Unit after its value"),
            ::tr("Здесь единица стоит после величины (строки %1 файла %2) — исправить?\n\n"
                 "«Да» — единица действует на всю свою секцию #PARM, как будто её строка стоит "
                 "первой. «Нет» — как написано: величина выше читается в прежней единице. Ядра с "
                 "29.10.2026 такое задание отвергают; при сохранении программа всё равно запишет "
                 "единицы первыми.",
                 "Here a unit is written after its value (lines %1 of %2) - fix it?\n\n"
                 "\"Yes\" - the unit acts on its whole #PARM section, as if its line came first. "
                 "\"No\" - as written: the value above is read in the previous unit. Kernels since "
                 "29.10.2026 reject such a task; on saving the program writes the units first "
                 "anyway.")
                .arg(joinedLines(r.unitLines), fileName),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            unitsFixed = true;
            r = tpl::readTaskFile(path, unitsFixed);
        }
    }
    if (!r.errors.isEmpty()) {
        // What the reading met before it failed (an include it could not
        // read, a signal file) is often the cause.
        IssueDialog::run(this, ::tr("Не удалось прочитать файл", "Could not read the file"),
                         ::tr("Файл %1 прочитать не получилось.", "File %1 could not be read.")
                             .arg(fileName),
                         r.errors, r.messages);
        return false;
    }

    setProject(r.project);
    const QFileInfo info(path);
    taskFolder = info.absolutePath();
    taskBaseName = info.completeBaseName();
    const CompanionScan scan = readCompanions(project, taskFolder);
    companions = scan.files;

    // The report tells what the Check says, and the window answers while it
    // checks. Whether the user begins to work meanwhile decides where it goes.
    r.expandedText.clear();
    pendingOpenReport = OpenReport{path, unitsFixed, r, isEnglish(), int(project.frequencies.size()), scan.refused};
    openReportInput->start();
    showOpenReport();
    return true;
}

void MainWindow::showOpenReport()
{
    checker->request(project);
    const CheckRunner::Verdict *verdict = checker->verdict();
    if (!pendingOpenReport || !verdict)
        return;
    const OpenReport pending = *pendingOpenReport;
    pendingOpenReport.reset();
    const bool userAtWork = openReportInput->seen();
    openReportInput->stop();
    const tpl::Issues issues = verdict->issues;
    const QStringList &notes = pending.read.messages;
    QString report = readReportText(pending);
    QString title;
    if (!issues.errors.isEmpty()) {
        report += ::tr("\nКак задание файл неверен: сгенерировать его программа не даст, пока "
                       "ошибки не исправлены.",
                       "\nAs a task the file is invalid: the program will not generate it until "
                       "the errors are fixed.");
        title = ::tr("В задании есть ошибки", "The task has errors");
    } else if (!notes.isEmpty()) {
        title = ::tr("Файл прочитан не полностью", "File read incompletely");
    } else {
        title = ::tr("Файл прочитан", "File read");
    }
    // A box now would take the keys typed for the field being edited.
    if (userAtWork) {
        check->showOpenReport(title, issueReportHtml(report, issues.errors, notes));
        shownOpenReport = pending;
        return;
    }
    // Modal to the window, yet without a loop of its own inside this slot.
    if (!issues.errors.isEmpty() || !notes.isEmpty()) {
        IssueDialog::present(this, title, report, issues.errors, notes);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Information, title, report, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::resumeOpenReport(OpenReport report, bool userAtWork)
{
    // The reader's notes are words of the language it read in: the file
    // read again says them in this one, when it still gives the same task.
    if (report.readInEnglish != isEnglish() && !report.read.messages.isEmpty()) {
        tpl::ReadResult again = tpl::readTaskFile(report.path, report.unitsFixed);
        if (again.errors.isEmpty() && again.project == report.read.project) {
            again.expandedText.clear();
            report.read = again;
            report.readInEnglish = isEnglish();
        }
    }
    pendingOpenReport = report;
    openReportInput->start(userAtWork);
    showOpenReport();
}
