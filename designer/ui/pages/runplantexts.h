#pragma once

#include <QList>
#include <QString>

namespace tpl {
struct Port;
struct Project;
struct Shape;
struct Variant;
} // namespace tpl

// What the run plan page shows, computed without widgets.

// A text with the style sheet of the label that shows it.
struct StyledText
{
    QString text;
    QString style;
};

// Angles from `from` to `to` by `step` degrees, at most 400, each rounded to
// 0.001 degree; the last one lets in a rounding slip past `to`. Empty when the
// step is not positive or `to` lies below `from`.
QList<double> sweepAngles(double from, double to, double step);

// The sweep the first switch-on gives a task without angles: 0..180 by 5 with
// the reference step, about the object's own centre, every shape but the
// absorbers turning.
void applyFirstSweepDefaults(tpl::Project &project);

// "S1c, S2c, ..." over every port of the task for matrix column c.
QString matrixColumnText(const tpl::Project &project, int column);
QString excitationRowText(const tpl::Project &project, const tpl::Port &port);
// Material, dash and name: one row of the shape check lists.
QString shapeRowText(const tpl::Shape &shape);
// Name, tag and which shapes the variant leaves out; `empty` tells that it
// leaves out every shape of a task that has some.
QString variantRowText(const tpl::Project &project, const tpl::Variant &variant, bool *empty);

StyledText runPlanSummary(const tpl::Project &project);
StyledText excitationNote(const tpl::Project &project);
StyledText rotationStatus(const tpl::Project &project);
