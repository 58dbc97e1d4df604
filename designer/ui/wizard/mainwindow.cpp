/*
 * Runs the wizard window around one task, `project`, which the sections edit and the undo history
 * protects. Form pages report each change to pullFromForm, which copies the fields into the task,
 * and a finished change to commitForm, which fits the output windows and records a step. The
 * canvas, the property panel and the run plan hold a pointer to the task instead and are bracketed
 * by recordChange. `recorded` is the task as of the last step: a change exists only where
 * `project` differs from it. In the other direction pushToForm fills the form, with `loading` set
 * so that the form's own signals are ignored.
 */
#include "mainwindow.h"

#include "calculationpage.h"
#include "calculatordialog.h"
#include "checkpage.h"
#include "checkrunner.h"
#include "fieldhistory.h"
#include "formwidgets.h"
#include "geometryview.h"
#include "language.h"
#include "outputpage.h"
#include "propertypanel.h"
#include "runplanpage.h"
#include "sametask.h"
#include "userinputwatch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// Looks the language up on each call. An index outside the sections gives an empty string.
QString sectionName(int index)
{
    switch (index) {
    case MainWindow::Calculation:
        return ::tr("Расчёт", "Calculation");
    case MainWindow::Geometry:
        return ::tr("Геометрия", "Geometry");
    case MainWindow::WhatToCompute:
        return ::tr("Что считать", "What to compute");
    case MainWindow::Output:
        return ::tr("Вывод данных", "Output");
    case MainWindow::Check:
        return ::tr("Проверка", "Check");
    default:
        return QString();
    }
}

// The order matters: the pages are built first, because buildGeometryPage creates the undo and
// redo actions used below and setProject writes to all the pages. Selecting the first section
// comes last, as its signal sets the title and the Back and Next buttons.
MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(::tr("UMX Draft — построение задания", "UMX Draft — task builder"));
    checker = new CheckRunner(CheckRunner::WithTaskFiles, this);
    connect(checker, &CheckRunner::verdictReady, this, &MainWindow::onVerdict);
    openReportInput = new UserInputWatch(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left, 0);
    layout->addLayout(right, 1);

    auto *task = new QLabel(::tr("Задание", "Task"));
    task->setProperty("h2", true);
    left->addWidget(task);
    sectionList = new QTreeWidget;
    sectionList->setHeaderHidden(true);
    sectionList->setRootIsDecorated(false);
    sectionList->setFixedWidth(196);
    for (int i = 0; i < SectionCount; ++i) {
        auto *item = new QTreeWidgetItem(sectionList);
        item->setText(0, QStringLiteral("%1.  %2").arg(i + 1).arg(sectionName(i)));
        // The section index travels with the item, while the text shows it counted from one: index
        // 0 reads "1.".
        item->setData(0, Qt::UserRole, i);
    }
    left->addWidget(sectionList, 1);
    auto *calculator = new QPushButton(::tr("Калькулятор среды", "Medium calculator"));
    calculator->setToolTip(::tr("Отсечки волновода, длина волны в диэлектрике, плазменная и "
                                "циклотронная частоты",
                                "Waveguide cutoffs, wavelength in a dielectric, plasma and "
                                "cyclotron frequencies"));
    left->addWidget(calculator);
    auto *fileMaker = new QPushButton(::tr("Вспомогательные файлы", "Auxiliary files"));
    fileMaker->setObjectName(QStringLiteral("fileMaker"));
    fileMaker->setToolTip(::tr("Сделать файл падающей волны .sig или файл распределения eps .eps "
                               "— с предпросмотром",
                               "Make an incident-wave file .sig or an eps distribution file .eps "
                               "— with preview"));
    left->addWidget(fileMaker);
    auto *home = new QPushButton(::tr("В начало", "Home"));
    left->addWidget(home);

    sectionTitle = new QLabel;
    sectionTitle->setProperty("h1", true);
    right->addWidget(sectionTitle);
    sectionStack = new QStackedWidget;
    // Pages must be added in the order of the section indices, because onSectionChanged uses the
    // index directly as the position in the stack.
    sectionStack->addWidget(buildCalculationPage());
    sectionStack->addWidget(buildGeometryPage());
    sectionStack->addWidget(buildRunPlanPage());
    sectionStack->addWidget(buildOutputPage());
    sectionStack->addWidget(buildCheckPage());
    right->addWidget(sectionStack, 1);
    issuesList = new QListWidget;
    issuesList->setFixedHeight(104);
    issuesList->setWordWrap(true);
    issuesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    issuesList->setTextElideMode(Qt::ElideNone);
    right->addWidget(issuesList);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    backButton = new QPushButton(::tr("Назад", "Back"));
    backButton->setObjectName(QStringLiteral("btnBack"));
    nextButton = new QPushButton(::tr("Далее", "Next"));
    nextButton->setObjectName(QStringLiteral("btnNext"));
    nextButton->setProperty("accent", true);
    buttons->addWidget(backButton);
    buttons->addWidget(nextButton);
    right->addLayout(buttons);

    connect(calculator, &QPushButton::clicked, this, [this] {
        CalculatorDialog dialog(this);
        dialog.exec();
    });
    connect(fileMaker, &QPushButton::clicked, this, &MainWindow::openFileMaker);
    connect(home, &QPushButton::clicked, this, &MainWindow::backToStartRequested);
    connect(backButton, &QPushButton::clicked, this, &MainWindow::onBack);
    connect(nextButton, &QPushButton::clicked, this, &MainWindow::onNext);
    connect(sectionList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) {
                // The current item can be null, for instance when the list loses its items; there
                // is no section to show then.
                if (current)
                    onSectionChanged(current->data(0, Qt::UserRole).toInt());
            });

    // The tool bar's Undo and Redo answer their keys in every section, not
    // only where the tool bar is on show; in a typed field the keys walk the
    // field's own typing while it lasts, then the task's history.
    addAction(undoAction);
    addAction(redoAction);
    auto *fieldKeys = new FieldHistoryKeys(this);
    connect(fieldKeys, &FieldHistoryKeys::undoRequested, this, &MainWindow::undo);
    connect(fieldKeys, &FieldHistoryKeys::redoRequested, this, &MainWindow::redo);

    setProject(tpl::Project());
    sectionList->setCurrentItem(sectionList->topLevelItem(0));
}

