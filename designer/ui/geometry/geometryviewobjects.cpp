/*
 * Deletes, duplicates and joins objects of the project and offers these actions in a context menu.
 * The edits follow one pattern: emit aboutToEdit, change the project's lists, bring the selection
 * into line and call notifyEdited. Objects are known by id, and variants, rotatedShapes and
 * excitedPorts refer to them by it, so removing an object also means removing its id from those
 * lists. Joining is reached through a signal, since mergeShapes needs its message shown by the
 * caller.
 */
#include "geometryview.h"

#include "canvasmerge.h"
#include "canvassnap.h"
#include "language.h"
#include "tplproject.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

QString copyName(const QString &name)
{
    return ::tr("%1 (копия)", "%1 (copy)").arg(name);
}

void shiftShape(tpl::Shape &s, double d)
{
    // Shifts the fields of every kind without asking which is in use: a rectangle needs x1 to y2,
    // a circle its centre, a line its vertices.
    s.x1 += d;
    s.x2 += d;
    s.y1 += d;
    s.y2 += d;
    s.centre += QPointF(d, d);
    for (QPointF &v : s.vertices)
        v += QPointF(d, d);
}

} // namespace

// Expects a project, which the callers check. If 5 was the highest id and is deleted, the next
// object gets 5 again.
void GeometryView::forgetIds(const QList<int> &ids)
{
    // New ids are max + 1: a stale id would pass its exclusion, rotation or
    // excitation on to the next object drawn.
    for (int id : ids) {
        for (tpl::Variant &v : project->variants)
            v.disabledShapes.removeAll(id);
        project->rotatedShapes.removeAll(id);
        project->excitedPorts.removeAll(id);
    }
}

// Removes the narrowest thing selected: the group, else a vertex, else one side of a wall
// rectangle, else the whole object.
void GeometryView::deleteSelected()
{
    if (!project || selection.kind == SelectionKind::None)
        return;
    if (multiSelection.size() >= 2) {
        emit aboutToEdit();
        for (int i = int(project->shapes.size()) - 1; i >= 0; --i) {
            if (multiSelection.contains(project->shapes[i].id))
                project->shapes.removeAt(i);
        }
        forgetIds(multiSelection);
        multiSelection.clear();
        selection = {};
        epsImages.clear();
        notifyEdited();
        updateHint();
        emit selectionChanged();
        return;
    }
    tpl::Shape *shape = findShape(selection.id);
    if (shape && selection.kind == SelectionKind::Vertex) {
        const int n = int(shape->vertices.size());
        // A polygon must keep three vertices and a polyline two. When the shape has none to spare,
        // control falls through and the whole shape is deleted: removing a corner of a triangle
        // removes the triangle.
        const bool enough = (shape->kind == 2 && n > 3) || (shape->kind == 3 && n > 2);
        if (enough && selection.part >= 0 && selection.part < n) {
            emit aboutToEdit();
            shape->vertices.removeAt(selection.part);
            // The removed index now belongs to a neighbour or to nothing, so the selection goes
            // back to the shape.
            selection = {SelectionKind::Shape, shape->id, -1};
            notifyEdited();
            emit selectionChanged();
            return;
        }
    }
    if (shape && selection.kind == SelectionKind::Side && shape->kind == 0 && shape->isWallLike()
        && selection.part >= 0 && selection.part < 4) {
        emit aboutToEdit();
        // The side is only marked absent, and paintWallSides goes on drawing it as a dotted trace;
        // the coordinates do not change.
        shape->sides[size_t(selection.part)].present = false;
        notifyEdited();
        return;
    }
    emit aboutToEdit();
    const int id = selection.id;
    const auto removeFrom = [&](auto &list) {
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].id == id) {
                list.removeAt(i);
                return true;
            }
        }
        return false;
    };
    // Ports are searched only if no shape had the id.
    if (removeFrom(project->shapes) || removeFrom(project->ports)) {
        forgetIds({id});
        selection = {};
        notifyEdited();
        emit selectionChanged();
        return;
    }
    notifyEdited();
}

