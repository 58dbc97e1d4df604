#pragma once

#include "tplport.h"
#include "tplshape.h"

#include <QList>
#include <QString>

namespace tpl {

// One step of a task turned into model pieces, before the steps are folded
// into one project.
struct StepModel
{
    double freq = 0;         // GHz
    QList<Shape> shapes;     // plasma blocks merged into their shapes
    QList<Port> ports;       // eps is NaN where the block gave no W
    QString signalFile;
    bool topology = false;
    bool fields = false;
    bool sMatrix = false;
    QString sMatrixName;
    double sMatrixFrom = 0;  // ns
    double sMatrixTo = 0;
    bool sMatrixNoWindow = false;
    bool fieldDistribution = false;
    bool fieldDistributionM = true;
    QString fieldDistributionName;
    double patternFrom = 0;  // ns
    double patternTo = 0;
    // A plasma quantity block: the task is for the X-mode kernel.
    bool needsXMode = false;
};

} // namespace tpl