MainWindow::~MainWindow() = default;

QWidget *MainWindow::buildCalculationPage()
{
    calculation = new CalculationPage;
    // The page reports twice: edited while a value is being changed, which updates the task, and
    // committed when it is finished, which makes it an undo step. The output page works the same
    // way.
    connect(calculation, &CalculationPage::edited, this, &MainWindow::pullFromForm);
    connect(calculation, &CalculationPage::committed, this, &MainWindow::commitForm);
    return calculation;
}

QWidget *MainWindow::buildRunPlanPage()
{
    runPlanPage = new RunPlanPage;
    // The run plan edits the task through its pointer, so there is nothing to pull from it. The
    // step is opened and closed by signals, as on the canvas.
    connect(runPlanPage, &RunPlanPage::aboutToEdit, this, &MainWindow::recordChange);
    connect(runPlanPage, &RunPlanPage::edited, this, &MainWindow::refresh);
    connect(runPlanPage, &RunPlanPage::edited, this, &MainWindow::recordChange);
    auto *area = new QScrollArea;
    setUpSectionScrollArea(area, runPlanPage);
    return area;
}

QWidget *MainWindow::buildOutputPage()
{
    output = new OutputPage;
    connect(output, &OutputPage::edited, this, &MainWindow::pullFromForm);
    connect(output, &OutputPage::committed, this, &MainWindow::commitForm);
    return output;
}

QWidget *MainWindow::buildCheckPage()
{
    check = new CheckPage;
    connect(check->generateButton, &QPushButton::clicked, this, &MainWindow::onGenerate);
    connect(check->saveAsSampleButton, &QPushButton::clicked, this, &MainWindow::onSaveAsSample);
    memoryTimer = new QTimer(this);
    memoryTimer->setInterval(3000);
    connect(memoryTimer, &QTimer::timeout, this, &MainWindow::onMemoryTimer);
    memoryTimer->start();
    return check;
}

int MainWindow::currentSection() const
{
    return sectionStack->currentIndex();
}

// Goes through the list rather than the stack, so onSectionChanged updates the title, the buttons
// and the page together. An index out of range is ignored.
void MainWindow::showSection(int index)
{
    if (index >= 0 && index < sectionList->topLevelItemCount())
        sectionList->setCurrentItem(sectionList->topLevelItem(index));
}

