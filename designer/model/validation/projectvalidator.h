#pragma once

#include "issues.h"

#include <QString>
#include <QStringList>

namespace tpl {

struct Project;

// Everything the kernels would reject (errors) and everything that computes
// but gives a doubtful, slow or surprising result (warnings), in a fixed
// order. Changes nothing and keeps nothing: two calls on the same project in
// the same language give equal lists.
Issues checkProject(const Project &project);

// One output file name as stored; `label` names the output in the messages.
void checkOutputFileName(QStringList &errors, const QString &name, const QString &label,
                         bool required);

} // namespace tpl
