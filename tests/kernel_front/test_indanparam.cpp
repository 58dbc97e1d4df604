/*
 * Checks how CUmxQZH_IndanParam turns the lines of a #PARM section into a grid and a time window,
 * and which text it reports when a section is refused. Most tests build a list of lines, often
 * kRequired with a few lines put before or after it, and pass it through ParseSection, which gives
 * back the error text or an empty string. The getters are then compared with values in metres,
 * seconds and hertz. Units, values and the first error stay in the parameter object between calls,
 * so the order of lines and of sections decides the results.
 */
#include "umxexpression.h"
#include "umxqzh_indanparam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the lines as the reader delivers them (each with its line end) and
// runs the end-of-section check.
std::string ParseSection(CUmxQZH_IndanParam &param, const std::vector<std::string> &lines)
{
    CUmxLibError status;
    // Starts the section with no keys recorded, while the units of the section before stay in
    // force. Tests that parse several sections with one object depend on both halves of this.
    param.ClearKeysRead();
    for (const std::string &line : lines)
        param.ParseLine((line + "\n").c_str(), status);
    // The final check is skipped once a line has failed, so the caller gets the error of that
    // line. The single line "X_MAX 200" thus reports its missing separator and not the six other
    // keys that are absent.
    if (!status.IsError())
        param.Check(status);
    return status.IsError() ? status.GetError() : "";
}

// A smallest section that passes the check. It names no units, so a fresh object reads it as
// millimetres, seconds and gigahertz: X_MAX becomes 0.2 m and the time window runs from 0 to 3 s.
// On an object that has already read a unit line the same text means other sizes.
const std::vector<std::string> kRequired = {"X_MIN 0;", "X_MAX 200;", "Y_MIN 0;", "Y_MAX 20;",
                                            "DELTA 1;", "TIME 0; 3;", "FREQ 30;"};

