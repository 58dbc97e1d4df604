#pragma once

#include <QList>
#include <QString>

namespace tpl {

struct Project;

// A port whose set-up the kernel refuses at some of the task's frequencies
// ("Frequency ... is below cutoff of port"): the step stops and its results
// stay empty. Decided by the kernels' own test on the numbers the written
// task gives them.
struct PortCutoffRefusal
{
    int portId = 0;
    QList<double> frequencies;  // GHz, in list order, each once
    double width = 0;           // mm: the aperture in whole grid steps
    // GHz: the band the port carries on this grid; NaN when none was found.
    // bandTo is infinite when the band reaches the top of the grid.
    double bandFrom = 0;
    double bandTo = 0;
};

// One entry per refused port, in port order.
QList<PortCutoffRefusal> portCutoffRefusals(const Project &project);

// The band of a refused port that has one, as a warning names it: "from %1
// to %2 GHz", or "from %1 GHz and above", in the current language.
QString carriedBandText(const PortCutoffRefusal &refusal);

} // namespace tpl
