#pragma once

#include "mesh.h"

#include <QString>

namespace import3d {

// Reads a STEP file into bodies with their names, colours and materials;
// lengths in millimetres (unitScale 1). linearDeflection <= 0 lets the model's
// size pick the mesher's deflection. Every failure, of the file or of the
// library, comes back as the error text; nothing is thrown.
LoadedModel readStepModel(const QString &path, double linearDeflection = 0.0);

// The mesher's linear deflection in mm: the requested one when positive,
// else 0.1 % of the model's bounding-box diagonal, at least 1e-4 mm; 0.1 mm
// for a model without extent (void box).
double stepDeflection(double requested, bool voidBox, double diagonal);

} // namespace import3d
