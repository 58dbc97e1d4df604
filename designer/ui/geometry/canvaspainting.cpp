/*
 * Chooses the colours, hatching and text places of the canvas; drawHatch is the one function here
 * that paints. Labels are settled in order: placeLabels hands each request's candidate centres to
 * placeLabel, which asks boxIsFree about marks, areas and lines. Each box placed then becomes an
 * obstacle for the next, so earlier requests have priority. Lists of centres can come from
 * withNeighbours or outsideDomainCentres.
 */
#include "canvaspainting.h"

#include "language.h"
#include "tplshape.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

QColor materialColor(int material)
{
    switch (material) {
    case 0: return QColor(215, 226, 240);
    case 1: return QColor(143, 122, 255);
    case 2: return QColor(255, 157, 92);
    case 3: return QColor(52, 227, 196);
    default: return QColor(231, 238, 247);
    }
}

QColor shapeBaseColor(const tpl::Shape &shape)
{
    // The order is the precedence: a shape with several quantities switched on takes the colour of
    // the first test that holds.
    if (shape.nOn)
        return canvascolors::plasmaN;
    if (shape.bOn)
        return canvascolors::plasmaB;
    if (shape.yOn || shape.sigmaOn)
        return canvascolors::plasmaY;
    return materialColor(shape.material);
}

bool shapeOutsideView(const tpl::Shape &shape, const QRectF &visible)
{
    tpl::Box b = shape.box();
    if (shape.kind == 1) {
        // A negative radius still draws a circle of its size.
        const double r = std::abs(shape.outerRadius);
        b = {shape.centre.x() - r, shape.centre.x() + r, shape.centre.y() - r, shape.centre.y() + r};
    }
    if (shape.vx != 0.0 || shape.vy != 0.0) {
        // The box is stretched to the point (vx, vy) away from its centre, so the shape counts as
        // in view while that point does. A box from 0 to 10 with vx = 20 then reaches x = 25.
        const double cx = (b.xFrom + b.xTo) / 2 + shape.vx;
        const double cy = (b.yFrom + b.yTo) / 2 + shape.vy;
        b = {std::min(b.xFrom, cx), std::max(b.xTo, cx), std::min(b.yFrom, cy), std::max(b.yTo, cy)};
    }
    // A box with an undefined or infinite edge cannot be judged, so the shape is kept rather than
    // skipped.
    if (!(std::isfinite(b.xFrom) && std::isfinite(b.xTo) && std::isfinite(b.yFrom) && std::isfinite(b.yTo)))
        return false;
    return b.xTo < visible.left() || b.xFrom > visible.right() || b.yTo < visible.top()
           || b.yFrom > visible.bottom();
}

// Expects x0 <= x1, y0 <= y1 and a positive step: the loops end only once v has climbed past the
// far corner.
void drawHatch(QPainter *painter, double x0, double x1, double y0, double y1, double step, const QColor &colour,
               HatchDirection direction)
{
    QPen pen(colour, 1.2);
    pen.setCosmetic(true);
    painter->setPen(pen);
    // Counted by index so that a tiny step cannot stall on rounding.
    if (direction == HatchDirection::Falling) {
        // Each line is x + y = v with its ends cut to the rectangle. In a box of 10 by 4 from the
        // origin, v = 6 runs from (2,4) to (6,0).
        const double first = x0 + y0;
        for (long i = 0;; ++i) {
            const double v = first + i * step;
            if (v > x1 + y1)
                break;
            painter->drawLine(QPointF(std::max(v - y1, x0), std::min(v - x0, y1)),
                              QPointF(std::min(v - y0, x1), std::max(v - x1, y0)));
        }
    } else {
        // Here each line is x - y = v; in the same box v = 2 runs from (2,0) to (6,4).
        const double first = x0 - y1;
        for (long i = 0;; ++i) {
            const double v = first + i * step;
            if (v > x1 - y0)
                break;
            painter->drawLine(QPointF(std::max(y0 + v, x0), std::max(x0 - v, y0)),
                              QPointF(std::min(y1 + v, x1), std::min(x1 - v, y1)));
        }
    }
}

QList<double> rotationPreviewAngles(const QList<double> &angles)
{
    const int n = int(angles.size());
    // Up to 15 angles are all visited; from 16 on every k-th is, which leaves 8 to 12 of them. 20
    // angles give k = 2 and 10 visits.
    const int k = n < 16 ? 1 : n / 8;
    QList<double> drawn;
    for (int i = 0; i < n; i += k) {
        if (std::abs(angles[i]) >= 1e-9)
            drawn << angles[i];
    }
    return drawn;
}

