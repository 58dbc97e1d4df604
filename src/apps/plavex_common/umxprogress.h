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
    // The step the time steps belong to, as the run's own texts name it:
    // they arrive in order, so it never runs ahead of nT and nTmax.
    int step = 1;
    // Run (all steps) rather than Run Step: the exit code tells how it ended.
    bool wholeTask = true;
    // Started by the user's command, who is told when it calculated nothing.
    bool userStarted = false;
    End end = kNoEnd;

    void begin(int first, int last, bool allSteps = true, bool byUser = false);
    // The run goes on with a stopped step, which stands at time step nT of
    // its nTmax: it calculates from there, with no set-up to tell.
    void resume(int stoppedT, int stepTmax);
    // A failed run ends with errors whichever step failed and when; one
    // stopped short of its end shows nothing. `completed`: the run says
    // itself that it calculated every step, which the sampled percent of a
    // short last step may not show. Decided once per run.
    End finish(bool failed, bool warned, bool completed = false);
    // Pane 1 carries the time steps, pane 0 the stage words and the step;
    // a new step starts its time steps from none.
    void parse(int pane, const QString &text);
    // Raises highestPercent from the state of a run at its step cur, in the
    // calculation stage; the display need not show the run for it to count.
    void track(int cur);
    // Label of a running step cur, after track(cur).
    QString runningText(int cur);
    bool calculating() const { return stage == 5 && nTmax > 0; }

private:
    // Steps of the run beyond the first, as far as cur has come; 0 for one step.
    int laterSteps(int cur) const;
    // "Step cur of last · " in a run of more than one step.
    QString stepPrefix(int cur) const;
};