// Takes the first list by value, so kRequired itself is not changed. Calls are nested when a unit
// has to stand above the values: With({"LONG_UNIT cm;"}, With(kRequired, {"DELTA 0.2;"})) puts the
// unit first and the replacing DELTA last.
std::vector<std::string> With(std::vector<std::string> before, const std::vector<std::string> &after = {})
{
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// The message is compared as a whole, spaces included. Quoted lines hold "\n" before the closing
// brace, because ParseSection adds the line end and the error text repeats the line as it was
// read.
struct ParmErrorCase
{
    const char *what;
    std::vector<std::string> lines;
    std::string message;
};

class ParmErrors : public ::testing::TestWithParam<ParmErrorCase>
{
};

// Each case gets a new object, as units and the first error would otherwise carry over from the
// case before.
TEST_P(ParmErrors, ReportTheExactText)
{
    const ParmErrorCase &c = GetParam();
    CUmxQZH_IndanParam param;
    EXPECT_EQ(ParseSection(param, c.lines), c.message) << c.what;
}

const char kAfterLength[] =
    "{LONG_UNIT cm;\n}: the unit is written after its value (X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, HEIGHT) in the "
    "section #PARM. A unit acts only on the lines below it - move the line of the unit above the values";

// The range cases append a second line for a key and rely on the later value replacing the earlier
// one: Y_MIN 0 and then Y_MIN 20 give 0.02 m, which equals Ymax, and equality is refused too. The
// grid step may not exceed a fifth of the wavelength: at 30 GHz that is 0.00999308 / 5, about
// 0.00199862 m, reported as 1.99862 mm or, under LONG_UNIT cm, as 0.199862 cm.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParmErrors,
    ::testing::Values(
        ParmErrorCase{"missing separator", {"X_MAX 200"}, "Missing separator ';' in {X_MAX 200\n}"},
        ParmErrorCase{"bad expression", {"X_MAX 1 / 0;"}, "In{X_MAX 1 / 0;\n}{1/0}division by zero in x/y"},
        ParmErrorCase{"bad second time", {"TIME 0; 2*;"}, "In{TIME 0; 2*;\n}{2*}abnormal expression"},
        ParmErrorCase{"unknown keyword", {"DELTA_T 1;"}, "Unknown keyword {DELTA_T 1;\n}"},
        ParmErrorCase{"length unit after a value", {"DELTA 1;", "LONG_UNIT cm;"}, kAfterLength},
        ParmErrorCase{"frequency unit after the frequency",
                      {"FREQ 3;", "FREQ_UNIT MHz;"},
                      "{FREQ_UNIT MHz;\n}: the unit is written after its value (FREQ ) in the section #PARM. A "
                      "unit acts only on the lines below it - move the line of the unit above the values"},
        ParmErrorCase{"time unit after the time",
                      {"DELTA_T_MECHANICAL 1;", "TIME_UNIT ns;"},
                      "{TIME_UNIT ns;\n}: the unit is written after its value (TIME, DELTA_T) in the section "
                      "#PARM. A unit acts only on the lines below it - move the line of the unit above the values"},
        ParmErrorCase{"unknown length unit", {"LONG_UNIT km;"}, "{LONG_UNIT km;\n}use following LONG_UNIT : m, cm, mm"},
        ParmErrorCase{"unknown time unit", {"TIME_UNIT us;"},
                      "{TIME_UNIT us;\n}use following TIME_UNIT : s, ms, mks, ns, ps"},
        ParmErrorCase{"unknown frequency unit", {"FREQ_UNIT ghz;"},
                      "{FREQ_UNIT ghz;\n}use following FREQ_UNIT : GHz, MHz, kHz, Hz"},
        ParmErrorCase{"unknown angle unit", {"ANGLE_UNIT degree;"},
                      "{ANGLE_UNIT degree;\n}use following ANGLE_UNIT : radian, gradus"},
        ParmErrorCase{"B in millitesla", {"B_UNIT mTl;"},
                      "{B_UNIT mTl;\n}: the kernel calculates B only in Tl (B_UNIT Tl;) - write B in Tl and B_UNIT Tl;"},
        ParmErrorCase{"unknown B unit", {"B_UNIT T;"}, "{B_UNIT T;\n}use following B_UNIT : Tl, mTl, mkTl"},
        ParmErrorCase{"N per cubic centimetre", {"N_UNIT cm3;"},
                      "{N_UNIT cm3;\n}: the kernel calculates N only in m^-3 (N_UNIT m3;) - write N in m^-3 and "
                      "N_UNIT m3;"},
        ParmErrorCase{"required keys", {"X_MIN 0;", "Y_MIN 0;", "DELTA 1;"},
                      "Section #PARM: missing X_MAX, Y_MAX, TIME, FREQ. Every step is an independent task: write "
                      "X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, TIME, FREQ in the section #PARM of every step (they are "
                      "not taken from the previous step)"},
        ParmErrorCase{"empty y range", With(kRequired, {"Y_MIN 20;"}), "Section #PARM Ymin(0.02) >= Ymax(0.02)"},
        ParmErrorCase{"empty x range", With(kRequired, {"X_MIN 300;"}), "Section #PARM Xmin(0.3) >= Xmax(0.2)"},
        ParmErrorCase{"empty time window", With(kRequired, {"TIME 3; 3;"}), "Section #PARM Tmin(3) >= Tmax(3)"},
        ParmErrorCase{"negative grid step", With(kRequired, {"DELTA -1;"}), "Section #PARM Delta(-0.001) <= 0"},
        ParmErrorCase{"zero frequency", With(kRequired, {"FREQ 0;"}), "Section #PARM Freq(0) <= 0"},
        ParmErrorCase{"grid step just above a fifth of the wavelength", With(kRequired, {"DELTA 1.9987;"}),
                      "Section #PARM Delta(0.0019987) > WaveLenght(0.00999308)/5; make please parameter DELTA  "
                      "less than 1.99862 mm"},
        ParmErrorCase{"limit in the task's length unit", With({"LONG_UNIT cm;"}, With(kRequired, {"DELTA 0.2;"})),
                      "Section #PARM Delta(0.002) > WaveLenght(0.00999308)/5; make please parameter DELTA  less "
                      "than 0.199862 cm"}));

TEST(ParmSection, GridIsMovedOntoWholeSteps)
{
    // The grid takes the whole steps in the range and adds one, and there is one node more than
    // steps. For 200 mm this is 200 + 1 = 201 steps, 202 nodes and an end at 0.201 m. A fraction
    // is dropped, even 0.9999 of a step, but 200.99999995 is close enough to 201 to count as
    // whole, which gives 203 nodes.
    const struct
    {
        const char *xMax;
        int nX;
        double xMaxOnGrid;
    } cases[] = {
        {"X_MAX 200;", 202, 0.201},
        {"X_MAX 200.5;", 202, 0.201},
        {"X_MAX 200.9999;", 202, 0.201},
        {"X_MAX 200.99999995;", 203, 0.202},
        {"X_MAX 1;", 3, 0.002},
    };
    for (const auto &c : cases) {
        CUmxQZH_IndanParam param;
        ASSERT_EQ(ParseSection(param, With(kRequired, {c.xMax})), "") << c.xMax;
        EXPECT_EQ(param.GetnX(), c.nX) << c.xMax;
        double xMin, xMax, yMin, yMax;
        param.GetBox(xMin, xMax, yMin, yMax);
        EXPECT_NEAR(xMax, c.xMaxOnGrid, 1e-15) << c.xMax;
    }
}