QRectF clearOfRulers(QSize viewport)
{
    return QRectF(QPointF(kRulerWidth + 3, kRulerWidth + 4), QPointF(viewport.width() - 4, viewport.height() - 3));
}

QRectF tipBox(QPoint c, QSizeF textSize, QSize viewport)
{
    const QRectF clear = clearOfRulers(viewport);
    const double tw = textSize.width();
    const double th = textSize.height();
    const double w = tw + 16;
    const double h = th + 10;
    double x = c.x() + 16;
    // The tip flips to the left of the cursor. In a viewport 400 wide with the cursor at 350 and
    // text 60 wide, 366 + 76 passes 396, so x becomes 262.
    if (x + w > clear.right()) {
        x = c.x() - 12 - w;
        // Too long for either side of the cursor: as far right as it fits.
        if (x < clear.left())
            x = clear.right() - w;
    }
    double y = c.y() - th - 16;
    if (y < clear.top()) {
        y = c.y() + 18;
        if (y + h > clear.bottom())
            y = clear.bottom() - h;
    }
    // The last clamp favours the left and top edges, so a tip too big for the clear area runs over
    // on the right or bottom.
    return QRectF(std::max(x, clear.left()), std::max(y, clear.top()), w, h);
}

QRectF keptIn(QRectF box, const QRectF &clear)
{
    // The outer max comes last, so a box wider than the clear area lines up with its left edge.
    box.moveLeft(std::max(clear.left(), std::min(box.left(), clear.right() - box.width())));
    box.moveTop(std::max(clear.top(), std::min(box.top(), clear.bottom() - box.height())));
    return box;
}

namespace {

bool coversAMark(const QRectF &box, const CanvasObstacles &obstacles)
{
    return std::any_of(obstacles.marks.cbegin(), obstacles.marks.cend(),
                       [&](const QRectF &o) { return o.intersects(box); });
}

// Liang-Barsky: whether any part of the segment a-b lies in the box.
bool segmentCrossesBox(QPointF a, QPointF b, const QRectF &box)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly beyond it or not limited by
        // it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Negative p means crossing into this edge's inner side, which raises the entry t0;
        // positive p lowers the exit t1. From (0,5) to (20,5) with a box spanning 5 to 10 in x,
        // the part inside is 0.25 to 0.5.
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    return true;
}

} // namespace

bool lineCrossesBox(const QPolygonF &line, const QRectF &box)
{
    if (line.size() == 1)
        return box.contains(line.first());
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (segmentCrossesBox(line[i - 1], line[i], box))
            return true;
    }
    return false;
}

bool boxIsFree(const QRectF &box, const CanvasObstacles &obstacles, const QRectF &clear)
{
    if (!clear.contains(box) || coversAMark(box, obstacles))
        return false;
    // An area that no line crosses either holds the whole box or lies
    // wholly in it, where its outline counts as a line.
    const QPointF centre = box.center();
    if (std::any_of(obstacles.areas.cbegin(), obstacles.areas.cend(),
                    [&](const QPainterPath &area) { return area.contains(centre); }))
        return false;
    // Lines are drawn up to a few pixels wide.
    const QRectF air = box.adjusted(-2, -2, 2, 2);
    return std::none_of(obstacles.lines.cbegin(), obstacles.lines.cend(),
                        [&](const QPolygonF &line) { return lineCrossesBox(line, air); });
}

QRectF placeLabel(QSizeF size, const QList<QPointF> &centres, const CanvasObstacles &obstacles, const QRectF &clear)
{
    const auto boxAt = [&](QPointF c) {
        return QRectF(c - QPointF(size.width() / 2, size.height() / 2), size);
    };
    for (const QPointF &c : centres) {
        const QRectF box = boxAt(c);
        if (boxIsFree(box, obstacles, clear))
            return box;
    }
    // Shifted places come only after every exact one has failed, so a later centre that fits as it
    // is beats an earlier one that must be moved.
    for (const QPointF &c : centres) {
        const QRectF box = keptIn(boxAt(c), clear);
        if (boxIsFree(box, obstacles, clear))
            return box;
    }
    // A null box says that no place was free; placeLabels drops such a label.
    return {};
}

QList<QPointF> withNeighbours(const QList<QPointF> &centres, QPointF step)
{
    QList<QPointF> all;
    // All shifts of one centre come before the next centre, the nearer ones first, so the caller's
    // order of preference holds.
    for (const QPointF &c : centres)
        all << c << c - step << c + step << c - 2 * step << c + 2 * step;
    return all;
}

