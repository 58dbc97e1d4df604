#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace tpl {

// A regular grid of a permittivity map. Node (ix, iy) lies at
// (ix * step + xmin, iy * step + ymin) mm; its index is iy * nX + ix.
struct EpsGrid
{
    double step = 1;  // mm
    double xmin = 0;  // mm
    double ymin = 0;  // mm
    int nX = 2;
    int nY = 2;
};

// Beyond this many nodes a map is neither sampled, written nor read: a
// foreign header or a fine step over a large box would take gigabytes.
constexpr std::int64_t kMaxEpsNodes = 50000000;

std::int64_t epsNodeCount(const EpsGrid &grid);
// True, with the reason in *error, when the grid has more nodes than a map
// may hold.
bool epsGridTooLarge(const EpsGrid &grid, QString *error = nullptr);

// The grid over a box; a step not above 0 becomes 1, each side gets at
// least two nodes.
EpsGrid epsGridFromBox(double step, double x0, double x1, double y0, double y1);

using EpsValueAt = std::function<double(double x, double y)>;

// What a node holds of its value in a file: 1 inside, 1/2 on an edge, 1/4 at
// a corner.
double epsNodeShare(const EpsGrid &grid, int ix, int iy);

// Bytes writeEpsFile gives for the grid, without sampling anything; 0 where
// it gives none.
std::int64_t epsFileSize(const EpsGrid &grid);

// The whole file, each node's value times its share (1 inside, 1/2 on an
// edge, 1/4 at a corner) rounded to 1e-12; empty for a grid of fewer than
// two nodes a side, a step not above 0 or too many nodes.
QByteArray writeEpsFile(const EpsGrid &grid, const EpsValueAt &value);
// A grid of the step centred on the origin over width x height mm.
QByteArray writeCentredEpsFile(const EpsValueAt &value, double step, double width, double height);

// The grid of the file's header; false with the reason when the bytes are
// no map this program can read.
bool readEpsHeader(const QByteArray &bytes, EpsGrid *grid = nullptr, QString *error = nullptr);
// The stored values (shares applied) in node order; nodes the file does not
// give stay 0. Empty without a value section.
QList<double> readEpsValues(const QByteArray &bytes, const EpsGrid &grid);

// The formula's value at every node in index order, or empty with the reason.
QList<double> sampleEpsFormula(const EpsGrid &grid, const QString &formula,
                               QString *error = nullptr);

} // namespace tpl
