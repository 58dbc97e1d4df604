#pragma once

#include "topologyblocks.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace tpl {

struct Project;
struct Shape;

// A shape of the rotating object in its drawn position, every turned
// coordinate an expression of the angle text (degrees). Never moving; of the
// plasma quantities only N is kept.
QList<TopologyBlock> writeRotatedShape(const Project &project, const Shape &shape,
                                       const QString &angle, int &blockCounter, bool comments);

QStringList rotatedVertexLines(const QList<QPointF> &points, const QString &head,
                               const QPointF &pivot, const QString &angle);
QString rotatedXText(double x, double y, double px, double py, const QString &angle);
QString rotatedYText(double x, double y, double px, double py, const QString &angle);
// "+(d)*f", or nothing for an offset of exactly 0.
QString trigTermText(const QString &function, double offset);
QString cosDegreesText(const QString &angle);
QString sinDegreesText(const QString &angle);

} // namespace tpl
