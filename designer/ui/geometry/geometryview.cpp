/*
 * Drives the editing canvas: a graphics view over a project in mm, with y growing upwards. It
 * holds the current tool, the half-drawn points, the selection, the last snap and a cached
 * background picture, and hands geometry, snapping and formula images to free functions and to
 * epsImages. An added shape is framed by aboutToEdit before and projectEdited after. A read-only
 * mode turns the same view into a fitted picture, which the thumbnails use. The fit and the zoom
 * limits follow from the scene rectangle, so updateSceneRect has to run before a fit.
 */
#include "geometryview.h"

#include "appsettings.h"
#include "canvasgeometry.h"
#include "canvaspainting.h"
#include "language.h"
#include "modelnames.h"
#include "tplproject.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// Zoom stays within these multiples of the fitted scale, so the rulers and
// the grid stay short at any zoom.
constexpr double kMinZoom = 1e-3;
constexpr double kMaxZoom = 1e4;

} // namespace

// The view scales about the mouse, so zooming keeps the point under the pointer in place, while a
// resize keeps the centre. The final negative y scale makes y grow upwards; later code must keep
// that sign.
GeometryView::GeometryView(QWidget *parent)
    : QGraphicsView(parent)
{
    scene = new QGraphicsScene(this);
    setScene(scene);
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(canvascolors::background);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(240, 180);
    scale(1.0, -1.0);
}

// Only the pointer is kept, so the project must outlive its use here. The view is fitted for the
// first project or in read-only mode; replacing one project by another while editing leaves zoom
// and position alone.
void GeometryView::setProject(tpl::Project *p)
{
    const tpl::Project *old = project;
    project = p;
    epsImages.clear();
    updateSceneRect();
    if (!old || readOnly)
        fitToDomain();
    viewport()->update();
    updateHint();
}

// Drawing in progress is dropped while the old tool is still set, so no points or drag state reach
// the new one. The hint is sent again afterwards because cancelDrawing sent it for the old tool.
void GeometryView::setTool(Tool t)
{
    if (t == tool)
        return;
    cancelDrawing();
    tool = t;
    setCursor(t == Select ? Qt::ArrowCursor : Qt::CrossCursor);
    emit toolChanged(t);
    updateHint();
    viewport()->update();
}

void GeometryView::setGridVisible(bool on)
{
    gridVisible = on;
    viewport()->update();
}

void GeometryView::setSnapEnabled(bool on)
{
    snapEnabled = on;
    updateHint();
}

void GeometryView::setUnits(int unit)
{
    units = unit;
    viewport()->update();
}

double GeometryView::viewScale() const
{
    return std::abs(transform().m11());
}

double GeometryView::fitScale() const
{
    const QRectF r = sceneRect();
    // The same 2-pixel margin as fitInView.
    const QRectF view = QRectF(viewport()->rect()).adjusted(2, 2, -2, -2);
    // Zero tells zoomBy that there is no fitted scale to measure its limits by; it then applies
    // the factor unbounded.
    if (!(r.width() > 0.0) || !(r.height() > 0.0) || view.isEmpty())
        return 0.0;
    return std::min(view.width() / r.width(), view.height() / r.height());
}

void GeometryView::zoomBy(double factor)
{
    const double s = viewScale();
    const double fit = fitScale();
    if (fit > 0.0 && s > 0.0) {
        // With a fitted scale of 2 the upper limit is 20000: at 19000 a factor of 1.25 would give
        // 23750, so the factor is cut to about 1.05.
        const double target = std::clamp(s * factor, kMinZoom * fit, kMaxZoom * fit);
        factor = target / s;
    }
    if (factor != 1.0)
        scale(factor, factor);
    viewport()->update();
}

void GeometryView::zoomIn()
{
    zoomBy(1.25);
}

void GeometryView::zoomOut()
{
    zoomBy(0.8);
}

void GeometryView::wheelEvent(QWheelEvent *event)
{
    if (readOnly) {
        event->ignore();
        return;
    }
    zoomBy(event->angleDelta().y() > 0 ? 1.15 : 1.0 / 1.15);
    event->accept();
}

void GeometryView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (readOnly)
        fitToDomain();
}

void GeometryView::fitToDomain()
{
    const QRectF r = sceneRect();
    if (!(r.width() > 0.0) || !(r.height() > 0.0))
        return;
    // fitInView rescales the present transform rather than replacing it, so the upward y axis
    // survives.
    fitInView(r, Qt::KeepAspectRatio);
    viewport()->update();
}