void MainWindow::onSectionChanged(int index)
{
    sectionStack->setCurrentIndex(index);
    sectionTitle->setText(QStringLiteral("%1. %2").arg(index + 1).arg(sectionName(index)));
    backButton->setEnabled(index > 0);
    nextButton->setEnabled(index < SectionCount - 1);
    if (index == Geometry) {
        geometryView->fitToDomain();
        // The palette's one-letter keys answer only while the canvas has the focus, so it is given
        // here.
        geometryView->setFocus(Qt::OtherFocusReason);
    } else if (index == WhatToCompute) {
        runPlanPage->refresh();
    }
    else if (index == Check) {
        refreshSummary();
    }
    restoreSectionScroll();
}

void MainWindow::onNext()
{
    // With no current item the row is -1: Next then goes to the first section, and Back does
    // nothing.
    const int row = sectionList->currentIndex().row();
    if (row < SectionCount - 1)
        sectionList->setCurrentItem(sectionList->topLevelItem(row + 1));
}

void MainWindow::onBack()
{
    const int row = sectionList->currentIndex().row();
    if (row > 0)
        sectionList->setCurrentItem(sectionList->topLevelItem(row - 1));
}

void MainWindow::pullFromForm()
{
    // pushToForm fills the pages one after the other, and their signals arrive in between. Reading
    // the form at that moment would overwrite the task with fields not yet loaded.
    if (loading)
        return;
    calculation->readInto(project);
    output->readInto(project);
    // The windows are fitted to a finished value only (commitForm): a run
    // time typed digit by digit passes through values they must not follow.
    updateEnabledStates();
    refresh();
}

// Ends a form edit in one of three ways: nothing changed since the last step, and it returns; the
// fit took the change back, and the form is only shown the result; or the fitted task becomes one
// step.
void MainWindow::commitForm()
{
    if (loading || project == recorded)
        return;
    // From the windows as they stood before the edit began, which the
    // typing left alone.
    OutputFitNotes notes;
    const OutputWindowsFit fit = fitOutputWindows(project, notes);
    if (project == recorded) {
        // The fit took the change back: nothing is recorded.
        output->showFittedWindows(project, fit, recorded);
        refresh();
        return;
    }
    // Has to run before recordStep, which replaces `recorded`; the page needs the state before the
    // edit here.
    output->showFittedWindows(project, fit, recorded);
    recordStep(notes);
    if (fit.sMatrix || fit.pattern)
        refresh();
}

void MainWindow::pushToForm()
{
    loading = true;
    calculation->loadFrom(project);
    output->loadFrom(project);
    loading = false;
    updateEnabledStates();
}

void MainWindow::updateEnabledStates()
{
    calculation->updateEnabledStates();
    output->updateEnabledStates(project);
}

// Fits the windows in `task` and fills `notes` with what to tell the user. The copy made first
// keeps the values as typed, since the decision compares three states: last recorded, typed and
// fitted. The leading :: is needed, as this member hides the free function of the same name.
OutputWindowsFit MainWindow::fitOutputWindows(tpl::Project &task, OutputFitNotes &notes) const
{
    const tpl::Project edited = task;
    const OutputWindowsFit fit = ::fitOutputWindows(task);
    if (fitTakesChangeBack(recorded, edited, task)) {
        // No change: no other window is fitted either. Only windows differ,
        // and the task's lists stay where the pages see them.
        copyWindows(recorded, task);
        notes = recordedNotes;
        return fit;
    }
    notes = fitNotesAfter(recordedNotes, recorded, edited, task, fit);
    return fit;
}

void MainWindow::showFitNotes()
{
    // A change still being typed is not a step yet: a note goes while the
    // run time or its window is being typed over.
    output->showFitNotes(fitNotesAfter(recordedNotes, recorded, project, project, {}), project);
}

// Replaces the whole task and starts its history anew. Missing names and frequencies are filled in
// before markRecorded, so the defaults belong to the starting state and do not count as a change.
// With both stacks cleared, undo cannot lead back into the previous task.
void MainWindow::setProject(const tpl::Project &p)
{
    project = p;
    if (project.signalFile.isEmpty())
        project.signalFile = QStringLiteral("signal");
    if (project.sMatrixFile.isEmpty())
        project.sMatrixFile = QStringLiteral("smatrix");
    if (project.patternFile.isEmpty())
        project.patternFile = QStringLiteral("pattern");
    if (project.name.isEmpty())
        project.name = QStringLiteral("task");
    if (project.frequencies.isEmpty())
        project.frequencies = {4.0};
    pendingOpenReport.reset();
    shownOpenReport.reset();
    openReportInput->stop();
    if (check)
        check->hideOpenReport();
    undoStack.clear();
    redoStack.clear();
    recordedNotes = {};
    markRecorded();
    pushToForm();
    showProjectInWidgets();
    refresh();
    geometryView->fitToDomain();
}

