#pragma once

#include <QList>
#include <QString>

namespace tpl {
struct Issues;
struct Project;
struct Shape;
struct Port;
struct TaskFile;
}

// The Check section's plain-text account of a task: the file type, domain,
// frequencies, geometry, ports, output files, files written beside the task,
// the launch line and the validator's warnings. `tasks` is what the writer
// makes of the project (tpl::buildTaskFiles). Ends with a line break.
QString taskSummaryText(const tpl::Project &project, const tpl::Issues &issues,
                        const QList<tpl::TaskFile> &tasks);

// "rectangle", "polygon, 5 vertices", ...; empty for an unknown kind.
QString shapeKindText(const tpl::Shape &shape);
// The medium in words: plasma, eps map or formula, dielectric or contour.
QString shapeMediumText(const tpl::Shape &shape);
// What an active port launches, or that it only receives.
QString portStatusText(const tpl::Project &project, const tpl::Port &port);
