// The build step of a sample: values overlaid on the defaults, clamped
// into range and rounded by kind before the builder sees them; and the
// test whether values are the defaults.
#include "samplerecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tpl::samples;

namespace {

// A sample whose builder hands back what it was given as datasheet rows.
Sample EchoSample(const QString &description = QString())
{
    Sample sample;
    sample.id = "echo";
    sample.title = "Echo sample";
    // One parameter of each kind, plus "free", whose equal minimum and maximum of 0 mean that it
    // has no range.
    sample.params = {
        numberParam("len", "Length", "mm", 1, "", 10.0, 1.0, 100.0, 0.5),
        intParam("n", "Count", 3, 1, 9, ""),
        choiceParam("std", "Standard", {"a", "b", "c"}, 1, ""),
        boolParam("walls", "Walls", true, ""),
        numberParam("free", "Unbounded", "", 2, "", 2.0, 0.0, 0.0, 1.0),
    };
    // The description is captured by value because the builder outlives this call. Seventeen
    // significant digits let a double pass through text and back unchanged, so the tests can
    // compare the rows exactly.
    sample.builder = [description](const Values &values) {
        Build b;
        b.project.description = description;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            b.rows.append({it.key(), QString::number(it.value(), 'g', 17)});
        return b;
    };
    return sample;
}

// Reads a value back from the rows by its key. A missing row gives NaN, which equals nothing, so
// EXPECT_EQ fails instead of passing on a default number.
double Seen(const Build &b, const QString &key)
{
    for (const InfoRow &row : b.rows) {
        if (row.label == key)
            return row.value.toDouble();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

TEST(SampleParams, MakersSetTheirKindRangeStepAndDecimals)
{
    const Param number = numberParam("k", "L", "mm", 3, "h", 1.5, 0.5, 9.5, 0.25);
    EXPECT_EQ(number.kind, 0);
    EXPECT_EQ(number.decimals, 3);
    EXPECT_EQ(number.step, 0.25);
    EXPECT_EQ(number.unit, "mm");
    const Param count = intParam("n", "N", 4, 1, 8, "");
    EXPECT_EQ(count.kind, 1);
    EXPECT_EQ(count.decimals, 0);
    EXPECT_EQ(count.step, 1.0);
    EXPECT_TRUE(count.unit.isEmpty());
    const Param choice = choiceParam("c", "C", {"x", "y", "z"}, 2, "");
    EXPECT_EQ(choice.kind, 2);
    EXPECT_EQ(choice.value, 2.0);
    EXPECT_EQ(choice.min, 0.0);
    // The value of a choice is an index, so the maximum is the number of choices less one: 3
    // choices end at 2.
    EXPECT_EQ(choice.max, 2.0);
    // A choice keeps the two decimals of a plain Param, unlike intParam, which sets 0.
    EXPECT_EQ(choice.decimals, 2);
    const Param flag = boolParam("b", "B", false, "");
    EXPECT_EQ(flag.kind, 3);
    EXPECT_EQ(flag.value, 0.0);
    EXPECT_EQ(flag.max, 1.0);
    EXPECT_EQ(Param().step, 1.0);
    EXPECT_EQ(Param().decimals, 2);
}

TEST(SampleBuild, ValuesAreClampedAndRoundedByKindBeforeTheBuilder)
{
    const Sample sample = EchoSample();
    struct Case
    {
        const char *what;
        QString key;
        double given;
        double seen;
    };
    // NaN fails ordinary comparisons, so a clamp could let it through to the builder. The case
    // below requires the minimum instead.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Kinds other than the real one are rounded to whole numbers as well as held in range: 2.5
    // stays 2.5 for "len" but becomes 3 for "n", and 0.5 of a yes/no becomes 1. A key without a
    // parameter reaches the builder as given.
    const Case cases[] = {
        {"a real value above max", "len", 250.0, 100.0},
        {"a real value below min", "len", -3.0, 1.0},
        {"a real half stays", "len", 2.5, 2.5},
        {"NaN becomes the minimum", "len", nan, 1.0},
        {"an integer half rounds up", "n", 2.5, 3.0},
        {"an integer above max", "n", 12.0, 9.0},
        {"a choice out of range", "std", 7.0, 2.0},
        {"a negative choice", "std", -1.0, 0.0},
        {"a yes/no half", "walls", 0.5, 1.0},
        {"no range: no clamp", "free", -2.5, -2.5},
        {"a key that is not a parameter", "extra", 42.0, 42.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Build b = build(sample, {{c.key, c.given}});
        EXPECT_EQ(Seen(b, c.key), c.seen);
    }
    // Without a range, -2.5 of a non-real kind rounds away from zero.
    Sample unbounded = sample;
    // Equal limits of 0 switch the clamp off, so the rounding shows by itself. Rounding by floor(v
    // + 0.5) would give -2 here, not -3.
    unbounded.params = {intParam("m", "M", 0, 0, 0, "")};
    EXPECT_EQ(Seen(build(unbounded, {{"m", -2.5}}), "m"), -3.0);
}

TEST(SampleBuild, AnEmptyHashBuildsTheDefaultsAndAnEmptyDescriptionBecomesTheTitle)
{
    const Build b = build(EchoSample(), {});
    EXPECT_EQ(Seen(b, "len"), 10.0);
    EXPECT_EQ(Seen(b, "n"), 3.0);
    EXPECT_EQ(Seen(b, "std"), 1.0);
    EXPECT_EQ(Seen(b, "walls"), 1.0);
    // The title stands in just when the builder leaves the description empty; the next check keeps
    // a builder's own text.
    EXPECT_EQ(b.project.description, "Echo sample");
    EXPECT_EQ(build(EchoSample("own words"), {}).project.description, "own words");
}

TEST(SampleBuild, ASampleWithoutABuilderThrows)
{
    Sample empty;
    // A default Sample holds an empty std::function, and calling one throws this exception.
    EXPECT_THROW(build(empty, {}), std::bad_function_call);
}

TEST(SampleDefaults, RawValuesCompareWithinOnePartInABillion)
{
    Sample sample;
    sample.params = {numberParam("big", "", "", 2, "", 1000.0, 0, 2000, 1),
                     numberParam("small", "", "", 2, "", 0.5, 0, 1, 0.1),
                     intParam("n", "", 5, 1, 5, "")};
    struct Case
    {
        const char *what;
        Values values;
        bool atDefaults;
    };
    // The tolerance grows with the default: for 1000 it lies between 9e-7 and 2e-6, for 0.5
    // between 5e-10 and 2e-9. Values are compared raw. A clamp would turn 7 into 5, the default,
    // and hide that the caller asked for something else.
    const Case cases[] = {
        {"an empty hash", {}, true},
        {"1000.0000009 for 1000", {{"big", 1000.0000009}}, true},
        {"1000.000002 for 1000", {{"big", 1000.000002}}, false},
        {"0.5 + 5e-10 for 0.5", {{"small", 0.5 + 5e-10}}, true},
        {"0.5 + 2e-9 for 0.5", {{"small", 0.5 + 2e-9}}, false},
        {"7 for a default and max of 5, before any clamp", {{"n", 7.0}}, false},
        {"keys that are not parameters", {{"other", 3.0}}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isDefault(sample, c.values), c.atDefaults) << c.what;
    // With no parameters there is nothing to differ from, so a stray key still counts as defaults.
    EXPECT_TRUE(isDefault(Sample(), {{"x", 1.0}}));
}
