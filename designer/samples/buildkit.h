// The kit every sample builder assembles its task with: a working record
// (the task and the next block number), the task's defaults, frequencies,
// outputs and run time, the rules for grid steps, times and frequencies,
// adders for shapes and ports, and short number texts for datasheet rows.
// Lengths in mm, times in ns, frequencies in GHz, angles in radians.
#pragma once

#include "samplerecords.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace tpl {
struct ReadResult;
}

namespace tpl::samples {

struct BuildState
{
    Project project;
    int nextBlock = 1;  // shapes and ports share it
};

void resetProject(BuildState &state, const QString &name);
void setFrequency(BuildState &state, double f);
void setFrequencySweep(BuildState &state, int n, double from, double to);
void setOutputs(BuildState &state, bool sMatrix, bool pattern);
// The run time rounded up to whole 5 ns, both result windows ending there;
// returns the run time set.
double setRunTime(BuildState &state, double t);
Build makeResult(BuildState &state, QList<InfoRow> &&rows, QStringList &&notes);

// The largest of 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of ten
// not above min(a / c, b / d).
double niceStep(double a, double b, double c, double d);
// The cell that divides length into whole cells none longer than step.
double evenStep(double length, double step);
double snap(double v, double step);
// Six transits of the length at the group velocity, plus 10 ns and extra;
// fc <= 0 for a medium without cutoff.
double estimateRunTime(double length, double f, double fc, double extra);
QList<double> frequencySweep(int n, double from, double to);

Shape &addRect(BuildState &state, const QString &name, int material, double x1, double x2, double y1, double y2);
Shape &addDielectricRect(BuildState &state, const QString &name, double eps, double x1, double x2, double y1,
                         double y2);
Shape &addCircle(BuildState &state, const QString &name, int material, const QPointF &centre, double radius);
Shape &addPolygon(BuildState &state, const QString &name, int material, const QList<QPointF> &points);
Shape &addPolyline(BuildState &state, const QString &name, int material, const QList<QPointF> &points);
// Metal walls one DELTA thick outside the channel yBottom..yTop.
void addWalls(BuildState &state, const QString &prefix, double x1, double x2, double yBottom, double yTop);
// Absorber strips `cells` steps deep along the chosen domain edges, added
// right, left, bottom, top; they never overlap.
void addAbsorberFrame(BuildState &state, bool left, bool right, bool bottom, bool top, int cells);
// side 0 left, 1 right, 2 top, 3 bottom; waveType 0 H10, 1 plane wave.
Port &addPort(BuildState &state, const QString &name, int side, bool active, int waveType, double from, double to);

// For a sample read from a task file: the step count and the shapes /
// ports rows, and the reader's remarks ("While reading: ") and errors
// ("Read error: ") as notes.
QList<InfoRow> taskCountRows(const Project &project);
QStringList readerNotes(const ReadResult &read);

// Significant digits, never an exponent.
QString numberText(double x, int digits);
QString dbText(double magnitude);
QString ghzText(double f);
QString mmText(double x);

} // namespace tpl::samples
