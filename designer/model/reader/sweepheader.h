#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

namespace tpl {

// The object rotation the writer records in the task header.
struct SweepHeader
{
    bool valid = false;      // a line with at least one block and one angle
    QSet<int> blocks;        // rotating blocks, as numbered in the file
    QPointF pivot;           // mm
    QList<double> angles;    // degrees, in step order
    bool referenceStep = false;
};

// Reads the first "@UXDR-SWEEP" comment line of the task text.
SweepHeader parseSweepHeader(const QString &text);

} // namespace tpl
