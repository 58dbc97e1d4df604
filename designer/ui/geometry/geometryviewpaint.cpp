/*
 * Paints the canvas contents over the scene and works out the texts that go with them.
 * drawForeground sets the order: media, walls, rotation preview and ports, then the editing aids,
 * with rulers and colour bar on top. Geometry is drawn in scene coordinates with pens of fixed
 * pixel width, while texts, grips and markers are placed in device pixels after a resetTransform.
 * Texts and boxes come from const methods such as dimensionLabels, rulerLabels and emptyHint,
 * which the painting methods call. paintGesture serves both the picture and the tip text.
 */
#include "geometryview.h"

#include "appsettings.h"
#include "canvasgeometry.h"
#include "canvaspainting.h"
#include "language.h"
#include "modelnames.h"
#include "palettes.h"
#include "shapegeometry.h"
#include "tplproject.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

QFont smallerFont(const QFont &base)
{
    // pointSizeF is not positive for a font sized in pixels, so 9 is assumed then. A base of 9
    // gives 7.5, and one of 8 gives 7, the lower limit.
    QFont f = base;
    const double size = base.pointSizeF() > 0 ? base.pointSizeF() : 9.0;
    f.setPointSizeF(std::max(7.0, size - 1.5));
    return f;
}

QPen cosmeticPen(const QColor &colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    // A cosmetic pen keeps its width in pixels at whatever zoom, so outlines neither swell nor
    // vanish as the view is scaled.
    pen.setCosmetic(true);
    return pen;
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

void appendLine(QString &text, const QString &line)
{
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += line;
}

QPointF rounded(QPointF p)
{
    // Markers drawn around a whole pixel stay crisp and keep their shape while the view scrolls by
    // fractions.
    return QPointF(std::round(p.x()), std::round(p.y()));
}

// A patch of the canvas background under a text that found no free place,
// so that the lines it lies over do not run through its letters.
void drawPlate(QPainter *painter, const QRectF &box)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(canvascolors::background, 235));
    painter->drawRoundedRect(box.adjusted(-4, -2, 4, 2), 5, 5);
    painter->restore();
}

} // namespace

QPointF GeometryView::toDevice(QPointF scenePoint) const
{
    return viewportTransform().map(scenePoint);
}

QPointF GeometryView::toScene(QPointF devicePoint) const
{
    return viewportTransform().inverted().map(devicePoint);
}

// The order of the calls is the order of the layers. Later helpers such as paintRotationPreview
// and paintPort use project without asking, so the check here has to stay first.
void GeometryView::drawForeground(QPainter *painter, const QRectF &)
{
    if (!project)
        return;
    clipToViewport(painter);
    // Shapes wholly off the view are skipped; the margin covers the widest
    // outline with its caps.
    const double s = viewScale();
    // Eight pixels turned into scene units: at 4 pixels a unit the margin is 2. If the painter is
    // not drawing the viewport, visible stays invalid and no shape is skipped.
    const double margin = s > 0.0 ? 8.0 / s : 0.0;
    const QRectF visible = s > 0.0 && paintsViewport(painter)
                               ? mapToScene(viewport()->rect()).boundingRect().adjusted(-margin, -margin, margin, margin)
                               : QRectF();
    const auto draw = [&](const tpl::Shape &shape) {
        if (!visible.isValid() || !shapeOutsideView(shape, visible))
            paintShape(painter, shape);
    };
    // Walls always lie over media.
    for (const tpl::Shape &shape : project->shapes) {
        if (!shape.isWallLike())
            draw(shape);
    }
    for (const tpl::Shape &shape : project->shapes) {
        if (shape.isWallLike())
            draw(shape);
    }
    paintRotationPreview(painter);
    for (const tpl::Port &port : project->ports)
        paintPort(painter, port);
    // A read-only view shows the objects alone; frame, dimensions, grips, tip, rulers and colour
    // bar belong to editing.
    if (readOnly)
        return;

    const double m = project->patternMargin();
    const double W = project->xMax - project->xMin;
    const double H = project->yMax - project->yMin;
    // The frame lies one margin inside the domain and is drawn only if something is left between
    // the margins: a width of 10 leaves 2 with a margin of 4 and nothing with 5.
    if (project->patternOn && project->delta > 0 && W > 2 * m && H > 2 * m) {
        painter->setPen(cosmeticPen(canvascolors::accent, 1.2, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(QPointF(project->xMin + m, project->yMin + m),
                                 QPointF(project->xMax - m, project->yMax - m)));
    }
    const int k = selection.kind;
    if (k == SelectionKind::Shape || k == SelectionKind::Side || k == SelectionKind::Vertex) {
        if (const tpl::Shape *shape = findShape(selection.id))
            paintDimensions(painter, *shape);
    }
    paintHandles(painter);
    paintFeedback(painter);
    painter->save();
    // From here on coordinates are viewport pixels. Rulers and colour bar come after the drawing
    // so that shapes scrolled beneath them are covered.
    painter->resetTransform();
    paintRulers(painter);
    paintColorBar(painter);
    if (project->shapes.isEmpty() && project->ports.isEmpty() && points.isEmpty()) {
        const CanvasLabel hint = emptyHint();
        if (hint.plate)
            drawPlate(painter, hint.box);
        painter->setFont(emptyHintFont());
        painter->setPen(canvascolors::removed);
        painter->drawText(hint.box, Qt::AlignCenter | Qt::TextWordWrap, hint.text);
    }
    painter->restore();
}

// Used for measuring in emptyHint and for drawing in drawForeground; the two have to agree or the
// text would not fit its box.
QFont GeometryView::emptyHintFont() const
{
    QFont f = font();
    f.setPointSizeF((f.pointSizeF() > 0 ? f.pointSizeF() : 9.0) + 1);
    return f;
}

CanvasLabel GeometryView::emptyHint() const
{
    const QString text = emptyCanvasHint();
    if (!project)
        return {text, {}, false};
    const QFontMetricsF fm(emptyHintFont());
    const QRectF domain = viewportTransform().mapRect(
        QRectF(QPointF(project->xMin, project->yMin), QPointF(project->xMax, project->yMax)));
    const LabelPlace place = emptyHintPlace(viewport()->size(), domain, [&](double width) {
        // The callback tells emptyHintPlace how large the text is when wrapped to a given width.
        // The height of 1e6 stands for unlimited, so only the width forces line breaks.
        return fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignCenter | Qt::TextWordWrap, text).size();
    });
    return {text, place.box, place.plate};
}

