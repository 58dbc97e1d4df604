/*
 * Picks, grips and direct edits of the canvas: a click becomes a selection, the selection yields
 * grips, and a dragged grip or a delta is written straight into the project's shapes and ports.
 * Hit distances are measured in viewport pixels, while the edits work in mm. The grip codes tie
 * the two ends together: the list of grips hands them out and the drag code reads them back from
 * activeHandle. Turning needs its begin step first, which stores the pivot, the start angle and a
 * copy of the shape. Dragging, turning and moving emit no edit signals themselves; only the fillet
 * wraps its change in them.
 */
#include "geometryview.h"

#include "canvasgeometry.h"
#include "language.h"
#include "shapegeometry.h"
#include "tplproject.h"

#include <QLineF>

#include <cmath>

namespace {

// A side or a vertex selection carries the id of its shape too, so all three kinds can be resolved
// with findShape.
bool isShapeSelection(const CanvasSelection &s)
{
    return s.kind == SelectionKind::Shape || s.kind == SelectionKind::Side || s.kind == SelectionKind::Vertex;
}

// Kind 2 keeps its outline in vertices, so the caller must pass the corners in order. The side
// settings are reset because they belong to the four sides of a rectangle; handles() and
// beginRotation() rely on this when they treat a rectangle as turnable.
void makePolygonOfRectangle(tpl::Shape &shape, const QList<QPointF> &vertices)
{
    shape.kind = 2;
    shape.vertices = vertices;
    for (tpl::RectSide &side : shape.sides)
        side = tpl::RectSide();
}

// Radians in -pi..pi, counterclockwise from +x for vectors in mm, where y points up. Callers that
// need another range shift the result themselves.
double angleOf(QPointF v)
{
    return std::atan2(v.y(), v.x());
}

} // namespace

// Returns a pointer into the project's own list, so writing through it edits the project. Do not
// keep it across adding or removing ports; look the id up again instead.
tpl::Port *GeometryView::findPort(int id) const
{
    if (!project)
        return nullptr;
    for (tpl::Port &port : project->ports) {
        if (port.id == id)
            return &port;
    }
    return nullptr;
}

// The group wins over the single selection. A selected port gives an empty list, and so does a
// selection whose shape no longer exists.
QList<int> GeometryView::selectedIds() const
{
    if (!multiSelection.isEmpty())
        return multiSelection;
    if (isShapeSelection(selection) && findShape(selection.id))
        return {selection.id};
    return {};
}

// Repeated and unknown ids are dropped first: with no shape 9, the list 3, 3, 9 selects just shape
// 3. multiSelection is filled only for two or more shapes; a single one lives in selection alone.
// In a group the last id kept becomes the primary selection, which the grips and single-shape
// edits use.
void GeometryView::selectIds(const QList<int> &ids)
{
    QList<int> kept;
    for (int id : ids) {
        if (!kept.contains(id) && findShape(id))
            kept << id;
    }
    if (kept.isEmpty()) {
        setSelection({});
        return;
    }
    if (kept.size() == 1)
        multiSelection.clear();
    else
        multiSelection = kept;
    selection = {SelectionKind::Shape, kept.last(), -1};
    updateHint();
    viewport()->update();
    emit selectionChanged();
}

