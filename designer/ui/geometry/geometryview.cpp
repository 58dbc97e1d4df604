#include "geometryview.h"

#include "appsettings.h"
#include "canvasgeometry.h"
#include "language.h"
#include "modelnames.h"
#include "palettes.h"
#include "tplproject.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

const QColor kBackground(10, 14, 22);

// Zoom stays within these multiples of the fitted scale, so the rulers and
// the grid stay short at any zoom.
constexpr double kMinZoom = 1e-3;
constexpr double kMaxZoom = 1e4;

QFont smallerFont(const QFont &base)
{
    QFont f = base;
    const double size = base.pointSizeF() > 0 ? base.pointSizeF() : 9.0;
    f.setPointSizeF(std::max(7.0, size - 1.5));
    return f;
}

} // namespace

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
    setBackgroundBrush(kBackground);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(240, 180);
    scale(1.0, -1.0);
}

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
    if (!(r.width() > 0.0) || !(r.height() > 0.0) || view.isEmpty())
        return 0.0;
    return std::min(view.width() / r.width(), view.height() / r.height());
}

void GeometryView::zoomBy(double factor)
{
    const double s = viewScale();
    const double fit = fitScale();
    if (fit > 0.0 && s > 0.0) {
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
    fitInView(r, Qt::KeepAspectRatio);
    viewport()->update();
}

void GeometryView::setReadOnly(bool on)
{
    readOnly = on;
    setMouseTracking(!on);
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
    setInteractive(!on);
    updateSceneRect();
    fitToDomain();
    viewport()->update();
}

QPixmap GeometryView::renderThumbnail(const tpl::Project &source, QSize size)
{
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
    const double m = readOnly ? 0.03 * s : 0.14 * s + 5.0;
    scene->setSceneRect(project->xMin - m, project->yMin - m, w + 2 * m, h + 2 * m);
}

void GeometryView::setSelection(CanvasSelection s)
{
    const bool hadMulti = !multiSelection.isEmpty();
    multiSelection.clear();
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

void GeometryView::notifyEdited()
{
    viewport()->update();
    emit projectEdited();
}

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

void GeometryView::cancelDrawing()
{
    points.clear();
    dragging = false;
    sectorSpanPhase = false;
    activeHandle = -1;
    moving = false;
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
    return snapToTargets({project, viewScale(), snapEnabled, editedId}, scenePos, withObjects);
}

QPointF GeometryView::snapPoint(QPointF scenePos) const
{
    return snap(scenePos, true).point;
}

QPointF GeometryView::snapAt(QPoint viewPos)
{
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

void GeometryView::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, kBackground);
    if (!project)
        return;
    const double s = viewScale();
    if (gridVisible && !readOnly && s > 0.0) {
        const double step = canvasGridStep(project->delta, s);
        QPen pen(QColor(36, 48, 73), 1);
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
    painter->setBrush(QColor(19, 26, 40, 120));
    painter->drawRect(QRectF(project->xMin, project->yMin, project->xMax - project->xMin,
                             project->yMax - project->yMin));
}

void GeometryView::drawForeground(QPainter *painter, const QRectF &)
{
    if (!project)
        return;
    paintEpsFills(painter);
    if (readOnly)
        return;
    painter->save();
    painter->resetTransform();
    paintColorBar(painter);
    paintRulers(painter);
    painter->restore();
}

void GeometryView::paintEpsFills(QPainter *painter)
{
    if (!appSettings().epsGradient)
        return;
    for (const tpl::Shape &shape : project->shapes) {
        const EpsImageEntry *e = epsImage(shape);
        if (!e)
            continue;
        painter->save();
        painter->setClipPath(shapePath(shape), Qt::IntersectClip);
        // Row 0 is the top of the box: draw upright in device space.
        const QRectF box(e->box[0], e->box[1], e->box[2], e->box[3]);
        const QRectF device = painter->transform().mapRect(box);
        painter->resetTransform();
        painter->drawImage(device, e->image);
        painter->restore();
    }
}

void GeometryView::paintColorBar(QPainter *painter)
{
    const AppSettings &settings = appSettings();
    if (!project || !settings.epsColorBar || project->shapes.isEmpty())
        return;
    double lo = 0.0, hi = 0.0;
    if (!epsImages.valueRange(project, settings.palette, &lo, &hi))
        return;
    const QFont font = smallerFont(this->font());
    const QFontMetricsF fm(font);
    const int W = viewport()->width() - 1;
    const int H = viewport()->height() - 1;
    const double lw = std::max(fm.horizontalAdvance(QStringLiteral("00.000")), 44.0);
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
        const double y = b - int((b - t) * k * 0.25);
        painter->drawText(QRectF(QPointF(r + 5, y - fh / 2), QPointF(r + lw + 4, y - fh / 2 + fh - 1)),
                          Qt::AlignLeft | Qt::AlignVCenter, QString::asprintf("%.3g", values[k]));
    }
}

void GeometryView::paintRulers(QPainter *painter)
{
    const double s = viewScale();
    if (!(s > 0.0))
        return;
    const double u = tpl::unitToMm(units, 1.0);
    const double T = rulerTickStep(u, s) * u;
    const QFont font = smallerFont(this->font());
    painter->setFont(font);
    const int width = viewport()->width();
    const int height = viewport()->height();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(19, 26, 40, 232));
    painter->drawRect(QRectF(0, 0, width, 22));
    painter->drawRect(QRectF(0, 22, 22, height - 22));

    const QPointF a = mapToScene(QPoint(0, 0));
    const QPointF c = mapToScene(QPoint(width, height));
    const double xFrom = std::min(a.x(), c.x()), xTo = std::max(a.x(), c.x());
    const double yFrom = std::min(a.y(), c.y()), yTo = std::max(a.y(), c.y());
    const QTransform toDevice = viewportTransform();
    painter->setPen(QColor(159, 176, 200));
    for (double x : stepPositions(xFrom, xTo, T)) {
        const double X = toDevice.map(QPointF(x, 0)).x();
        if (X <= 21)
            continue;
        painter->drawLine(QPointF(X, 17), QPointF(X, 21));
        painter->drawText(QRectF(QPointF(X - 40, 1), QPointF(X + 39, 16)), Qt::AlignCenter,
                          QString::number(x / u, 'g', 6));
    }
    const double fh = QFontMetricsF(font).height();
    for (double y : stepPositions(yFrom, yTo, T)) {
        const double Y = toDevice.map(QPointF(0, y)).y();
        if (Y <= 21)
            continue;
        painter->drawLine(QPointF(17, Y), QPointF(21, Y));
        painter->save();
        painter->translate(15, Y);
        painter->rotate(-90);
        painter->drawText(QRectF(QPointF(-40, -fh), QPointF(39, -1)), Qt::AlignCenter,
                          QString::number(y / u, 'g', 6));
        painter->restore();
    }
    painter->setPen(QColor(108, 125, 151));
    painter->drawText(QRectF(QPointF(2, 2), QPointF(20, 20)), Qt::AlignCenter, tpl::unitName(units));
}
