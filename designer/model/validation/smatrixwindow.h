#pragma once

#include <QList>

namespace tpl {

struct Port;
struct Project;

// What the kernel's single-frequency S-matrix conversion of a step finds of
// the incident wave in the S-matrix window, from the rows a run of the task
// as written puts into its port-signal file: the time loop's own instants,
// the signals as the ports make and print them, the times as the
// conversion reads them back, and the conversion's own verdict.
enum class WindowWave
{
    Found,    // an incident wave, or a refusal of another kind
    Missing,  // no excited input, or a phasor the conversion takes for none
    Unjudged, // the step stops before, or its run is too long to replay
};

// The steps whose excited ports (active in the step, each making its signal
// from its U and phase texts) are `excited`, one at each frequency of the
// project; every other port only listens. Missing when some of them finds
// no incident wave; Unjudged when none is judged. Replays at most a million
// time steps and judges at most 99 frequencies; a verdict is kept for the
// next Check of an unchanged step.
WindowWave windowIncidentWave(const Project &project, const QList<const Port *> &excited);

} // namespace tpl
