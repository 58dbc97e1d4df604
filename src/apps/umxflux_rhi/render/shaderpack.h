#pragma once

// The field view's baked shader packs, built into the program as resources.

#include <QString>

class QShader;

namespace umxflux {

// The pack ":/umxflux/shaders/<name>.qsb" for a bare shader name such as
// "grid.vert". A missing pack logs a warning and gives an empty shader; one
// that does not deserialise gives the empty shader without a warning.
QShader loadShader(const QString& name);

} // namespace umxflux
