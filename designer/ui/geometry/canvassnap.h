#pragma once

#include <QPointF>
#include <QString>

namespace tpl {
struct Project;
}

// Outcome of one snap: snapped only for an object or domain target.
struct SnapResult
{
    QPointF point;
    bool snapped = false;
    QString label;
};

// What snapping reads of the canvas.
struct SnapContext
{
    const tpl::Project *project = nullptr;
    double pixelsPerMm = 0.0;
    bool enabled = true;
    int editedId = -1; // never a target of itself
};

// Points of shapes and domain corners within 11 pixels, else their lines and
// circles, else the grid (halves away from zero). The first target at the
// smallest distance wins. Without objects only the grid applies.
SnapResult snapToTargets(const SnapContext &context, QPointF p, bool withObjects);

// The vector from anchor to p turned to the nearest multiple of 45 degrees,
// its length kept.
QPointF constrainTo45(QPointF anchor, QPointF p);

// Equal to 12 significant digits; exactly zero against a zero.
bool fuzzyEqual(double a, double b);
