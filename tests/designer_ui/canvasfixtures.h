#pragma once

#include "geometryview.h"
#include "shapebuilders.h"
#include "tplproject.h"

#include <QCoreApplication>

#include <QList>
#include <QPointF>
#include <QString>

// Small shape builders for the canvas tests.
inline tpl::Shape circleShape(int id, const QString &name, QPointF centre, double outer,
                              double inner = 0.0, double from = 0.0, double to = 2 * M_PI)
{
    tpl::Shape s;
    s.id = id;
    s.name = name;
    s.kind = 1;
    s.centre = centre;
    s.outerRadius = outer;
    s.innerRadius = inner;
    s.startAngle = from;
    s.endAngle = to;
    return s;
}

inline tpl::Shape polyShape(int id, const QString &name, const QList<QPointF> &vertices, bool closed)
{
    tpl::Shape s;
    s.id = id;
    s.name = name;
    s.kind = closed ? 2 : 3;
    s.vertices = vertices;
    return s;
}

inline tpl::Shape formulaShape(tpl::Shape s, const QString &formula)
{
    s.material = 3;
    s.epsProfile = true;
    s.epsFormula = formula;
    return s;
}

// An active port on the left boundary fed by the record's own tone comb
// (3...4.8 GHz, 40 ns from 0).
inline tpl::Port combPort(double from = 0, double to = 40)
{
    tpl::Port p;
    p.id = 1;
    p.name = QStringLiteral("in");
    p.apertureFrom = from;
    p.apertureTo = to;
    p.active = true;
    p.signalSource = 1;
    p.amp = 1;
    return p;
}

// Shown, so the viewport has its size before the view is fitted.
inline void showWith(GeometryView &view, tpl::Project &project, QSize size)
{
    view.resize(size);
    view.setProject(&project);
    view.show();
    QCoreApplication::processEvents();
}
