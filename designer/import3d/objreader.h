#pragma once

#include "mesh.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace import3d {

// Wavefront OBJ: bodies from groups, objects and material runs, colours from
// the diffuse colours of the material libraries it names, which are looked
// up in `directory` (an empty directory reads no library). A library that
// cannot be read leaves its bodies uncoloured, with a warning.
LoadedModel readObj(const QByteArray &data, const QString &baseName, const QString &directory);

// Material name -> 0xRRGGBB from the Kd lines; empty when the file cannot be
// read, and then `reason` says why.
QMap<QString, uint32_t> readMtl(const QString &path, QString *reason = nullptr);

} // namespace import3d
