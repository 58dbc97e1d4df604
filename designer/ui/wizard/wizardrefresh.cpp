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
#include <QTextBlock>
#include <QTextDocument>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Laying out a long task text again costs far more than comparing it with
// the text last shown. A new text keeps the place the user had scrolled to.
void setTextIfChanged(QPlainTextEdit *edit, QString &shown, const QString &text)
{
    if (text == shown && edit->document()->characterCount() > 1)
        return;
    shown = text;
    // By the line at the top: the scroll bar counts wrapped lines, which a
    // new text has not been laid out into yet.
    const int topLine = edit->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int left = edit->horizontalScrollBar()->value();
    edit->setPlainText(text);
    const QTextBlock top = edit->document()->findBlockByNumber(topLine);
    if (top.isValid())
        edit->verticalScrollBar()->setValue(top.firstLineNumber());
    edit->horizontalScrollBar()->setValue(left);
}

// Rows of a verdict that a running Check may take back: grey, as the texts
// of the Check section under their marked captions.
const QColor kStaleRow(0x6c, 0x7d, 0x97);
const QColor kCheckingRow(0x9f, 0xb0, 0xc8);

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
        check->showChecking(false);
        return;
    }
    refreshMemoryFit();
    check->showChecking(true);
    // The texts of the last verdict stay where they are, under the marked
    // captions, until the next verdict; only a window that has none yet
    // says it is checking.
    if (shownSummary.isEmpty()) {
        setTextIfChanged(check->summaryText, shownSummary, CheckRunner::checkingText());
        setTextIfChanged(check->previewText, shownPreview, CheckRunner::checkingText());
    }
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
    // The rows of the last verdict keep their places, grey, and the marker
    // comes after them.
    const QString checking = CheckRunner::checkingText();
    const int rows = issuesList->count();
    if (rows > 0 && issuesList->item(rows - 1)->text() == checking)
        return;
    for (int row = 0; row < rows; ++row)
        issuesList->item(row)->setForeground(kStaleRow);
    auto *item = new QListWidgetItem(checking, issuesList);
    item->setForeground(kCheckingRow);
}

void MainWindow::showIssues(const tpl::Issues &issues)
{
    const int top = issuesList->verticalScrollBar()->value();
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
    if (top > 0) {
        // The list lays its rows out later; the scroll range comes with it.
        issuesList->doItemsLayout();
        issuesList->verticalScrollBar()->setValue(top);
    }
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
