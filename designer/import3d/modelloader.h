#pragma once

#include "mesh.h"

#include <QString>

namespace import3d {

// Reads a model, the reader picked by the file's suffix in any letter case.
// Success is an empty error.
LoadedModel loadModelFile(const QString &path);

// Filter for a file-open dialog, in the current language; offers STEP only
// when a STEP reader is registered.
QString modelFileFilter();
bool stepImportAvailable();

// The STEP reader lives in a library of its own, with a heavy dependency;
// it registers itself here so that loading does not link it.
using StepReader = LoadedModel (*)(const QString &path);
void registerStepReader(StepReader reader);

} // namespace import3d
