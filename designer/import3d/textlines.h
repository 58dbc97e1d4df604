#pragma once

#include <QByteArray>
#include <QList>

namespace import3d {

// The text formats' shared reading: lines split at line feeds and trimmed
// (so CR LF reads like LF), fields split at runs of white space, numbers in
// the C locale whatever the GUI locale is.
QList<QByteArray> trimmedLines(const QByteArray &data);
QList<QByteArray> blankSeparatedFields(const QByteArray &line);
// The field as a number; false when it is not one.
bool parseNumber(const QByteArray &field, double &value);

} // namespace import3d
