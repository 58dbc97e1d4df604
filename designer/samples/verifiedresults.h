// What the kernels computed for the built-in samples at their default
// parameters: the date of the run, the grid it ran on and the S-matrix
// magnitudes at a few frequencies or cases. Constant texts, one table per
// interface language.
#pragma once

#include "samplerecords.h"

#include <QList>
#include <QString>

namespace tpl::samples {

struct VerifiedRun
{
    QString id;
    QString date;
    QString grid;  // "grid 198x46, step 0.5715 mm, TIME 15 ns, steps 21"
    QList<InfoRow> rows;
};

// The table of the current language, built on its first request and kept.
const QList<VerifiedRun> &verifiedResults();
QList<VerifiedRun> buildVerifiedResults();

} // namespace tpl::samples