QList<QPointF> outsideDomainCentres(QSizeF size, QPointF anchor, const QRectF &domain, Qt::Orientation along)
{
    // A port disc reaches 13 pixels out of the frame.
    const double away = 16;
    const double hw = size.width() / 2, hh = size.height() / 2;
    const QRectF d = domain.normalized();
    const QPointF below(anchor.x(), d.bottom() + away + hh);
    const QPointF above(anchor.x(), d.top() - away - hh);
    const QPointF left(d.left() - away - hw, anchor.y());
    const QPointF right(d.right() + away + hw, anchor.y());
    QList<QPointF> centres = along == Qt::Horizontal ? QList<QPointF>{below, above, left, right}
                                                     : QList<QPointF>{left, right, below, above};
    const auto distance = [&](QPointF c) { return QLineF(anchor, c).length(); };
    // Being stable, the sort leaves equal distances in the order chosen by along: an anchor
    // halfway up the left side is as far from below as from above, and below stays first.
    std::stable_sort(centres.begin(), centres.end(),
                     [&](QPointF a, QPointF b) { return distance(a) < distance(b); });
    return centres;
}

// obstacles is taken by value, so the boxes added while placing do not reach the caller's copy.
QList<CanvasLabel> placeLabels(const QList<LabelRequest> &requests, CanvasObstacles obstacles, const QRectF &clear)
{
    QList<CanvasLabel> labels;
    for (const LabelRequest &r : requests) {
        const QRectF box = placeLabel(r.size, r.centres, obstacles, clear);
        if (box.isNull())
            continue;
        labels << CanvasLabel{r.text, box, false};
        obstacles.marks << box;
    }
    return labels;
}

QString emptyCanvasHint()
{
    return tr("Пусто. Возьмите инструмент слева и рисуйте мышью:\nпрямоугольник — стенки, линия — "
              "перегородка,\nпорт — вход на границе пунктирной области.",
              "Empty. Take a tool on the left and draw with the mouse:\nrectangle for walls, line for "
              "a partition,\nport for an input on the border of the dashed domain.");
}

LabelPlace emptyHintPlace(QSize viewport, const QRectF &domain, const std::function<QSizeF(double)> &measure)
{
    const QRectF clear = clearOfRulers(viewport).adjusted(8, 8, -8, -8);
    const QRectF frame = domain.normalized();
    // In order of preference: inside the frame, below it, above it, right of it, left of it.
    const QRectF areas[] = {
        frame.adjusted(8, 8, -8, -8).intersected(clear),
        QRectF(QPointF(clear.left(), frame.bottom() + 8), clear.bottomRight()),
        QRectF(clear.topLeft(), QPointF(clear.right(), frame.top() - 8)),
        QRectF(QPointF(frame.right() + 8, clear.top()), clear.bottomRight()),
        QRectF(clear.topLeft(), QPointF(frame.left() - 8, clear.bottom())),
    };
    const auto centredIn = [&](const QRectF &area) {
        const QSizeF text = measure(area.width());
        // Whole pixels, but never wider than the width the lines were made for.
        const QSizeF box(std::min(area.width(), std::ceil(text.width()) + 2), text.height());
        return QRectF(area.center() - QPointF(box.width() / 2, box.height() / 2), box);
    };
    for (const QRectF &area : areas) {
        // Also skips strips whose width or height turns negative because the frame reaches past
        // the clear area.
        if (area.width() < 40 || area.height() <= 0)
            continue;
        const QRectF box = centredIn(area);
        if (box.height() <= area.height())
            return {box, false};
    }
    // No area holds the text, so it is centred in the clear part whatever lies there, and the flag
    // tells the caller so.
    return {centredIn(clear), true};
}

bool rulerLabelClearsCorner(double centre, double textWidth)
{
    return centre - textWidth / 2 >= kRulerWidth + 1;
}

QString waveDirectionText(int side)
{
    // The wave runs away from its side: 0, the left one, sends it right. Any code other than 0 to
    // 2 reads as the bottom.
    switch (side) {
    case 0: return tr("волна пойдёт вправо", "wave goes right");
    case 1: return tr("волна пойдёт влево", "wave goes left");
    case 2: return tr("волна пойдёт вниз", "wave goes down");
    default: return tr("волна пойдёт вверх", "wave goes up");
    }
}
