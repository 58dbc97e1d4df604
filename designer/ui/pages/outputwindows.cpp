/*
 * Corrects a project's two output time windows against its run time and works out what to tell the
 * user about it. fitOutputWindows changes the project in place, so the caller has to keep a copy
 * from before it: fitTakesChangeBack and fitNotesAfter compare the edited state with the fitted
 * one. Nothing is stored here between calls; notes are passed in and returned by value.
 */
#include "outputwindows.h"

#include "sametask.h"
#include "tplproject.h"

#include <algorithm>

namespace {

constexpr double tpl::Project::*kWindowFields[] = {&tpl::Project::sMatrixFrom, &tpl::Project::sMatrixTo,
                                                   &tpl::Project::patternFrom, &tpl::Project::patternTo};

bool resetWindow(double runTime, double start, double &from, double &to)
{
    // A window ending exactly at the run time is kept; one of zero length is replaced.
    if (runTime < to || to <= from) {
        from = start;
        to = runTime;
        return true;
    }
    return false;
}

struct Window
{
    double from, to;
    bool operator==(const Window &o) const { return from == o.from && to == o.to; }
    bool operator!=(const Window &o) const { return !(*this == o); }
};

Window sMatrixWindow(const tpl::Project &p)
{
    return {p.sMatrixFrom, p.sMatrixTo};
}

Window patternWindow(const tpl::Project &p)
{
    return {p.patternFrom, p.patternTo};
}

WindowFitNote noteAfter(WindowFitNote note, Window (*window)(const tpl::Project &), const tpl::Project &last,
                        const tpl::Project &edited, const tpl::Project &fitted, bool wasFitted)
{
    // Exact comparison of doubles: any difference from the last step counts as the user's edit.
    const bool userSet = window(edited) != window(last);
    if (wasFitted) {
        // Fitted again with no window of the user's in between: the window
        // to tell of is still the one the user set.
        const Window user = note.shown && !userSet ? Window{note.userFrom, note.userTo} : window(edited);
        note.userFrom = user.from;
        note.userTo = user.to;
        note.runTime = fitted.runTime;
        // No note when the fit arrives back at the user's own window.
        note.shown = window(fitted) != user;
    } else if (userSet || fitted.runTime != last.runTime) {
        note.shown = false;
    }
    return note;
}

} // namespace

OutputWindowsFit fitOutputWindows(tpl::Project &project)
{
    OutputWindowsFit fit;
    const double t = project.runTime;
    if (t <= 0)
        return fit;
    // A run of 20 gives a margin of 5 and the window 15 to 20; a run of 8 gives 3 and 5 to 8; a
    // run of 2 starts at 0.
    const double margin = std::max(0.25 * t, 3.0);
    const double start = std::max(t - margin, 0.0);
    fit.sMatrix = resetWindow(t, start, project.sMatrixFrom, project.sMatrixTo);
    fit.pattern = resetWindow(t, start, project.patternFrom, project.patternTo);
    if (project.patternOn && !project.patternWindowFits(project.patternFrom, project.patternTo)) {
        const double end = project.fitPatternWindow(project.patternFrom, project.patternTo);
        // An end at or before the start would make the window empty, so it is not taken.
        if (end > project.patternFrom) {
            project.patternTo = end;
            fit.pattern = true;
        }
    }
    return fit;
}

bool fitTakesChangeBack(const tpl::Project &recorded, const tpl::Project &edited, const tpl::Project &fitted)
{
    // The change with the fit of its own fields only: a window the user did
    // not touch is not the change's.
    tpl::Project change = edited;
    // Recorded 15 to 20, edited to 15 to 25, fitted back to 15 to 20: only the end is replaced,
    // and the result equals `recorded`. An edit to a field that is not a window's survives the
    // loop and gives false.
    for (double tpl::Project::*window : kWindowFields) {
        if (edited.*window != recorded.*window)
            change.*window = fitted.*window;
    }
    return change == recorded;
}

void copyWindows(const tpl::Project &from, tpl::Project &to)
{
    for (double tpl::Project::*window : kWindowFields)
        to.*window = from.*window;
}

OutputFitNotes fitNotesAfter(const OutputFitNotes &notes, const tpl::Project &last, const tpl::Project &edited,
                             const tpl::Project &fitted, OutputWindowsFit fit)
{
    return {noteAfter(notes.sMatrix, sMatrixWindow, last, edited, fitted, fit.sMatrix),
            noteAfter(notes.pattern, patternWindow, last, edited, fitted, fit.pattern)};
}
