// The progress of a run as the status texts tell it: the stage, the time
// steps done, and the percent of the whole run, which never moves back.
#pragma once

#include <QString>

struct UmxProgress
{
    // How a run ended, decided once when it is seen to end.
    enum End
    {
        kRunning,
        kDone,
        kDoneWithWarnings,
        kDoneWithErrors,
        // Stopped before its end: nothing to tell.
        kNoEnd,
    };

    int nTmax = 0;
    int nT = 0;
    // 0 starting, 1 reading the task, 2 preprocessor, 3 blocks, 4 grid, 5 calculation.
    int stage = 0;
    int firstStep = 1;
    int lastStep = 1;
    int highestPercent = -1;
    // Run (all steps) rather than Run Step: the exit code tells how it ended.
    bool wholeTask = true;
    End end = kNoEnd;

    void begin(int first, int last, bool allSteps = true);
    // A failed run ends with errors whichever step failed and when; one
    // stopped short of its end shows nothing. `completed`: the run says
    // itself that it calculated every step, which the sampled percent of a
    // short last step may not show. Decided once per run.
    End finish(bool failed, bool warned, bool completed = false);
    // Pane 1 carries the time steps, pane 0 the stage words.
    void parse(int pane, const QString &text);
    // Label of a running step cur; raises highestPercent in the calculation stage.
    QString runningText(int cur);
    bool calculating() const { return stage == 5 && nTmax > 0; }
};
