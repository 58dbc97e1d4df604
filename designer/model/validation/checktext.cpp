/*
 * Helpers that word messages and test a shape's motion and plasma switches; the port phrases go
 * through fill.
 */
#include "checktext.h"

#include "language.h"
#include "tplport.h"
#include "tplshape.h"

namespace tpl::check {

QString fill(const QString &text, const QStringList &args)
{
    QString out;
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const int n = text.at(i + 1).digitValue();
            // One digit is read, so "%12" gives argument 1 and then "2"; "%0", a non-digit (-1) or
            // a number past the list stays as written.
            if (n >= 1 && n <= args.size()) {
                out += args.at(n - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool isMoving(const Shape &shape)
{
    return shape.vx != 0.0 || shape.vy != 0.0;
}

bool hasPlasma(const Shape &shape)
{
    // Only the switches decide: a value or formula left behind a switched-off one does not count.
    return shape.nOn || shape.bOn || shape.yOn || shape.sigmaOn;
}

QString portNominative(const Port &port)
{
    return fill(::tr("порт «%1»", "port '%1'"), {port.name});
}

QString portGenitive(const Port &port)
{
    return fill(::tr("порта «%1»", "port '%1'"), {port.name});
}

} // namespace tpl::check
