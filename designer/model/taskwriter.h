#pragma once

#include <QString>
#include <QStringList>

namespace tpl {

struct Project;
struct StepSpec;

// The comment header of a task file, every line ended by "\n".
QString writeTaskHeader(const Project &project);

// One step from "#STEP" to "#END_STEP", lines without their ends.
QStringList writeStep(const Project &project, const StepSpec &spec);

} // namespace tpl
