/*
 * Turns one shape of a project into the blocks that stand for it in a step's topology, each with
 * an id, a link point and its keyword lines. shapeBlocks picks the form by a fixed order of tests:
 * permittivity profile, plasma quantities, moving wall, rectangle with differing sides, plain
 * block. Coordinates in the lines are relative to the link point, so code that shifts the geometry
 * must give the block the same point as its link. A shape that needs several blocks takes the
 * extra ids from the caller's blockCounter. The formula helpers at the end prepare the first field
 * of a block line.
 */
#include "topologyblocks.h"

#include "formula.h"
#include "language.h"
#include "modelnames.h"
#include "shapegeometry.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tpl {

namespace {

QString vertexLine(const QPointF &p)
{
    return QStringLiteral("   L %1; %2;").arg(formatReal(p.x()), formatReal(p.y()));
}

// Equal when the difference is negligible against the smaller magnitude;
// a zero on either side needs an absolute 1e-12.
bool nearlyEqual(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::fabs(a - b) <= 1e-12;
    // Multiplied out rather than divided. For 1 and 1 + 5e-13 it compares 0.5 with 1, so they are
    // equal; 1000 and 1000.00000001 give about 10000 against 1000 and differ. Non-zero values of
    // opposite sign never pass.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

bool samePoint(const QPointF &a, const QPointF &b)
{
    return nearlyEqual(a.x(), b.x()) && nearlyEqual(a.y(), b.y());
}

// Hands out the shape's id first, then fresh numbers of the step.
class BlockNumbers
{
public:
    BlockNumbers(int shapeId, int &counter) : m_shapeId(shapeId), m_counter(counter) {}
    int next()
    {
        if (m_first) {
            m_first = false;
            return m_shapeId;
        }
        // The counter holds the last number used, hence the increment first. For shape 5 and a
        // counter at 20 the ids are 5, 21, 22, and a shape of one block leaves the counter alone.
        return ++m_counter;
    }

private:
    int m_shapeId;
    // A reference to the caller's counter, so numbers taken here stay taken for later shapes.
    int &m_counter;
    bool m_first = true;
};

// A formula is written on its block's line; white space means nothing to
// the formula, but a line break would end the line.
QString formulaField(const QString &formula)
{
    QString text = formula.trimmed();
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return expandFormulaExponents(text);
}

Shape shiftedCopy(const Shape &shape, const QPointF &by)
{
    Shape copy = shape;
    if (copy.kind == 1)
        return copy; // a circle is placed by its link point alone
    // The shift is subtracted because the link point adds it back: x from 10 to 14 with a shift of
    // 12 becomes -2 to 2, linked at 12.
    copy.x1 -= by.x();
    copy.x2 -= by.x();
    copy.y1 -= by.y();
    copy.y2 -= by.y();
    for (QPointF &v : copy.vertices)
        v -= by;
    return copy;
}

// ---- permittivity profile --------------------------------------------------

QString profileComment(const Shape &shape, const QString &name, const QSet<int> &epsWriteIds)
{
    const QString file = shape.epsFileName();
    if (shape.epsFromFile)
        return tr("   ! %1 — распределение eps читается из %2.eps",
                  "! %1 -- eps distribution is read from %2.eps").arg(name, file);
    // Must be tested before savesEpsProfile: a shape that saves its profile belongs in the next
    // case only when this step does not write the file.
    if (epsWriteIds.contains(shape.id))
        return tr("   ! %1 — профиль eps по формуле; результат сохраняется в %2.eps",
                  "! %1 -- eps profile by formula; the result is saved to %2.eps").arg(name, file);
    if (shape.savesEpsProfile())
        return tr("   ! %1 — тот же профиль eps; файл уже записан на первом шаге",
                  "! %1 -- the same eps profile; the file was already written at the first step")
            .arg(name);
    return tr("   ! %1 — профиль eps по формуле", "! %1 -- eps profile by formula").arg(name);
}

TopologyBlock profileBlock(const Shape &shape, bool comments, const QSet<int> &epsWriteIds)
{
    TopologyBlock block;
    block.id = shape.id;
    // Everything written below is relative to this origin, which is also the block's link point.
    const QPointF o = shape.formulaOrigin();
    block.x = o.x();
    block.y = o.y();
    if (comments)
        block.comment = profileComment(shape, shapeDisplayName(shape), epsWriteIds);

    if (shape.epsFromFile) {
        // The file covers a rectangle, so the shape's bounding box is written in place of its
        // outline, whatever its kind.
        const Box b = shape.box();
        Shape box;
        box.kind = 0;
        box.x1 = b.xFrom - o.x();
        box.x2 = b.xTo - o.x();
        box.y1 = b.yFrom - o.y();
        box.y2 = b.yTo - o.y();
        block.lines = shapeBlockLines(box, QStringLiteral("FILE"), shape.epsFileName());
        return block;
    }

    const QString formula = epsMinusOneText(shape.epsFormula);
    // The name in square brackets in front of the formula is what makes the step save the profile.
    // For a file "lens" and the formula "x+2" the field is "[lens](x+2)-1".
    const QString first = epsWriteIds.contains(shape.id)
        ? QStringLiteral("[%1]%2").arg(shape.epsFileName(), formula)
        : formula;
    block.lines = shapeBlockLines(shiftedCopy(shape, o), blockKeyword(shape), first);
    return block;
}

// ---- plasma ----------------------------------------------------------------

struct Quantity
{
    bool on;
    double value;
    QString formula;
    QString file;           // always empty for sigma
    const char *suffix;     // "_N"...
    bool magnetisation;
    const char *fileKeyword; // "FILE_N"...; null for sigma
    // Null for sigma. quantityComment reads the labels only when a file is set, which sigma never
    // has.
    const char *label[2];   // file label: Russian, English
    const char *byNumber[2];
    const char *byFormula[2];
};

QString quantityComment(const Quantity &q)
{
    // File, then formula, then number: the same order in which plasmaBlocks and quantityText
    // choose what to write, so the comment names the source in use.
    if (!q.file.isEmpty())
        return tr("%1 читается из файла %2.eps", "%1 is read from file %2.eps")
            .arg(tr(q.label[0], q.label[1]), q.file);
    if (!q.formula.trimmed().isEmpty())
        return tr(q.byFormula[0], q.byFormula[1]);
    return tr(q.byNumber[0], q.byNumber[1]).arg(formatNumber(q.value));
}

QList<TopologyBlock> plasmaBlocks(const Project &project, const Shape &shape, bool comments,
                                  int &blockCounter)
{
    // A circle ignores its own plasma origin, as its line holds no coordinates that could be
    // shifted. With no own origin o is (0, 0), and subtracting it below changes nothing.
    const bool ownOrigin = shape.plasmaOwnOrigin && shape.kind != 1;
    const QPointF o = ownOrigin ? shape.plasmaOrigin : QPointF();
    const Box b = shape.box();
    const Shape copy = ownOrigin ? shiftedCopy(shape, o) : shape;
    const QString name = shapeDisplayName(shape);
    const QString base = blockKeyword(shape);

    // The order of the entries sets the order of the blocks and their ids: the first quantity that
    // is on takes the shape's id. With only B and sigma on, B gets it and sigma gets the next
    // number of the counter.
    const Quantity quantities[] = {
        {shape.nOn, shape.nValue, shape.nFormula, shape.nFile.trimmed(), "_N", false, "FILE_N",
         {"концентрация N", "density N"},
         {"концентрация N = %1 м^-3", "density N = %1 m^-3"},
         {"концентрация N задана формулой от координат",
          "density N is given by a formula of the coordinates"}},
        {shape.bOn, shape.bValue, shape.bFormula, shape.bFile.trimmed(), "_B", true, "FILE_B",
         {"подмагничивание B", "magnetization B"},
         {"подмагничивание B = %1 Тл", "magnetization B = %1 T"},
         {"подмагничивание B задано формулой от координат",
          "magnetization B is given by a formula of the coordinates"}},
        {shape.yOn, shape.yValue, shape.yFormula, shape.yFile.trimmed(), "_Y", false, "FILE_Y",
         {"параметр Y", "parameter Y"},
         {"параметр Y = %1 (сеточные потери)", "parameter Y = %1 (grid losses)"},
         {"параметр Y задан формулой от координат",
          "parameter Y is given by a formula of the coordinates"}},
        {shape.sigmaOn, shape.sigmaValue, shape.sigmaFormula, QString(), "_S", false, nullptr,
         {nullptr, nullptr},
         {"проводимость sigma = %1 См/м", "conductivity sigma = %1 S/m"},
         {"проводимость sigma задана формулой от координат",
          "conductivity sigma is given by a formula of the coordinates"}},
    };

    QList<TopologyBlock> blocks;
    BlockNumbers numbers(shape.id, blockCounter);
    for (const Quantity &q : quantities) {
        if (!q.on)
            continue;
        TopologyBlock block;
        block.id = numbers.next();
        QString text = quantityComment(q);

        if (!q.file.isEmpty()) {
            // As with a permittivity file, the bounding box replaces the outline. The corners are
            // relative to o, so the link is o even for a circle, where the box is in project
            // coordinates and o is zero.
            block.lines = boxBlockLines(QLatin1String(q.fileKeyword), q.file, b.xFrom - o.x(),
                                        b.xTo - o.x(), b.yFrom - o.y(), b.yTo - o.y());
            block.x = o.x();
            block.y = o.y();
        } else if (q.magnetisation) {
            bool widened = false;
            // The field block is a static rectangle for every kind of shape, with the extent
            // magnetisationBox gives, which may go beyond the plasma. `widened` only serves the
            // comment text.
            const Box mb = magnetisationBox(project, shape, &widened);
            block.lines = boxBlockLines(QStringLiteral("RECT_STAT_B"),
                                        quantityText(q.value, q.formula), mb.xFrom - o.x(),
                                        mb.xTo - o.x(), mb.yFrom - o.y(), mb.yTo - o.y());
            block.x = o.x();
            block.y = o.y();
            if (widened)
                text += tr(", блок шире плазмы на %1 шага", ", block wider than the plasma by %1 steps")
                            .arg(2);
            else if (shape.bExact)
                text += tr(", блок ровно по плазме", ", block exactly over the plasma");
        } else {
            // The keyword is the shape's own plus the quantity's suffix: a still rectangle with a
            // density gives RECT_STAT_N, a moving circle with a conductivity CIRCLE_MOVE_S.
            block.lines = shapeBlockLines(copy, base + QLatin1String(q.suffix),
                                          quantityText(q.value, q.formula));
            // Three cases: geometry shifted to its own origin is linked there, a circle at its
            // centre, and anything else at zero because its coordinates are unshifted.
            const QPointF link = ownOrigin ? o : (shape.kind == 1 ? shape.centre : QPointF());
            block.x = link.x();
            block.y = link.y();
        }
        if (comments)
            block.comment = tr("   ! %1 — %2", "   ! %1 -- %2").arg(name, text);
        blocks.append(block);
    }
    return blocks;
}

// ---- walls and plain blocks ------------------------------------------------

QList<TopologyBlock> sideBlocks(const Shape &shape, bool comments, int &blockCounter)
{
    QList<TopologyBlock> blocks;
    BlockNumbers numbers(shape.id, blockCounter);
    const QString name = shapeDisplayName(shape);
    for (int i = 0; i < 4; ++i) {
        // The test stands before next(), so a missing side uses up no number. Shape 7 with two
        // sides present and a counter at 30 gives blocks 7 and 31.
        if (!shape.sides[static_cast<size_t>(i)].present)
            continue;
        TopologyBlock block;
        block.id = numbers.next();
        const int material = shape.sideMaterial(i);
        if (comments)
            block.comment = tr("   ! %1 — %2, %3", "   ! %1 -- %2, %3")
                                .arg(name, rectSideName(i), materialName(material));
        // Each side is written as a polygon line of three points, its two ends and the middle.
        QList<QPointF> points{shape.sideStart(i), shape.sideEnd(i)};
        addMidpoint(points);
        block.lines.append(QStringLiteral("  POLYGON_STAT %1;").arg(wallKeyword(material)));
        for (const QPointF &p : points)
            block.lines.append(vertexLine(p));
        blocks.append(block);
    }
    return blocks;
}

TopologyBlock plainBlock(const Shape &shape, bool comments)
{
    TopologyBlock block;
    block.id = shape.id;
    if (comments && !shape.name.isEmpty())
        block.comment = QStringLiteral("   ! %1").arg(shape.name);
    // Material 3 is written by its permittivity less one, so eps 2.5 gives 1.5. Other materials
    // are written by keyword.
    const QString first = shape.material == 3 ? formatReal(shape.eps - 1.0) : wallKeyword(shape.material);
    block.lines = shapeBlockLines(shape, blockKeyword(shape), first);
    // A circle's line has only radii and angles, so its centre has to go into the link point.
    // Other kinds carry their coordinates in the lines.
    if (shape.kind == 1) {
        block.x = shape.centre.x();
        block.y = shape.centre.y();
    }
    return block;
}

} // namespace

QList<TopologyBlock> shapeBlocks(const Project &project, const Shape &shape, bool comments,
                                 const QSet<int> &epsWriteIds, int &blockCounter)
{
    // A profile wins over everything else: plasma quantities of the same shape are then not
    // written.
    if (shape.hasEpsProfile())
        return {profileBlock(shape, comments, epsWriteIds)};
    // One quantity that is on is enough, and the shape's material is then not written.
    if (shape.nOn || shape.bOn || shape.yOn || shape.sigmaOn)
        return plasmaBlocks(project, shape, comments, blockCounter);
    // Neither form of a moving wall runs: the kernels refuse METAL, MAGNETIC
    // and ABSORBER under a _MOVE keyword, and static sides would lose the motion.
    if (isWallMaterial(shape.material) && isMovingShape(shape))
        return {};
    // A rectangle is taken apart only when its sides are not uniform; otherwise a single RECT line
    // covers it.
    if (shape.kind == 0 && !shape.hasUniformSides())
        return sideBlocks(shape, comments, blockCounter);
    return {plainBlock(shape, comments)};
}

bool isMovingShape(const Shape &shape)
{
    // An exact comparison: the smallest non-zero component makes the shape a moving one, while
    // -0.0 still counts as zero.
    return !(shape.vx == 0.0 && shape.vy == 0.0);
}

// Kinds 2 and 3 share a keyword and differ only in the vertices blockVertices gives them. Callers
// may append a suffix such as "_N".
QString blockKeyword(const Shape &shape)
{
    QString base;
    switch (shape.kind) {
    case 0: base = QStringLiteral("RECT"); break;
    case 1: base = QStringLiteral("CIRCLE"); break;
    case 2:
    case 3: base = QStringLiteral("POLYGON"); break;
    default: break;
    }
    return base + (isMovingShape(shape) ? QLatin1String("_MOVE") : QLatin1String("_STAT"));
}

// Only materials 0 to 2 have a keyword, and the rest give a null string, which is why plainBlock
// tests for material 3 before calling this.
QString wallKeyword(int material)
{
    switch (material) {
    case 0: return QStringLiteral("METAL");
    case 1: return QStringLiteral("MAGNETIC");
    case 2: return QStringLiteral("ABSORBER");
    default: return QString();
    }
}

QStringList shapeBlockLines(const Shape &shape, const QString &keyword, const QString &firstField)
{
    const QString head = QStringLiteral("%1 %2;").arg(keyword, firstField);
    const bool moving = isMovingShape(shape);
    const QString velocity = QStringLiteral("%1; %2;").arg(formatReal(shape.vx), formatReal(shape.vy));
    QStringList lines;
    switch (shape.kind) {
    case 0:
        // head goes in with the numbers in one arg call. It may hold a formula or a file name, and
        // a later arg call would take a percent sign with a digit in it for a place marker.
        lines.append(QStringLiteral("  %1 %2; %3; %4; %5;")
                         .arg(head, formatReal(shape.x1), formatReal(shape.x2), formatReal(shape.y1),
                              formatReal(shape.y2)));
        break;
    case 1:
        lines.append(QStringLiteral("  %1 %2; %3; %4; %5;")
                         .arg(head, formatReal(shape.innerRadius), formatReal(shape.outerRadius),
                              formatReal(shape.startAngle), formatReal(shape.endAngle)));
        break;
    case 2:
    case 3:
        lines.append(QStringLiteral("  %1").arg(head));
        // A moving polygon is read with three motion fields before its
        // vertices: Vx, Vy and a rotation rate that the designer keeps at 0.
        if (moving)
            lines.append(QStringLiteral("   %1 %2;").arg(velocity, formatReal(0.0)));
        for (const QPointF &p : blockVertices(shape))
            lines.append(vertexLine(p));
        // Returns here because the velocity, if there is one, is already written; going on would
        // add it a second time.
        return lines;
    default:
        break;
    }
    // For a rectangle or circle the velocity follows the geometry and has two fields, without a
    // rotation rate.
    if (moving)
        lines.append(QStringLiteral("   %1").arg(velocity));
    return lines;
}

// Writes no velocity line, so callers pass keywords of blocks that stand still, whatever the shape
// itself does.
QStringList boxBlockLines(const QString &keyword, const QString &firstField, double xFrom,
                          double xTo, double yFrom, double yTo)
{
    return {QStringLiteral("  %1 %2; %3; %4; %5; %6;")
                .arg(keyword, firstField, formatReal(xFrom), formatReal(xTo), formatReal(yFrom),
                     formatReal(yTo))};
}

QList<QPointF> blockVertices(const Shape &shape)
{
    QList<QPointF> points = shape.vertices;
    if (shape.kind == 3) {
        addMidpoint(points); // an open chain stays open
        return points;
    }
    if (!shape.isWallLike()) {
        // The vertices are brought to one direction, the one with a signed area of zero or less,
        // however the outline was drawn. No closing point is added here.
        if (polygonSignedArea(points) > 0)
            std::reverse(points.begin(), points.end());
        return points;
    }
    // A wall outline is closed by repeating its first point: A, B, C becomes A, B, C, A. One
    // already closed is left alone, which avoids an edge of no length, and two points are not
    // closed, as the line would run back over itself.
    if (points.size() >= 3 && !samePoint(points.first(), points.last()))
        points.append(points.first());
    addMidpoint(points);
    return points;
}

void addMidpoint(QList<QPointF> &points)
{
    if (points.size() != 2)
        return;
    const QPointF a = points.at(0);
    const QPointF b = points.at(1);
    // For (0, 0) and (4, 2) the point (2, 1) goes in between. Lists of any other length are left
    // as they are.
    points.insert(1, QPointF((a.x() + b.x()) * 0.5, (a.y() + b.y()) * 0.5));
}

QString expandFormulaExponents(const QString &formula)
{
    // The look-arounds keep names whole: in "a1e5" nothing matches. Digits are in both classes, so
    // a match can neither start nor stop in the middle of a number.
    static const QRegularExpression number(
        QStringLiteral("(?<![A-Za-z_0-9.])((?:\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+)(?![A-Za-z_0-9.])"));
    QList<QRegularExpressionMatch> matches;
    QRegularExpressionMatchIterator it = number.globalMatch(formula);
    while (it.hasNext())
        matches.append(it.next());

    QString out = formula;
    // From the last match back, so earlier positions stay valid.
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch &m = matches.at(i);
        QString text = m.captured(1);
        // ".5e2" goes to expandExponent as "0.5e2". A result without a decimal point then gets
        // ".0", so the number keeps the form of a real one.
        if (text.startsWith(QLatin1Char('.')))
            text.prepend(QLatin1Char('0'));
        text = expandExponent(text);
        if (!text.contains(QLatin1Char('.')))
            text += QLatin1String(".0");
        out.replace(m.capturedStart(1), m.capturedLength(1), text);
    }
    return out;
}

