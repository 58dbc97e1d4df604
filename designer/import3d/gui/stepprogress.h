#pragma once

#include "mesh.h"

#include <QString>

// Reads a STEP file in the reader program (stepchild.h) while a modal
// progress window shows the time taken against the limit and offers Cancel;
// the designer's window stays as it was whatever becomes of the child. The
// designer registers it as its STEP reader.
import3d::LoadedModel readStepWithProgress(const QString &path);
