/*
 * Splits the text formats' data into trimmed lines, lines into fields and fields into numbers.
 */
#include "textlines.h"

namespace import3d {

QList<QByteArray> trimmedLines(const QByteArray &data)
{
    QList<QByteArray> lines = data.split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    return lines;
}

QList<QByteArray> blankSeparatedFields(const QByteArray &line)
{
    // An empty or blank line gives one empty field, not an empty list.
    return line.simplified().split(' ');
}

bool parseNumber(const QByteArray &field, double &value)
{
    // QByteArray::toDouble always reads the C locale.
    bool ok = false;
    value = field.toDouble(&ok);
    if (!ok)
        value = 0.0;
    return ok;
}

} // namespace import3d
