/*
 * Turns a command ID into an icon. commandIcon() answers from a cache, then from an SVG or PNG
 * resource named after the ID, and otherwise renders pixmaps through paintedIconPixmap(). That
 * function scales a 24 x 24 design grid to 20 logical pixels and calls paintCommandIcon(), which
 * asks five painters in turn and falls back to letters. A painter returns false without having
 * drawn anything when the ID is not its own, and the chain relies on that. The glyph functions set
 * the pens and brushes they need and do not restore the old ones.
 */
#include "commandicons.h"

#include "fluxfonts.h"
#include "umxtheme.h"

#include <QFile>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace umxflux {

namespace {

const QColor kNeutral(0xE7, 0xEE, 0xF7);
const QColor kField(0x34, 0xE3, 0xC4);
const QColor kEps(0xFF, 0xCF, 0x5C);
const QColor kTopology(0xB0, 0x7C, 0xFF);
const QColor kPanel(0x1A, 0x23, 0x35);

constexpr double kDisabledOpacity = 0.32;
constexpr double kPi = 3.14159;

// A square cap lengthens an open line by half the pen width at each end, so strokes reach slightly
// beyond their coordinates and meet at corners without a notch.
QPen glyphPen(const QColor &color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Leaves the painter with no pen and `color` as brush. A caller that wants an outline afterwards
// has to set its pen again.
void fillPolygon(QPainter &p, const QColor &color, std::initializer_list<QPointF> points)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF(QVector<QPointF>(points)));
}

// The part after the last '_', cut to two characters.
QString lastWordLetters(const QString &id)
{
    // Without an underscore lastIndexOf gives -1, so the cut starts at 0 and the ID's own first
    // two characters are used. "ID_WINDOW_NEW" gives "NE".
    return id.mid(id.lastIndexOf(QLatin1Char('_')) + 1).left(2);
}

// Three commands exist once per layer and differ only in an ID suffix and a colour, so one loop
// serves nine IDs. The comparison is for the whole ID: "ID_FLAGDRAWLINEEPS" fails against the
// empty suffix and matches in the second round.
bool paintLayerSwitch(QPainter &p, const QString &id)
{
    static const struct
    {
        const char *suffix;
        QColor color;
    } layers[] = {{"", kField}, {"EPS", kEps}, {"TOP", kTopology}};
    for (const auto &layer : layers) {
        const QString suffix = QLatin1String(layer.suffix);
        if (id == QLatin1String("ID_FLAGDRAWLINE") + suffix) {
            drawGridGlyph(p, layer.color);
            return true;
        }
        if (id == QLatin1String("ID_FLAGDRAWSURFACE") + suffix) {
            drawSurfaceGlyph(p, layer.color);
            return true;
        }
        if (id == QLatin1String("ID_DIMENSION23SWITCH") + suffix) {
            drawCubeGlyph(p, layer.color);
            return true;
        }
    }
    return false;
}

// IDs whose picture is just text. A size of 0 is not a font size but selects the badge, which has
// its own fixed letter size.
bool paintLetterDesign(QPainter &p, const QString &id)
{
    static const struct
    {
        const char *id;
        QColor color;
        const char *text;
        int size;  // 0: a boundary badge
    } letters[] = {
        {"ID_VIEW_TOPOLOGY_BOUNDARY_EPS", QColor(0xB0, 0x7C, 0xFF), "E", 0},
        {"ID_VIEW_TOPOLOGY_BOUNDARY_METAL", QColor(0x9F, 0xB0, 0xC8), "M", 0},
        {"ID_VIEW_TOPOLOGY_BOUNDARY_MAGNETIC", QColor(0x6C, 0x7D, 0x97), "N", 0},
        {"ID_VIEW_TOPOLOGY_BOUNDARY_ABSORBER", QColor(0x3A, 0x4A, 0x6B), "A", 0},
        {"ID_VIEW_TOPOLOGY_BOUNDARY_INPUT", QColor(0x34, 0xE3, 0xC4), "I", 0},
        {"ID_VIEW_TOPOLOGY_BOUNDARY_PLASMA", QColor(0xFF, 0xCF, 0x5C), "P", 0},
        {"ID_EPS_TYPE_EPS", QColor(0xFF, 0xCF, 0x5C), "ε", 16},
        {"ID_EPS_TYPE_N", QColor(0xFF, 0x6B, 0x6B), "N", 14},
        {"ID_EPS_TYPE_Y", QColor(0x5C, 0xE0, 0x8A), "Y", 14},
        {"ID_EPS_TYPE_B", QColor(0x6A, 0xA8, 0xFF), "B", 14},
        {"ID_FIELD_MODUL", kField, "|E|", 11},
    };
    for (const auto &l : letters) {
        if (id != QLatin1String(l.id))
            continue;
        // The table holds UTF-8, and "ε" takes two bytes there, so a Latin-1 conversion would show
        // two wrong characters.
        const QString text = QString::fromUtf8(l.text);
        if (l.size == 0)
            drawBadgeGlyph(p, l.color, text);
        else
            drawIconText(p, text, l.color, l.size, QRectF(0, 0, 24, 24));
        return true;
    }
    return false;
}