// Ports are tried before shapes, so a port lying on a shape's edge can still be picked. All
// tolerances are in pixels and hold at any zoom.
CanvasSelection GeometryView::pickAt(QPoint viewPos) const
{
    if (!project)
        return {};
    const QPointF q(viewPos);
    // The centres of all ports are tested before any aperture line, so a centre within 13 pixels
    // beats another port's line passing closer by.
    for (const tpl::Port &port : project->ports) {
        if (QLineF(toDevice(portCentre(port)), q).length() <= 13)
            return {SelectionKind::Port, port.id, -1};
    }
    for (const tpl::Port &port : project->ports) {
        const double plane = port.planePosition(project->xMin, project->xMax, project->yMin, project->yMax);
        // A port on the left or right has its aperture along y at a fixed x; on the other two
        // sides the roles of x and y swap.
        const bool alongY = tpl::isLeftOrRight(port.side);
        const QPointF a = alongY ? QPointF(plane, port.apertureFrom) : QPointF(port.apertureFrom, plane);
        const QPointF b = alongY ? QPointF(plane, port.apertureTo) : QPointF(port.apertureTo, plane);
        if (tpl::segmentDistance(q, toDevice(a), toDevice(b)) <= 7)
            return {SelectionKind::Port, port.id, -1};
    }
    // The selected shape wins over shapes drawn above it, but not over one
    // lying within it: a conductor in a ring's hole stays reachable.
    QList<ShapeHit> hits;
    // Walks from the end of the list, so hits on later shapes come first in the candidates.
    for (int i = int(project->shapes.size()) - 1; i >= 0; --i) {
        const tpl::Shape &shape = project->shapes[i];
        const CanvasSelection hit = hitTestShape(shape, viewPos);
        if (hit.kind != SelectionKind::None)
            hits << ShapeHit{&shape, hit};
    }
    return innermostHit(hits, isShapeSelection(selection) ? selection.id : -1);
}

// Grip codes: 0 to 7 for the corners and edge middles of a rectangle, 0 to 3 for the radii and end
// angles of kind 1, 100 plus the index for a vertex, 200 and 201 for the ends of a port aperture,
// 300 for rotation. Codes 0 to 3 are shared, so a code has a meaning only together with the kind
// of the selected shape. dragHandleTo() must change along with this list.
QList<CanvasHandle> GeometryView::handles() const
{
    QList<CanvasHandle> list;
    if (!project || selection.kind == SelectionKind::None)
        return list;
    if (selection.kind == SelectionKind::Port) {
        const tpl::Port *port = findPort(selection.id);
        if (!port)
            return list;
        list << CanvasHandle{rotationHandlePoint(), 300};
        const double plane = port->planePosition(project->xMin, project->xMax, project->yMin, project->yMax);
        const bool alongY = tpl::isLeftOrRight(port->side);
        list << CanvasHandle{alongY ? QPointF(plane, port->apertureFrom) : QPointF(port->apertureFrom, plane), 200};
        list << CanvasHandle{alongY ? QPointF(plane, port->apertureTo) : QPointF(port->apertureTo, plane), 201};
        return list;
    }
    const tpl::Shape *shape = findShape(selection.id);
    if (!shape)
        return list;
    // Turning makes a rectangle a polygon and resets its sides, so a rectangle whose sides differ
    // gets no rotation grip: it would lose those settings.
    if (!(shape->kind == 0 && !shape->hasUniformSides()))
        list << CanvasHandle{rotationHandlePoint(), 300};
    const tpl::Shape &s = *shape;
    switch (s.kind) {
    case 0: {
        const double mx = (s.x1 + s.x2) / 2, my = (s.y1 + s.y2) / 2;
        const QPointF grips[8] = {{s.x1, s.y1}, {s.x2, s.y1}, {s.x2, s.y2}, {s.x1, s.y2},
                                  {mx, s.y1},   {s.x2, my},   {mx, s.y2},   {s.x1, my}};
        for (int i = 0; i < 8; ++i)
            list << CanvasHandle{grips[i], i};
        break;
    }
    case 1: {
        const auto at = [&](double r, double a) { return s.centre + r * QPointF(std::cos(a), std::sin(a)); };
        // The radius grips sit in the middle of the span: from 0 to 90 degrees they lie at 45.
        // Without an inner radius there is no inner grip.
        const double mid = (s.startAngle + s.endAngle) / 2;
        list << CanvasHandle{at(s.outerRadius, mid), 0};
        if (s.innerRadius > 0)
            list << CanvasHandle{at(s.innerRadius, mid), 1};
        // A full turn has no ends to drag, so the angle grips appear only when the span is short
        // of 2 pi by more than rounding.
        if (std::abs(s.endAngle - s.startAngle) < 2 * M_PI - 1e-6) {
            list << CanvasHandle{at(s.outerRadius, s.startAngle), 2};
            list << CanvasHandle{at(s.outerRadius, s.endAngle), 3};
        }
        break;
    }
    default:
        for (int i = 0; i < s.vertices.size(); ++i)
            list << CanvasHandle{s.vertices[i], 100 + i};
        break;
    }
    return list;
}

