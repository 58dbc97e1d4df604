#pragma once

#include "tplproject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace fixture {

inline tpl::Shape rect(int id, const char *name, int material, double x1, double y1, double x2,
                       double y2)
{
    tpl::Shape s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.kind = 0;
    s.material = material;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// A dielectric rectangle whose map the kernel computes from a formula and
// saves under `file`.
inline tpl::Shape formulaLens(int id, const char *name, const char *file, double x1, double x2)
{
    tpl::Shape s = rect(id, name, 3, x1, 20, x2, 60);
    s.epsProfile = true;
    s.epsFormula = QStringLiteral("2+x");
    s.epsFile = QString::fromUtf8(file);
    return s;
}

inline tpl::Port port(int id, const char *name, int side, bool active)
{
    tpl::Port p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.side = side;
    p.apertureFrom = 20;
    p.apertureTo = 60;
    p.active = active;
    p.amp = 1;
    return p;
}

// The small H-mode task used as the reference layout: a metal strip and one
// active port at 10 GHz.
inline tpl::Project demoProject()
{
    tpl::Project p;
    p.name = QStringLiteral("demo");
    p.signalFile = QStringLiteral("demo");
    p.sMatrixFile = QStringLiteral("demo");
    p.frequencies = {10};
    p.shapes = {rect(1, "wall", 0, 0, 0, 240, 2)};
    p.ports = {port(2, "in", 0, true)};
    return p;
}

// One step of a written task: the comment line above "#STEP" and the step's
// lines from "#STEP" to "#END_STEP".
struct WrittenStep
{
    QString comment;
    QStringList lines;

    bool has(const QString &line) const { return lines.contains(line); }
    QString lineStarting(const QString &head) const
    {
        for (const QString &line : lines) {
            if (line.startsWith(head))
                return line;
        }
        return QString();
    }
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

inline QList<WrittenStep> splitSteps(const QString &task)
{
    QList<WrittenStep> steps;
    const QStringList lines = task.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i) != QLatin1String("#STEP"))
            continue;
        WrittenStep step;
        step.comment = i > 0 ? lines.at(i - 1) : QString();
        for (; i < lines.size(); ++i) {
            step.lines.append(lines.at(i));
            if (lines.at(i) == QLatin1String("#END_STEP"))
                break;
        }
        steps.append(step);
    }
    return steps;
}

// Lines of the header: everything before the first empty line.
inline QStringList headerLines(const QString &header)
{
    QStringList lines = header.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace fixture

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << "\"" << text.toStdString() << "\"";
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << "\n  " << list.join(QStringLiteral("\n  ")).toStdString();
}
QT_END_NAMESPACE
