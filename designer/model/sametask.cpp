/*
 * Compares tasks by value, from the project down through its lists to single numbers. The
 * operators use plain == for members that need no special care and the local overloads of same for
 * doubles, points and lists, which in turn come back to the operators for records such as shapes
 * and ports. The comparison stops at the first difference.
 */
#include "sametask.h"

#include <cmath>

namespace tpl {

namespace {

// Takes whatever has no closer overload, such as the records compared by the operators below. For
// a double or a point the plain functions win over this template.
template <typename T>
bool same(const T &a, const T &b)
{
    return a == b;
}

// Exact, and a value that is not a number equals itself: a task holding one
// would otherwise never equal its own copy.
bool same(double a, double b)
{
    // The sign of a zero is no difference, since 0 and -0 compare equal.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// QPointF compares fuzzily; a moved point is a change however small.
bool same(QPointF a, QPointF b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

// Order counts: the same elements in another order make a different list. The overloads for double
// and QPointF must stay declared above this template, because for these types the call inside
// would not find later ones and would fall back to plain ==.
template <typename T>
bool same(const QList<T> &a, const QList<T> &b)
{
    // Checked first so that the index stays in range for both lists.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!same(a.at(i), b.at(i)))
            return false;
    return true;
}

// Members added to a record must be compared below; the size catches the
// addition on the 64-bit builds this suite targets.
#if defined(__x86_64__) || defined(__aarch64__)
static_assert(sizeof(Signal) == 152, "compare the new member of tpl::Signal");
// Enter a new size only after the operator for that record compares the new member. The check is
// limited to these targets because member sizes and padding differ elsewhere.
static_assert(sizeof(Shape) == 536, "compare the new member of tpl::Shape");
static_assert(sizeof(Port) == 304, "compare the new member of tpl::Port");
static_assert(sizeof(Variant) == 72, "compare the new member of tpl::Variant");
static_assert(sizeof(Project) == 456, "compare the new member of tpl::Project");
#endif

} // namespace

bool operator==(const Signal &a, const Signal &b)
{
    return a.kind == b.kind && same(a.amp, b.amp) && same(a.start, b.start) && same(a.dur, b.dur)
           && same(a.f1, b.f1) && same(a.f2, b.f2) && a.tones == b.tones && a.periods == b.periods
           && same(a.width, b.width) && same(a.rise, b.rise) && same(a.fall, b.fall) && a.expr == b.expr
           && same(a.table, b.table) && same(a.freqTones, b.freqTones);
}

// The material is compared even when the side is absent or has no material of its own, so a value
// merely kept there still counts as a difference.
bool operator==(const RectSide &a, const RectSide &b)
{
    return a.present == b.present && a.ownMaterial == b.ownMaterial && a.material == b.material;
}

// Fields are compared whatever the kind and the switches say: a radius counts on a rectangle, and
// a density value counts while its switch is off. The id counts too, so two shapes alike in
// everything else still differ.
bool operator==(const Shape &a, const Shape &b)
{
    return a.id == b.id && a.name == b.name && a.kind == b.kind && a.material == b.material && same(a.eps, b.eps)
           && a.epsProfile == b.epsProfile && a.epsFromFile == b.epsFromFile && a.epsFormula == b.epsFormula
           && a.epsFile == b.epsFile && a.ownOrigin == b.ownOrigin && same(a.origin, b.origin) && a.nOn == b.nOn
           && same(a.nValue, b.nValue) && a.nFile == b.nFile && a.bFile == b.bFile && a.yFile == b.yFile
           && a.bOn == b.bOn && same(a.bValue, b.bValue) && a.bExact == b.bExact && a.yOn == b.yOn
           && same(a.yValue, b.yValue) && a.sigmaOn == b.sigmaOn && same(a.sigmaValue, b.sigmaValue)
           && a.nFormula == b.nFormula && a.bFormula == b.bFormula && a.yFormula == b.yFormula
           && a.sigmaFormula == b.sigmaFormula && a.plasmaOwnOrigin == b.plasmaOwnOrigin
           && same(a.plasmaOrigin, b.plasmaOrigin) && same(a.x1, b.x1) && same(a.x2, b.x2) && same(a.y1, b.y1)
           && same(a.y2, b.y2) && a.sides == b.sides && same(a.centre, b.centre)
           && same(a.innerRadius, b.innerRadius) && same(a.outerRadius, b.outerRadius)
           && same(a.startAngle, b.startAngle) && same(a.endAngle, b.endAngle) && same(a.vertices, b.vertices)
           && same(a.vx, b.vx) && same(a.vy, b.vy);
}

// The nested signal goes through its own operator, so its numbers get the same exact treatment as
// the port's.
bool operator==(const Port &a, const Port &b)
{
    return a.id == b.id && a.name == b.name && a.side == b.side && same(a.apertureFrom, b.apertureFrom)
           && same(a.apertureTo, b.apertureTo) && same(a.planePos, b.planePos) && a.ownPlanePos == b.ownPlanePos
           && a.active == b.active && a.waveType == b.waveType && a.signalSource == b.signalSource
           && a.pulse == b.pulse && same(a.amp, b.amp) && same(a.phase, b.phase)
           && same(a.pulseCentre, b.pulseCentre) && same(a.pulseDuration, b.pulseDuration)
           && a.signal == b.signal && a.sigName == b.sigName && same(a.eps, b.eps)
           && a.epsFromMedium == b.epsFromMedium;
}

// Reached from the project through the list overload, so the order of variants matters as well.
bool operator==(const Variant &a, const Variant &b)
{
    return a.name == b.name && a.suffix == b.suffix && a.disabledShapes == b.disabledShapes;
}

// A new member that is a double, a point or a list of them belongs in same rather than under ==.
// With plain ==, a point moved by a tiny amount would look unmoved. Reordering the shapes or ports
// makes a different project.
bool operator==(const Project &a, const Project &b)
{
    return a.name == b.name && a.description == b.description && a.kernel == b.kernel
           && a.canvasUnit == b.canvasUnit && same(a.xMin, b.xMin) && same(a.xMax, b.xMax) && same(a.yMin, b.yMin)
           && same(a.yMax, b.yMax) && same(a.delta, b.delta) && same(a.runTime, b.runTime)
           && same(a.frequencies, b.frequencies) && same(a.shapes, b.shapes) && same(a.ports, b.ports)
           && a.signalFile == b.signalFile && a.topology == b.topology && a.fieldExport == b.fieldExport
           && a.sMatrixOn == b.sMatrixOn && a.sMatrixFile == b.sMatrixFile && same(a.sMatrixFrom, b.sMatrixFrom)
           && same(a.sMatrixTo, b.sMatrixTo) && a.sMatrixLimitWideband == b.sMatrixLimitWideband
           && a.patternOn == b.patternOn && a.patternFile == b.patternFile && same(a.patternFrom, b.patternFrom)
           && same(a.patternTo, b.patternTo) && a.timeKey == b.timeKey && same(a.variants, b.variants)
           && a.excitedPorts == b.excitedPorts && a.rotationOn == b.rotationOn
           && a.rotatedShapes == b.rotatedShapes && a.autoPivot == b.autoPivot && same(a.pivot, b.pivot)
           && same(a.angles, b.angles) && a.referenceStep == b.referenceStep && a.splitTasks == b.splitTasks
           && a.freqsPerTask == b.freqsPerTask && a.fieldTexts == b.fieldTexts;
}

} // namespace tpl