// The first grip within 9 pixels wins, not the nearest. The rotation grip is listed first and so
// takes precedence where grips crowd together.
int GeometryView::handleAt(QPoint viewPos) const
{
    for (const CanvasHandle &h : handles()) {
        if (QLineF(toDevice(h.point), QPointF(viewPos)).length() <= 9)
            return h.code;
    }
    return -1;
}

// The 34 pixel offset is added in device coordinates and mapped back to mm, which keeps the grip
// equally far from the object at any zoom. Device y points down, so a negative y offset puts the
// grip above the box of a shape. The result is the origin when nothing suitable is selected.
QPointF GeometryView::rotationHandlePoint() const
{
    if (selection.kind == SelectionKind::Port) {
        const tpl::Port *port = findPort(selection.id);
        if (!port)
            return {};
        static const QPointF outwards[4] = {{-34, 0}, {34, 0}, {0, -34}, {0, 34}};
        const int side = std::clamp(port->side, 0, 3);
        return toScene(toDevice(portCentre(*port)) + outwards[side]);
    }
    if (!isShapeSelection(selection))
        return {};
    const tpl::Shape *shape = findShape(selection.id);
    if (!shape)
        return {};
    const tpl::Box b = shape->box();
    return toScene(toDevice(QPointF((b.xFrom + b.xTo) / 2, b.yTo)) + QPointF(0, -34));
}

void GeometryView::dragHandleTo(QPointF p)
{
    if (activeHandle == 200 || activeHandle == 201) {
        tpl::Port *port = selection.kind == SelectionKind::Port ? findPort(selection.id) : nullptr;
        if (!port)
            return;
        const double v = tpl::isLeftOrRight(port->side) ? p.y() : p.x();
        (activeHandle == 200 ? port->apertureFrom : port->apertureTo) = v;
        // Keeps apertureFrom at or below apertureTo when one end is pulled past the other: an
        // aperture 2..6 whose lower end goes to 8 becomes 6..8.
        if (port->apertureTo < port->apertureFrom)
            std::swap(port->apertureFrom, port->apertureTo);
        return;
    }
    tpl::Shape *shape = isShapeSelection(selection) ? findShape(selection.id) : nullptr;
    if (!shape)
        return;
    const int c = activeHandle;
    if (shape->kind == 0 && c >= 0 && c < 8) {
        const std::array<bool, 4> moves = rectangleGripMoves(c);
        if (moves[0])
            shape->x1 = p.x();
        if (moves[1])
            shape->x2 = p.x();
        if (moves[2])
            shape->y1 = p.y();
        if (moves[3])
            shape->y2 = p.y();
    } else if (shape->kind == 1 && c >= 0 && c < 4) {
        const QPointF v = p - shape->centre;
        const double d = std::hypot(v.x(), v.y());
        double a = angleOf(v);
        if (a < 0)
            a += 2 * M_PI;
        switch (c) {
        // The two radii stay at least one grid step apart, so the ring cannot collapse or turn
        // inside out: with an inner radius of 5 and a step of 1, the outer one stops at 6.
        case 0: shape->outerRadius = std::max(shape->innerRadius + gridStep(), d); break;
        case 1: shape->innerRadius = std::min(shape->outerRadius - gridStep(), d); break;
        case 2: shape->startAngle = a; break;
        // The end angle must lie above the start for the span to stay positive. With the start at
        // 270 degrees, an end dragged to 45 is stored as 405.
        default: shape->endAngle = a > shape->startAngle ? a : a + 2 * M_PI; break;
        }
    } else if ((shape->kind == 2 || shape->kind == 3) && c >= 100 && c < 200 && c - 100 < shape->vertices.size()) {
        shape->vertices[c - 100] = p;
    }
}

