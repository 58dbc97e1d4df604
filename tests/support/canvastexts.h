// The canvas texts as the user sees them, checked against the drawing
// worked out here from the project: beside the rulers, over no port disc,
// crossed by no outline, port line or the domain's frame, over no other
// text and inside no other shape but one that holds the labelled shape
// whole.
// And the tasks where dimension texts used to hide the drawing.
#pragma once

#include "canvasgeometry.h"
#include "canvaspainting.h"
#include "geometryview.h"
#include "shapebuilders.h"
#include "tplproject.h"

#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// A text box of the canvas; `plate` lets lines run under it (the hint of an
// empty canvas), `own` is the shape whose dimension it gives.
inline void expectTextClear(const GeometryView *canvas, const QRectF &box, bool plate, const QString &what,
                            const tpl::Shape *own = nullptr)
{
    SCOPED_TRACE(what.toStdString());
    const tpl::Project &p = *canvas->currentProject();
    EXPECT_TRUE(clearOfRulers(canvas->viewport()->size()).contains(box));
    const QTransform t = canvas->viewportTransform();
    for (const tpl::Port &port : p.ports) {
        const QPointF c = t.map(canvas->portCentre(port));
        EXPECT_FALSE(QRectF(c - QPointF(11, 11), QSizeF(22, 22)).intersects(box)) << "over " << port.name.toStdString();
    }
    if (plate)
        return;
    QList<QPolygonF> lines = {t.map(QPolygonF(QRectF(QPointF(p.xMin, p.yMin), QPointF(p.xMax, p.yMax))))};
    for (const tpl::Shape &shape : p.shapes)
        lines << shapePath(shape).toSubpathPolygons(t);
    for (const tpl::Port &port : p.ports) {
        const double plane = port.planePosition(p.xMin, p.xMax, p.yMin, p.yMax);
        const bool upright = tpl::isLeftOrRight(port.side);
        lines << t.map(QPolygonF({upright ? QPointF(plane, port.apertureFrom) : QPointF(port.apertureFrom, plane),
                                  upright ? QPointF(plane, port.apertureTo) : QPointF(port.apertureTo, plane)}));
    }
    for (const QPolygonF &line : lines)
        EXPECT_FALSE(lineCrossesBox(line, box)) << "crossed by a line from " << line.first().x() << ","
                                                << line.first().y();
    if (!own)
        return;
    // Ground is a shape holding every corner of the labelled one's outline;
    // one covering only its middle (a conductor in a ring's hole) is not.
    const QList<QPolygonF> ownOutline = shapePath(*own).toSubpathPolygons();
    for (const tpl::Shape &shape : p.shapes) {
        const QPainterPath path = shapePath(shape);
        const bool holdsOwn = std::all_of(ownOutline.cbegin(), ownOutline.cend(), [&](const QPolygonF &outline) {
            return std::all_of(outline.cbegin(), outline.cend(), [&](QPointF q) { return path.contains(q); });
        });
        if (shape.id == own->id || shape.kind == 3 || holdsOwn)
            continue;
        EXPECT_FALSE(t.map(path).intersects(box)) << "over " << shape.name.toStdString();
    }
}

// The dimension texts of a selected shape, each clear as above and of the
// grips, and none over another.
inline void expectDimensionTextsClear(const GeometryView *canvas, const tpl::Shape &shape,
                                      const QList<CanvasLabel> &labels)
{
    for (int i = 0; i < labels.size(); ++i) {
        expectTextClear(canvas, labels[i].box, labels[i].plate, labels[i].text, &shape);
        EXPECT_FALSE(labels[i].plate) << labels[i].text.toStdString();
        for (const CanvasHandle &grip : canvas->handles())
            EXPECT_FALSE(labels[i].box.contains(canvas->viewportTransform().map(grip.point)))
                << labels[i].text.toStdString();
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
                << labels[i].text.toStdString() << " over " << labels[j].text.toStdString();
    }
}

// The gap in pixels between a text box and its shape's box on the canvas.
inline double gapToShape(const GeometryView *canvas, const tpl::Shape &shape, const QRectF &box)
{
    const tpl::Box b = shape.box();
    const QRectF around =
        canvas->viewportTransform().mapRect(QRectF(QPointF(b.xFrom, b.yFrom), QPointF(b.xTo, b.yTo)));
    const double dx = std::max({0.0, around.left() - box.right(), box.left() - around.right()});
    const double dy = std::max({0.0, around.top() - box.bottom(), box.top() - around.bottom()});
    return std::hypot(dx, dy);
}

// A WR-90 channel (22.86 mm between walls 1.143 thick, DELTA 0.5715) with
// a port at each end a few cells in; irises are added by the caller, from
// id 5 on.
inline tpl::Project wr90Task()
{
    tpl::Project p;
    p.xMax = 80.01;
    p.yMax = 25.146;
    p.delta = 0.5715;
    p.shapes = {rectShape(1, QStringLiteral("Bottom wall"), 0, 0, 80.01, 1.143),
                rectShape(2, QStringLiteral("Top wall"), 0, 24.003, 80.01, 25.146)};
    for (const int side : {0, 1}) {
        tpl::Port port;
        port.id = 3 + side;
        port.name = QStringLiteral("Port %1").arg(1 + side);
        port.side = side;
        port.ownPlanePos = true;
        port.planePos = side == 0 ? 2.286 : 77.724;
        port.apertureFrom = 1.143;
        port.apertureTo = 24.003;
        port.active = side == 0;
        p.ports << port;
    }
    return p;
}

inline tpl::Shape lowerIris()
{
    return rectShape(5, QStringLiteral("Iris 1"), 30.861, 1.143, 31.4325, 7.4295);
}

inline QList<tpl::Shape> upperIrises()
{
    return {rectShape(6, QStringLiteral("Iris 2"), 30.861, 17.7165, 31.4325, 24.003),
            rectShape(7, QStringLiteral("Iris 3"), 48.5775, 17.7165, 49.149, 24.003)};
}

// The default domain with two rectangles side by side.
inline tpl::Project twoRectanglesTask()
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("Rectangle 1"), 19, 10, 79, 60),
                rectShape(2, QStringLiteral("Rectangle 2"), 119, 10, 199, 40)};
    return p;
}