GeometryView::Place GeometryView::place() const
{
    // The centre goes through the inverted transform as doubles; mapToScene would take whole
    // pixels and could shift the place slightly.
    return {viewScale(), viewportTransform().inverted().map(QRectF(viewport()->rect()).center())};
}

void GeometryView::showPlace(const Place &p)
{
    if (!(p.scale > 0.0))
        return;
    setTransform(QTransform::fromScale(p.scale, -p.scale));
    // The resize anchor is the view's centre: a later resize keeps this point there.
    centerOn(p.centre);
    viewport()->update();
}

void GeometryView::setReadOnly(bool on)
{
    readOnly = on;
    setMouseTracking(!on);
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
    setInteractive(!on);
    // The margin depends on readOnly, so the scene rectangle must be renewed before the fit uses
    // it.
    updateSceneRect();
    fitToDomain();
    viewport()->update();
}

QPixmap GeometryView::renderThumbnail(const tpl::Project &source, QSize size)
{
    // Declared before the view, the copy is destroyed after it, so the view's project pointer
    // stays valid throughout.
    tpl::Project copy = source;
    GeometryView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    // A picture may be smaller than the editing canvas.
    view.setMinimumSize(0, 0);
    view.setReadOnly(true);
    view.setProject(&copy);
    view.resize(size);
    view.fitToDomain();
    return view.grab();
}

void GeometryView::updateSceneRect()
{
    if (!project)
        return;
    const double w = project->xMax - project->xMin;
    const double h = project->yMax - project->yMin;
    const double s = std::max(w, h);
    // A 100 x 50 domain gets a margin of 3 mm on each side when read-only and 19 mm while editing.
    const double m = readOnly ? 0.03 * s : 0.14 * s + 5.0;
    scene->setSceneRect(project->xMin - m, project->yMin - m, w + 2 * m, h + 2 * m);
}

void GeometryView::setSelection(CanvasSelection s)
{
    // A selection made while a press waits to be a click or a drag (Esc)
    // is not undone by the click.
    clickPick = {};
    const bool hadMulti = !multiSelection.isEmpty();
    multiSelection.clear();
    // An unchanged selection is silent, unless a multiple selection has just been cleared, since
    // that alone alters what is selected.
    if (s == selection && !hadMulti)
        return;
    selection = s;
    viewport()->update();
    emit selectionChanged();
}

void GeometryView::notifyAboutToEdit()
{
    emit aboutToEdit();
}

// The closing half of an edit: notifyAboutToEdit belongs before the first change to the project,
// this after the last.
void GeometryView::notifyEdited()
{
    viewport()->update();
    emit projectEdited();
}

// The shape needs its id beforehand, since the selection refers to it by id. It is appended and
// selected before projectEdited goes out, so listeners already find the new selection in place.
void GeometryView::addShape(tpl::Shape &shape)
{
    if (!project)
        return;
    emit aboutToEdit();
    project->shapes.append(shape);
    selection = {SelectionKind::Shape, shape.id, -1};
    notifyEdited();
    emit selectionChanged();
}

// Throws away the gesture, not the selection or changes already made to the project. Resetting
// editedId makes that shape a snap target again.
void GeometryView::cancelDrawing()
{
    points.clear();
    dragging = false;
    sectorSpanPhase = false;
    activeHandle = -1;
    moving = false;
    clickPick = {};
    editedId = -1;
    notice.clear();
    updateHint();
    viewport()->update();
}

double GeometryView::gridStep() const
{
    return project && project->delta > 0.0 ? project->delta : 1.0;
}

int GeometryView::nextFreeId() const
{
    return project ? project->nextFreeId() : 1;
}

QString GeometryView::nextPortName() const
{
    QStringList names;
    if (project) {
        for (const tpl::Port &p : project->ports)
            names << p.name;
    }
    return nextFreeName(names, isEnglish() ? QStringLiteral("Port") : QStringLiteral("Порт"));
}

QString GeometryView::nextShapeName(const QString &base) const
{
    QStringList names;
    if (project) {
        for (const tpl::Shape &s : project->shapes)
            names << s.name;
    }
    return nextFreeName(names, base);
}

int GeometryView::nearestDomainSide(QPointF p, double *along) const
{
    return project ? ::nearestDomainSide(*project, p, along) : 0;
}

int GeometryView::portSideForDrag(QPointF from, QPointF to) const
{
    return project ? ::portSideForDrag(*project, from, to) : 0;
}

