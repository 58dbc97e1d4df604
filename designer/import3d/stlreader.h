#pragma once

#include "mesh.h"

#include <QByteArray>
#include <QString>

namespace import3d {

// STL, binary exactly when the size is 84 + 50 N for the count N in the
// header, else ASCII. The base name names bodies the file leaves unnamed.
LoadedModel readStl(const QByteArray &data, const QString &baseName);
LoadedModel readStlAscii(const QByteArray &data, const QString &baseName);

} // namespace import3d
