#pragma once

#include "geometryview.h"
#include "outputwindows.h"
#include "scrollplaces.h"
#include "taskreader.h"
#include "tplproject.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class CalculationPage;
class CheckPage;
class CheckRunner;
class OutputPage;
class PropertyPanel;
class QAction;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class RunPlanPage;
class UserInputWatch;

namespace tpl {
struct Issues;
struct Shape;
struct TaskFile;
}

// The designer's task wizard: one task edited in five sections, with undo
// and redo of whole-task snapshots. Every input copies the form into the
// task and rebuilds everything derived from it at once; every finished
// change, from whatever section, is one step of one history.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    enum Section { Calculation, Geometry, WhatToCompute, Output, Check, SectionCount };

    // Most undo steps kept.
    static constexpr int kUndoLimit = 120;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the task and starts a new history. Empty names and an empty
    // frequency list get the defaults.
    void setProject(const tpl::Project &p);
    void newTask();
    void openSample(const tpl::Project &p, const QMap<QString, QByteArray> &companions);
    // Reads a task file into the wizard with its .eps companions and reports
    // what was read. False, with the wizard unchanged, when it cannot be read.
    bool openTaskFile(const QString &path);
    // A task is in progress: something drawn, or a file opened or written.
    bool hasTask() const;

    // Where the task was opened from or written to, and the files that
    // travel with it; a language switch hands them to the rebuilt wizard.
    struct TaskFiles
    {
        QString folder;
        QString baseName;
        QMap<QString, QByteArray> companions;
    };
    TaskFiles taskFiles() const;
    void setTaskFiles(const TaskFiles &files);

    // A step of the history: the task, and what the Output section says of
    // the fits that made its windows what they are.
    struct HistoryStep
    {
        tpl::Project project;
        OutputFitNotes fitNotes;
    };

    // The report of an opened file until it has been read by the user: the
    // facts it tells, so that it can be worded again in another language.
    struct OpenReport
    {
        QString path;
        bool unitsFixed = false;
        // What the reader gave, without the expanded text; its notes are in
        // the language of the reading.
        tpl::ReadResult read;
        bool readInEnglish = false;
        // Frequencies of the task as the wizard took it.
        int frequencies = 0;
        // .eps names that would reach outside the task's folder.
        QStringList refusedEps;
    };

    // Everything of the user's work a language switch hands to the wizard
    // built in the new language: the task with its undo and redo history and
    // files, where the user was: section, drawing tool, selection, canvas
    // zoom and position, and how far each section's page was scrolled; and
    // the report of an opened file still waiting for its Check or standing in
    // the Check section.
    struct Session
    {
        tpl::Project project;
        OutputFitNotes fitNotes;
        QList<HistoryStep> undoStack;
        QList<HistoryStep> redoStack;
        TaskFiles files;
        int section = Calculation;
        int tool = 0;
        QList<int> selectedIds;
        CanvasSelection selection;
        GeometryView::Place canvasPlace;
        QList<ScrollPlaces> scrolls;
        std::optional<OpenReport> openReport;
        // The user had begun to work while the report waited.
        bool openReportAtWork = false;
    };
    // The session for the wizard that takes over; this one then shows
    // nothing more of it.
    Session handOverSession();
    void resumeSession(const Session &session);

    const tpl::Project &currentProject() const { return project; }
    const QMap<QString, QByteArray> &companionFiles() const { return companions; }
    int undoCount() const { return static_cast<int>(undoStack.size()); }
    int redoCount() const { return static_cast<int>(redoStack.size()); }
    int currentSection() const;
    // Shows a section as picking it in the section list does.
    void showSection(int index);

    CalculationPage *calculationPage() const { return calculation; }
    OutputPage *outputPage() const { return output; }
    CheckPage *checkPage() const { return check; }
    // The Check of the task on show, run beside the window.
    CheckRunner *taskCheck() const { return checker; }
    RunPlanPage *runPlan() const { return runPlanPage; }
    GeometryView *canvas() const { return geometryView; }
    PropertyPanel *geometryPanel() const { return propertyPanel; }
    QListWidget *taskObjects() const { return objectList; }
    QLabel *canvasHint() const { return hintLabel; }
    QLabel *canvasCursor() const { return cursorLabel; }
    const QList<QToolButton *> &canvasTools() const { return toolButtons; }
    QAction *undoCommand() const { return undoAction; }
    QAction *redoCommand() const { return redoAction; }

    // The domain an imported section asks for, in mm.
    struct SectionDomain
    {
        double xMin = 0.0;
        double xMax = 0.0;
        double yMin = 0.0;
        double yMax = 0.0;
    };
    // Puts the shapes of an accepted 3-D section into the task as one undo
    // step; the domain only when the section needed another one.
    void insertSection(const QList<tpl::Shape> &shapes, const QString &comment,
                       const std::optional<SectionDomain> &domain = std::nullopt);