// The widgets get the address of the member, which stays the same when its contents are replaced;
// the call is repeated after that so they take up the new contents.
void MainWindow::showProjectInWidgets()
{
    geometryView->setProject(&project);
    propertyPanel->setProject(&project);
    runPlanPage->setProject(&project);
}

void MainWindow::newTask()
{
    setProject(tpl::Project());
    taskFolder.clear();
    taskBaseName.clear();
    companions.clear();
    showSection(Calculation);
}

void MainWindow::openSample(const tpl::Project &p, const QMap<QString, QByteArray> &sampleFiles)
{
    // newTask comes first to drop the folder, base name and companion files of the task before. It
    // clears the companions, so the sample's own are assigned after it.
    newTask();
    setProject(p);
    companions = sampleFiles;
}

namespace {

// Copying a QList only shares its storage until one side detaches. Building the list from a range
// of iterators allocates at once.
template <typename T>
QList<T> ownCopy(const QList<T> &list)
{
    return QList<T>(list.cbegin(), list.cend());
}

// A snapshot with storage of its own. An edit may hold a pointer into the
// task's lists from before the snapshot and write through it; a shared list
// would carry that write into the snapshot too.
tpl::Project independentCopy(const tpl::Project &p)
{
    // This copy still shares its lists; the lines below replace them one by one. A list added to
    // the task that edits write to through pointers needs a line here too.
    tpl::Project copy = p;
    copy.frequencies = ownCopy(p.frequencies);
    copy.shapes = ownCopy(p.shapes);
    copy.ports = ownCopy(p.ports);
    copy.variants = ownCopy(p.variants);
    copy.excitedPorts = ownCopy(p.excitedPorts);
    copy.rotatedShapes = ownCopy(p.rotatedShapes);
    copy.angles = ownCopy(p.angles);
    return copy;
}

} // namespace

void MainWindow::appendUndoStep(QList<HistoryStep> &undoList, const HistoryStep &before)
{
    undoList.append(before);
    // Past kUndoLimit the oldest step is dropped, so the latest ones can still be undone.
    if (undoList.size() > kUndoLimit)
        undoList.removeFirst();
}

// May be called at any moment, before an edit as well as after it, because recordStep ignores a
// task equal to `recorded`.
void MainWindow::recordChange()
{
    recordStep(fitNotesAfter(recordedNotes, recorded, project, project, {}));
}

void MainWindow::recordStep(const OutputFitNotes &notes)
{
    // Filling the form from the task raises the form's signals: no change.
    if (loading || project == recorded)
        return;
    // What is stored is the state before the change. With `recorded` at A and the task at B, A
    // goes on the undo stack and B becomes the new `recorded`. Redo is emptied, since its steps
    // led on from A.
    appendUndoStep(undoStack, {recorded, recordedNotes});
    redoStack.clear();
    recordedNotes = notes;
    markRecorded();
    updateUndoActions();
}

void MainWindow::markRecorded()
{
    recorded = independentCopy(project);
}

// Moves one step between the stacks, for undo and redo alike. With A on the undo stack, `recorded`
// at B and an unrecorded C, recordChange first stacks B; undo then puts C on the redo stack and
// returns to B. For redo the same call empties the stack it would take from, so it returns here.
void MainWindow::restoreSnapshot(QList<HistoryStep> &from, QList<HistoryStep> &to)
{
    // A change not yet recorded (a field still being typed in) is the last
    // step: undo takes exactly it back, and after it there is nothing to redo.
    recordChange();
    if (from.isEmpty())
        return;
    // Appended without the limit check: each step added here is matched by one taken from the
    // other stack, so the total does not grow.
    to.append({project, recordedNotes});
    const HistoryStep step = from.takeLast();
    project = step.project;
    recordedNotes = step.fitNotes;
    // Where the history stands before the form shows it: a focused field
    // that the form disables finishes its edit then, and must find nothing
    // to record.
    markRecorded();
    pushToForm();
    showProjectInWidgets();
    refresh();
}

void MainWindow::undo()
{
    // Comes before the history is touched, so a value that finishing brings into the task is
    // counted as the last step and not lost.
    finishTyping(this);
    restoreSnapshot(undoStack, redoStack);
}

void MainWindow::redo()
{
    finishTyping(this);
    restoreSnapshot(redoStack, undoStack);
}
