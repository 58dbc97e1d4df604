#pragma once

#include "sectionshapes.h"

#include <QString>

namespace import3d {

// Reads a remembered material choice ("metal", "magnetic", "absorber",
// "dielectric:<eps>", "skip") over the caller's defaults. False only for an
// empty value: any other word still counts as remembered.
bool parseMaterialSpec(const QString &value, BodyMaterial &out);

// The value a choice is remembered as.
QString materialSpec(const BodyMaterial &choice);

// The settings key of a body or material name; shared by all models, so the
// name is trimmed and lower-cased.
QString materialSettingsKey(const QString &name);

} // namespace import3d
