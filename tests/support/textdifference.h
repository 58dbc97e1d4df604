#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

// The first line where two texts part, for a readable failure; empty when
// they are the same.
inline QString firstDifference(const QString &a, const QString &b)
{
    const QStringList x = a.split(QLatin1Char('\n'));
    const QStringList y = b.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (x.value(i) != y.value(i)) {
            return QStringLiteral("line %1:\n  written: %2\n  again:   %3")
                .arg(i + 1)
                .arg(x.value(i), y.value(i));
        }
    }
    return QString();
}
