#include "fieldtexts.h"

#include "sectionparser.h"
#include "taskevaluator.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QSet>

#include <algorithm>

namespace tpl {

namespace {

// The primitive without "_STAT" or "_MOVE": a field means the same in both.
QString blockKind(const QString &keyword)
{
    QString kind = keyword;
    kind.remove(QLatin1String("_STAT"));
    kind.remove(QLatin1String("_MOVE"));
    return kind;
}

// Where each field of `line` from `from` on stands, trimmed, as the kernels
// end fields. A last text without ';' is none.
QList<QPair<qsizetype, qsizetype>> fieldRanges(const QString &line, qsizetype from)
{
    QList<QPair<qsizetype, qsizetype>> ranges;
    for (const FieldSpan &span : fieldSpans(line.mid(from))) {
        if (!span.separated)
            break;
        qsizetype start = from + span.from;
        qsizetype end = from + span.end;
        while (start < end && line.at(start).isSpace())
            ++start;
        while (end > start && line.at(end - 1).isSpace())
            --end;
        ranges.append({start, end});
    }
    return ranges;
}

// The first word of a trimmed line and where the text after it starts.
QStringView firstWord(const QString &line, qsizetype *after)
{
    qsizetype start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < line.size() && !line.at(end).isSpace() && line.at(end) != QLatin1Char(';'))
        ++end;
    if (after)
        *after = end;
    return QStringView(line).mid(start, end - start);
}

struct Replacement
{
    int line;
    qsizetype from;
    qsizetype to;
    QString text;
};

struct Field
{
    int line;
    qsizetype from;
    qsizetype to;
    QString key;
    // The variables the kernels set each time they evaluate the field again
    // (a port's signal at every time step, a medium at every node): its
    // value must not follow them.
    const char *varying = "";
};

// Walks a step's fields in the kernels' order, from their start of the
// variables and from one no step can count on (TaskEvaluator), and decides
// for each field with a kept text whether that text goes back.
class StepRestorer
{
public:
    StepRestorer(const FieldTexts &texts, QStringList &lines)
        : m_texts(texts), m_lines(lines)
    {
    }