void GeometryView::duplicateSelected()
{
    if (!project || selection.kind == SelectionKind::None)
        return;
    // With a grid step of 0.5 the copy lies 2 further along both axes, clear enough of the source
    // to be seen and grabbed.
    const double d = 4 * gridStep();
    if (multiSelection.size() < 2) {
        if (const tpl::Shape *source = findShape(selection.id)) {
            tpl::Shape copy = *source;
            copy.id = nextFreeId();
            copy.name = copyName(source->name);
            shiftShape(copy, d);
            addShape(copy);
        } else if (const tpl::Port *source = findPort(selection.id)) {
            tpl::Port copy = *source;
            copy.id = nextFreeId();
            copy.name = copyName(source->name);
            // A copied port starts passive, so duplicating does not change which ports are
            // excited. It shifts along its aperture only and stays on the same plane.
            copy.active = false;
            copy.apertureFrom += d;
            copy.apertureTo += d;
            emit aboutToEdit();
            project->ports.append(copy);
            selection = {SelectionKind::Port, copy.id, -1};
            notifyEdited();
            emit selectionChanged();
        }
        return;
    }
    emit aboutToEdit();
    // Asked once and counted up, giving the copies consecutive ids. The loop reads multiSelection,
    // which is therefore replaced only afterwards.
    int n = nextFreeId();
    QList<int> copies;
    for (int id : multiSelection) {
        const tpl::Shape *source = findShape(id);
        if (!source)
            continue;
        tpl::Shape copy = *source;
        copy.id = n++;
        copy.name = copyName(source->name);
        shiftShape(copy, d);
        project->shapes.append(copy);
        copies << copy.id;
    }
    multiSelection = copies;
    if (!copies.isEmpty())
        selection = {SelectionKind::Shape, copies.last(), -1};
    notifyEdited();
    emit selectionChanged();
}

