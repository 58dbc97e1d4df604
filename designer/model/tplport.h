#pragma once

#include "tplsignal.h"

#include <QString>

#include <utility>

namespace tpl {

struct Project;

// One port block.
struct Port
{
    int id = 0;
    QString name;
    int side = 0;           // 0 left, 1 right, 2 top, 3 bottom
    double apertureFrom = 0.0;
    double apertureTo = 0.0;
    double planePos = 0.0;
    bool ownPlanePos = false;
    bool active = false;
    int waveType = 0;       // 0 H10, 1 plane wave
    int signalSource = 0;   // 0 kernel formula, 1 signal file
    int pulse = 0;          // 0 continuous, 1 Gaussian, 2 rectangular
    double amp = 0.0;
    double phase = 0.0;     // radians
    double pulseCentre = 0.0;   // ns
    double pulseDuration = 0.0; // ns
    Signal signal;
    QString sigName;
    double eps = 1.0;
    bool epsFromMedium = false;

    double planePosition(double xMin, double xMax, double yMin, double yMax) const;
    // Excitation window (t1, t2) in ns.
    std::pair<double, double> signalStart(double runTime) const;
};

// Sides 0 and 1: the aperture runs along Y.
bool isLeftOrRight(int side);
// The port side whose half of the domain holds the plane coordinate c (X for
// left/right ports, else Y).
int nearestSide(bool leftOrRight, double xMin, double xMax, double yMin, double yMax, double c);

// The side the kernels give a port whose plane lies at c, on the lengths as
// the task file writes them: within one grid step of an end it takes that
// end, otherwise the half it lies in, where the far end is the grid's last
// node, on or up to one step beyond the domain's maximum. Without a grid
// step, or with the plane beyond both ends (the kernel refuses such a port),
// the half of the domain as drawn.
int kernelPortSide(bool leftOrRight, double xMin, double xMax, double yMin, double yMax, double delta, double c);
int kernelPortSide(const Project &project, bool leftOrRight, double c);

// Cut-off frequencies in GHz of the first two modes (H10, H20) of a guide as
// wide as the aperture (mm) and filled with eps: between them only one lives.
struct ModeBand
{
    double low = 0.0;
    double high = 0.0;
};
ModeBand singleModeBand(double aperture, double eps = 1.0);

} // namespace tpl
