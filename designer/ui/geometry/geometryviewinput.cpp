/*
 * Turns mouse and keyboard events into changes of the drawing. A left press snaps the pointer and
 * starts a gesture, whose progress is held in members such as dragging, moving, activeHandle,
 * points and sectorSpanPhase. A move updates cursorPoint, and the release, or a later press for
 * lines, arcs and sectors, turns the result into a shape or port. Code that changes the project
 * directly here emits aboutToEdit before the first change and calls notifyEdited after the last,
 * and a new gesture must keep that pair in order.
 */
#include "geometryview.h"

#include "canvasgeometry.h"
#include "language.h"
#include "modelnames.h"
#include "tplproject.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

QPoint roundedPos(const QMouseEvent *event)
{
    return event->position().toPoint();
}

// A hand's click may wander a pixel or two between press and release; only
// a pointer taken further away drags.
constexpr int kClickSlack = 2;

} // namespace

// Fills only identity and eps; the caller sets kind and the fields that go with it before
// addShape. Kind 0 is a rectangle in x1 to y2, 1 a circle or sector, 2 a closed polygon, 3 an open
// polyline, which an arc also becomes.
tpl::Shape GeometryView::newShape(const QString &baseName) const
{
    tpl::Shape s;
    s.id = nextFreeId();
    s.name = nextShapeName(baseName);
    s.eps = 1.0;
    return s;
}

void GeometryView::mousePressEvent(QMouseEvent *event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    if (!project) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    shiftHeld = event->modifiers() & Qt::ShiftModifier;
    // Tested before the tools, so the view can be panned halfway through a polyline without
    // placing a point.
    if (event->button() == Qt::MiddleButton
        || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier))) {
        panning = true;
        panAnchor = roundedPos(event);
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton && !points.isEmpty()) {
        finishDrawing();
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const QPointF p = snapAt(roundedPos(event));
    // Set at the press too, because releaseDrag reads cursorPoint: a press and release with no
    // move between them then measures zero and is refused.
    snappedPoint = cursorPoint = p;
    cursorInside = true;
    notice.clear();
    switch (tool) {
    case Select:
        pressSelect(event, p);
        break;
    case Rectangle:
    case Circle:
        dragging = true;
        dragAnchor = p;
        break;
    case Sector:
        // A sector takes two gestures: a drag, whose release stores centre, radius and start
        // angle, then this press, which sets the end angle.
        if (!sectorSpanPhase) {
            dragging = true;
            dragAnchor = p;
            break;
        }
        {
            // The difference of two angles may be negative; the loop brings it above 0 and up to a
            // full turn. A start of 170 degrees and a click at -170 give -340, then 20. The end is
            // stored as start + sweep and may pass 2π: from 350 with a sweep of 30 it is 380
            // degrees.
            double sweep = std::atan2(p.y() - sectorCentre.y(), p.x() - sectorCentre.x()) - sectorStart;
            while (sweep <= 0)
                sweep += 2 * M_PI;
            const double start = sectorStart < 0 ? sectorStart + 2 * M_PI : sectorStart;
            tpl::Shape s = newShape(::tr("Сектор", "Sector"));
            s.kind = 1;
            s.centre = sectorCentre;
            s.outerRadius = sectorRadius;
            s.startAngle = start;
            s.endAngle = start + sweep;
            sectorSpanPhase = false;
            addShape(s);
            updateHint();
        }
        break;
    case Line:
    case Polygon:
        points << p;
        updateHint();
        viewport()->update();
        break;
    case Arc:
        // The first two presses set the ends of the chord; the third ends the arc, with
        // cursorPoint as the point it passes through.
        if (points.size() >= 2) {
            finishDrawing();
        } else {
            points << p;
            updateHint();
            viewport()->update();
        }
        break;
    case Port:
        dragAnchor = p;
        portSide = portSideForDrag(p, p);
        dragging = true;
        break;
    }
    event->accept();
}

