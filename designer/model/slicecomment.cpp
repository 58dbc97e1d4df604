#include "slicecomment.h"

#include "language.h"

#include <QRegularExpression>

namespace tpl {

namespace {

const char kRussian[] = "Геометрия: срез модели %1 плоскостью %2 при %3 = %4 мм";
const char kEnglish[] = "Geometry: slice of model %1 by plane %2 at %3 = %4 mm";

// A whole line of one language, at the start of a description line or
// after the ". " that joins it to the text before; it ends the line or is
// followed by the next sentence.
QRegularExpression linePattern(const char *format)
{
    QString pattern = QRegularExpression::escape(QString::fromUtf8(format));
    pattern.replace(QLatin1String("\\%1"), QLatin1String("([^\\n]+?)"));
    pattern.replace(QLatin1String("\\%2"), QLatin1String("(XY|YZ|XZ)"));
    pattern.replace(QLatin1String("\\%3"), QLatin1String("([XYZ])"));
    pattern.replace(QLatin1String("\\%4"), QLatin1String("(\\S+)"));
    return QRegularExpression(QLatin1String("(?:^|(?<=\\. ))") + pattern + QLatin1String("(?=\\.|$)"),
                              QRegularExpression::MultilineOption);
}

} // namespace

QString sliceComment(const QString &modelFile, const QString &plane, const QString &axis, const QString &offset)
{
    return tr(kRussian, kEnglish).arg(modelFile, plane, axis, offset);
}

QString descriptionInLanguage(const QString &description)
{
    static const QRegularExpression russian = linePattern(kRussian);
    static const QRegularExpression english = linePattern(kEnglish);
    const QRegularExpression &other = isEnglish() ? russian : english;
    QString result;
    qsizetype done = 0;
    for (auto it = other.globalMatch(description); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += description.mid(done, m.capturedStart() - done);
        result += sliceComment(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
        done = m.capturedEnd();
    }
    return result + description.mid(done);
}

} // namespace tpl