QString wrappedInner(const QString &text, QLatin1String end)
{
    if (text.size() < end.size() + 1 || !text.startsWith(QLatin1Char('(')) || !text.endsWith(end))
        return QString();
    // Checks that the first bracket is closed by the one in `end`. "(x+2)+1" with ")+1" gives
    // "x+2", but "(a)*(b)+1" leaves "a)*(b", where the depth falls below zero at once, so the
    // result is null.
    const QString inner = text.mid(1, text.size() - 1 - end.size());
    int depth = 0;
    for (const QChar c : inner) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth < 0)
            return QString();
    }
    return depth == 0 ? inner : QString();
}

QString epsProgram(const QString &formula)
{
    // Only a formula of the form "(...)+1" can hold a program; any other gives a null string, and
    // so does one whose inside is not a program.
    const QString inner = wrappedInner(formula.trimmed(), QLatin1String(")+1"));
    return isStatementProgram(inner) ? inner : QString();
}

QString epsMinusOneText(const QString &formula)
{
    // The block field is eps less one, so a formula already of the form "(...)+1" just loses its
    // wrapper: "(x+2)+1" gives "x+2". Any other is wrapped instead: "x+2" gives "(x+2)-1".
    const QString inner = wrappedInner(formula.trimmed(), QLatin1String(")+1"));
    if (!inner.isEmpty())
        return formulaField(inner);
    return QStringLiteral("(%1)-1").arg(formulaField(formula));
}

QString quantityText(double value, const QString &formula)
{
    // A formula wins over the number, and one of blanks alone counts as none.
    if (!formula.trimmed().isEmpty())
        return formulaField(formula);
    return formatReal(value);
}

} // namespace tpl
