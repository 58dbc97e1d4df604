#include "kerneltext.h"

#include "umxi18n.h"

#include <QRegularExpression>

QString translateKernelText(const QString &text)
{
    QString shown = umxi18n::translate(text);
    // The values a template inserts stay as they came; among them only the
    // unit of a quantity is a word of the interface.
    static const QRegularExpression quantity(QStringLiteral("\\(([^()\\s]+) ([^()\\s\\d]+)\\)"));
    QRegularExpressionMatchIterator it = quantity.globalMatch(shown);
    QList<QRegularExpressionMatch> matches;
    while (it.hasNext())
        matches.append(it.next());
    // From the end, so that the earlier positions hold.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        bool number = false;
        m->captured(1).toDouble(&number);
        const QString unit = m->captured(2);
        const QString translated = umxi18n::translate(unit);
        if (number && translated != unit)
            shown.replace(m->capturedStart(2), m->capturedLength(2), translated);
    }
    return shown;
}