// Tries the narrowest target first: a grip of the selection, then a Ctrl toggle, then a shape
// lying over the selection, then a plain pick. The order matters because a grip may lie on top of
// another shape.
void GeometryView::pressSelect(QMouseEvent *event, QPointF p)
{
    pressPos = roundedPos(event);
    gestureMoved = false;
    clickPick = {};
    const int c = handleAt(roundedPos(event));
    if (c >= 0) {
        activeHandle = c;
        editedId = selection.id;
        // Codes 100 to 199 are vertex grips, 100 plus the index, so 103 selects vertex 3. Code 300
        // is the rotation grip.
        if (c >= 100 && c < 200) {
            setSelection({SelectionKind::Vertex, selection.id, c - 100});
            emit aboutToEdit();
        } else {
            emit aboutToEdit();
            if (c == 300)
                beginRotation();
        }
        return;
    }
    const CanvasSelection hit = pickAt(roundedPos(event));
    // Ctrl toggles a shape in the selection and returns before moving is set, so a Ctrl press does
    // not start a drag. Ports and empty ground leave the selection as it is.
    if (event->modifiers() & Qt::ControlModifier) {
        if (hit.kind == SelectionKind::Shape || hit.kind == SelectionKind::Side) {
            QList<int> ids = selectedIds();
            if (ids.contains(hit.id))
                ids.removeAll(hit.id);
            else
                ids << hit.id;
            selectIds(ids);
        }
        return;
    }
    const bool onShape = hit.kind == SelectionKind::Shape || hit.kind == SelectionKind::Side;
    if (onShape && !selectedIds().contains(hit.id) && liesOnSelection(pressPos)) {
        // Another shape lies here on the selection: a drag moves the
        // selection, a click picks that shape. Which it is, the pointer
        // tells once it moves on or is let go.
        clickPick = hit;
        moving = true;
        editedId = selection.id;
        moveAnchor = p;
        emit aboutToEdit();
        return;
    }
    // Inside a group only the leading object changes; multiSelection is left alone so that the
    // drag that may follow still has the whole group.
    if (multiSelection.size() >= 2 && hit.kind != SelectionKind::None && multiSelection.contains(hit.id)) {
        selection = hit;
        emit selectionChanged();
    } else {
        setSelection(hit);
    }
    if (hit.kind != SelectionKind::None) {
        moving = true;
        editedId = hit.id;
        moveAnchor = p;
        emit aboutToEdit();
    }
}

bool GeometryView::liesOnSelection(QPoint viewPos) const
{
    const QList<int> ids = selectedIds();
    return std::any_of(ids.cbegin(), ids.cend(), [&](int id) {
        const tpl::Shape *shape = findShape(id);
        return shape && hitTestShape(*shape, viewPos).kind != SelectionKind::None;
    });
}