QPointF GeometryView::portCentre(const tpl::Port &port) const
{
    if (!project)
        return QPointF();
    const double c = port.planePosition(project->xMin, project->xMax, project->yMin, project->yMax);
    const double m = (port.apertureFrom + port.apertureTo) / 2.0;
    // On a left or right side the plane position is an x and the aperture runs along y: an
    // aperture from 2 to 6 puts the centre at (c, 4). On the other sides the two swap.
    return tpl::isLeftOrRight(port.side) ? QPointF(c, m) : QPointF(m, c);
}

CanvasSelection GeometryView::hitTestShape(const tpl::Shape &shape, QPoint devicePos) const
{
    return ::hitTestShape(shape, devicePos, viewportTransform());
}

QList<QPointF> GeometryView::arcThroughPoints(QPointF pointer) const
{
    if (points.size() < 2)
        return {};
    return ::arcThroughPoints(points[0], points[1], pointer, gridStep());
}

tpl::Shape *GeometryView::findShape(int id) const
{
    return ::findShape(project, id);
}

GeometryView::SnapResult GeometryView::snap(QPointF scenePos, bool withObjects) const
{
    // Passing viewScale lets the capture radius be turned from pixels into mm, so the reach on
    // screen is the same at each zoom.
    return snapToTargets({project, viewScale(), snapEnabled, editedId}, scenePos, withObjects);
}

QPointF GeometryView::snapPoint(QPointF scenePos) const
{
    return snap(scenePos, true).point;
}

QPointF GeometryView::snapAt(QPoint viewPos)
{
    // While something is being moved only the grid applies. The outcome is also stored in the
    // view, unlike in snapPoint, which leaves the snap state alone.
    const SnapResult r = snap(mapToScene(viewPos), !moving);
    snapTarget = r.point;
    snapped = r.snapped;
    snapLabel = r.label;
    return r.point;
}

const EpsImageEntry *GeometryView::epsImage(const tpl::Shape &shape)
{
    return epsImages.image(project, shape, appSettings().palette);
}

int GeometryView::epsImageResolution() const
{
    return ::epsImageResolution(project);
}

bool GeometryView::epsAt(QPointF point, double *value, QString *name)
{
    return epsImages.epsAt(project, point, appSettings().palette, value, name);
}

bool GeometryView::paintsViewport(const QPainter *painter) const
{
    // QGraphicsView::render into another picture maps the view elsewhere.
    return painter->transform() == viewportTransform();
}

void GeometryView::clipToViewport(QPainter *painter) const
{
    // The raster engine draws thin lines straight into the pixels only under
    // a rectangular clip of the painter's own; the widget's clip alone sends
    // each pixel through the span blender.
    if (!paintsViewport(painter))
        return;
    const QTransform world = painter->transform();
    painter->resetTransform();
    painter->setClipRect(viewport()->rect(), Qt::IntersectClip);
    painter->setTransform(world);
}

// Emits the hint for the tool and its phase, even when the text is the same as before. It does not
// watch its inputs, so it has to be called after a change of tool, points, sectorSpanPhase or
// multiSelection.
void GeometryView::updateHint()
{
    QString text;
    switch (tool) {
    case Select:
        if (multiSelection.size() >= 2) {
            text = ::tr("Выделено фигур: %1. Тянуть — двигать все сразу, Del — удалить все. Правая кнопка — "
                        "соединить в одну фигуру. Ctrl+клик снимает лишнюю.",
                        "Shapes selected: %1. Drag to move them all, Del to delete them all. Right button: "
                        "join into one shape. Ctrl+click deselects one.")
                       .arg(multiSelection.size());
        } else {
            text = ::tr("Клик — выделить, Ctrl+клик — набрать несколько. Тянуть — двигать, квадратики — "
                        "размер, стрелка — поворот. Del — удалить.",
                        "Click to select, Ctrl+click to pick several. Drag to move, squares to resize, arrow "
                        "to rotate. Del to delete.");
        }
        break;
    case Rectangle:
        text = ::tr("Нажмите и протяните прямоугольник.", "Press and drag a rectangle.");
        break;
    case Line:
        text = points.isEmpty()
                   ? ::tr("Клик — первая точка линии.", "Click: first point of the line.")
                   : ::tr("Клик — следующая точка. Двойной клик, Enter или правая кнопка — закончить.",
                          "Click: next point. Double-click, Enter or right button to finish.");
        break;
    case Polygon:
        text = points.isEmpty()
                   ? ::tr("Клик — первая вершина замкнутого контура.",
                          "Click: first vertex of the closed polygon.")
                   : ::tr("Клик — следующая вершина. Двойной клик или Enter замыкает.",
                          "Click: next vertex. Double-click or Enter closes it.");
        break;
    case Circle:
        text = ::tr("Нажмите в центре и протяните радиус.", "Press at the center and drag the radius.");
        break;
    case Sector:
        text = sectorSpanPhase
                   ? ::tr("Ведите мышь — набирается раскрыв сектора. Клик закрывает, Esc — бросить.",
                          "Move the mouse to set the sector span. Click closes it, Esc discards.")
                   : ::tr("Нажмите в центре и протяните радиус: это будет начало дуги.",
                          "Press at the center and drag the radius: this will be the start of the arc.");
        break;
    case Arc:
        if (points.isEmpty())
            text = ::tr("Клик — начало дуги.", "Click: start of the arc.");
        else if (points.size() == 1)
            text = ::tr("Клик — конец дуги.", "Click: end of the arc.");
        else
            text = ::tr("Ведите мышь — дуга выгибается за ней. Клик или Enter закрепляет, Esc — бросить.",
                        "Move the mouse: the arc bends after it. Click or Enter fixes it, Esc discards.");
        break;
    case Port:
        text = ::tr("Протяните апертуру — где угодно внутри области, не только по краю. Направление волны "
                    "задаёт половина области.",
                    "Drag the aperture anywhere inside the domain, not only along the edge. The half of the "
                    "domain sets the wave direction.");
        break;
    }
    emit hintChanged(text);
}