signals:
    void backToStartRequested();

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void onSectionChanged(int index);
    void onNext();
    void onBack();
    // Copies the form into the task as it is typed.
    void pullFromForm();
    // A form change is finished: what derives from it follows its final
    // value, and it becomes one step of the history.
    void commitForm();
    // Makes what changed in the task since the last step one undo step; a
    // task that did not change records nothing and keeps the redo list.
    void recordChange();
    void undo();
    void redo();
    void refresh();
    void refreshSummary();
    void refreshMemoryFit();
    void refreshIssues();
    void updateUndoActions();
    void openFileMaker();
    void onMemoryTimer();
    // Writes the task's files into a folder the user picks.
    void onGenerate();
    // Puts the task into the user's own samples.
    void onSaveAsSample();
    void onEditRequested(int id);
    void onImport3D(const QString &path);
    void updateMergeState();
    void mergeSelection();
    void refreshObjectList();
    void syncObjectListFromCanvas();
    void onToolChanged(int tool);
    void onCursorMoved(const QPointF &mm);

private:
    QWidget *buildCalculationPage();
    QWidget *buildGeometryPage();
    QWidget *buildToolPalette();
    QWidget *buildCanvasToolBar();
    void onObjectListSelectionChanged();
    QWidget *buildRunPlanPage();
    QWidget *buildOutputPage();
    QWidget *buildCheckPage();
    void pushToForm();
    // The canvas, the property panel and the run plan show `project`.
    void showProjectInWidgets();
    void updateEnabledStates();
    // Fits the windows of `task`, the task on show with a change made since
    // the last step, to that change, and gives the notes that follow it. A
    // change the fit takes back leaves the task as the last step has it.
    OutputWindowsFit fitOutputWindows(tpl::Project &task, OutputFitNotes &notes) const;
    // Makes the task on show, whose windows' notes are `notes`, a step.
    void recordStep(const OutputFitNotes &notes);
    // The notes under the windows, for the task on show.
    void showFitNotes();
    void restoreSnapshot(QList<HistoryStep> &from, QList<HistoryStep> &to);
    // The task on show is where the history stands.
    void markRecorded();
    static void appendUndoStep(QList<HistoryStep> &undoList, const HistoryStep &before);
    void showSummary(const tpl::Issues &issues, const QList<tpl::TaskFile> &tasks);
    void showIssues(const tpl::Issues &issues);
    // The verdict of the task on show has come.
    void onVerdict();
    // The report of an opened file, once the Check of the task has spoken:
    // a box when the user has not begun to work yet, else in the Check
    // section.
    void showOpenReport();
    // A report handed over by a language switch waits again, in this
    // window's language.
    void resumeOpenReport(OpenReport report, bool userAtWork);
    // Scrolls the page on show to where a resumed session had it, once.
    void restoreSectionScroll();

    tpl::Project project;
    bool loading = false;
    QString taskFolder;
    QString taskBaseName;
    QMap<QString, QByteArray> companions;
    QList<HistoryStep> undoStack;
    QList<HistoryStep> redoStack;
    // The task as the last step left it, with storage of its own, and the
    // notes of that step.
    tpl::Project recorded;
    OutputFitNotes recordedNotes;
    QString shownSummary;
    CheckRunner *checker = nullptr;
    std::optional<OpenReport> pendingOpenReport;
    // The report on show in the Check section.
    std::optional<OpenReport> shownOpenReport;
    // Whether the user began to work while the report waited: it then goes
    // into the Check section, not into a box that would take their keys.
    UserInputWatch *openReportInput = nullptr;
    QString shownPreview;
    // Where a resumed session had the pages scrolled, for those not on show
    // yet: a hidden page gets its size only when shown.
    QMap<int, ScrollPlaces> pendingScrolls;

    QTreeWidget *sectionList = nullptr;
    QStackedWidget *sectionStack = nullptr;
    QLabel *sectionTitle = nullptr;
    QListWidget *issuesList = nullptr;
    QPushButton *backButton = nullptr;
    QPushButton *nextButton = nullptr;
    CalculationPage *calculation = nullptr;
    RunPlanPage *runPlanPage = nullptr;
    OutputPage *output = nullptr;
    CheckPage *check = nullptr;
    QTimer *memoryTimer = nullptr;
    GeometryView *geometryView = nullptr;
    PropertyPanel *propertyPanel = nullptr;
    QListWidget *objectList = nullptr;
    QLabel *cursorLabel = nullptr;
    QLabel *hintLabel = nullptr;
    QList<QToolButton *> toolButtons;
    QButtonGroup *toolGroup = nullptr;
    // Set while the list and the canvas copy their selections into each other.
    bool selectionSyncing = false;
    // The Geometry section's tool bar owns these.
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
};

// The name of a section in the current language.
QString sectionName(int index);
