/*
 * Turns a task into one string by walking its members in a fixed order. projectText writes the
 * task's own members first, then appends shapeText for each shape and portText for each port, and
 * all three collect their lines in a Lines object. Values pass through the small formatters, so
 * equal values give equal text. A member takes part in a comparison only if it is named here, so a
 * new one must be added by hand.
 */
#pragma once

// Every field of a task as text, one field a line, so two tasks compare as
// wholes and a failure names the field that differs.

#include "tplproject.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace projecttext {

inline QString num(double v)
{
    // 17 significant digits tell any two different finite doubles apart: 0.1 becomes
    // 0.10000000000000001, while 0.5 stays 0.5.
    return QString::number(v, 'g', 17);
}

inline QString point(QPointF p)
{
    // QString::number ignores the locale and writes a decimal point, so the comma can only be the
    // separator: (0.5, 2) gives "0.5,2".
    return num(p.x()) + QLatin1Char(',') + num(p.y());
}

// The brackets keep an empty list visible as "[]". The formatter is deduced from its name, so one
// passed by name, such as num or point, must not be overloaded.
template <typename T, typename F>
QString listOf(const QList<T> &list, F one)
{
    QStringList parts;
    for (const T &item : list)
        parts << one(item);
    return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

inline QString numbers(const QList<double> &list)
{
    return listOf(list, num);
}

inline QString ints(const QList<int> &list)
{
    // QString::number is overloaded and cannot be passed by name, hence the lambda.
    return listOf(list, [](int v) { return QString::number(v); });
}

inline QString points(const QList<QPointF> &list)
{
    return listOf(list, point);
}

class Lines
{
public:
    explicit Lines(QString prefix) : prefix(std::move(prefix)) {}
    // Returns the object itself so that calls chain. The value goes in unescaped, so a text with a
    // line break spreads over several lines.
    Lines &operator()(const char *field, const QString &value)
    {
        text += prefix + QLatin1String(field) + QLatin1String(" = ") + value + QLatin1Char('\n');
        return *this;
    }
    // The overloads match double, int and bool exactly; a 64-bit or unsigned integer would be
    // ambiguous and needs a cast.
    Lines &operator()(const char *field, double value) { return (*this)(field, num(value)); }
    Lines &operator()(const char *field, int value) { return (*this)(field, QString::number(value)); }
    Lines &operator()(const char *field, bool value)
    {
        // Both branches must be QString: a plain literal would convert to bool and call this same
        // overload without end.
        return (*this)(field, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    QString text;

private:
    QString prefix;
};

// Members are written whatever the kind, so a difference in one that the kind may not use still
// shows.
inline QString shapeText(const tpl::Shape &s, const QString &prefix)
{
    Lines l(prefix);
    l("id", s.id)("name", s.name)("kind", s.kind)("material", s.material)("eps", s.eps);
    l("epsProfile", s.epsProfile)("epsFromFile", s.epsFromFile)("epsFormula", s.epsFormula);
    l("epsFile", s.epsFile)("ownOrigin", s.ownOrigin)("origin", point(s.origin));
    l("nOn", s.nOn)("nValue", s.nValue)("nFile", s.nFile)("bFile", s.bFile)("yFile", s.yFile);
    l("bOn", s.bOn)("bValue", s.bValue)("bExact", s.bExact)("yOn", s.yOn)("yValue", s.yValue);
    l("sigmaOn", s.sigmaOn)("sigmaValue", s.sigmaValue)("nFormula", s.nFormula);
    l("bFormula", s.bFormula)("yFormula", s.yFormula)("sigmaFormula", s.sigmaFormula);
    l("plasmaOwnOrigin", s.plasmaOwnOrigin)("plasmaOrigin", point(s.plasmaOrigin));
    l("x1", s.x1)("x2", s.x2)("y1", s.y1)("y2", s.y2);
    // Sides share one label and are told apart by their order alone.
    for (const tpl::RectSide &side : s.sides)
        l("side", QStringLiteral("%1 %2 %3").arg(side.present).arg(side.ownMaterial).arg(side.material));
    l("centre", point(s.centre))("innerRadius", s.innerRadius)("outerRadius", s.outerRadius);
    l("startAngle", s.startAngle)("endAngle", s.endAngle)("vertices", points(s.vertices));
    l("vx", s.vx)("vy", s.vy);
    return l.text;
}

inline QString portText(const tpl::Port &p, const QString &prefix)
{
    Lines l(prefix);
    l("id", p.id)("name", p.name)("side", p.side)("apertureFrom", p.apertureFrom);
    l("apertureTo", p.apertureTo)("planePos", p.planePos)("ownPlanePos", p.ownPlanePos);
    l("active", p.active)("waveType", p.waveType)("signalSource", p.signalSource)("pulse", p.pulse);
    l("amp", p.amp)("phase", p.phase)("pulseCentre", p.pulseCentre)("pulseDuration", p.pulseDuration);
    // The dotted label separates the two amplitudes: "port[0].amp" and "port[0].signal.amp".
    const tpl::Signal &g = p.signal;
    l("signal.kind", g.kind)("signal.amp", g.amp)("signal.start", g.start)("signal.dur", g.dur);
    l("signal.f1", g.f1)("signal.f2", g.f2)("signal.tones", g.tones)("signal.periods", g.periods);
    l("signal.width", g.width)("signal.rise", g.rise)("signal.fall", g.fall)("signal.expr", g.expr);
    l("signal.table", points(g.table))("signal.freqTones", numbers(g.freqTones));
    l("sigName", p.sigName)("eps", p.eps)("epsFromMedium", p.epsFromMedium);
    return l.text;
}

inline QString projectText(const tpl::Project &p)
{
    // Braces are needed: with QString() this line would declare a function.
    Lines l(QString{});
    l("name", p.name)("description", p.description)("kernel", p.kernel)("canvasUnit", p.canvasUnit);
    l("xMin", p.xMin)("xMax", p.xMax)("yMin", p.yMin)("yMax", p.yMax)("delta", p.delta);
    l("runTime", p.runTime)("frequencies", numbers(p.frequencies))("signalFile", p.signalFile);
    l("topology", p.topology)("fieldExport", p.fieldExport)("sMatrixOn", p.sMatrixOn);
    l("sMatrixFile", p.sMatrixFile)("sMatrixFrom", p.sMatrixFrom)("sMatrixTo", p.sMatrixTo);
    l("sMatrixLimitWideband", p.sMatrixLimitWideband)("patternOn", p.patternOn);
    l("patternFile", p.patternFile)("patternFrom", p.patternFrom)("patternTo", p.patternTo);
    l("timeKey", p.timeKey)("excitedPorts", ints(p.excitedPorts))("rotationOn", p.rotationOn);
    l("rotatedShapes", ints(p.rotatedShapes))("autoPivot", p.autoPivot)("pivot", point(p.pivot));
    l("angles", numbers(p.angles))("referenceStep", p.referenceStep)("splitTasks", p.splitTasks);
    l("freqsPerTask", p.freqsPerTask);
    // A variant reads as "name|suffix|[1 2]".
    for (const tpl::Variant &v : p.variants)
        l("variant", v.name + QLatin1Char('|') + v.suffix + QLatin1Char('|') + ints(v.disabledShapes));
    for (auto kept = p.fieldTexts.cbegin(); kept != p.fieldTexts.cend(); ++kept)
        l("fieldText", kept.key() + QLatin1Char('|') + kept.value().join(QLatin1Char('|')));
    QString text = l.text;
    // The index is the place in the list, not the id, so the same shapes in another order compare
    // as different: a first shape with id 7 gives "shape[0].id = 7".
    for (qsizetype i = 0; i < p.shapes.size(); ++i)
        text += shapeText(p.shapes.at(i), QStringLiteral("shape[%1].").arg(i));
    for (qsizetype i = 0; i < p.ports.size(); ++i)
        text += portText(p.ports.at(i), QStringLiteral("port[%1].").arg(i));
    return text;
}

} // namespace projecttext