// Returns false with the project unchanged when a check fails; the checks and the stitching come
// before aboutToEdit. The text goes to message if the caller passed one.
bool GeometryView::mergeShapes(const QList<int> &ids, QString *message)
{
    const auto refuse = [&](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    if (!project)
        return refuse(::tr("нет задания", "no task"));
    // Collected in project order, not in the order of ids, so the positions ascend. The removal
    // below relies on that, and the first one lends the result its id, name and other properties.
    QList<int> positions;
    for (int i = 0; i < project->shapes.size(); ++i) {
        const tpl::Shape &s = project->shapes[i];
        if (!ids.contains(s.id))
            continue;
        if (s.kind != 2 && s.kind != 3) {
            return refuse(::tr("«%1» — не линия и не контур: соединять можно линии, дуги и контуры",
                               "\"%1\" is neither a line nor a polygon: only lines, arcs and polygons can be joined")
                              .arg(s.name));
        }
        if (s.vertices.size() < 2)
            return refuse(::tr("у «%1» меньше двух точек", "\"%1\" has fewer than two points").arg(s.name));
        positions << i;
    }
    if (positions.size() < 2) {
        return refuse(::tr("выберите в списке объектов хотя бы две линии — с Ctrl или Shift",
                           "select at least two lines in the object list, with Ctrl or Shift"));
    }
    QList<QList<QPointF>> pieces;
    for (int i : positions) {
        const tpl::Shape &s = project->shapes[i];
        QList<QPointF> points = s.vertices;
        const bool sameEnds = fuzzyEqual(points.last().x(), points.first().x())
                              && fuzzyEqual(points.last().y(), points.first().y());
        // A polygon's closing edge is implied, so the first point is repeated to keep it: A, B, C
        // becomes A, B, C, A. Ends that already coincide are left alone.
        if (s.kind == 2 && !sameEnds)
            points << points.first();
        pieces << points;
    }
    const double tol = std::max(gridStep(), 1e-6);
    const StitchedChain chain = stitchChains(pieces, tol);
    if (chain.points.size() < 2)
        return refuse(::tr("после сшивания не осталось точек", "no points left after stitching"));

    emit aboutToEdit();
    tpl::Shape merged = project->shapes[positions.first()];
    merged.kind = chain.closed ? 2 : 3;
    merged.vertices = chain.points;
    merged.x1 = merged.x2 = merged.y1 = merged.y2 = 0;
    QList<int> others;
    // Removing from the back keeps the smaller positions valid. With 2, 5 and 7, the shapes go in
    // the order 7, 5, 2, and the merged one is then inserted at 2.
    for (int k = int(positions.size()) - 1; k >= 0; --k) {
        if (k > 0)
            others << project->shapes[positions[k]].id;
        project->shapes.removeAt(positions[k]);
    }
    project->shapes.insert(positions.first(), merged);
    for (tpl::Variant &v : project->variants) {
        bool held = false;
        // The merged shape is disabled in a variant if one of its pieces was. removeAll stands
        // before the || so that it runs for the remaining ids even once held is true.
        for (int id : others)
            held = v.disabledShapes.removeAll(id) > 0 || held;
        if (held && !v.disabledShapes.contains(merged.id))
            v.disabledShapes << merged.id;
    }
    for (int id : others)
        project->rotatedShapes.removeAll(id);
    selection = {SelectionKind::Shape, merged.id, -1};
    epsImages.clear();
    notifyEdited();
    emit selectionChanged();

    if (message) {
        const int n = int(chain.points.size());
        if (chain.maxGap > tol) {
            *message = ::tr("Соединено в одну фигуру: вершин %1. ⚠ Самый большой разрыв между кусками — %2 мм, он "
                            "замкнут прямой.",
                            "Joined into one shape: %1 vertices. ⚠ The largest gap between the pieces is %2 mm, it "
                            "is closed by a straight line.")
                           .arg(n)
                           .arg(QString::number(chain.maxGap, 'g', 3));
        } else {
            *message = ::tr("Соединено в одну фигуру: вершин %1%2.", "Joined into one shape: %1 vertices%2.")
                           .arg(n)
                           .arg(chain.closed ? ::tr(", контур замкнулся", ", the polygon closed") : QString());
        }
    }
    return true;
}

void GeometryView::contextMenuEvent(QContextMenuEvent *event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    if (!project || !points.isEmpty())
        return;
    const CanvasSelection hit = pickAt(event->pos());
    // The selection is settled before the menu is built, because the actions work on it. A right
    // click outside the group selects what it hit; on empty ground a group is kept.
    if (multiSelection.size() < 2) {
        if (hit.kind == SelectionKind::None)
            return;
        setSelection(hit);
    } else if (hit.kind != SelectionKind::None) {
        if (multiSelection.contains(hit.id))
            selection = hit;
        else
            setSelection(hit);
    }
    const QList<int> ids = selectedIds();
    int lines = 0;
    for (int id : ids) {
        const tpl::Shape *s = findShape(id);
        lines += s && (s->kind == 2 || s->kind == 3);
    }
    const int c = int(ids.size());
    const bool group = c >= 2;
    QMenu menu(this);
    QAction *properties = group ? nullptr : menu.addAction(::tr("Свойства...", "Properties..."));
    QAction *join = menu.addAction(group ? ::tr("Соединить в одну фигуру (%1)", "Join into one shape (%1)").arg(c)
                                         : ::tr("Соединить в одну фигуру", "Join into one shape"));
    join->setEnabled(group && lines == c);
    if (group && lines != c) {
        join->setToolTip(::tr("Соединять можно только линии, дуги и контуры",
                              "Only lines, arcs and polygons can be joined"));
        menu.setToolTipsVisible(true);
    }
    QAction *duplicate = menu.addAction(group ? ::tr("Дублировать (%1)", "Duplicate (%1)").arg(c)
                                              : ::tr("Дублировать", "Duplicate"));
    menu.addSeparator();
    QAction *remove = menu.addAction(group ? ::tr("Удалить (%1)", "Delete (%1)").arg(c) : ::tr("Удалить", "Delete"));
    QAction *chosen = menu.exec(event->globalPos());
    // Must come before the comparisons: for a group properties is null, and so is the result of a
    // dismissed menu, which would then match it.
    if (!chosen)
        return;
    if (chosen == properties)
        emit editRequested(selection.id);
    else if (chosen == join)
        emit mergeRequested();
    else if (chosen == duplicate)
        duplicateSelected();
    else if (chosen == remove)
        deleteSelected();
}
