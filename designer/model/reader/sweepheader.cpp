/*
 * Matches the text against one regular expression and converts its five captures into a
 * SweepHeader.
 */
#include "sweepheader.h"

#include <QRegularExpression>
#include <QStringList>

namespace tpl {

SweepHeader parseSweepHeader(const QString &text)
{
    static const QRegularExpression line(
        QStringLiteral(R"(^!\s*%1\s+blocks=([0-9,]*);\s*pivot=([-0-9.eE+]+),([-0-9.eE+]+);\s*angles=([-0-9.eE+,]*);\s*ref=([01]))")
            .arg(QRegularExpression::escape(QStringLiteral("@UXDR-SWEEP"))),
        QRegularExpression::MultilineOption);
    SweepHeader h;
    const QRegularExpressionMatch m = line.match(text);
    // Without a match the default header goes back, with valid still false.
    if (!m.hasMatch())
        return h;
    // Skipping empty parts lets "3,,5," read as blocks 3 and 5.
    for (const QString &block : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        h.blocks.insert(block.toInt(nullptr, 10));
    h.pivot = QPointF(m.captured(2).toDouble(), m.captured(3).toDouble());
    for (const QString &angle : m.captured(4).split(QLatin1Char(','), Qt::SkipEmptyParts))
        h.angles.append(angle.toDouble());
    h.referenceStep = m.captured(5) == QLatin1String("1");
    // The pattern accepts empty lists, so a matching line with "blocks=;" still gives an invalid
    // header.
    h.valid = !h.blocks.isEmpty() && !h.angles.isEmpty();
    return h;
}

} // namespace tpl
