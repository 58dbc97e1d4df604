#pragma once

#include "parsedstep.h"
#include "readercontext.h"
#include "stepmodel.h"

#include <QString>

namespace tpl {

// The blocks of one parsed step as shapes and ports in mm, ns and radians,
// placed at their anchors, with the step's FREQ and outputs. Never fails:
// what the model cannot hold is warned about at the block's line.
StepModel topologyToModel(const ReaderContext &context, const ParsedStep &step);

// Switches on the plasma quantity of the suffix ("_N", "_B", "_Y", "_S")
// with its value and formula text; another suffix changes nothing.
void applyPlasmaSuffix(Shape &shape, const QString &suffix, const QString &formula, double value);

// The name without a final ".eps" in any letter case.
QString stripEpsExtension(const QString &name);

} // namespace tpl