// Builds a shape from the bottom up: flat fill, outline, eps image, hatches, and a line for the
// vector (vx, vy). A shape with a gradient gets no flat fill, so without an image it shows its
// outline only.
void GeometryView::paintShape(QPainter *painter, const tpl::Shape &shape)
{
    // A selected vertex or side also marks its whole shape as selected; members of the group count
    // too.
    const bool selected = (shape.id == selection.id && selection.kind != SelectionKind::Port)
                          || multiSelection.contains(shape.id);
    const bool gradient = shape.hasEpsProfile() && !shape.epsFromFile && appSettings().epsGradient;
    const bool wall = shape.isWallLike();
    const QColor c = shapeBaseColor(shape);
    const QPen outline = selected ? cosmeticPen(c, 3) : wall ? cosmeticPen(c, 1.9) : cosmeticPen(withAlpha(c, 150), 1);
    const QPainterPath path = shapePath(shape);

    if (!wall && !gradient) {
        // The antialiased outline covers the fill's edge; an aliased fill
        // keeps a canvas of thousands of shapes quick to repaint.
        const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(c, 62));
        painter->drawPath(path);
        painter->setRenderHint(QPainter::Antialiasing, smooth);
    }
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    // The sides of a wall rectangle may be absent or differ in material, which a single path could
    // not show.
    if (shape.kind == 0 && wall)
        paintWallSides(painter, shape, selected);
    else
        painter->drawPath(path);

    if (gradient) {
        if (const EpsImageEntry *e = epsImage(shape)) {
            painter->save();
            // The clip is set while the scene transform is in force and keeps its place after
            // resetTransform, so the image is cut to the shape though it is drawn in device
            // pixels.
            painter->setClipPath(path);
            // Row 0 is the top of the box: draw it upright in device space.
            const QRectF device = painter->transform().mapRect(QRectF(e->box[0], e->box[1], e->box[2], e->box[3]));
            painter->resetTransform();
            painter->drawImage(device, e->image);
            painter->restore();
            // The image covers the inner half of the outline, so that is drawn again.
            painter->drawPath(path);
        }
    }

    if (shape.bOn || shape.yOn || shape.sigmaOn) {
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        shape.bounds(&x0, &x1, &y0, &y1);
        painter->save();
        painter->setClipPath(path);
        // The spacing follows the size of the box: 8 by 6 gives a step of 1. The lower limit keeps
        // the step above zero, without which the loop below would not end for a box of no size.
        const double step = std::max((x1 - x0 + y1 - y0) / 14, 1e-6);
        if (shape.bOn)
            drawHatch(painter, x0, x1, y0, y1, step, canvascolors::plasmaB, HatchDirection::Falling);
        if (shape.yOn)
            drawHatch(painter, x0, x1, y0, y1, step, canvascolors::plasmaY, HatchDirection::Rising);
        if (shape.sigmaOn) {
            painter->setPen(cosmeticPen(canvascolors::sigmaHatch, 1.2));
            for (long i = 0;; ++i) {
                // Lines start half a step in, so a height of 6 with step 1 has them at 0.5 to 5.5.
                // Multiplying by i avoids the error that repeated adding would build up, and the
                // negated test also ends the loop on a NaN.
                const double y = y0 + step / 2 + i * step;
                if (!(y < y1))
                    break;
                painter->drawLine(QPointF(x0, y), QPointF(x1, y));
            }
        }
        painter->restore();
        painter->setPen(outline);
    }

    if (shape.vx != 0.0 || shape.vy != 0.0) {
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        shape.bounds(&x0, &x1, &y0, &y1);
        const QPointF centre((x0 + x1) / 2, (y0 + y1) / 2);
        painter->setPen(cosmeticPen(canvascolors::accent, 2));
        // The vector is drawn in scene units from the middle of the bounding box, so its length on
        // screen grows with the zoom.
        painter->drawLine(centre, centre + QPointF(shape.vx, shape.vy));
    }
}

void GeometryView::paintWallSides(QPainter *painter, const tpl::Shape &shape, bool selected)
{
    const bool sideSelection = selection.kind == SelectionKind::Side;
    for (int i = 0; i < 4; ++i) {
        if (!shape.sides[size_t(i)].present)
            continue;
        double width = 1.9;
        // With one side selected, that side is 4.5 wide on its own shape and 3 on the other
        // members of the group, while the remaining sides keep 1.9. With whole shapes selected,
        // the sides are drawn 3 wide.
        if (selected) {
            if (sideSelection && selection.part == i)
                width = selection.id == shape.id ? 4.5 : 3;
            else if (!sideSelection)
                width = 3;
        } else if (sideSelection && selection.id == shape.id && selection.part == i) {
            width = 4.5;
        }
        painter->setPen(cosmeticPen(materialColor(shape.sideMaterial(i)), width));
        painter->drawLine(shape.sideStart(i), shape.sideEnd(i));
    }
    // A removed side stays visible as a dotted trace.
    painter->setPen(cosmeticPen(canvascolors::removed, 1, Qt::DotLine));
    for (int i = 0; i < 4; ++i) {
        if (!shape.sides[size_t(i)].present)
            painter->drawLine(shape.sideStart(i), shape.sideEnd(i));
    }
}

