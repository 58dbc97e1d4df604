/*
 * Checks that a tpl::Project behaves as a plain value: it starts from known defaults, copies
 * deeply, compares exactly and survives a trip through QVariant. The tests share no state, as each
 * builds the records it needs. The comparison test keeps one filled base task and changes a fresh
 * copy of it for each case, so a difference found can only come from that case's change.
 */
#include "sametask.h"
#include "tplproject.h"

#include <QVariant>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(ProjectRecord, DefaultProjectHasTheStandardTask)
{
    const tpl::Project p;
    EXPECT_EQ(p.xMin, 0.0);
    EXPECT_EQ(p.xMax, 240.0);
    EXPECT_EQ(p.yMin, 0.0);
    EXPECT_EQ(p.yMax, 80.0);
    EXPECT_EQ(p.delta, 1.0);
    EXPECT_EQ(p.runTime, 115.0);
    EXPECT_EQ(p.sMatrixFrom, 100.0);
    EXPECT_EQ(p.sMatrixTo, 110.0);
    EXPECT_EQ(p.patternFrom, 100.0);
    EXPECT_EQ(p.patternTo, 110.0);
    EXPECT_TRUE(p.topology);
    EXPECT_TRUE(p.sMatrixOn);
    EXPECT_TRUE(p.autoPivot);
    EXPECT_TRUE(p.referenceStep);
    // One check covers five flags, so a failure here does not tell which of them is set.
    EXPECT_FALSE(p.patternOn || p.rotationOn || p.splitTasks || p.timeKey || p.sMatrixLimitWideband);
    EXPECT_EQ(p.freqsPerTask, 10);
    EXPECT_EQ(p.kernel, 0);
    EXPECT_EQ(p.fieldExport, 0);
    EXPECT_TRUE(p.frequencies.isEmpty() && p.shapes.isEmpty() && p.ports.isEmpty()
                && p.variants.isEmpty() && p.angles.isEmpty() && p.excitedPorts.isEmpty());
}

TEST(ProjectRecord, EmbeddedWaveformAndSidesStartAtTheirDefaults)
{
    const tpl::Port port;
    // A reference into port, so the checks read the signal the port built for itself and not a
    // separately made one.
    const tpl::Signal &s = port.signal;
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.amp, 1.0);
    EXPECT_EQ(s.start, 0.0);
    EXPECT_EQ(s.dur, 40.0);
    EXPECT_EQ(s.f1, 3.0);
    EXPECT_EQ(s.f2, 4.8);
    EXPECT_EQ(s.tones, 10);
    EXPECT_EQ(s.periods, 1);
    EXPECT_EQ(s.width, 0.2);
    EXPECT_EQ(s.rise, 0.05);
    EXPECT_EQ(s.fall, 0.05);
    EXPECT_TRUE(s.expr.isEmpty() && s.table.isEmpty() && s.freqTones.isEmpty());

    const tpl::Shape shape;
    for (const tpl::RectSide &side : shape.sides) {
        EXPECT_TRUE(side.present);
        EXPECT_FALSE(side.ownMaterial);
    }
}

TEST(ProjectRecord, EditingACopyLeavesTheOriginalAlone)
{
    tpl::Project original;
    tpl::Shape shape;
    shape.id = 1;
    shape.vertices = {QPointF(0, 0), QPointF(1, 0)};
    original.shapes.append(shape);
    original.ports.append(tpl::Port());
    // The third initializer is disabledShapes, the list that must still hold 1 after the copy's is
    // cleared.
    original.variants.append(tpl::Variant{QStringLiteral("v"), QStringLiteral("_v"), {1}});
    original.frequencies = {2.4};

    // Qt lists share storage after a copy until one side writes. The edits below therefore go
    // through several levels, such as a vertex inside a shape inside the project, since each level
    // has to detach before the write.
    tpl::Project copy = original;
    copy.shapes[0].vertices[1] = QPointF(5, 5);
    copy.shapes[0].sides[2].present = false;
    copy.ports[0].signal.table.append(QPointF(1, 1));
    copy.variants[0].disabledShapes.clear();
    copy.frequencies.append(3.0);

    EXPECT_EQ(original.shapes[0].vertices[1], QPointF(1, 0));
    EXPECT_TRUE(original.shapes[0].sides[2].present);
    EXPECT_TRUE(original.ports[0].signal.table.isEmpty());
    EXPECT_EQ(original.variants[0].disabledShapes, QList<int>{1});
    EXPECT_EQ(original.frequencies.size(), 1);
}