TEST(ParmSection, LargestGridStepForThirtyGigahertzPasses)
{
    CUmxQZH_IndanParam param;
    // The partner of the 1.9987 error case: 1.9986 mm lies just under the limit of 1.99862 mm, so
    // the two together pin the limit from both sides.
    EXPECT_EQ(ParseSection(param, With(kRequired, {"DELTA 1.9986;"})), "");
}

TEST(ParmSection, TimeWindowInNanosecondsGivesStepCount)
{
    CUmxQZH_IndanParam param;
    ASSERT_EQ(ParseSection(param, With({"TIME_UNIT ns;"}, kRequired)), "");
    EXPECT_DOUBLE_EQ(param.GetTmin(), 0.0);
    EXPECT_DOUBLE_EQ(param.GetTmax(), 3e-9);
    // The window of 3 ns holds 1271 time steps, about 2.36 ps each, for the 1 mm grid. The unit
    // line has to come first, or the 3 would already have been read as seconds.
    EXPECT_EQ(param.GetnTmax(), 1271);
}

TEST(ParmSection, UnitsCarryOverToTheNextStepAndActFromThere)
{
    CUmxQZH_IndanParam param;
    ASSERT_EQ(ParseSection(param, kRequired), "");
    // The frequency drops to 1 GHz because a step of 1 cm is far above the 2 mm or so allowed at
    // 30 GHz. Range and step grow together, so the node count stays 202.
    ASSERT_EQ(ParseSection(param, With({"LONG_UNIT cm;"}, With(kRequired, {"FREQ 1;"}))), "");
    EXPECT_DOUBLE_EQ(param.GetDelta(), 0.01);
    EXPECT_EQ(param.GetnX(), 202);
    ASSERT_EQ(ParseSection(param, With(kRequired, {"FREQ 1;"})), "");
    EXPECT_DOUBLE_EQ(param.GetDelta(), 0.01);
}

TEST(ParmSection, DegreesHoldForLaterExpressionsUntilReset)
{
    CUmxQZH_IndanParam param;
    ASSERT_EQ(ParseSection(param, With({"ANGLE_UNIT gradus;"}, With(kRequired, {"X_MAX 200*sin(90);"}))), "");
    // The expected factor is 3.141592653589 / 180, pi cut after twelve decimals. A fuller value of
    // pi would differ by more than this comparison tolerates.
    EXPECT_DOUBLE_EQ(param.GetAngleUnit(), 0.01745329251993889);
    EXPECT_EQ(param.GetnX(), 202);
    // The evaluator is called without the parameter object, so the angle unit acts beyond it.
    // Reset puts radians back, and sin(90) is then about 0.894 and not 1; it also keeps degrees
    // from reaching later tests.
    param.Reset();
    char text[] = "sin(90)";
    double value = 0;
    ASSERT_EQ(EvaluateExpression(text, &value), 0);
    EXPECT_NEAR(value, 0.8939966636, 1e-9);
}

TEST(ParmSection, FirstErrorStopsLaterLinesAndReachesTheCaller)
{
    CUmxQZH_IndanParam param;
    CUmxLibError status;
    param.ParseLine("FOO;\n", status);
    ASSERT_TRUE(status.IsError());
    // A fresh status shows that the object itself remembers the first error: the second line is
    // not stored, and its caller is handed the text about FOO.
    CUmxLibError other;
    param.ParseLine("X_MIN 5;\n", other);
    EXPECT_STREQ(other.GetError(), "Unknown keyword {FOO;\n}");
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    EXPECT_EQ(xMin, 0.0);
}

TEST(ParmSection, AssignmentCopiesValuesButNotTheKeysRead)
{
    CUmxQZH_IndanParam source;
    ASSERT_EQ(ParseSection(source, With({"LONG_UNIT cm;"}, With(kRequired, {"FREQ 1;"}))), "");
    CUmxQZH_IndanParam copy;
    CUmxLibError status;
    // Gives the copy a recorded key of its own, so that the comparison below can tell keeping it
    // from taking over or merging the keys of the source.
    copy.ParseLine("HEIGHT 1;\n", status);
    copy = source;
    EXPECT_EQ(copy.GetKeysRead(), CUmxQZH_IndanParam::KEY_HEIGHT);
    EXPECT_STREQ(copy.GetLongUnitName(), "cm");
    EXPECT_EQ(copy.GetnX(), 202);
    EXPECT_DOUBLE_EQ(copy.GetFreq(), 1e9);
}