// Magnifiers and dimension arrows come from tables. The two block and link designs below combine
// several shapes and are drawn by hand.
bool paintZoomOrDimension(QPainter &p, const QString &id)
{
    static const struct
    {
        const char *id;
        char sign;
        const char *axis;
    } zooms[] = {{"ID_VIEW_ZOOM_P", '+', ""},  {"ID_VIEW_ZOOM_M", '-', ""},  {"ID_VIEW_ZOOM_PX", '+', "X"},
                 {"ID_VIEW_ZOOM_PY", '+', "Y"}, {"ID_VIEW_ZOOM_MX", '-', "X"}, {"ID_VIEW_ZOOM_MY", '-', "Y"}};
    for (const auto &z : zooms) {
        if (id == QLatin1String(z.id)) {
            drawMagnifierGlyph(p, QLatin1Char(z.sign), QLatin1String(z.axis));
            return true;
        }
    }
    static const struct
    {
        const char *id;
        bool horizontal;
        QColor color;
    } dimensions[] = {{"ID_VIEW_FIELD_SIZE", false, kField},
                      {"ID_VIEW_EPS_SIZE", false, kEps},
                      {"ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANXAXIES", true, kNeutral},
                      {"ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANYAXIES", false, kNeutral}};
    for (const auto &d : dimensions) {
        if (id == QLatin1String(d.id)) {
            drawDimensionGlyph(p, d.horizontal, d.color);
            return true;
        }
    }
    // The block outline goes first and the arrow over it, in a second colour so that the two stay
    // distinguishable.
    if (id == QLatin1String("ID_VIEW_TOPOLOGY_SIZE_BLOCK")) {
        p.setPen(glyphPen(kTopology, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6, 9, 12, 11));
        drawDimensionGlyph(p, true, kEps);
        return true;
    }
    if (id == QLatin1String("ID_VIEW_TOPOLOGY_SIZE_LINKLIST")) {
        p.setPen(glyphPen(kTopology, 1.4));
        p.drawLine(QPointF(4, 20), QPointF(4, 4));
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        // The dashed lines run from both axes to their meeting point (15, 10), where the dot is
        // centred: 12.5 + 2.5 and 7.5 + 2.5. The dot's outline still uses the dashed pen.
        QPen dashed = glyphPen(kEps, 1.4);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        p.drawLine(QPointF(4, 10), QPointF(15, 10));
        p.drawLine(QPointF(15, 10), QPointF(15, 20));
        p.setBrush(kEps);
        p.drawEllipse(QRectF(12.5, 7.5, 5, 5));
        return true;
    }
    return false;
}