    void run()
    {
        // Where any kept text may go: the first two words of its keys. Only
        // those lines are split into fields.
        for (auto kept = m_texts.cbegin(); kept != m_texts.cend(); ++kept)
            m_scopes.insert(kept.key().section(QLatin1Char(' '), 0, 1));
        enum class Section { None, Parm, Topology, Links, Output };
        Section section = Section::None;
        QList<Field> setUp;
        for (int i = 0; i < m_lines.size(); ++i) {
            const QString &line = m_lines.at(i);
            qsizetype after = 0;
            const QString keyword = firstWord(line, &after).toString();
            if (keyword.startsWith(QLatin1Char('#'))) {
                section = keyword == QLatin1String("#PARM")        ? Section::Parm
                    : keyword == QLatin1String("#TOPOLOGY")        ? Section::Topology
                    : keyword == QLatin1String("#LINK_LIST")       ? Section::Links
                    : keyword == QLatin1String("#OUTPUT")          ? Section::Output
                                                                   : Section::None;
                continue;
            }
            switch (section) {
            case Section::Parm: {
                const bool angle = keyword == QLatin1String("ANGLE_UNIT");
                if (!angle && !m_scopes.contains(QLatin1String("#PARM ") + keyword))
                    break;
                const auto ranges = fieldRanges(line, after);
                if (angle) {
                    m_angle = !ranges.isEmpty()
                        && line.mid(ranges[0].first, ranges[0].second - ranges[0].first) == QLatin1String("gradus");
                }
                for (int k = 0; k < ranges.size(); ++k)
                    decide({i, ranges[k].first, ranges[k].second, parmFieldKey(keyword, k)});
                break;
            }
            case Section::Topology:
                if (keyword == QLatin1String("BLOCK"))
                    i = block(i, setUp);
                break;
            case Section::Links: {
                if (keyword != QLatin1String("T"))
                    break;
                const auto ranges = fieldRanges(line, after);
                const int number = ranges.isEmpty()
                    ? 0
                    : line.mid(ranges[0].first, ranges[0].second - ranges[0].first).toInt();
                if (!m_scopes.contains(QStringLiteral("T %1").arg(number)))
                    break;
                for (int k = 1; k < ranges.size(); ++k)
                    decide({i, ranges[k].first, ranges[k].second, linkFieldKey(number, k)});
                break;
            }
            case Section::Output: {
                const QString key = outputFieldKey(keyword, 0);
                if (!m_scopes.contains(key.section(QLatin1Char(' '), 0, 1)))
                    break;
                const auto ranges = fieldRanges(line, after);
                for (int k = 1; k < ranges.size(); ++k)
                    decide({i, ranges[k].first, ranges[k].second, outputFieldKey(keyword, k)});
                break;
            }
            case Section::None:
                break;
            }
        }
        // The kernels evaluate these as they set the step up, after its
        // sections are read.
        for (const Field &field : std::as_const(setUp))
            decide(field);
        std::sort(m_replacements.begin(), m_replacements.end(), [](const Replacement &a, const Replacement &b) {
            return a.line != b.line ? a.line < b.line : a.from > b.from;
        });
        for (const Replacement &r : std::as_const(m_replacements))
            m_lines[r.line].replace(r.from, r.to - r.from, r.text);
    }

private:
    // The block whose "BLOCK n;" line is `at`; returns the index of its
    // last line. Fields the kernels evaluate while they read the block are
    // decided at once, the others go to `setUp`.
    int block(int at, QList<Field> &setUp)
    {
        QString head = m_lines.at(at).trimmed().mid(5);
        const int number = head.left(head.indexOf(QLatin1Char(';'))).trimmed().toInt();
        if (!m_scopes.contains(QStringLiteral("BLOCK %1").arg(number))) {
            int end = at + 1;
            while (end < m_lines.size()) {
                const QStringView word = firstWord(m_lines.at(end), nullptr);
                if (word == QLatin1String("END_B") || word.startsWith(QLatin1Char('#')))
                    break;
                ++end;
            }
            return end;
        }
        QString kind;
        int field = 1;
        int vertex = 0;
        int motion = 0;
        const auto take = [&](int line, const QPair<qsizetype, qsizetype> &range) {
            const int index = field++;
            place({line, range.first, range.second, blockFieldKey(kind, number, index)}, kind, index, setUp);
        };
        int i = at + 1;
        for (; i < m_lines.size(); ++i) {
            const QString &line = m_lines.at(i);
            qsizetype after = 0;
            const QString word = firstWord(line, &after).toString();
            if (word == QLatin1String("END_B") || line.trimmed().startsWith(QLatin1Char('#')))
                break;
            if (kind.isEmpty()) {
                kind = blockKind(word);
                const auto ranges = fieldRanges(line, after);
                // Field 0 is a medium, a profile or a file: only a medium
                // may be written as a number.
                if (!ranges.isEmpty())
                    place({i, ranges[0].first, ranges[0].second, blockFieldKey(kind, number, 0)}, kind, 0, setUp);
                for (const auto &range : ranges.mid(1))
                    take(i, range);
                continue;
            }
            if (kind.startsWith(QLatin1String("POLYGON"))) {
                if (word == QLatin1String("L")) {
                    const auto ranges = fieldRanges(line, after);
                    for (int c = 0; c < std::min<int>(2, int(ranges.size())); ++c)
                        decide({i, ranges[c].first, ranges[c].second, vertexFieldKey(number, vertex, c)});
                    ++vertex;
                } else {
                    for (const auto &range : fieldRanges(line, 0))
                        setUp.append({i, range.first, range.second, motionFieldKey(number, motion++)});
                }
                continue;
            }
            for (const auto &range : fieldRanges(line, 0))
                take(i, range);
        }
        return i;
    }

