// The wizard's part of a language switch: the pages are built anew in the
// other language, and the new wizard takes over the old one's task, history
// and the place the user was at.

#include "mainwindow.h"

#include "checkpage.h"
#include "sametask.h"
#include "userinputwatch.h"

#include <QShowEvent>
#include <QStackedWidget>

MainWindow::Session MainWindow::handOverSession()
{
    Session s;
    s.project = project;
    s.fitNotes = recordedNotes;
    s.undoStack = undoStack;
    s.redoStack = redoStack;
    // A change still being typed goes over as the history's last step,
    // finished: the windows fitted to it, with their notes. One the fit
    // takes back whole is no step, as when the field is left.
    if (project != recorded) {
        OutputFitNotes notes;
        fitOutputWindows(s.project, notes);
        if (s.project != recorded) {
            s.fitNotes = notes;
            appendUndoStep(s.undoStack, {recorded, recordedNotes});
            s.redoStack.clear();
        }
    }
    s.files = taskFiles();
    s.section = currentSection();
    s.tool = geometryView->currentTool();
    s.selectedIds = geometryView->selectedIds();
    s.selection = geometryView->currentSelection();
    s.canvasPlace = geometryView->place();
    for (int i = 0; i < sectionStack->count(); ++i)
        s.scrolls << pendingScrolls.value(i, scrollPlaces(sectionStack->widget(i)));
    // The report goes with the session: this window, left to the event
    // loop until it is deleted, must not show it when its Check speaks.
    if (pendingOpenReport) {
        s.openReport = pendingOpenReport;
        s.openReportAtWork = openReportInput->seen();
    } else if (shownOpenReport && check->openReportBox->isVisibleTo(check)) {
        s.openReport = shownOpenReport;
        s.openReportAtWork = true;
    }
    pendingOpenReport.reset();
    openReportInput->stop();
    return s;
}

void MainWindow::resumeSession(const Session &s)
{
    setProject(s.project);
    // setProject starts a history of its own; this one goes on.
    undoStack = s.undoStack;
    redoStack = s.redoStack;
    recordedNotes = s.fitNotes;
    showFitNotes();
    setTaskFiles(s.files);
    geometryView->setTool(static_cast<GeometryView::Tool>(s.tool));
    if (s.selectedIds.size() > 1)
        geometryView->selectIds(s.selectedIds);
    else
        geometryView->setSelection(s.selection);
    pendingScrolls.clear();
    for (int i = 0; i < s.scrolls.size(); ++i)
        pendingScrolls.insert(i, s.scrolls[i]);
    showSection(s.section);
    // After the section: showing the canvas fits it to the domain.
    geometryView->showPlace(s.canvasPlace);
    updateUndoActions();
    restoreSectionScroll();
    if (s.openReport)
        resumeOpenReport(*s.openReport, s.openReportAtWork);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    restoreSectionScroll();
}

void MainWindow::restoreSectionScroll()
{
    const int section = currentSection();
    if (!isVisible() || !pendingScrolls.contains(section))
        return;
    restoreScrollPlaces(sectionStack->widget(section), pendingScrolls.take(section));
}