bool paintFrameCommand(QPainter &p, const QString &id)
{
    if (id == QLatin1String("ID_ANIM_PLAY")) {
        drawPlayGlyph(p, kField);
    } else if (id == QLatin1String("ID_ANIM_PAUSE")) {
        p.fillRect(QRectF(6, 4, 4, 16), kField);
        p.fillRect(QRectF(14, 4, 4, 16), kField);
    } else if (id == QLatin1String("ID_ANIM_PREV") || id == QLatin1String("ID_ANIM_FIRST")) {
        // Previous and first share the triangle, and first adds a bar at the side it points to.
        // Next and last below do the same, mirrored.
        fillPolygon(p, kNeutral, {{17, 5}, {8, 12}, {17, 19}});
        if (id == QLatin1String("ID_ANIM_FIRST"))
            p.fillRect(QRectF(5, 5, 2.5, 14), kNeutral);
    } else if (id == QLatin1String("ID_ANIM_NEXT") || id == QLatin1String("ID_ANIM_LAST")) {
        fillPolygon(p, kNeutral, {{7, 5}, {16, 12}, {7, 19}});
        if (id == QLatin1String("ID_ANIM_LAST"))
            p.fillRect(QRectF(16.5, 5, 2.5, 14), kNeutral);
    } else if (id == QLatin1String("ID_SYNC_KERNEL")) {
        // One full sine period over x = 3..21, sampled at each whole x. Painter y grows downwards,
        // so subtracting makes the first half rise: at x = 7 the sine is about 0.98 and y about
        // 7.1, and at x = 12 the curve is back on 12.
        QPainterPath wave(QPointF(3, 12));
        for (int x = 3; x <= 21; ++x)
            wave.lineTo(x, 12 - 5 * std::sin(2 * kPi * (x - 3) / 18));
        p.setPen(glyphPen(kField, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    } else if (id == QLatin1String("ID_EXPORT_ANIMATION")) {
        p.setPen(glyphPen(kNeutral, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        drawPlayGlyph(p, kField);
    } else {
        return false;
    }
    return true;
}

bool paintOtherCommand(QPainter &p, const QString &id)
{
    if (id == QLatin1String("ID_FILE_OPEN")) {
        p.setPen(glyphPen(kNeutral, 1.4));
        p.setBrush(kPanel);
        p.drawRoundedRect(QRectF(3, 6, 18, 13), 2, 2);
        p.setBrush(kField);
        // Drawn after the folder's back so that the front flap covers it. The pen set above still
        // outlines both.
        p.drawPolygon(QPolygonF(QVector<QPointF>{{5, 19}, {8, 10}, {22, 10}, {19, 19}}));
    } else if (id == QLatin1String("ID_FILE_PRINT")) {
        p.setPen(glyphPen(kNeutral, 1.4));
        p.setBrush(kPanel);
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        // The printed sheet comes last because it must cover the lower edge of the printer body.
        p.setBrush(kNeutral);
        p.drawRect(QRectF(7, 14, 10, 7));
    } else if (id == QLatin1String("ID_FILE_SAVE_IMAGE")) {
        p.setPen(glyphPen(kNeutral, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        fillPolygon(p, kField, {{5, 18}, {10, 11}, {14, 15}, {16, 13}, {19, 18}});
        // fillPolygon has switched the pen off, so this circle has no outline.
        p.setBrush(kEps);
        p.drawEllipse(QRectF(14, 6, 4, 4));
    } else if (id == QLatin1String("ID_APP_ABOUT")) {
        p.setPen(glyphPen(kField, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        drawIconText(p, QStringLiteral("i"), kField, 13, QRectF(0, 0, 24, 24));
    } else if (id == QLatin1String("ID_VIEW_PARAMETERS")) {
        p.setPen(glyphPen(kNeutral, 1.6));
        for (int y : {6, 12, 18})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        p.setBrush(kField);
        // Each knob is centred on one of the slider lines: the first at x = 6.7 + 2.3 = 9 and y =
        // 3.7 + 2.3 = 6, the others at (16, 12) and (7, 18).
        for (const QRectF &knob : {QRectF(6.7, 3.7, 4.6, 4.6), QRectF(13.7, 9.7, 4.6, 4.6), QRectF(4.7, 15.7, 4.6, 4.6)})
            p.drawEllipse(knob);
    } else if (id == QLatin1String("ID_VIEW_PROPORTIONALLY")) {
        p.setPen(glyphPen(kNeutral, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 4, 16, 16));
        drawIconText(p, QStringLiteral("1:1"), kField, 8, QRectF(0, 0, 24, 24));
    } else if (id == QLatin1String("ID_VIEW_DEFAULT12")) {
        p.setPen(glyphPen(kField, 1.8));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 60 degrees and sweeps 290, which leaves a gap of 70 degrees at the right,
        // and the arrowhead sits on the starting end.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 290 * 16);
        fillPolygon(p, kField, {{15, 3}, {19, 7.5}, {13.5, 8.5}});
    } else if (id == QLatin1String("ID_FIELD_VALUE")) {
        p.setPen(glyphPen(kEps, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawEllipse(QRectF(7.5, 7.5, 9, 9));
    } else if (id == QLatin1String("ID_FIELD_L")) {
        for (int i = 0; i < 5; ++i) {
            QColor bar = kField;
            // Bars go up from the bottom with opacity 0.25, 0.43, 0.61, 0.79 and 0.97, so the last
            // stays just below the limit of 1 that setAlphaF accepts.
            bar.setAlphaF(0.25 + 0.18 * i);
            p.fillRect(QRectF(5, 19 - 3.6 * i, 14, 3), bar);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Four lines each way make three cells. The spacing is 14 / 3 rounded to 4.67, so the last line
// falls at 19.01, practically on the ends of the crossing lines.
void drawGridGlyph(QPainter &p, const QColor &color)
{
    p.setPen(glyphPen(color, 1.4));
    for (int i = 0; i <= 3; ++i) {
        const double v = 5 + 4.67 * i;
        p.drawLine(QPointF(5, v), QPointF(19, v));
        p.drawLine(QPointF(v, 5), QPointF(v, 19));
    }
}

// The front face is a square, and the back is the same square moved by (5, -5). Only the edges a
// viewer would see are drawn; the three hidden ones are left out.
void drawCubeGlyph(QPainter &p, const QColor &color)
{
    p.setPen(glyphPen(color, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 9, 11, 11));
    p.drawLine(QPointF(4, 9), QPointF(9, 4));
    p.drawLine(QPointF(15, 9), QPointF(20, 4));
    p.drawLine(QPointF(15, 20), QPointF(20, 15));
    p.drawLine(QPointF(9, 4), QPointF(20, 4));
    p.drawLine(QPointF(20, 4), QPointF(20, 15));
}

// A wavy upper edge closed down to y = 20. The gradient runs from the dark lower left corner to
// the full colour at the upper right, and darker(250) divides the brightness by 2.5.
void drawSurfaceGlyph(QPainter &p, const QColor &color)
{
    QLinearGradient gradient(QPointF(4, 20), QPointF(20, 4));
    gradient.setColorAt(0, color.darker(250));
    gradient.setColorAt(1, color);
    QPainterPath path(QPointF(4, 17));
    path.cubicTo(QPointF(8, 6), QPointF(12, 22), QPointF(20, 8));
    path.lineTo(20, 20);
    path.lineTo(4, 20);
    path.closeSubpath();
    p.setPen(glyphPen(color, 1.2));
    p.setBrush(gradient);
    p.drawPath(path);
}

void drawIconText(QPainter &p, const QString &text, const QColor &color, int pixelSize, const QRectF &rect)
{
    p.setFont(uiFont(pixelSize, 700));
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, text);
}

// Only the fill is made translucent. The edge uses a lighter shade of the colour, and the letter
// uses kNeutral so that it differs from even the darkest badge.
void drawBadgeGlyph(QPainter &p, const QColor &color, const QString &letter)
{
    QColor fill = color;
    fill.setAlphaF(0.55);
    p.setPen(glyphPen(color.lighter(130), 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
    p.setFont(uiFont(11, 700));
    p.setPen(kNeutral);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, letter);
}

// The horizontal stroke is drawn for any sign and '+' adds the vertical one, so any other
// character looks like a minus. An empty axis leaves the upper right corner free.
void drawMagnifierGlyph(QPainter &p, QChar sign, const QString &axis)
{
    p.setPen(glyphPen(kNeutral, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 4, 12, 12));
    // The handle starts just outside the lens: (14.5, 14.5) is about 6.4 from the centre (10, 10),
    // and the radius is 6.
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
    p.setPen(glyphPen(kField, 1.8));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    if (sign == QLatin1Char('+'))
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
    if (!axis.isEmpty()) {
        p.setFont(uiFont(9, 700));
        p.setPen(kEps);
        p.drawText(QRectF(14, 0, 10, 10), Qt::AlignCenter, axis);
    }
}

void drawPlayGlyph(QPainter &p, const QColor &color)
{
    fillPolygon(p, color, {{7, 4}, {20, 12}, {7, 20}});
}

void drawDimensionGlyph(QPainter &p, bool horizontal, const QColor &color)
{
    p.setPen(glyphPen(color, 1.6));
    p.setBrush(color);
    if (horizontal) {
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 7), QPointF(4, 17));
        p.drawLine(QPointF(20, 7), QPointF(20, 17));
        // Each arrowhead touches an end bar with its tip, half a unit inside the line's end, and
        // is filled with the same colour as the line.
        p.drawPolygon(QPolygonF(QVector<QPointF>{{4.5, 12}, {8.5, 9.5}, {8.5, 14.5}}));
        p.drawPolygon(QPolygonF(QVector<QPointF>{{19.5, 12}, {15.5, 9.5}, {15.5, 14.5}}));
    } else {
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(7, 4), QPointF(17, 4));
        p.drawLine(QPointF(7, 20), QPointF(17, 20));
        p.drawPolygon(QPolygonF(QVector<QPointF>{{12, 4.5}, {9.5, 8.5}, {14.5, 8.5}}));
        p.drawPolygon(QPolygonF(QVector<QPointF>{{12, 19.5}, {9.5, 15.5}, {14.5, 15.5}}));
    }
}

// The || chain stops at the first painter that accepts the ID. A new design must be added to one
// of them, or the ID shows letters instead.
void paintCommandIcon(QPainter &p, const QString &id)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    if (paintLayerSwitch(p, id) || paintLetterDesign(p, id) || paintZoomOrDimension(p, id)
        || paintFrameCommand(p, id) || paintOtherCommand(p, id))
        return;
    drawIconText(p, lastWordLetters(id), kNeutral, 10, QRectF(0, 0, 24, 24));
}

QPixmap paintedIconPixmap(const QString &id, bool disabled, double devicePixelRatio)
{
    // Physical size of the image: ratio 1.5 gives 30 pixels. A product that is not whole is cut
    // down, not rounded.
    const int side = int(20 * devicePixelRatio);
    QPixmap pixmap(side, side);
    // Set before the painter opens, so that it works in logical units. At ratio 2, grid point 12
    // becomes logical 10 and lands on physical pixel 20 of 40.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap has undefined content, so it has to be cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(20.0 / 24.0, 20.0 / 24.0);
    // The opacity multiplies the alpha of each shape drawn after it. The glyph code never sets an
    // opacity itself, so the whole design fades evenly.
    if (disabled)
        p.setOpacity(kDisabledOpacity);
    paintCommandIcon(p, id);
    return pixmap;
}

// The cache is a plain static without a lock, and QPixmap belongs to the GUI thread, so call this
// from there only. An ID is resolved once per run, and later calls return the stored icon.
QIcon commandIcon(const QString &id)
{
    static QHash<QString, QIcon> iconCache;
    const auto hit = iconCache.constFind(id);
    if (hit != iconCache.constEnd())
        return hit.value();
    QIcon icon;
    const QString base = QStringLiteral(":/toolbar/") + id;
    if (QFile::exists(base + QStringLiteral(".svg"))) {
        icon = QIcon(base + QStringLiteral(".svg"));
    } else if (QFile::exists(base + QStringLiteral(".png"))) {
        icon = QIcon(base + QStringLiteral(".png"));
    } else {
        // Three ratios in two states make six pixmaps of 20, 30 and 40 physical pixels, so Qt can
        // pick a close match for common screens. The disabled version is painted here, whereas for
        // file icons Qt derives its own.
        for (double ratio : {1.0, 1.5, 2.0}) {
            icon.addPixmap(paintedIconPixmap(id, false, ratio), QIcon::Normal, QIcon::Off);
            icon.addPixmap(paintedIconPixmap(id, true, ratio), QIcon::Disabled, QIcon::Off);
        }
    }
    iconCache.insert(id, icon);
    return icon;
}

QIcon appIcon()
{
    // The kit holds the program's pictures; the program id is set at start-up.
    return theme::appIcon();
}

}  // namespace umxflux
