#pragma once

#include "mesh.h"

#include <QByteArray>

namespace import3d {

// A read model as the STEP reader program hands it to the designer: binary,
// little-endian, versioned; texts as UTF-16 code units, so names come back
// exactly as the reader made them, and coordinates as the reader's doubles.
QByteArray encodeModelHandoff(const LoadedModel &model);

// False, with the model left empty, unless the bytes are one whole handoff
// of this version: every count is checked against the bytes left before
// anything is allocated, every corner indexes a vertex and every body's
// triangles exist.
bool decodeModelHandoff(const QByteArray &bytes, LoadedModel *model);

} // namespace import3d
