#pragma once

#include "tplproject.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace fixture {

inline tpl::Shape wall(int id, const char *name, double x1, double y1, double x2, double y2)
{
    tpl::Shape s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.kind = 0;
    s.material = 0;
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
    tpl::Shape s = wall(id, name, x1, 20, x2, 60);
    s.material = 3;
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

// A guide with a metal wall and one active port fed by the kernel.
inline tpl::Project guide(const char *name, QList<double> frequencies)
{
    tpl::Project p;
    p.name = QString::fromUtf8(name);
    p.signalFile = QStringLiteral("res");
    p.sMatrixFile = QStringLiteral("res");
    p.frequencies = std::move(frequencies);
    p.shapes = {wall(1, "wall", 0, 0, 240, 2)};
    p.ports = {port(2, "in", 0, true)};
    return p;
}

// Frequencies from `first` in steps of `step`.
inline QList<double> frequencyGrid(int count, double first, double step)
{
    QList<double> out;
    for (int i = 0; i < count; ++i)
        out.append(first + i * step);
    return out;
}

// 25 frequencies split ten to a task; the active port takes a short RF
// pulse from its .sig file.
inline tpl::Project pipeline()
{
    tpl::Project p = guide("flt", frequencyGrid(25, 8.0, 0.1));
    p.splitTasks = true;
    p.freqsPerTask = 10;
    tpl::Port &in = p.ports[0];
    in.signalSource = 1;
    in.signal.kind = 3;
    in.signal.f1 = 9;
    in.signal.width = 0.2;
    return p;
}

// Two variants (A leaves out the iris and the second lens) and two
// excited ports.
inline tpl::Project variants(QList<double> frequencies)
{
    tpl::Project p = guide("flt", std::move(frequencies));
    p.patternOn = true;
    p.patternFile = QStringLiteral("pat");
    p.shapes << wall(3, "iris", 118, 2, 122, 30) << formulaLens(4, "lens", "lensmap", 60, 80)
             << formulaLens(6, "blens", "bmap", 150, 170);
    p.ports << port(7, "out", 1, false);
    p.variants = {{QStringLiteral("A"), QStringLiteral("a"), {3, 6}},
                  {QStringLiteral("B"), QStringLiteral("b"), {}}};
    p.excitedPorts = {7, 2};
    return p;
}

// The lens turned about its centre through the angles, after a reference
// step without it.
inline tpl::Project rotation(QList<double> angles)
{
    tpl::Project p = guide("rot", {10});
    p.shapes << formulaLens(4, "lens", "lensmap", 100, 140);
    p.rotationOn = true;
    p.rotatedShapes = {4};
    p.angles = std::move(angles);
    return p;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace fixture

QT_BEGIN_NAMESPACE
// Other fixtures print texts the same way; one definition serves them all.
#ifndef UMX_TEST_PRINTS_QSTRING
#define UMX_TEST_PRINTS_QSTRING
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << "\"" << text.toStdString() << "\"";
}
#endif
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << "\n  " << list.join(QStringLiteral("\n  ")).toStdString();
}
QT_END_NAMESPACE
