#pragma once

#include <QStringList>

namespace tpl {

// What the validator found: errors stop a task from being written, warnings
// do not. Checks only append, so each list keeps the order of the checks.
struct Issues
{
    QStringList errors;
    QStringList warnings;
};

} // namespace tpl
