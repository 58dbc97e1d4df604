#pragma once

namespace tpl {
struct Project;
}

// Keeps the S-matrix and radiation-pattern windows inside the run: a window
// that ends after the run or is empty becomes the run's last quarter (at
// least its last 3 ns), and a pattern window whose whole periods would
// outlast the run is shortened. Says which windows changed.
struct OutputWindowsFit
{
    bool sMatrix = false;
    bool pattern = false;
};
OutputWindowsFit fitOutputWindows(tpl::Project &project);

// A finished change that the fit takes back: every field in which `edited`
// differs from `recorded` is a window's, and `fitted` (the fit of `edited`)
// has each of them back at its value in `recorded`. Such a change is none:
// the task stays `recorded`, its other windows too.
bool fitTakesChangeBack(const tpl::Project &recorded, const tpl::Project &edited, const tpl::Project &fitted);
// The four window fields of `from` into `to`.
void copyWindows(const tpl::Project &from, tpl::Project &to);

// A window the fit changed, as long as that fit is the last change to it:
// the window as the user had it and the run time it was fitted to. What it
// is now is the task's.
struct WindowFitNote
{
    bool shown = false;
    double userFrom = 0, userTo = 0, runTime = 0;
};
struct OutputFitNotes
{
    WindowFitNote sMatrix;
    WindowFitNote pattern;
};

// The notes of a task after a change. `last` is the task as the last step
// left it, with `notes`; `edited` is the task with the user's change alone,
// `fitted` the same after `fit`. A window the fit changed gets a note; one
// the user set, or whose run time changed, without a fit after it loses it;
// the other keeps its own.
OutputFitNotes fitNotesAfter(const OutputFitNotes &notes, const tpl::Project &last,
                             const tpl::Project &edited, const tpl::Project &fitted, OutputWindowsFit fit);
