/*
 * Runs the checks that need only the stored shapes and ports: block numbers, geometry by kind of
 * shape, and which shapes may not move. Each shape goes through one dispatcher, which picks the
 * geometry check and then hands the shape to the plasma and eps profile checks of shapechecks.cpp.
 * These steps do not wait for each other's result, so a shape with broken geometry still gets the
 * later messages. The order of the calls is the order of the messages.
 */
#include "validatorgroups.h"

#include "checktext.h"
#include "language.h"
#include "modelnames.h"
#include "shapegeometry.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QSet>

namespace tpl {

using check::fill;

namespace {

// Largest end angle the kernel takes for a circle block.
constexpr double kKernelFullTurn = 6.283185307180586;

// The lower bound is tested first, so two blocks numbered 0 give two messages about the bound and
// none about a clash. For numbers 5, 5, 5 the first passes and the second and third are each
// reported.
void checkBlockNumber(QStringList &errors, QSet<int> &used, int number, const QString &label)
{
    if (number < 1) {
        errors.append(fill(::tr("номер блока должен быть не меньше 1 (%1)",
                                "the block number must be at least 1 (%1)"),
                           {label}));
    } else if (used.contains(number)) {
        errors.append(fill(::tr("номер блока %1 занят дважды (%2)",
                                "block number %1 is used twice (%2)"),
                           {QString::number(number), label}));
    }
    used.insert(number);
}

// Both conditions are needed: an id in rotatedShapes has no effect under another kind of sweep.
bool rotatesInSweep(const Project &project, const Shape &shape)
{
    return project.isRotationSweep()
        && project.rotatedShapes.contains(shape.id);
}

// The number the kernel reads back from a block field written as `value`.
double asWritten(double value)
{
    // A round trip through the text form: digits that formatReal drops no longer count, so a limit
    // is held against what the kernel will parse and not against the double in memory.
    return formatReal(value).toDouble();
}

// The two faults are independent and one line can have both. An open line bounds no area, so it
// has to be wall-like.
void checkPolyline(const Shape &shape, const QString &name, Issues &issues)
{
    if (shape.vertices.size() < 2) {
        issues.errors.append(
            fill(::tr("у линии «%1» меньше двух точек", "line '%1' has fewer than two points"),
                 {name}));
    }
    if (!shape.isWallLike()) {
        issues.errors.append(fill(::tr("линия «%1» не может быть заливкой: сделайте её замкнутым "
                                       "контуром",
                                       "line '%1' cannot be a fill: make it a closed polygon"),
                                  {name}));
    }
}

// The smallest count depends on the use: a triangle passes as a wall contour but is an error as a
// fill, which needs four vertices. Convexity is asked of fills only, and only once their count is
// right.
void checkPolygon(const Shape &shape, const QString &name, Issues &issues)
{
    if (!shape.isWallLike()) {
        if (shape.vertices.size() < 4) {
            issues.errors.append(fill(
                ::tr("у заливного полигона «%1» должно быть больше трёх вершин — ядро иначе "
                     "посчитает не то",
                     "filled polygon '%1' must have more than three vertices - otherwise the "
                     "kernel will compute something else"),
                {name}));
        } else if (!isConvexPolygon(shape.vertices)) {
            issues.warnings.append(fill(
                ::tr("полигон «%1» невыпуклый: ядро выпуклость не проверяет, но заливка выйдет "
                     "неверной — разбейте его на выпуклые части",
                     "polygon '%1' is not convex: the kernel does not check convexity, but the "
                     "fill will be wrong - split it into convex parts"),
                {name}));
        }
    } else if (shape.vertices.size() < 3) {
        issues.errors.append(fill(::tr("у контура «%1» меньше трёх точек",
                                       "polygon '%1' has fewer than three points"),
                                  {name}));
    }
}

void checkCircle(const Project &project, const Shape &shape, const QString &name, Issues &issues)
{
    // Equal radii fail too, as the ring would have no width. A disc with innerRadius 0 and a
    // positive outer radius passes.
    if (shape.innerRadius >= shape.outerRadius) {
        issues.errors.append(fill(::tr("у окружности «%1» внешний радиус не больше внутреннего",
                                       "circle '%1': the outer radius is not greater than the "
                                       "inner one"),
                                  {name}));
    }
    if (shape.startAngle >= shape.endAngle) {
        issues.errors.append(fill(::tr("у сектора «%1» конечный угол не больше начального",
                                       "sector '%1': the end angle is not greater than the start "
                                       "angle"),
                                  {name}));
    }
    if (asWritten(shape.innerRadius) < 0) {
        issues.errors.append(fill(::tr("у окружности «%1» внутренний радиус %2 отрицательный — "
                                       "ядро отвергнет такой блок",
                                       "circle '%1': the inner radius %2 is negative - the kernel "
                                       "will reject such a block"),
                                  {name, formatReal(shape.innerRadius)}));
    }
    // A rotating shape is written with its angles as expressions of the
    // step's angle; the rotation group checks those.
    if (rotatesInSweep(project, shape))
        return;
    // The limit lies about 1e-12 above 2π (6.283185307179586), so a full turn of 0...2π passes
    // with a little room for rounding. Sectors of -0.5...1 and 6...7 rad both fail, although each
    // spans less than a turn. Rotating shapes never get here, so a test that concerns them too
    // belongs above the return.
    if (asWritten(shape.startAngle) < 0 || asWritten(shape.endAngle) > kKernelFullTurn) {
        issues.errors.append(fill(
            ::tr("у сектора «%1» углы %2...%3 рад выходят за 0...2π — ядро отвергает начальный "
                 "угол меньше 0 и конечный больше 2π (6.283185307). Приведите оба угла в 0...2π",
                 "sector '%1': the angles %2...%3 rad go beyond 0...2π - the kernel rejects a "
                 "start angle below 0 and an end angle above 2π (6.283185307). Bring both angles "
                 "into 0...2π"),
            {name, formatReal(shape.startAngle), formatReal(shape.endAngle)}));
    }
}

void checkRectangle(const Shape &shape, const QString &name, Issues &issues)
{
    // The corners have to be in order, not merely apart: x1 = 10 with x2 = 0 is an error although
    // the sides are 10 apart.
    if (shape.x1 >= shape.x2 || shape.y1 >= shape.y2) {
        issues.errors.append(fill(::tr("у прямоугольника «%1» нулевой или отрицательный размер",
                                       "rectangle '%1' has zero or negative size"),
                                  {name}));
    }
    // Sides are looked at only for a wall-like rectangle; a filled one is not asked about them.
    // One side left is enough to pass.
    if (shape.isWallLike()) {
        bool anySide = false;
        for (const RectSide &side : shape.sides)
            anySide = anySide || side.present;
        if (!anySide) {
            issues.errors.append(fill(
                ::tr("у прямоугольника «%1» сняты все четыре стороны — рисовать нечего",
                     "rectangle '%1' has all four sides removed - nothing to draw"),
                {name}));
        }
    }
}

// A kind outside 0..3 skips the geometry check but still gets the common checks after the switch.
void checkShape(const Project &project, const Shape &shape, Issues &issues)
{
    const QString name = shapeDisplayName(shape);
    switch (shape.kind) {
    case 3: checkPolyline(shape, name, issues); break;
    case 2: checkPolygon(shape, name, issues); break;
    case 1: checkCircle(project, shape, name, issues); break;
    case 0: checkRectangle(shape, name, issues); break;
    default: break;
    }

    // Where the kernel places the shape, or leaves it out, is judged on the
    // written task: see checkShapesOnKernelGrid.
    // The kernel moves dielectric blocks only: it rejects a moving METAL,
    // ABSORBER or MAGNETIC block, and side blocks are always written static.
    if (shape.isWallLike() && check::isMoving(shape)) {
        issues.errors.append(fill(
            ::tr("движущийся блок «%1» не может быть металлом, магнитной стенкой или поглотителем "
                 "— ядро двигает только диэлектрические блоки и такой блок отвергнет. Остановите "
                 "его или сделайте диэлектриком",
                 "moving block '%1' cannot be a metal, a magnetic wall or an absorber - the kernel "
                 "moves only dielectric blocks and will reject such a block. Stop it or make it a "
                 "dielectric"),
            {name}));
    }
    // The stored name is the text being judged; the display name only labels the message.
    checkCommentName(issues.errors, name, shape.name);

    // Both calls return at once for a shape without plasma or without a profile, so no test is
    // needed here. Swapping them would change the order of the messages.
    checkPlasma(project, issues, shape, name);
    checkEpsProfile(issues, project, shape, name);
}

} // namespace

// Shapes and ports share one set, so shape 4 and port 4 clash. Shapes go first, and it is
// therefore the port that gets the message. A block without a name is labelled by a general word.
void checkBlockNumbers(const Project &project, Issues &issues)
{
    QSet<int> used;
    for (const Shape &shape : project.shapes) {
        checkBlockNumber(issues.errors, used, shape.id,
                         shape.name.isEmpty() ? ::tr("фигура", "shape") : shape.name);
    }
    for (const Port &port : project.ports) {
        checkBlockNumber(issues.errors, used, port.id,
                         port.name.isEmpty() ? ::tr("порт", "port") : port.name);
    }
}

// Goes through the shapes in project order, which keeps all messages of this group about one shape
// together.
void checkShapes(const Project &project, Issues &issues)
{
    for (const Shape &shape : project.shapes)
        checkShape(project, shape, issues);
}

} // namespace tpl