void GeometryView::paintPort(QPainter *painter, const tpl::Port &port)
{
    const QPointF c = portCentre(port);
    const bool selected = selection.kind == SelectionKind::Port && selection.id == port.id;
    const QColor S = port.active ? canvascolors::activePort : canvascolors::passivePort;
    painter->setPen(cosmeticPen(S, selected ? 6.5 : 4));
    painter->drawLine(portAperture(port));
    painter->setPen(cosmeticPen(canvascolors::activePort, 2));
    for (const QLineF &line : portArrow(port))
        painter->drawLine(line);

    const QPointF p = rounded(toDevice(c));
    // The disc keeps its 22 pixels at whatever zoom, while the aperture and arrow above scale with
    // the drawing. Tick and cross tell active from passive ports without relying on colour.
    painter->save();
    painter->resetTransform();
    painter->setBrush(S);
    painter->setPen(QPen(canvascolors::background, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(QRectF(p - QPointF(11, 11), QSizeF(22, 22)));
    painter->setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (port.active) {
        const QPointF tick[3] = {p + QPointF(-4.62, 0), p + QPointF(-1.1, 3.96), p + QPointF(4.95, -4.18)};
        painter->drawPolyline(tick, 3);
    } else {
        painter->drawLine(p + QPointF(-3.96, -3.96), p + QPointF(3.96, 3.96));
        painter->drawLine(p + QPointF(-3.96, 3.96), p + QPointF(3.96, -3.96));
    }
    painter->restore();
}

// For a left or right port the aperture runs along y at a fixed x; for the others it runs along x
// at a fixed y. paintPort and textObstacles share it, so labels avoid the line that is really
// drawn.
QLineF GeometryView::portAperture(const tpl::Port &port) const
{
    const double plane = port.planePosition(project->xMin, project->xMax, project->yMin, project->yMax);
    if (tpl::isLeftOrRight(port.side))
        return QLineF(plane, port.apertureFrom, plane, port.apertureTo);
    return QLineF(port.apertureFrom, plane, port.apertureTo, plane);
}

QList<QLineF> GeometryView::portArrow(const tpl::Port &port) const
{
    if (!port.active)
        return {};
    // The arrow is a twentieth of the domain's longer side: 2 for a domain of 40 by 20. A passive
    // port has none.
    const double u = 0.05 * std::max(project->xMax - project->xMin, project->yMax - project->yMin);
    QPointF d;
    switch (port.side) {
    case 0: d = QPointF(u, 0); break;
    case 1: d = QPointF(-u, 0); break;
    case 2: d = QPointF(0, -u); break;
    case 3: d = QPointF(0, u); break;
    default: break;
    }
    const QPointF c = portCentre(port);
    // n is d turned by a right angle, and the barbs run from the tip back to 0.6 d, 0.3 n to
    // either side. For d = (2, 0) they end at (1.2, 0.6) and (1.2, -0.6), counted from the centre.
    const QPointF n(-d.y(), d.x());
    return {QLineF(c, c + d), QLineF(c + d, c + 0.6 * d + 0.3 * n), QLineF(c + d, c + 0.6 * d - 0.3 * n)};
}

// Gathers, in device pixels, what a label should keep clear of: marks are grips and port discs,
// lines are outlines, and areas are the insides of other shapes. boxes are the places the labels
// may take and limit which shapes are looked at. Without own no areas are collected.
CanvasObstacles GeometryView::textObstacles(const QList<QRectF> &boxes, const tpl::Shape *own) const
{
    CanvasObstacles o;
    if (!project)
        return o;
    const QTransform t = viewportTransform();
    // The grips of the selection and the port discs, with a little air.
    for (const CanvasHandle &h : handles()) {
        const double r = h.code == 300 ? 11 : 6;
        o.marks << QRectF(rounded(toDevice(h.point)) - QPointF(r, r), QSizeF(2 * r, 2 * r));
    }
    const auto line = [&t](const QLineF &l) { return QPolygonF({t.map(l.p1()), t.map(l.p2())}); };
    for (const tpl::Port &port : project->ports) {
        o.marks << QRectF(rounded(toDevice(portCentre(port))) - QPointF(13, 13), QSizeF(26, 26));
        o.lines << line(portAperture(port));
        for (const QLineF &l : portArrow(port))
            o.lines << line(l);
    }
    const QRectF domain(QPointF(project->xMin, project->yMin), QPointF(project->xMax, project->yMax));
    // The edge of the domain counts as a line, as does the pattern frame below under the same
    // condition that drawForeground uses to draw it.
    o.lines << t.map(QPolygonF(domain));
    const double m = project->patternMargin();
    if (project->patternOn && project->delta > 0 && domain.width() > 2 * m && domain.height() > 2 * m)
        o.lines << t.map(QPolygonF(domain.adjusted(m, m, -m, -m)));
    // A shape that holds the labelled one whole is the ground it stands on:
    // a text of it may lie inside, as on a substrate. One that only covers
    // its middle (a conductor in a ring's hole) is not: a text there would
    // read as that shape's.
    // Outlines only of the shapes that reach a box: a canvas of thousands of
    // shapes stays quick while a large one is selected.
    QList<QRectF> near;
    // Boxes come in device pixels but shapeOutsideView compares in scene coordinates, so they are
    // mapped back, widened by 4 pixels for outlines passing close by.
    for (const QRectF &box : boxes)
        near << t.inverted().mapRect(box.adjusted(-4, -4, 4, 4));
    for (const tpl::Shape &shape : project->shapes) {
        // Skipped only if the shape misses all the boxes; with an empty list no shape is outlined.
        if (std::none_of(near.cbegin(), near.cend(), [&](const QRectF &r) { return !shapeOutsideView(shape, r); }))
            continue;
        const QPainterPath path = shapePath(shape);
        o.lines << path.toSubpathPolygons(t);
        // A polyline has no inside.
        if (own && shape.id != own->id && shape.kind != 3 && !liesWithin(*own, shape))
            o.areas << t.map(path);
    }
    return o;
}

// Works in three steps: each kind of shape makes its requests with a list of centres in order of
// preference, the boxes those centres give are collected to find the obstacles, and placeLabels
// settles on the places. A rectangle makes two requests, a circle one, and a line or polygon one
// unless it has no vertices.
QList<CanvasLabel> GeometryView::dimensionLabels(const tpl::Shape &shape) const
{
    if (!project)
        return {};
    const double u = tpl::unitToMm(units, 1.0);
    const QString unit = tpl::unitName(units);
    const auto length = [&](double v) { return QString::number(v / u, 'g', 6); };
    const QFontMetricsF fm(font());
    const QRectF clear = clearOfRulers(viewport()->size());
    const auto device = [&](double x, double y) { return rounded(toDevice(QPointF(x, y))); };
    const QRectF domain = QRectF(device(project->xMin, project->yMin), device(project->xMax, project->yMax)).normalized();
    // Each text goes to the first of its places that is free: beside the
    // shape, the usual place first; then out of the domain in line with the
    // shape.
    // A place missed by a few pixels in a crowded drawing is tried again a
    // little along the edge the text measures.
    QList<LabelRequest> requests;
    const auto request = [&](const QString &text, QPointF anchor, Qt::Orientation along,
                             const std::function<QList<QPointF>(double, double)> &centres) {
        // The size leaves 8 pixels of width and 2 of height around the text. centres receives half
        // of it, so a place can be written as a gap from an edge plus half the text.
        const QSizeF size(fm.horizontalAdvance(text) + 8, fm.height() + 2);
        // A neighbouring try shifts the text by a quarter of its own size, so an 80 pixel wide
        // label moves by 20 along a horizontal edge.
        const QPointF step = along == Qt::Horizontal ? QPointF(size.width() / 4, 0) : QPointF(0, size.height() / 4);
        requests << LabelRequest{text, size,
                                 withNeighbours(centres(size.width() / 2, size.height() / 2), step)
                                     + outsideDomainCentres(size, anchor, domain, along)};
    };
    switch (shape.kind) {
    case 0: {
        const double xm = (shape.x1 + shape.x2) / 2, ym = (shape.y1 + shape.y2) / 2;
        // Bottom and top are meant as seen on screen, where the smaller scene y lies lower. In
        // device pixels y grows downwards, so adding to y moves a place further below.
        const QPointF bottom = device(xm, std::min(shape.y1, shape.y2));
        const QPointF top = device(xm, std::max(shape.y1, shape.y2));
        const QPointF left = device(std::min(shape.x1, shape.x2), ym);
        const QPointF right = device(std::max(shape.x1, shape.x2), ym);
        // After the usual places: further out, then beside the ends, so
        // that a wall along the domain's edge or a port beside the shape
        // leaves some place free.
        const QPointF middle = device(xm, ym);
        request(QStringLiteral("%1 %2").arg(length(shape.x2 - shape.x1), unit), middle, Qt::Horizontal,
                [&](double, double hh) {
                    return QList<QPointF>{bottom + QPointF(0, 16), bottom - QPointF(0, 7 + hh),
                                          top - QPointF(0, 7 + hh), bottom + QPointF(0, 20 + 2 * hh),
                                          top - QPointF(0, 11 + 3 * hh)};
                });
        request(QStringLiteral("%1 %2").arg(length(shape.y2 - shape.y1), unit), middle, Qt::Vertical,
                [&](double hw, double hh) {
                    return QList<QPointF>{left + QPointF(-78, 0),
                                          left - QPointF(8 + hw, 0),
                                          right + QPointF(8 + hw, 0),
                                          left + QPointF(8 + hw, 0),
                                          QPointF(left.x() + 8 + hw, top.y() - 7 - hh),
                                          QPointF(left.x() + 8 + hw, bottom.y() + 7 + hh),
                                          QPointF(right.x() - 8 - hw, top.y() - 7 - hh),
                                          QPointF(right.x() - 8 - hw, bottom.y() + 7 + hh),
                                          left - QPointF(38 + hw, 0),
                                          right + QPointF(38 + hw, 0)};
                });
        break;
    }
    case 1: {
        const QPointF c = device(shape.centre.x(), shape.centre.y());
        // The radius is measured in pixels between two mapped points, so it follows the zoom. The
        // absolute value lets a negative radius still give a point on the right.
        const double r = QLineF(c, device(shape.centre.x() + std::abs(shape.outerRadius), shape.centre.y())).length();
        request(QStringLiteral("R %1 %2").arg(length(shape.outerRadius), unit), c, Qt::Horizontal,
                [&](double hw, double hh) {
                    return QList<QPointF>{c, c + QPointF(0, r + 7 + hh), c + QPointF(r + 8 + hw, 0),
                                          c - QPointF(r + 8 + hw, 0), c - QPointF(0, r + 7 + hh)};
                });
        break;
    }
    default: {
        const int n = int(shape.vertices.size());
        if (n == 0)
            break;
        double L = 0;
        for (int i = 1; i < n; ++i)
            L += QLineF(shape.vertices[i - 1], shape.vertices[i]).length();
        // The closing edge of a polygon is not among the stored pairs and is added here: corners
        // that make sides of 3, 4 and 5 give 12, where the open line would give 7.
        if (shape.kind == 2 && n > 2)
            L += QLineF(shape.vertices.last(), shape.vertices.first()).length();
        const QPointF p = device(shape.vertices.first().x(), shape.vertices.first().y());
        const tpl::Box b = shape.box();
        const QRectF around = QRectF(device(b.xFrom, b.yTo), device(b.xTo, b.yFrom)).normalized();
        request(::tr("%1 %2, вершин %3", "%1 %2, %3 vertices").arg(length(L), unit).arg(n), around.center(),
                Qt::Horizontal, [&](double hw, double hh) {
                    const QPointF middle = around.center();
                    // The first vertex is tried above and below before the middle of the box's
                    // lower, right and left edges.
                    return QList<QPointF>{p + QPointF(0, -18), p + QPointF(0, 18),
                                          QPointF(middle.x(), around.bottom() + 7 + hh),
                                          QPointF(around.right() + 8 + hw, middle.y()),
                                          QPointF(around.left() - 8 - hw, middle.y())};
                });
        break;
    }
    }
    QList<QRectF> tried;
    for (const LabelRequest &r : requests) {
        for (const QPointF &c : r.centres) {
            const QRectF box(c - QPointF(r.size.width() / 2, r.size.height() / 2), r.size);
            // Both the wished box and the one pushed inside the free area are listed, because a
            // label may end up in either. A place left out here could hide an obstacle from
            // textObstacles.
            tried << box << keptIn(box, clear);
        }
    }
    return placeLabels(requests, textObstacles(tried, &shape), clear);
}

void GeometryView::paintDimensions(QPainter *painter, const tpl::Shape &shape)
{
    const QList<CanvasLabel> labels = dimensionLabels(shape);
    painter->save();
    // The boxes are in device pixels, so the transform is dropped and the text keeps its size at
    // whatever zoom.
    painter->resetTransform();
    for (const CanvasLabel &label : labels) {
        painter->setPen(canvascolors::label);
        painter->drawText(label.box, Qt::AlignCenter, label.text);
    }
    painter->restore();
}

void GeometryView::paintHandles(QPainter *painter)
{
    const QList<CanvasHandle> grips = handles();
    if (grips.isEmpty())
        return;
    painter->save();
    painter->resetTransform();
    for (const CanvasHandle &h : grips) {
        const QPointF p = rounded(toDevice(h.point));
        if (h.code == 300) {
            painter->setPen(QPen(canvascolors::accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock:
            // the arc starts at 30 degrees and spans 240.
            painter->drawArc(QRectF(p - QPointF(9, 9), QSizeF(18, 18)), 30 * 16, 240 * 16);
            // The arc's starting point, where the arrowhead goes: (7.8, -4.5) from the centre. The
            // sine is negated because y grows downwards in device pixels.
            const QPointF e = p + QPointF(9 * std::cos(M_PI / 6), -9 * std::sin(M_PI / 6));
            painter->drawLine(e, e + QPointF(-1, -5.5));
            painter->drawLine(e, e + QPointF(5, -2));
        } else {
            // Vertex grips carry 100 plus their index, so the selected vertex can be found by its
            // code and filled with the accent colour.
            const bool vertex = selection.kind == SelectionKind::Vertex && h.code == 100 + selection.part;
            painter->setPen(QPen(canvascolors::background, 1.5));
            painter->setBrush(vertex ? canvascolors::accent : canvascolors::label);
            painter->drawRect(QRectF(p - QPointF(4.5, 4.5), QSizeF(9, 9)));
        }
    }
    painter->restore();
}

void GeometryView::paintRotationPreview(QPainter *painter)
{
    // Runs after drawForeground has checked project. With no shapes or no angles to rotate there
    // is nothing to preview.
    if (!project->rotationOn || project->rotatedShapes.isEmpty() || project->angles.isEmpty())
        return;
    const QPointF pivot = project->rotationPivot();
    const QList<double> angles = rotationPreviewAngles(project->angles);
    painter->setPen(cosmeticPen(canvascolors::accent, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    double rho = 0;
    for (const tpl::Shape &shape : project->shapes) {
        if (!project->rotatedShapes.contains(shape.id))
            continue;
        for (double a : angles)
            painter->drawPath(shapePath(tpl::rotatedShape(shape, pivot, a)));
        const tpl::Box b = shape.box();
        for (const QPointF &corner : {QPointF(b.xFrom, b.yFrom), QPointF(b.xTo, b.yFrom), QPointF(b.xTo, b.yTo),
                                      QPointF(b.xFrom, b.yTo)})
            rho = std::max(rho, QLineF(pivot, corner).length());
    }
    painter->setPen(cosmeticPen(canvascolors::accent, 1, Qt::DotLine));
    painter->drawEllipse(pivot, rho, rho);
    const QPointF p = rounded(toDevice(pivot));
    painter->save();
    painter->resetTransform();
    painter->setPen(QPen(canvascolors::accent, 2));
    // The cross marking the pivot is drawn in pixels and stays 14 wide however small the drawing
    // gets.
    painter->drawLine(QPointF(p.x() - 7, p.y()), QPointF(p.x() + 7, p.y()));
    painter->drawLine(QPointF(p.x(), p.y() - 7), QPointF(p.x(), p.y() + 7));
    painter->drawEllipse(p, 3.5, 3.5);
    painter->restore();
}

// Returns the text for the gesture in progress and, given a painter, also draws its preview.
// tipText passes null to get the words alone, so new branches must test painter before drawing.
// The first branch that matches wins, and the plain coordinates of a move or grip drag come last.
QString GeometryView::paintGesture(QPainter *painter)
{
    const double u = tpl::unitToMm(units, 1.0);
    const QString unit = tpl::unitName(units);
    const auto length = [&](double v) { return QString::number(v / u, 'g', 6); };
    const auto fixed1 = [&](double v) { return QString::number(v, 'f', 1); };
    if (painter) {
        painter->setPen(cosmeticPen(canvascolors::label, 1.8, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
    }
    const QPointF e = cursorPoint;

    if (dragging && tool == Rectangle) {
        const QRectF r = QRectF(dragAnchor, e).normalized();
        if (painter)
            painter->drawRect(r);
        return QStringLiteral("%1 x %2 %3").arg(length(r.width()), length(r.height()), unit);
    }
    // The first phase of a sector looks like a circle; its line to the pointer shows where the
    // sector will start.
    if (dragging && (tool == Circle || tool == Sector) && !sectorSpanPhase) {
        const double R = QLineF(dragAnchor, e).length();
        if (painter) {
            painter->drawEllipse(dragAnchor, R, R);
            painter->drawLine(dragAnchor, e);
        }
        return QStringLiteral("R = %1 %2").arg(length(R), unit);
    }
    if (dragging && tool == Port) {
        const int s = portSideForDrag(dragAnchor, e);
        double a = 0;
        QLineF aperture;
        if (tpl::isLeftOrRight(s)) {
            // The plane is taken from the press point and clamped to the domain, as placePort
            // does, so the preview lies where the port will be put.
            const double x = std::clamp(dragAnchor.x(), project->xMin, project->xMax);
            aperture = QLineF(x, dragAnchor.y(), x, e.y());
            a = std::abs(e.y() - dragAnchor.y());
        } else {
            const double y = std::clamp(dragAnchor.y(), project->yMin, project->yMax);
            aperture = QLineF(dragAnchor.x(), y, e.x(), y);
            a = std::abs(e.x() - dragAnchor.x());
        }
        if (painter) {
            painter->setPen(cosmeticPen(canvascolors::activePort, 5));
            painter->drawLine(aperture);
        }
        QString T = ::tr("%1, апертура %2 %3", "%1, aperture %2 %3").arg(waveDirectionText(s), length(a), unit);
        // Right after the press the aperture is 0 and no band is shown.
        if (a > 0) {
            const tpl::ModeBand band = tpl::singleModeBand(a);
            T += ::tr("\nодномодовый диапазон %1...%2 ГГц", "\nsingle-mode range %1...%2 GHz")
                     .arg(QString::number(band.low, 'f', 2), QString::number(band.high, 'f', 2));
        }
        return T;
    }
    if (sectorSpanPhase) {
        double theta = std::atan2(e.y() - sectorCentre.y(), e.x() - sectorCentre.x()) - sectorStart;
        // atan2 may jump from 180 to -180 degrees as the pointer goes round; adding a full turn
        // keeps the span growing. A start of 150 and a pointer at -150 give -300, then 60.
        while (theta < 0)
            theta += 2 * M_PI;
        if (painter) {
            // The path starts at the centre and closeSubpath leads back to it, which draws both
            // straight edges of the sector.
            QPainterPath pie(sectorCentre);
            for (const QPointF &q : arcPoints(sectorCentre, sectorRadius, sectorStart, sectorStart + theta, 1.5))
                pie.lineTo(q);
            pie.closeSubpath();
            painter->drawPath(pie);
        }
        return ::tr("R = %1 %2, раскрыв %3 град", "R = %1 %2, span %3 deg")
            .arg(length(sectorRadius), unit, fixed1(theta * 180 / M_PI));
    }
    if (tool == Arc && points.size() >= 2) {
        const QList<QPointF> arc = arcThroughPoints(e);
        double L = 0;
        for (int i = 1; i < arc.size(); ++i)
            L += QLineF(arc[i - 1], arc[i]).length();
        if (painter) {
            painter->drawPolyline(arc.data(), int(arc.size()));
            const double s = viewScale();
            // A radius of 4 pixels in scene units: 0.5 at 8 pixels a unit. The other value stands
            // in when the scale is too near zero to divide by.
            const double r = s > 1e-9 ? 4 / s : 4e9;
            painter->setBrush(canvascolors::label);
            painter->drawEllipse(points[0], r, r);
            painter->drawEllipse(points[1], r, r);
            painter->setBrush(Qt::NoBrush);
        }
        return ::tr("дуга %1 %2, вершин %3", "arc %1 %2, %3 vertices").arg(fixed1(L / u), unit).arg(arc.size());
    }
    if (tool == Arc && points.size() == 1) {
        if (painter)
            painter->drawLine(points[0], e);
        return ::tr("хорда %1 %2 — клик ставит второй конец", "chord %1 %2: click sets the second end")
            .arg(fixed1(QLineF(points[0], e).length() / u), unit);
    }
    if ((tool == Line || tool == Polygon) && !points.isEmpty()) {
        if (painter) {
            QPolygonF line(points.toVector());
            line << e;
            // From two points on, the outline is closed through the pointer to the first point,
            // showing the polygon as a click here would make it.
            if (tool == Polygon && points.size() >= 2)
                line << points.first();
            painter->drawPolyline(line);
        }
        const QLineF last(points.last(), e);
        return ::tr("%1 %2, %3 град", "%1 %2, %3 deg").arg(length(last.length()), unit, fixed1(last.angle()))
               + ::tr("\nвершин %1 — двойной клик или Enter завершает", "\n%1 vertices: double-click or Enter finishes")
                     .arg(points.size());
    }
    if (moving || activeHandle >= 0)
        return QStringLiteral("X %1   Y %2 %3").arg(length(e.x()), length(e.y()), unit);
    return {};
}

// Puts the lines in a fixed order below the gesture's text: the notice, the snap label, then eps
// at the pointer if the setting is on and a value is found there. Empty parts leave no blank line.
QString GeometryView::tipLines(QString text)
{
    appendLine(text, notice);
    if (snapped)
        appendLine(text, snapLabel);
    double v = 0;
    QString name;
    if (appSettings().epsTooltip && epsAt(snappedPoint, &v, &name))
        appendLine(text, QStringLiteral("%1: eps = %2").arg(name, QString::asprintf("%.4g", v)));
    return text;
}

QString GeometryView::tipText()
{
    // Agrees with paintFeedback, which draws nothing while the cursor is outside the view.
    if (!project || !cursorInside)
        return {};
    return tipLines(paintGesture(nullptr));
}

void GeometryView::paintFeedback(QPainter *painter)
{
    if (!cursorInside)
        return;
    painter->save();
    // Called before resetTransform, because the preview is drawn in scene coordinates. The pens
    // and brushes it leaves behind are undone by the restore at the end.
    const QString text = tipLines(paintGesture(painter));
    painter->resetTransform();
    const QPointF c = rounded(toDevice(cursorPoint));
    // A snapped pointer gets a square with a cross at the snap target, which may lie away from the
    // pointer. Otherwise the drawing tools show a small cross at cursorPoint, and Select shows
    // none.
    if (snapped) {
        const QPointF m = rounded(toDevice(snapTarget));
        painter->setPen(QPen(canvascolors::accent, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(m - QPointF(6, 6), QSizeF(12, 12)));
        painter->drawLine(m - QPointF(10, 0), m + QPointF(10, 0));
        painter->drawLine(m - QPointF(0, 10), m + QPointF(0, 10));
    } else if (tool != Select) {
        painter->setPen(QPen(canvascolors::label, 1));
        painter->drawLine(c - QPointF(9, 0), c + QPointF(9, 0));
        painter->drawLine(c - QPointF(0, 9), c + QPointF(0, 9));
    }
    if (!text.isEmpty())
        paintTip(painter, c.toPoint(), text);
    painter->restore();
}

void GeometryView::paintTip(QPainter *painter, QPoint devicePos, const QString &text)
{
    const QFontMetricsF fm(font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    double tw = 0;
    for (const QString &line : lines)
        tw = std::max(tw, fm.horizontalAdvance(line));
    // Height for the lines as split; it is measured anew below if wrapping adds more.
    double th = fm.height() * lines.size();
    // A line wider than the view is wrapped rather than cut at its edge.
    const double widest = clearOfRulers(viewport()->size()).width() - 16;
    // The 16 pixels taken off are the 8 of padding left and right of the text. A free width of 300
    // leaves 284, so a line of 400 is wrapped. When the view has no room beside the rulers, the
    // text stays unwrapped.
    if (tw > widest && widest > 0) {
        const QRectF wrapped = fm.boundingRect(QRectF(0, 0, widest, 1e6), Qt::TextWordWrap, text);
        tw = std::min(widest, wrapped.width());
        th = wrapped.height();
    }
    const QRectF box = tipBox(devicePos, QSizeF(tw, th), viewport()->size());
    painter->setFont(font());
    painter->setBrush(withAlpha(canvascolors::background, 235));
    painter->setPen(QPen(canvascolors::label, 1));
    painter->drawRoundedRect(box, 7, 7);
    painter->setPen(canvascolors::text);
    painter->drawText(box.adjusted(8, 5, -8, -5), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

void GeometryView::paintColorBar(QPainter *painter)
{
    const AppSettings &settings = appSettings();
    if (!project || !settings.epsColorBar || project->shapes.isEmpty())
        return;
    double lo = 0.0, hi = 0.0;
    // No values to show means no bar. The same range labels the bar at the end of this method.
    if (!epsImages.valueRange(project, settings.palette, &lo, &hi))
        return;
    const QFont font = smallerFont(this->font());
    const QFontMetricsF fm(font);
    const int W = viewport()->width() - 1;
    const int H = viewport()->height() - 1;
    // Room for the numbers beside the bar, at least 44 pixels; the bar itself is 15 wide, between
    // l and r.
    const double lw = std::max(fm.horizontalAdvance(QStringLiteral("00.000")), 44.0);
    // A viewport too low for a readable bar gets none: H has to be at least 133, which leaves the
    // bar 59 pixels from t to b.
    if (!(H - 25 > 107))
        return;
    const double t = 48;
    const double b = H - 26;
    const double l = W - 27 - lw;
    const double r = W - 12 - lw;
    painter->setFont(font);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(10, 14, 22, 215));
    painter->drawRoundedRect(QRectF(l - 8, t - 22, lw + 30, b - t + 35), 8, 8);
    const int span = int(b - t);
    // One crisp pixel row a value; antialiased lines would blur into the panel.
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i <= span; ++i) {
        // The top row is the palette's upper end, 1, and the bottom row its lower end, 0; with a
        // span of 100, row 25 takes the colour at 0.75. The limit of 1 prevents a division by
        // zero.
        painter->setPen(paletteColor(settings.palette, 1.0 - double(i) / std::max(span, 1)));
        painter->drawLine(QPointF(l, t + i), QPointF(r, t + i));
    }
    painter->setPen(QPen(QColor(36, 48, 73), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(l, t, r - l, b - t));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QColor(159, 176, 200));
    painter->drawText(QRectF(QPointF(l - 8, t - 20), QPointF(l + lw + 21, t - 5)), Qt::AlignCenter,
                      QStringLiteral("eps"));
    painter->setPen(QColor(231, 238, 247));
    const double fh = fm.height();
    const std::array<double, 5> values = colorBarValues(lo, hi);
    for (int k = 0; k < 5; ++k) {
        // Five numbers at the quarters of the bar, from values[0] at the bottom to values[4] at
        // the top, each centred on its height.
        const double y = b - int((b - t) * k * 0.25);
        painter->drawText(QRectF(QPointF(r + 5, y - fh / 2), QPointF(r + lw + 4, y - fh / 2 + fh - 1)),
                          Qt::AlignLeft | Qt::AlignVCenter, QString::asprintf("%.3g", values[k]));
    }
}

QList<GeometryView::RulerTick> GeometryView::rulerTicks() const
{
    const double s = viewScale();
    if (!(s > 0.0))
        return {};
    const double u = tpl::unitToMm(units, 1.0);
    // The step is chosen in the display unit, so that the numbers come out even, then converted to
    // scene millimetres. With 10 mm to the unit and a step of 0.5, ticks stand 5 mm apart and the
    // one at 15 mm reads 1.5.
    const double T = rulerTickStep(u, s) * u;
    const QPointF a = mapToScene(QPoint(0, 0));
    const QPointF c = mapToScene(QPoint(viewport()->width(), viewport()->height()));
    const QTransform toDevice = viewportTransform();
    QList<RulerTick> ticks;
    // The corners are sorted before use, since the scene's y runs against the viewport's and the
    // top corner has the larger value.
    for (double x : stepPositions(std::min(a.x(), c.x()), std::max(a.x(), c.x()), T)) {
        const double X = toDevice.map(QPointF(x, 0)).x();
        // Leaves out ticks that would fall under the other ruler's 22 pixel strip.
        if (X > 21)
            ticks.append({X, x / u, false});
    }
    for (double y : stepPositions(std::min(a.y(), c.y()), std::max(a.y(), c.y()), T)) {
        const double Y = toDevice.map(QPointF(0, y)).y();
        if (Y > 21)
            ticks.append({Y, y / u, true});
    }
    return ticks;
}

// Gives the place of each number as it appears on screen; paintRulers takes the text and the
// centre from here.
QList<GeometryView::RulerLabel> GeometryView::rulerLabels() const
{
    const QFontMetricsF fm(smallerFont(font()));
    const double fh = fm.height();
    QList<RulerLabel> labels;
    for (const RulerTick &tick : rulerTicks()) {
        const QString text = QString::number(tick.value, 'g', 6);
        const double w = fm.horizontalAdvance(text);
        // A number beside the corner would run into the unit's name.
        if (!rulerLabelClearsCorner(tick.at, w))
            continue;
        // A number on the left ruler is turned on its side, so its text width w becomes the height
        // of the box. It spans 15 - fh to 14 across the strip, where paintRulers draws it.
        const QRectF box = tick.vertical ? QRectF(15 - fh, tick.at - w / 2, fh - 1, w)
                                         : QRectF(tick.at - w / 2, 8.5 - fh / 2, w, fh);
        labels.append({text, box, tick.vertical});
    }
    return labels;
}

// Expects the painter to work in viewport pixels; drawForeground resets the transform before the
// call.
void GeometryView::paintRulers(QPainter *painter)
{
    if (!(viewScale() > 0.0))
        return;
    const QFont font = smallerFont(this->font());
    painter->setFont(font);
    const int width = viewport()->width();
    const int height = viewport()->height();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(19, 26, 40, 232));
    painter->drawRect(QRectF(0, 0, width, 22));
    // The left strip starts below the top one. The colour is translucent, and an overlap would
    // make the corner darker than the rest.
    painter->drawRect(QRectF(0, 22, 22, height - 22));

    painter->setPen(QColor(159, 176, 200));
    for (const RulerTick &tick : rulerTicks()) {
        if (tick.vertical)
            painter->drawLine(QPointF(17, tick.at), QPointF(21, tick.at));
        else
            painter->drawLine(QPointF(tick.at, 17), QPointF(tick.at, 21));
    }
    const double fh = QFontMetricsF(font).height();
    for (const RulerLabel &label : rulerLabels()) {
        if (!label.vertical) {
            const double X = label.box.center().x();
            // Only the centre of the label's box is used here. The text is centred in a wider one,
            // so rounding of the measured width cannot cut it.
            painter->drawText(QRectF(QPointF(X - 40, 1), QPointF(X + 39, 16)), Qt::AlignCenter, label.text);
            continue;
        }
        painter->save();
        painter->translate(15, label.box.center().y());
        // After the turn the text reads upwards: its x runs up the screen and its y to the right.
        // The box from -fh to -1 therefore lies at 15 - fh to 14 across the ruler.
        painter->rotate(-90);
        painter->drawText(QRectF(QPointF(-40, -fh), QPointF(39, -1)), Qt::AlignCenter, label.text);
        painter->restore();
    }
    painter->setPen(QColor(108, 125, 151));
    // The unit's name fills the corner between the rulers, which rulerTicks and rulerLabels keep
    // free of ticks and numbers.
    painter->drawText(QRectF(QPointF(2, 2), QPointF(20, 20)), Qt::AlignCenter, tpl::unitName(units));
}