// Call this at the press on the rotation grip, before rotateTo(). It changes nothing in the
// project; a port needs only its pivot.
void GeometryView::beginRotation()
{
    notice.clear();
    if (selection.kind == SelectionKind::Port) {
        if (const tpl::Port *port = findPort(selection.id))
            rotationPivot = portCentre(*port);
        return;
    }
    tpl::Shape *shape = isShapeSelection(selection) ? findShape(selection.id) : nullptr;
    if (!shape)
        return;
    // A rectangle turns as a polygon; it becomes one only once it really
    // turns, so a click on the grip leaves it a rectangle.
    rotationStartShape = *shape;
    if (shape->kind == 0) {
        makePolygonOfRectangle(rotationStartShape,
                               {QPointF(shape->x1, shape->y1), QPointF(shape->x2, shape->y1),
                                QPointF(shape->x2, shape->y2), QPointF(shape->x1, shape->y2)});
    }
    if (shape->kind == 1) {
        rotationPivot = shape->centre;
    } else {
        const tpl::Box b = shape->box();
        rotationPivot = QPointF((b.xFrom + b.xTo) / 2, (b.yFrom + b.yTo) / 2);
    }
    // The grip need not be straight above the pivot, as with a sector turning about its centre, so
    // its actual direction is taken as the zero of the turn.
    rotationStartAngle = angleOf(rotationHandlePoint() - rotationPivot);
}

void GeometryView::rotateTo(QPointF p)
{
    if (selection.kind == SelectionKind::Port) {
        tpl::Port *port = findPort(selection.id);
        if (!port)
            return;
        const bool wantAlongY = std::abs(p.x() - rotationPivot.x()) <= std::abs(p.y() - rotationPivot.y());
        if (wantAlongY == tpl::isLeftOrRight(port->side))
            return;
        // The aperture keeps its length and is centred on the pivot again: one from y = 2 to 6 on
        // the plane x = 0 has its pivot at (0, 4) and turns into x from -2 to 2 on the plane y =
        // 4. Only the plane is clamped to the domain.
        const double L = port->apertureTo - port->apertureFrom;
        const bool alongY = wantAlongY;
        port->planePos = alongY ? std::clamp(rotationPivot.x(), project->xMin, project->xMax)
                                : std::clamp(rotationPivot.y(), project->yMin, project->yMax);
        const double mid = alongY ? rotationPivot.y() : rotationPivot.x();
        port->apertureFrom = mid - L / 2;
        port->apertureTo = mid + L / 2;
        port->ownPlanePos = true;
        port->side = tpl::kernelPortSide(*project, alongY, port->planePos);
        notice = ::tr("апертура входа бывает только вдоль X или вдоль Y — наклонных входов язык задания не знает",
                      "a port aperture can only run along X or along Y: the task language has no oblique ports");
        return;
    }
    tpl::Shape *shape = isShapeSelection(selection) ? findShape(selection.id) : nullptr;
    if (!shape)
        return;
    double angle = angleOf(p - rotationPivot) - rotationStartAngle;
    // With Shift the turn snaps to steps of 15 degrees, counted from the shape at the press and
    // not from the axes: 50 degrees becomes 45.
    if (shiftHeld)
        angle = std::round(angle / (M_PI / 12)) * (M_PI / 12);
    if (shape->kind == 1) {
        shape->startAngle = rotationStartShape.startAngle + angle;
        shape->endAngle = rotationStartShape.endAngle + angle;
        return;
    }
    if (shape->kind == 0) {
        // A turn of exactly zero leaves the rectangle as it is. After the first real turn the
        // shape is of kind 2, so later calls skip this branch, and turning back to zero still
        // leaves a polygon.
        if (angle == 0)
            return;
        makePolygonOfRectangle(*shape, rotationStartShape.vertices);
        notice = ::tr("прямоугольник стал контуром: по осям его держит язык задания",
                      "the rectangle became a polygon: the task language keeps it axis-aligned");
    }
    // Always from the shape at the press, so rounding does not pile up.
    const double degrees = angle * 180 / M_PI;
    shape->vertices.clear();
    for (const QPointF &v : rotationStartShape.vertices)
        shape->vertices << tpl::rotatePoint(v, rotationPivot, degrees);
}