void GeometryView::mouseMoveEvent(QMouseEvent *event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    if (!project) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    if (panning) {
        const QPoint now = roundedPos(event);
        // Scrolls against the pointer's step, so the drawing follows the hand: 10 pixels to the
        // right lower the scroll value by 10. Resetting panAnchor makes the next event count from
        // here.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + panAnchor.x() - now.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + panAnchor.y() - now.y());
        panAnchor = now;
        event->accept();
        return;
    }
    shiftHeld = event->modifiers() & Qt::ShiftModifier;
    // A remark on a finished gesture (a refusal, a size kept) leaves the tip
    // as the pointer moves on; one about the gesture in progress stays.
    if (!dragging && !moving && activeHandle < 0 && points.isEmpty() && !sectorSpanPhase)
        notice.clear();
    // Two positions are kept: snappedPoint is where snapping put the pointer, cursorPoint is that
    // place after the Shift constraint. Gestures work from cursorPoint, while the eps value in the
    // tip is read at snappedPoint.
    snappedPoint = snapAt(roundedPos(event));
    cursorPoint = snappedPoint;
    if (shiftHeld) {
        // With Shift the direction is measured from the last placed point of a line, polygon or
        // arc, otherwise from where the drag began. The constrained point is snapped once more.
        const bool hasPoints = !points.isEmpty() && (tool == Line || tool == Polygon || tool == Arc);
        if (hasPoints || dragging)
            cursorPoint = snapPoint(constrainTo45(hasPoints ? points.last() : dragAnchor, snappedPoint));
    }
    cursorInside = true;
    emit cursorMoved(cursorPoint);
    if ((activeHandle >= 0 || moving) && !gestureMoved) {
        // An offset of (1, 1) has length 2 and is still a click; (2, 1) has 3 and starts the drag.
        // Nothing is lost by waiting, as moveAnchor still holds the press point. Once gestureMoved
        // is set, coming back within the slack does not undo it.
        if ((roundedPos(event) - pressPos).manhattanLength() <= kClickSlack) {
            viewport()->update();
            event->accept();
            return;
        }
        gestureMoved = true;
        clickPick = {};
    }
    if (activeHandle == 300) {
        rotateTo(cursorPoint);
    } else if (activeHandle >= 0) {
        dragHandleTo(cursorPoint);
    } else if (moving) {
        // Moves by the step since the last event, so moveAnchor has to advance with it; left at
        // the press point, the earlier steps would be added again.
        moveSelection(cursorPoint - moveAnchor);
        moveAnchor = cursorPoint;
    } else {
        viewport()->update();
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    viewport()->update();
    event->accept();
}

void GeometryView::mouseReleaseEvent(QMouseEvent *event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    if (panning) {
        panning = false;
        setCursor(tool == Select ? Qt::ArrowCursor : Qt::CrossCursor);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !project) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    if (activeHandle >= 0) {
        // A grip that was clicked but not dragged yields no shape here, which leaves the
        // rectangle's coordinates as they were.
        tpl::Shape *shape = gestureMoved ? findShape(selection.id) : nullptr;
        // Only the dragged grip's coordinates are put in order: a box typed
        // reversed keeps its other axis for the Check to report.
        const std::array<bool, 4> moved = rectangleGripMoves(activeHandle);
        if (shape && shape->kind == 0 && selection.kind != SelectionKind::Port) {
            // Done before the swaps below, while activeHandle still names the coordinates it
            // dragged.
            if (keepRectangleGripStep(*shape, activeHandle, gridStep())) {
                const QString kept = ::tr("оставлен в один шаг сетки (%1)", "kept at one grid step (%1)")
                                         .arg(gridStepText());
                showNotice(kept, ::tr("Прямоугольник %1: тоньше сетка его не удержит.",
                                      "Rectangle %1: the grid holds nothing thinner.")
                                     .arg(kept));
            }
            // Dragging x1 from 2 to 8 past x2 = 5 leaves 8 and 5, which become 5 and 8. Sides 1
            // and 3 change places with them, so a wall keeps its material and presence where it
            // stands on the canvas; sides 0 and 2 do the same for y.
            if ((moved[0] || moved[1]) && shape->x1 > shape->x2) {
                std::swap(shape->x1, shape->x2);
                std::swap(shape->sides[1], shape->sides[3]);
            }
            if ((moved[2] || moved[3]) && shape->y1 > shape->y2) {
                std::swap(shape->y1, shape->y2);
                std::swap(shape->sides[0], shape->sides[2]);
            }
        }
        activeHandle = -1;
        editedId = -1;
        notifyEdited();
        emit selectionChanged();
    } else if (moving) {
        moving = false;
        editedId = -1;
        notifyEdited();
        // The pointer stayed within the slack, so this was a click on the other shape. The
        // exchange empties clickPick, so the pick is not repeated by a later release.
        if (clickPick.kind != SelectionKind::None)
            setSelection(std::exchange(clickPick, CanvasSelection{}));
    } else if (dragging) {
        releaseDrag();
    } else {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

QString GeometryView::gridStepText() const
{
    // Lengths are kept in millimetres; dividing by the millimetres in one unit converts them. A
    // step of 0.5 mm reads 0.05 when the unit is 10 mm.
    return QStringLiteral("%1 %2").arg(QString::number(gridStep() / tpl::unitToMm(units, 1.0), 'g', 6),
                                       tpl::unitName(units));
}

void GeometryView::showNotice(const QString &tip, const QString &hint)
{
    notice = tip;
    emit hintChanged(hint);
    viewport()->update();
}

void GeometryView::refuseBelowGridStep()
{
    showNotice(::tr("не нарисовано: меньше шага сетки (%1)", "not drawn: below one grid step (%1)")
                   .arg(gridStepText()),
               ::tr("Не нарисовано: после привязки меньше одного шага сетки (%1). Протяните дальше или "
                    "возьмите DELTA мельче.",
                    "Not drawn: smaller than one grid step (%1) once snapped. Drag further or take a "
                    "smaller DELTA.")
                   .arg(gridStepText()));
}

// Uses cursorPoint as the last press or move left it, Shift constraint included. A result below
// one grid step is refused and the project stays untouched.
void GeometryView::releaseDrag()
{
    dragging = false;
    const double h = gridStep();
    const QPointF e = cursorPoint;
    switch (tool) {
    case Rectangle: {
        const QRectF r = QRectF(dragAnchor, e).normalized();
        if (r.width() < h || r.height() < h) {
            refuseBelowGridStep();
            break;
        }
        tpl::Shape s = newShape(::tr("Прямоугольник", "Rectangle"));
        s.kind = 0;
        s.x1 = r.left();
        s.x2 = r.right();
        s.y1 = r.top();
        s.y2 = r.bottom();
        addShape(s);
        break;
    }
    case Circle: {
        const double r = QLineF(dragAnchor, e).length();
        if (r < h) {
            refuseBelowGridStep();
            break;
        }
        tpl::Shape s = newShape(::tr("Круг", "Circle"));
        s.kind = 1;
        s.centre = dragAnchor;
        s.outerRadius = r;
        s.startAngle = 0;
        s.endAngle = 2 * M_PI;
        addShape(s);
        break;
    }
    case Sector: {
        const double r = QLineF(dragAnchor, e).length();
        if (r >= h) {
            sectorRadius = r;
            sectorCentre = dragAnchor;
            sectorStart = std::atan2(e.y() - dragAnchor.y(), e.x() - dragAnchor.x());
            // Nothing is added yet: the next left press reads these three values and completes the
            // sector.
            sectorSpanPhase = true;
            updateHint();
        } else {
            refuseBelowGridStep();
        }
        break;
    }
    case Port:
        placePort(e);
        break;
    default:
        break;
    }
    viewport()->update();
}

// The press point fixes the plane, clamped to the domain, and the drag gives the extent along it.
// For a left or right port, dragging from (3, 2) to (3.2, 7) gives an aperture from 2 to 7 on the
// plane x = 3.
void GeometryView::placePort(QPointF e)
{
    portSide = portSideForDrag(dragAnchor, e);
    const bool alongY = tpl::isLeftOrRight(portSide);
    double from = alongY ? dragAnchor.y() : dragAnchor.x();
    double to = alongY ? e.y() : e.x();
    if (to < from)
        std::swap(from, to);
    if (to - from < gridStep()) {
        refuseBelowGridStep();
        return;
    }
    tpl::Port port;
    port.id = nextFreeId();
    port.name = nextPortName();
    port.amp = 1.0;
    port.pulseDuration = 1.0;
    port.eps = 1.0;
    port.epsFromMedium = true;
    port.apertureFrom = from;
    port.apertureTo = to;
    port.ownPlanePos = true;
    port.planePos = alongY ? std::clamp(dragAnchor.x(), project->xMin, project->xMax)
                           : std::clamp(dragAnchor.y(), project->yMin, project->yMax);
    port.side = tpl::kernelPortSide(*project, alongY, port.planePos);
    // Asked before the port is appended: the new port is active only if no other one is yet.
    port.active = tpl::activePorts(*project).isEmpty();
    emit aboutToEdit();
    project->ports.append(port);
    selection = {SelectionKind::Port, port.id, -1};
    notifyEdited();
    emit selectionChanged();
}

void GeometryView::finishDrawing()
{
    if (!project || points.isEmpty())
        return;
    // Clicking twice on one snapped place leaves a segment of no length. Running downwards keeps
    // the indices still to be checked valid, and the first point stays.
    for (int i = int(points.size()) - 1; i >= 1; --i) {
        if (QLineF(points[i - 1], points[i]).length() < 1e-9)
            points.removeAt(i);
    }
    if (tool == Arc) {
        if (points.size() < 2) {
            cancelDrawing();
            return;
        }
        // Computed before points is cleared, as the ends of the chord are stored there.
        const QList<QPointF> arc = arcThroughPoints(cursorPoint);
        points.clear();
        if (arc.size() < 2) {
            cancelDrawing();
            return;
        }
        tpl::Shape s = newShape(::tr("Дуга", "Arc"));
        s.kind = 3;
        s.vertices = arc;
        addShape(s);
        updateHint();
        return;
    }
    const bool polygon = tool == Polygon;
    if (points.size() < (polygon ? 3 : 2)) {
        cancelDrawing();
        return;
    }
    tpl::Shape s = newShape(polygon ? ::tr("Контур", "Polygon") : ::tr("Линия", "Line"));
    s.kind = polygon ? 2 : 3;
    s.vertices = points;
    points.clear();
    addShape(s);
    updateHint();
}

// Qt sends an ordinary press before the double click, so the last vertex is already placed and
// this handler adds none.
void GeometryView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    if (!points.isEmpty()) {
        finishDrawing();
        event->accept();
        return;
    }
    if (tool == Select && project) {
        const CanvasSelection hit = pickAt(roundedPos(event));
        if (hit.kind != SelectionKind::None) {
            setSelection(hit);
            emit editRequested(hit.id);
        }
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void GeometryView::keyPressEvent(QKeyEvent *event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape first drops a drawing in progress; pressed with nothing being drawn, it clears
        // the selection.
        if (!points.isEmpty() || sectorSpanPhase || dragging)
            cancelDrawing();
        else
            setSelection({});
        event->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        deleteSelected();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!points.isEmpty()) {
            finishDrawing();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QGraphicsView::keyPressEvent(event);
}

void GeometryView::leaveEvent(QEvent *event)
{
    // Hides the tip and cross, which paintFeedback draws only while the cursor is inside. Points
    // already placed stay, so drawing can go on when the pointer returns.
    cursorInside = false;
    snapTarget = QPointF();
    snapped = false;
    snapLabel.clear();
    viewport()->update();
    QGraphicsView::leaveEvent(event);
}
