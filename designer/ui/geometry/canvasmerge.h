#pragma once

#include <QList>
#include <QPointF>

// Open chains of points stitched into one.
struct StitchedChain
{
    QList<QPointF> points;
    bool closed = false;  // the ends met: the last point was dropped
    double maxGap = 0.0;  // the widest gap bridged by a straight segment
};

// Starts from the first piece and keeps joining the nearest end of the
// others (append, append reversed, prepend, prepend reversed); ends within
// tol share one point. A chain of more than 3 points whose ends meet closes.
StitchedChain stitchChains(QList<QList<QPointF>> pieces, double tol);
