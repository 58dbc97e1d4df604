// What the wizard derives from its task after every change: advice texts,
// canvas, property panel, object list, summary, preview, memory fit and the
// issues list.

#include "mainwindow.h"

#include "calculationpage.h"
#include "checkpage.h"
#include "checkrunner.h"
#include "filemakerdialog.h"
#include "geometryview.h"
#include "issuedialog.h"
#include "language.h"
#include "meminfo.h"
#include "memoryestimate.h"
#include "memoryfit.h"
#include "outputpage.h"
#include "propertypanel.h"
#include "sametask.h"
#include "taskfiles.h"
#include "taskpreview.h"
#include "tasksummary.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>

namespace {

// Laying out a long task text again costs far more than comparing it with
// the text last shown.
void setTextIfChanged(QPlainTextEdit *edit, QString &shown, const QString &text)
{
    if (text == shown && edit->document()->characterCount() > 1)
        return;
    shown = text;
    edit->setPlainText(text);
}

} // namespace

void MainWindow::refresh()
{
    updateEnabledStates();
    calculation->showAdvice(project);
    output->showPatternAdvice(project);
    output->showFieldAdvice(project);
    showFitNotes();
    geometryView->setProject(&project);
    geometryView->setUnits(project.canvasUnit);
    propertyPanel->setSelection(geometryView->currentSelection());
    refreshObjectList();
    refreshSummary();
    refreshIssues();
    updateUndoActions();
}

void MainWindow::onVerdict()
{
    refreshSummary();
    refreshIssues();
    showOpenReport();
}

void MainWindow::refreshSummary()
{
    if (!check)
        return;
    checker->request(project);
    if (const CheckRunner::Verdict *verdict = checker->verdict()) {
        showSummary(verdict->issues, verdict->tasks);
        return;
    }
    refreshMemoryFit();
    setTextIfChanged(check->summaryText, shownSummary, CheckRunner::checkingText());
    setTextIfChanged(check->previewText, shownPreview, CheckRunner::checkingText());
}

void MainWindow::showSummary(const tpl::Issues &issues, const QList<tpl::TaskFile> &tasks)
{
    refreshMemoryFit();
    setTextIfChanged(check->summaryText, shownSummary, taskSummaryText(project, issues, tasks));
    setTextIfChanged(check->previewText, shownPreview, taskPreviewText(issues, tasks));
}

void MainWindow::refreshMemoryFit()
{
    if (!check)
        return;
    const MemInfo memory = readMemInfo();
    const tpl::MemoryEstimate e = estimateOnThisComputer(project, memory);
    check->memoryDonut->setData(memoryUsage(memory, e));
    const MemoryVerdict verdict = memoryVerdict(memory, e);
    check->memoryStatus->setText(verdict.text);
    check->memoryStatus->setStyleSheet(QStringLiteral("color:%1;").arg(verdict.colour.name()));
}

void MainWindow::onMemoryTimer()
{
    if (check && check->memoryDonut->isVisible())
        refreshMemoryFit();
}

void MainWindow::refreshIssues()
{
    checker->request(project);
    if (const CheckRunner::Verdict *verdict = checker->verdict()) {
        showIssues(verdict->issues);
        return;
    }
    issuesList->clear();
    auto *item = new QListWidgetItem(CheckRunner::checkingText(), issuesList);
    item->setForeground(QColor(0x9f, 0xb0, 0xc8));
}

void MainWindow::showIssues(const tpl::Issues &issues)
{
    issuesList->clear();
    const auto addRow = [this](const QString &text, const QColor &colour) {
        auto *item = new QListWidgetItem(text, issuesList);
        item->setForeground(colour);
    };
    for (const QString &e : dedupeIssues(issues.errors))
        addRow(::tr("Ошибка: ", "Error: ") + e, QColor(0xff, 0x6b, 0x6b));
    for (const QString &w : dedupeIssues(issues.warnings))
        addRow(::tr("Внимание: ", "Warning: ") + w, QColor(0xe3, 0xb3, 0x41));
    if (issues.errors.isEmpty() && issues.warnings.isEmpty())
        addRow(::tr("Замечаний нет.", "No issues."), QColor(0x5c, 0xe0, 0x8a));
    if (check)
        check->generateButton->setEnabled(issues.errors.isEmpty());
}

void MainWindow::updateUndoActions()
{
    // A value still being typed is a step Undo can take back.
    if (undoAction)
        undoAction->setEnabled(!undoStack.isEmpty() || project != recorded);
    if (redoAction)
        redoAction->setEnabled(!redoStack.isEmpty());
}

bool MainWindow::hasTask() const
{
    return !project.shapes.isEmpty() || !project.ports.isEmpty() || !taskBaseName.isEmpty();
}

void MainWindow::openFileMaker()
{
    FileMakerDialog dialog(project, this);
    dialog.exec();
}