    // A block field: the kernels read a shape's four coordinates and a
    // port's fields with the block, the rest (a medium, a motion, a file's
    // box) as they set the step up.
    void place(Field f, const QString &kind, int field, QList<Field> &setUp)
    {
        const bool port = kind.startsWith(QLatin1String("INPUT"));
        const bool file = kind.startsWith(QLatin1String("FILE"));
        if (port && (field == 5 || field == 6))
            f.varying = "tf";
        else if (!port && !file && field == 0)
            f.varying = "xyrf";
        if (port || (!file && field >= 1 && field <= 4))
            decide(f);
        else
            setUp.append(f);
    }

    void decide(const Field &f)
    {
        const auto kept = m_texts.constFind(f.key);
        if (kept == m_texts.constEnd())
            return;
        const QString written = m_lines.at(f.line).mid(f.from, f.to - f.from);
        // A formula, a signal file, a macro's parameter: not ours to replace.
        if (!isPlainNumber(written))
            return;
        for (const QString &text : *kept) {
            TaskEvaluator evaluator = m_evaluator;
            const Evaluation once = evaluator.evaluate(text, m_angle);
            if (computes(once, written)
                && (!*f.varying || computes(m_evaluator.constantOver(text, m_angle, f.varying), written))) {
                m_evaluator = evaluator;
                m_replacements.append({f.line, f.from, f.to, text});
                return;
            }
        }
    }

    // The value, whatever the variables no field set hold, is the one the
    // writer wrote as `written`.
    static bool computes(const Evaluation &value, const QString &written)
    {
        if (!value.ok || value.readsUnset)
            return false;
        const double v = value.value;
        return v == written.toDouble() || formatReal(v) == written || formatNumber(v) == written
            || formatTenths(v) == written;
    }

    const FieldTexts &m_texts;
    QStringList &m_lines;
    TaskEvaluator m_evaluator;
    int m_angle = 0;
    QSet<QString> m_scopes;
    QList<Replacement> m_replacements;
};

} // namespace

QString parmFieldKey(const QString &keyword, int field)
{
    return QStringLiteral("#PARM %1 %2").arg(keyword).arg(field);
}

QString blockFieldKey(const QString &keyword, int block, int field)
{
    return QStringLiteral("BLOCK %1 %2 %3").arg(block).arg(blockKind(keyword)).arg(field);
}

QString vertexFieldKey(int block, int vertex, int coordinate)
{
    return QStringLiteral("BLOCK %1 L %2 %3").arg(block).arg(vertex).arg(coordinate);
}

QString motionFieldKey(int block, int field)
{
    return QStringLiteral("BLOCK %1 M %2").arg(block).arg(field);
}

QString linkFieldKey(int block, int field)
{
    return QStringLiteral("T %1 %2").arg(block).arg(field);
}

QString outputFieldKey(const QString &keyword, int field)
{
    QString name = keyword;
    if (name == QLatin1String("FIELD_DISTRIBUTION_M"))
        name = QStringLiteral("FIELD_DISTRIBUTION");
    return QStringLiteral("#OUTPUT %1 %2").arg(name).arg(field);
}

void keepFieldText(FieldTexts &texts, const QString &key, const QString &text)
{
    QString kept = text.trimmed();
    if (kept.isEmpty() || kept.startsWith(QLatin1Char('[')) || isPlainNumber(kept))
        return;
    kept.replace(QLatin1Char('\r'), QLatin1Char(' '));
    kept.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A field that is another text at every step (a sweep written out by
    // hand) keeps its first few: each is tried where the field is written.
    constexpr qsizetype kMostKept = 8;
    QStringList &list = texts[key];
    if (list.size() < kMostKept && !list.contains(kept))
        list.append(kept);
}

void restoreFieldTexts(const Project &project, QStringList &stepLines)
{
    if (project.fieldTexts.isEmpty())
        return;
    StepRestorer(project.fieldTexts, stepLines).run();
}

} // namespace tpl
