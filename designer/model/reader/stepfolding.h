#pragma once

#include "stepmodel.h"
#include "sweepheader.h"
#include "tplproject.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tpl {

// What the folding of the steps takes besides the step models.
struct FoldNames
{
    QMap<int, QString> blocks;   // block number in the file -> name
    QStringList variants;        // from the step comments
};

// Folds the step models (file order) into the project: the union of their
// shapes and ports with clashing block numbers renumbered, frequencies, the
// ports excited in turn, variants or the rotation sweep, the outputs and
// the ports' eps.
// `rotation` is null when no rotation is restored; its shapes are already
// turned back to angle 0.
void foldSteps(const QList<StepModel> &models, const FoldNames &names,
               const SweepHeader *rotation, Project &project, QStringList &messages);

} // namespace tpl