// Moves a group, a port or a single shape by a delta in mm, added to the present position, so the
// caller must pass the step since the last call and not the whole way.
void GeometryView::moveSelection(QPointF delta)
{
    // No way at all is no move: a port would still be pinned to its plane.
    if (!project || (delta.x() == 0.0 && delta.y() == 0.0))
        return;
    // Shifts the coordinates of every kind at once, so a group can mix kinds without a switch.
    const auto shift = [&](tpl::Shape &s) {
        s.x1 += delta.x();
        s.x2 += delta.x();
        s.y1 += delta.y();
        s.y2 += delta.y();
        s.centre += delta;
        for (QPointF &v : s.vertices)
            v += delta;
    };
    if (multiSelection.size() >= 2) {
        for (int id : multiSelection) {
            if (tpl::Shape *s = findShape(id))
                shift(*s);
        }
        epsImages.clear();
        return;
    }
    if (selection.kind == SelectionKind::Port) {
        tpl::Port *port = findPort(selection.id);
        if (!port)
            return;
        const double plane = port->planePosition(project->xMin, project->xMax, project->yMin, project->yMax);
        const bool alongY = tpl::isLeftOrRight(port->side);
        // The delta splits in two: the part along the aperture shifts both ends freely, the part
        // across moves the plane and is clamped to the domain. For a port along y at x = 0 in a
        // domain 0..10, a delta of (3, 2) raises the aperture by 2 and puts the plane at 3.
        const double along = alongY ? delta.y() : delta.x();
        port->apertureFrom += along;
        port->apertureTo += along;
        port->planePos = alongY ? std::clamp(plane + delta.x(), project->xMin, project->xMax)
                                : std::clamp(plane + delta.y(), project->yMin, project->yMax);
        port->ownPlanePos = true;
        port->side = tpl::kernelPortSide(*project, alongY, port->planePos);
        return;
    }
    tpl::Shape *shape = isShapeSelection(selection) ? findShape(selection.id) : nullptr;
    if (!shape)
        return;
    switch (shape->kind) {
    case 0:
        shape->x1 += delta.x();
        shape->x2 += delta.x();
        shape->y1 += delta.y();
        shape->y2 += delta.y();
        break;
    case 1:
        shape->centre += delta;
        break;
    default:
        for (QPointF &v : shape->vertices)
            v += delta;
        break;
    }
}

