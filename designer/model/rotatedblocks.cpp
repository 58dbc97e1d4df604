/*
 * Turns one shape of a rotating object into topology blocks whose coordinates are text expressions
 * of an angle text, so the turning is left to whoever evaluates them. A circle keeps its radii and
 * gets a turned centre, a rectangle with differing sides becomes one block per present side, and
 * the rest goes out as one polygon. The text helpers at the end build the same rotation about the
 * project's pivot for anchors and vertices alike, and must stay in step with each other. The
 * caller's block counter advances for side blocks after the first.
 */
#include "rotatedblocks.h"

#include "language.h"
#include "modelnames.h"
#include "tplnumbers.h"
#include "tplproject.h"

namespace tpl {

namespace {

// pi/180 with the digits the kernels have always been given.
const char *const kDegree = "0.0174532925199433";
// The small margin lets a sector that lost a last digit in rounding still count as closed.
constexpr double kWholeCircle = 6.283185306179586; // 2 pi - 1e-9

// "+(offset)*", to be followed by a function of the angle; nothing for no
// offset.
QString offsetFactor(double offset)
{
    // The parentheses allow a negative offset, as in "+(-3)*". The test also catches -0, so
    // negating a zero offset still gives no term.
    return offset == 0.0 ? QString() : QLatin1String("+(") + formatReal(offset) + QLatin1String(")*");
}

// The factor followed by the function, or nothing.
QString trigTerm(const QString &factor, const QString &function)
{
    return factor.isEmpty() ? QString() : factor + function;
}

QString rotationNote()
{
    return tr("поворачивается вместе с объектом", "rotates together with the object");
}

QString rotatedComment(const QString &name, const QString &text)
{
    return tr("   ! %1 — %2", "   ! %1 -- %2").arg(name, text);
}

// Any of the four plasma switches selects the density keyword and outranks the material.
QString rotatedHead(const Shape &shape)
{
    const QString base = shape.kind == 1 ? QStringLiteral("CIRCLE") : QStringLiteral("POLYGON");
    if (shape.nOn || shape.bOn || shape.yOn || shape.sigmaOn)
        return QStringLiteral("%1_STAT_N %2;").arg(base, formatReal(shape.nValue));
    // Material 3 is written as permittivity minus one, so an eps of 2.5 goes out as 1.5.
    const QString first = shape.material == 3 ? formatReal(shape.eps - 1.0) : wallKeyword(shape.material);
    return QStringLiteral("%1_STAT %2;").arg(base, first);
}

// The sector angle is in radians and the angle text in degrees, hence the factor. The parentheses
// keep a sum such as "a+5" whole under the multiplication.
QString sectorAngleText(double radians, const QString &angle)
{
    return QStringLiteral("%1+(%2)*%3").arg(formatReal(radians), angle, QLatin1String(kDegree));
}

} // namespace

QList<TopologyBlock> writeRotatedShape(const Project &project, const Shape &shape,
                                       const QString &angle, int &blockCounter, bool comments)
{
    const QPointF pivot = project.rotationPivot();
    const QString name = shapeDisplayName(shape);
    QList<TopologyBlock> blocks;

    if (shape.kind == 1) {
        TopologyBlock block;
        block.id = shape.id;
        block.rotates = true;
        if (comments)
            block.comment = rotatedComment(name, rotationNote());
        QString from = formatReal(shape.startAngle);
        QString to = formatReal(shape.endAngle);
        // Turning a closed circle about its own centre changes nothing, so it keeps plain numbers
        // and just its centre moves. A real sector must turn both of its ends.
        if (shape.endAngle - shape.startAngle < kWholeCircle) {
            from = sectorAngleText(shape.startAngle, angle);
            to = sectorAngleText(shape.endAngle, angle);
        }
        // One arg call fills all the places in a single pass, so a percent sign inside the angle
        // text is not taken for a placeholder.
        block.lines.append(QStringLiteral("  %1 %2; %3; %4; %5;")
                               .arg(rotatedHead(shape), formatReal(shape.innerRadius),
                                    formatReal(shape.outerRadius), from, to));
        block.xText = rotatedXText(shape.centre.x(), shape.centre.y(), pivot.x(), pivot.y(), angle);
        block.yText = rotatedYText(shape.centre.x(), shape.centre.y(), pivot.x(), pivot.y(), angle);
        blocks.append(block);
        return blocks;
    }

    // Sides of different materials cannot share one polygon head, so they are written separately.
    // With no side present the list comes back empty.
    if (shape.kind == 0 && !shape.hasUniformSides()) {
        bool first = true;
        for (int i = 0; i < 4; ++i) {
            if (!shape.sides[static_cast<size_t>(i)].present)
                continue;
            TopologyBlock block;
            // The counter holds the last number used. For shape 4, a counter of 10 and three
            // present sides, the blocks get 4, 11 and 12.
            block.id = first ? shape.id : ++blockCounter;
            first = false;
            block.rotates = true;
            const int material = shape.sideMaterial(i);
            if (comments)
                block.comment = rotatedComment(
                    name, QStringLiteral("%1, %2; %3")
                              .arg(rectSideName(i), materialName(material), rotationNote()));
            QList<QPointF> points{shape.sideStart(i), shape.sideEnd(i)};
            addMidpoint(points);
            block.lines = rotatedVertexLines(
                points, QStringLiteral("POLYGON_STAT %1;").arg(wallKeyword(material)), pivot, angle);
            blocks.append(block);
        }
        return blocks;
    }

    // A turned rectangle no longer lies along the axes, so it is written from its four corners as
    // a polygon. The work is done on a copy to leave the caller's shape as it is.
    Shape copy = shape;
    if (copy.kind == 0) {
        copy.kind = 2;
        copy.vertices = {shape.sideStart(0), shape.sideStart(1), shape.sideStart(2),
                         shape.sideStart(3)};
    }
    TopologyBlock block;
    block.id = shape.id;
    block.rotates = true;
    if (comments)
        block.comment = rotatedComment(name, rotationNote());
    block.lines = rotatedVertexLines(blockVertices(copy), rotatedHead(shape), pivot, angle);
    blocks.append(block);
    return blocks;
}

QStringList rotatedVertexLines(const QList<QPointF> &points, const QString &head,
                               const QPointF &pivot, const QString &angle)
{
    // The lines of rotatedXText and rotatedYText, with what all the points
    // share written once: a sweep writes millions of these lines.
    const QString cosine = cosDegreesText(angle);
    const QString sine = sinDegreesText(angle);
    const QString px = formatReal(pivot.x());
    const QString py = formatReal(pivot.y());
    QStringList lines{QStringLiteral("  %1").arg(head)};
    lines.reserve(points.size() + 1);
    for (const QPointF &p : points) {
        // With offsets dx and dy from the pivot, x is px + dx cos - dy sin and y is py + dx sin +
        // dy cos. For a point (13, 5) and pivot (10, 5), dx is 3 and dy is 0, leaving one cosine
        // term in x and one sine term in y.
        const QString alongX = offsetFactor(p.x() - pivot.x());
        const QString alongY = offsetFactor(p.y() - pivot.y());
        const QString againstY = offsetFactor(-(p.y() - pivot.y()));
        lines.append(QLatin1String("   L ") + px + trigTerm(alongX, cosine) + trigTerm(againstY, sine)
                     + QLatin1String("; ") + py + trigTerm(alongX, sine) + trigTerm(alongY, cosine)
                     + QLatin1Char(';'));
    }
    return lines;
}

// Terms are joined by a plus sign, so the minus of the sine term goes into the offset itself.
QString rotatedXText(double x, double y, double px, double py, const QString &angle)
{
    return formatReal(px) + trigTermText(cosDegreesText(angle), x - px)
        + trigTermText(sinDegreesText(angle), -(y - py));
}

QString rotatedYText(double x, double y, double px, double py, const QString &angle)
{
    return formatReal(py) + trigTermText(sinDegreesText(angle), x - px)
        + trigTermText(cosDegreesText(angle), y - py);
}

QString trigTermText(const QString &function, double offset)
{
    return trigTerm(offsetFactor(offset), function);
}

QString cosDegreesText(const QString &angle)
{
    return QStringLiteral("cos((%1)*%2)").arg(angle, QLatin1String(kDegree));
}

QString sinDegreesText(const QString &angle)
{
    return QStringLiteral("sin((%1)*%2)").arg(angle, QLatin1String(kDegree));
}

} // namespace tpl
