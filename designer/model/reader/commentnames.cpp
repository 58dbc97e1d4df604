/*
 * Recovers names that a task keeps only in its comments, and takes apart output names built by the
 * writer. The two comment readers need the text with its comments still in place, so they must see
 * it before anything cuts lines at "!". The suffix strippers mirror the naming rules one suffix at
 * a time and return a name unchanged when its end does not match.
 */
#include "commentnames.h"

#include "modelnames.h"

#include <QRegularExpression>

namespace tpl {

QStringList variantNamesFromComments(const QString &text)
{
    // The name is matched lazily, so it ends at the first known tail: "! variant: thin, excited
    // port 1" gives "thin". [^\S\n] stands for a blank that is not a line end, which keeps a match
    // within its line.
    static const QRegularExpression comment(
        QStringLiteral("^[^\\S\\n]*!.*?(?:вариант|variant): (.+?)"
                       "(?:, возбуждён.*|, excited.*|, FREQ.*|[^\\S\\n]*=====.*)?[^\\S\\n]*$"),
        QRegularExpression::MultilineOption);
    QStringList names;
    QRegularExpressionMatchIterator it = comment.globalMatch(text);
    while (it.hasNext()) {
        const QString name = it.next().captured(1).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QMap<int, QString> blockNamesFromComments(const QString &text)
{
    static const QRegularExpression line(
        QStringLiteral(R"(^[^\S\n]*BLOCK[^\S\n]+(\d+)[^\S\n]*;[^\S\n]*(?:\\\\)?[^\S\n]*![^\S\n]*(.+?)[^\S\n]*$)"),
        QRegularExpression::MultilineOption);
    QMap<int, QString> names;
    QRegularExpressionMatchIterator it = line.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString name = m.captured(2);
        // A comment inside a macro may end with the continuation backslashes, which are no part of
        // the name.
        while (name.endsWith(QLatin1Char('\\')))
            name.chop(1);
        // The Russian comment has an em dash, the English one "--".
        qsizetype cut = name.indexOf(QStringLiteral(" \u2014 "));
        if (cut <= 0)
            cut = name.indexOf(QLatin1String(" -- "));
        // Only the part before the dash is the name: "wall -- metal" gives "wall". A cut at 0
        // would leave nothing, so it is ignored.
        if (cut > 0)
            name.truncate(cut);
        name = name.trimmed();
        if (name.isEmpty())
            continue;
        bool ok = false;
        const int number = m.captured(1).toInt(&ok, 10);
        // Digits too large for an int are filed under number 0.
        names.insert(ok ? number : 0, name);
    }
    return names;
}

QString stripPortSuffix(const QString &name)
{
    static const QRegularExpression suffix(QStringLiteral("_p\\d+$"));
    QString out = name;
    return out.remove(suffix);
}

QString stripFrequencySuffix(const QString &name, double ghz)
{
    if (!(ghz > 0))
        return name;
    // The suffix is rebuilt with the writer's own tag function, so it fits only when `ghz` rounds
    // to the same six digits.
    const QString suffix = QLatin1Char('_') + frequencyTag(ghz);
    return name.endsWith(suffix) ? name.left(name.size() - suffix.size()) : name;
}

QString stripRotationSuffix(const QString &name)
{
    // Matches "_ref", "_a30" and "_am12p5" at the end of the name only.
    static const QRegularExpression suffix(QStringLiteral("_(ref|am?[0-9p]+)$"));
    QString out = name;
    return out.remove(suffix);
}

QString commonPrefix(const QStringList &texts)
{
    if (texts.isEmpty())
        return QString();
    QString prefix = texts.first();
    for (const QString &t : texts) {
        qsizetype n = 0;
        while (n < prefix.size() && n < t.size() && prefix.at(n) == t.at(n))
            ++n;
        prefix.truncate(n);
    }
    return prefix;
}

} // namespace tpl