// Rounds all four corners of a rectangle, or the one selected vertex of kind 2 or 3. Each check
// that can refuse comes before aboutToEdit(), so a refused fillet announces no edit.
void GeometryView::filletSelected(double radius)
{
    tpl::Shape *shape = project && isShapeSelection(selection) ? findShape(selection.id) : nullptr;
    if (!shape || !(radius > 0))
        return;
    if (shape->kind == 0) {
        const double x1 = shape->x1, x2 = shape->x2, y1 = shape->y1, y2 = shape->y2;
        // Two arcs share each side, so the radius is at most half the shorter one: 3 on a 10 by 4
        // rectangle becomes 2. An empty or reversed rectangle gives no positive radius and is left
        // alone.
        const double r = std::min({radius, (x2 - x1) / 2, (y2 - y1) / 2});
        if (!(r > 0))
            return;
        emit aboutToEdit();
        QList<QPointF> v;
        // Counterclockwise from the lower right corner; the straight sides arise between the end
        // of one arc and the start of the next.
        v << arcPoints(QPointF(x2 - r, y1 + r), r, -M_PI / 2, 0, 1.5);
        v << arcPoints(QPointF(x2 - r, y2 - r), r, 0, M_PI / 2, 1.5);
        v << arcPoints(QPointF(x1 + r, y2 - r), r, M_PI / 2, M_PI, 1.5);
        v << arcPoints(QPointF(x1 + r, y1 + r), r, M_PI, 3 * M_PI / 2, 1.5);
        makePolygonOfRectangle(*shape, v);
        notifyEdited();
        return;
    }
    if ((shape->kind != 2 && shape->kind != 3) || selection.kind != SelectionKind::Vertex)
        return;
    const int n = int(shape->vertices.size());
    const int e = selection.part;
    // The first and last vertex of kind 3 have only one neighbour and cannot be rounded; for kind
    // 2 the modulo below wraps round to the other end.
    if (e < 0 || e >= n || (shape->kind == 3 && (e == 0 || e == n - 1)))
        return;
    const QPointF C = shape->vertices[e];
    const QPointF P = shape->vertices[(e - 1 + n) % n];
    const QPointF N = shape->vertices[(e + 1) % n];
    const double lp = QLineF(C, P).length();
    const double ln = QLineF(C, N).length();
    // Half the shorter arm, which leaves the other half for a fillet at the neighbouring corner.
    // Coinciding points give 0 and return here, before the division by both lengths.
    const double m = std::min(ln, lp) / 2;
    double r = radius;
    if (radius > m) {
        if (m <= 0)
            return;
        r = m;
    }
    const QPointF toP = P - C, toN = N - C;
    const double cosTheta = (toN.x() * toP.x() + toN.y() * toP.y()) / (lp * ln);
    if (!(cosTheta >= -1 && cosTheta <= 1))
        return;
    const double theta = std::acos(cosTheta);
    // Arms that fold back on each other or run straight on have no usable tangent circle.
    if (theta < 1e-6 || theta > M_PI - 1e-6)
        return;
    // Distance from the corner to the tangent points. Arms of 10 and 6 give m = 3: a radius of 5
    // is cut to 3, and at a right angle t is 3 and fits; at 60 degrees t is about 5.2, so the
    // fillet is refused.
    const double t = r / std::tan(theta / 2);
    if (t > m)
        return;
    const QPointF T1 = C + t * toP / lp;
    const QPointF T2 = C + t * toN / ln;
    // Both tangent points are equally far from the corner, so their sum points along the bisector.
    // For a right angle at the origin with r = 3 they are (3, 0) and (0, 3), and the centre
    // becomes (3, 3).
    const QPointF bisector = (T1 - C) + (T2 - C);
    const double bl = std::hypot(bisector.x(), bisector.y());
    const QPointF O = C + (r / std::sin(theta / 2)) * bisector / bl;
    const double a1 = angleOf(T1 - O);
    double a2 = angleOf(T2 - O);
    // Brings the end angle within half a turn of the start, so the arc takes the short way: from
    // 170 to -110 degrees it runs to 250, a sweep of 80 instead of 280.
    while (a2 > a1 + M_PI)
        a2 -= 2 * M_PI;
    while (a2 < a1 - M_PI)
        a2 += 2 * M_PI;
    emit aboutToEdit();
    QList<QPointF> v = shape->vertices.mid(0, e);
    v << arcPoints(O, r, a1, a2, 1.5);
    v << shape->vertices.mid(e + 1);
    shape->vertices = v;
    // The arc's points replace the corner and shift the indices after it, so the old vertex
    // selection would name another point; the whole shape is selected instead.
    selection = {SelectionKind::Shape, shape->id, -1};
    notifyEdited();
    emit selectionChanged();
}
