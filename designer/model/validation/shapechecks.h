#pragma once

#include "issues.h"

#include <QString>
#include <QStringList>

namespace tpl {

struct KernelSetUp;
struct Project;
struct Shape;

// `name` is the shape's display name; both checks only append.
void checkEpsProfile(Issues &issues, const Project &project, const Shape &shape,
                     const QString &name);
void checkPlasma(const Project &project, Issues &issues, const Shape &shape, const QString &name);

// File name of one plasma quantity (N, B or Y); `quantity` is its name as
// the messages put it ("density N" / "концентрации N").
void checkQuantityFileName(QStringList &errors, const QString &name, bool on,
                           const QString &file, const QString &quantity);

// Errors for every shape whose value or formula the kernel's set-up cannot
// compute at a node of its block; `places` names each step of the set-up
// in the user's sweep (empty without one).
void reportExpressionFaults(const Project &project, const KernelSetUp &setUp, const QStringList &places,
                            Issues &issues);

} // namespace tpl