// Without a project the exposed part is just filled. Rendering into another picture paints the
// layer directly, since the cache fits only the widget's own transform; on the widget the cached
// picture is renewed if needed and copied.
void GeometryView::drawBackground(QPainter *painter, const QRectF &rect)
{
    clipToViewport(painter);
    if (!project) {
        painter->fillRect(rect, canvascolors::background);
        return;
    }
    if (!paintsViewport(painter)) {
        paintBackgroundLayer(painter, rect);
        return;
    }
    // The grid and the domain change only with the view or the domain, not
    // with the shapes: kept as one picture of the whole viewport.
    const QTransform world = painter->transform();
    // The key must hold what paintBackgroundLayer reads from the view and the project; a value
    // left out would leave a stale picture after it changes.
    const BackgroundKey key{viewport()->size(), devicePixelRatio(), world, gridVisible, readOnly,
                            project->delta, project->xMin, project->xMax, project->yMin, project->yMax};
    if (backgroundImage.isNull() || !(key == backgroundKey)) {
        // At a pixel ratio of 2 an 800 x 600 viewport needs 1600 x 1200 image pixels; the ratio
        // set on the image lets the drawing go on in logical units.
        backgroundImage = QImage(viewport()->size() * key.pixelRatio, QImage::Format_ARGB32_Premultiplied);
        backgroundImage.setDevicePixelRatio(key.pixelRatio);
        backgroundImage.fill(canvascolors::background);
        QPainter layer(&backgroundImage);
        layer.setRenderHints(painter->renderHints());
        layer.setClipRect(QRect(QPoint(0, 0), viewport()->size()));
        layer.setTransform(world);
        // Painted for the whole viewport, not just rect, because later repaints of other parts
        // reuse the picture.
        paintBackgroundLayer(&layer, mapToScene(viewport()->rect()).boundingRect());
        backgroundKey = key;
    }
    // The image is already in viewport pixels; the world transform would scale and flip it a
    // second time.
    painter->resetTransform();
    painter->drawImage(QPointF(0, 0), backgroundImage);
    painter->setTransform(world);
}

bool GeometryView::BackgroundKey::operator==(const BackgroundKey &o) const
{
    return size == o.size && pixelRatio == o.pixelRatio && transform == o.transform && grid == o.grid
           && readOnly == o.readOnly && delta == o.delta && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin
           && yMax == o.yMax;
}

void GeometryView::paintBackgroundLayer(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, canvascolors::background);
    const double s = viewScale();
    if (gridVisible && !readOnly && s > 0.0) {
        const double step = canvasGridStep(project->delta, s);
        QPen pen(QColor(36, 48, 73), 1);
        // Cosmetic, so the line stays one pixel wide at any zoom instead of one mm.
        pen.setCosmetic(true);
        painter->setPen(pen);
        for (double x : stepPositions(rect.left(), rect.right(), step))
            painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.top() + rect.height()));
        for (double y : stepPositions(rect.top(), rect.bottom(), step))
            painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    QPen frame(QColor(108, 125, 151), 1.5, Qt::DashLine);
    frame.setCosmetic(true);
    painter->setPen(frame);
    // Drawn after the grid and partly transparent, so the grid shows through the domain.
    painter->setBrush(QColor(19, 26, 40, 120));
    painter->drawRect(QRectF(project->xMin, project->yMin, project->xMax - project->xMin,
                             project->yMax - project->yMin));
}