TEST(ParmSection, NodeHelpersLocatePointsOnTheGrid)
{
    CUmxQZH_IndanParam param;  // 202 x 22 nodes of 1 mm from (0, 0)
    ASSERT_EQ(ParseSection(param, kRequired), "");
    ASSERT_EQ(param.GetnY(), 22);
    // Nodes are numbered row by row: row * 202 + column. A point goes to the nearest node and is
    // held within the grid, so 50.4 and 10.3 steps give column 50 in row 10. The inner variant
    // also keeps the column within 1 to 200 but leaves the row alone, which is why (0, 0) gives
    // node 1 and the far corner keeps row 21.
    const struct
    {
        double x, y;
        long node, inner;
    } cases[] = {
        {0.0504, 0.0103, 10 * 202 + 50, 10 * 202 + 50},
        {0.0, 0.0, 0, 1},
        {0.0004, 0.0, 0, 1},
        {0.0014, 0.0, 1, 1},
        {0.0016, 0.0, 2, 2},
        {0.2006, 0.0, 201, 200},
        {0.1994, 0.0, 199, 199},
        {0.1996, 0.0, 200, 200},
        {1.0, 1.0, 21 * 202 + 201, 21 * 202 + 200},
        {-1.0, -1.0, 0, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(param.NodeAt(c.x, c.y), c.node) << c.x << "," << c.y;
        EXPECT_EQ(param.InnerNodeAt(c.x, c.y), c.inner) << c.x << "," << c.y;
    }
    EXPECT_NEAR(param.NodeX(10 * 202 + 50), 0.05, 1e-15);
    EXPECT_NEAR(param.NodeY(10 * 202 + 50), 0.01, 1e-15);
    EXPECT_TRUE(param.IsNodeInGrid(202 * 22 - 1));
    EXPECT_FALSE(param.IsNodeInGrid(202 * 22));
    EXPECT_FALSE(param.IsNodeInGrid(-1));
    // A point belongs to the grid when its nearest node does, so there is a margin of half a step:
    // -0.4 steps rounds to column 0, whereas -0.6 rounds to -1 and 21.6 to row 22, one past the
    // last.
    EXPECT_TRUE(param.IsPointInGrid(-0.0004, 0.021));
    EXPECT_FALSE(param.IsPointInGrid(-0.0006, 0.0));
    EXPECT_FALSE(param.IsPointInGrid(0.1, 0.0216));
}

// The values of a section given directly, as the designer's check gives
// them, make the same grid and time window as its lines read: down to grid
// steps of 1e-30 mm and across billions of steps.
TEST(ParmSection, ValuesGivenDirectlyMakeTheGridOfTheLinesRead)
{
    struct Section
    {
        const char *delta, *tMax, *xMin, *xMax, *yMin, *yMax;
    };
    // The second section starts off the origin, and its x range of 9.015 mm is no whole number of
    // 0.5715 mm steps. In the third, 2.14748365 mm holds 2147483650 steps of 0.000000001 mm, just
    // more than a signed 32-bit integer can count.
    const Section sections[] = {
        {"1", "115", "0", "240", "0", "80"},
        {"0.5715", "0.05", "-3.3", "5.715", "2.1", "26.289"},
        {"0.000000001", "0.0000000001", "0", "2.14748365", "0", "30"},
        {"0.000000000000000000000000000001", "0.00000000000000000000000000000005", "0",
         "0.00000000000000000000000000006", "0", "0.00000000000000000000000000003"},
        {"0.001", "10000", "0", "40", "0", "1000000"},
    };
    for (const Section &s : sections) {
        SCOPED_TRACE(s.delta);
        CUmxQZH_IndanParam read;
        ASSERT_EQ(ParseSection(read, {"LONG_UNIT mm;", "TIME_UNIT ns;", std::string("DELTA ") + s.delta + ";",
                                      std::string("TIME 0; ") + s.tMax + ";", std::string("X_MIN ") + s.xMin + ";",
                                      std::string("X_MAX ") + s.xMax + ";", std::string("Y_MIN ") + s.yMin + ";",
                                      std::string("Y_MAX ") + s.yMax + ";", "FREQ 1;"}),
                  "");
        CUmxQZH_IndanParam given;
        // The results are compared for exact equality, so the conversion to metres and seconds
        // must round as the reader's does. Dividing by 1000 instead of multiplying by 0.001 can
        // change the last bit.
        given.SetStepValues(std::stod(s.delta) * 0.001, 1e9, 0, std::stod(s.tMax) * 1e-9, std::stod(s.xMin) * 0.001,
                            std::stod(s.xMax) * 0.001, std::stod(s.yMin) * 0.001, std::stod(s.yMax) * 0.001);
        CUmxLibError status;
        given.Check(status);
        ASSERT_FALSE(status.IsError()) << status.GetError();
        EXPECT_EQ(given.GetnTmax(), read.GetnTmax());
        EXPECT_EQ(given.GetDeltaT(), read.GetDeltaT());
        EXPECT_EQ(given.GetnX(), read.GetnX());
        EXPECT_EQ(given.GetnY(), read.GetnY());
        double a[4], b[4];
        given.GetBox(a[0], a[1], a[2], a[3]);
        read.GetBox(b[0], b[1], b[2], b[3]);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(a[k], b[k]) << k;
    }
}

}  // namespace