// Two tasks are the same exactly when every field is, to the last bit: the
// wizard's history records a step wherever this finds a difference, and a
// difference it missed would be lost to Undo.
TEST(ProjectRecord, SameTaskComparesEveryFieldExactly)
{
    // The cases below index into this task, so it needs three vertices, two table points and a
    // variant with a disabled shape. Clearing an already empty list, for one, would change nothing
    // and the case would fail.
    tpl::Project base;
    base.frequencies = {4.0};
    tpl::Shape shape;
    shape.id = 1;
    shape.kind = 2;
    shape.vertices = {QPointF(0, 0), QPointF(10, 0), QPointF(10, 5)};
    base.shapes = {shape};
    tpl::Port port;
    port.id = 2;
    port.signal.table = {QPointF(0, 0), QPointF(1, 1)};
    base.ports = {port};
    base.variants = {tpl::Variant{QStringLiteral("v"), QStringLiteral("_v"), {1}}};
    EXPECT_TRUE(base == tpl::Project(base));

    // The small steps are chosen to slip past a tolerant comparison. Qt's qFuzzyCompare takes 240
    // and 240 + 1e-12 as equal, and QPointF's own == does the same for 5 and 5 + 1e-13, yet both
    // sums are distinct doubles.
    const struct
    {
        const char *field;
        std::function<void(tpl::Project &)> change;
    } cases[] = {
        {"name", [](tpl::Project &p) { p.name = QStringLiteral("iris"); }},
        {"X to by 1e-12", [](tpl::Project &p) { p.xMax += 1e-12; }},
        {"a frequency added", [](tpl::Project &p) { p.frequencies << 5.0; }},
        {"a vertex by 1e-13", [](tpl::Project &p) { p.shapes[0].vertices[2].ry() += 1e-13; }},
        {"a rectangle side's material", [](tpl::Project &p) { p.shapes[0].sides[1].material = 2; }},
        {"the plasma origin", [](tpl::Project &p) { p.shapes[0].plasmaOrigin.setX(1); }},
        {"a point of a port's signal table", [](tpl::Project &p) { p.ports[0].signal.table[1].setY(2); }},
        {"a port's signal tones", [](tpl::Project &p) { p.ports[0].signal.freqTones << 3.0; }},
        {"a variant's shapes", [](tpl::Project &p) { p.variants[0].disabledShapes.clear(); }},
        {"excited ports", [](tpl::Project &p) { p.excitedPorts << 2; }},
        {"the rotation pivot", [](tpl::Project &p) { p.pivot.setY(0.5); }},
        {"frequencies per task", [](tpl::Project &p) { p.freqsPerTask = 11; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        tpl::Project changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_TRUE(changed != base);
    }

    // A value that is not a number still equals itself.
    tpl::Project odd = base;
    // NaN is unequal to itself under the built-in ==, so a plain comparison would find a change
    // between this task and its untouched copy. It must still differ from the ordinary number in
    // base.
    odd.shapes[0].eps = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(odd == tpl::Project(odd));
    EXPECT_FALSE(odd == base);
}

TEST(ProjectRecord, TravelsThroughQVariantUnderItsName)
{
    tpl::Project p;
    p.name = QStringLiteral("horn");
    const QVariant v = QVariant::fromValue(p);
    // The name includes the namespace, so moving or renaming the type breaks this check.
    EXPECT_STREQ(v.metaType().name(), "tpl::Project");
    // value() returns a default-built Project when the stored type does not match, so the name
    // shows that the contents came through.
    EXPECT_EQ(v.value<tpl::Project>().name, QStringLiteral("horn"));
}

} // namespace
