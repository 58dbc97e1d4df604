// The S-matrix view computed without a window: the S-parameter quantities,
// the frequency units and the user axis, the automatic ranges, the points
// of samples outside the x range, the legend and formulas' phase.
#include "graphtesthelpers.h"
#include "smatrixdoc.h"
#include "smatrixview.h"
#include "smatviewtesthelpers.h"
#include "umxgrexpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using smatviewtest::OnePort;
using smatviewtest::RISample;
using smatviewtest::TempFolder;

const double kInf = std::numeric_limits<double>::infinity();

// A document over its file and its view, computed as at the first show.
struct SMatrixViewFixture
{
    // The steps build on each other: the view needs its document before it can load the curves,
    // the curves must be computed before they are mapped to the screen. adjust runs after the
    // document's parameters are taken, so that its changes stand, and before anything is computed
    // from them.
    explicit SMatrixViewFixture(const std::string &path, void (*adjust)(CSMatrixView &) = nullptr) : loaded(path)
    {
        view.m_pDocument = &loaded.doc;
        view.ReloadGraphics();
        view.TakeDocumentParameters();
        if (adjust)
            adjust(view);
        view.ComputeCurves();
        view.MapCurvesToScreen();
    }
    // Y and X give a sample in the units of the axes, after the chosen quantity and frequency
    // factor are applied, not in device points.
    double Y(int curve, int k) const { return view.Curves[curve].Values[k].y; }
    double X(int curve, int k) const { return view.Curves[curve].Values[k].x; }

    // Declared before the view, so the document is built first and destroyed last; the view holds
    // a pointer to it.
    graphtest::LoadedDocumentOf<CSMatrixDoc> loaded;
    CSMatrixView view;
};

// The parameters and curves must bring their own line ends, since nothing is put between them and
// the next line.
std::string Document(const std::string &parameters, const std::string &curves)
{
    return "#UMXSMAT\n" + parameters + "!Graphics data\n" + curves;
}

TEST(SMatrixQuantities, VswrLossAndMagnitudeOfASample)
{
    // The VSWR is (1 + |S|) / (1 - |S|): 0.5 gives 1.5 / 0.5 = 3, and a magnitude of 2 gives 3 /
    // -1 = -3. Close to 1 the magnitude counts as 0.9999, so 1 and 1.00005 both give 1.9999 /
    // 0.0001 = 19999. The loss, -20 log10 |S|, has no such limit.
    const struct
    {
        double re, im;
        double vswr, loss, magnitude;
    } cases[] = {
        {0, 0, 1, kInf, 0},
        {0.5, 0, 3, 6.0205999132796242, 0.5},
        {0, -0.5, 3, 6.0205999132796242, 0.5},
        {1, 0, 19999.0000000022, 0, 1},
        {0, 1.00005, 19999.0000000022, -0.00043428362490402, 1.00005},
        {2, 0, -3, -6.0205999132796242, 2},
        {3, 4, -1.5, -13.979400086720377, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.re) + " " + std::to_string(c.im));
        EXPECT_DOUBLE_EQ(SParameterY(0, c.re, c.im), c.vswr);
        EXPECT_DOUBLE_EQ(SParameterY(7, c.re, c.im), c.vswr) << "an unknown kind is the VSWR";
        // Infinity minus infinity is not a number and would fail EXPECT_NEAR, so an infinite loss
        // is compared exactly.
        if (std::isinf(c.loss))
            EXPECT_EQ(SParameterY(1, c.re, c.im), kInf);
        else
            EXPECT_NEAR(SParameterY(1, c.re, c.im), c.loss, 1e-12);
        EXPECT_DOUBLE_EQ(SParameterY(2, c.re, c.im), c.magnitude);
    }
}

TEST(SMatrixQuantities, PhaseOfTheFourAxisPointsInRadiansAndDegrees)
{
    // The phase is never positive: 1 + i, at +45 degrees, reads as 45 - 360 = -315.
    const struct
    {
        double re, im;
        double radians, degrees;
    } cases[] = {
        {1, 0, 0, 0},
        {0, -1, -1.5707963267948966, -90},
        {-1, 0, -3.141592653589793, -180},
        {0, 1, -4.71238898038469, -270},
        {1, 1, -7 * 3.141592653589793 / 4, -315},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.re) + " " + std::to_string(c.im));
        EXPECT_NEAR(SParameterY(3, c.re, c.im), c.radians, 1e-12);
        EXPECT_NEAR(SParameterY(4, c.re, c.im), c.degrees, 1e-9);
    }
}

TEST(SMatrixQuantities, FrequencyUnitsAndTheUserAxis)
{
    // The factor multiplies hertz, so type 0 shows 1e9 as 1. Type 4 returns the user's factor,
    // here 2.5, and types outside 0 to 4 are taken as gigahertz.
    const struct
    {
        int type;
        double factor;
    } cases[] = {{0, 1e-9}, {1, 1e-6}, {2, 0.001}, {3, 1}, {4, 2.5}, {5, 1e-9}, {-1, 1e-9}};
    for (const auto &c : cases)
        EXPECT_EQ(SMatrixXUnitFactor(c.type, 2.5), c.factor) << c.type;
}

TEST(SMatrixView, FilePhaseIsNeverUnwrappedButAFormulaOnTheFrequencyAxisIs)
{
    TempFolder folder;
    // Phase -6.2 then -0.1: a rise of 6.1 between the samples.
    folder.Write("p.s1p", OnePort({{1e9, std::cos(-6.2), std::sin(-6.2)}, {2e9, std::cos(-0.1), std::sin(-0.1)}}));
    // Curve 0 reads the file and curve 1 is a formula over the same file, so any difference
    // between them comes from the unwrapping alone.
    const std::string path = folder.Write("p.soc", Document("#nYType 3\n#dXAxiesUnit 1\n", "p.s1p p 1 1 1 1 1\n{[p.s1p]} f 1 1 1 1 1\n"));
    for (int unwrap : {0, 1}) {
        // The results must be the same for both values of this global setting. It is shared by the
        // whole program, so it is put back to 0 at the end.
        g_phaseUnwrap = unwrap;
        SMatrixViewFixture gigahertz(path);
        EXPECT_NEAR(gigahertz.Y(0, 1), -0.1, 1e-9) << unwrap;
        // The rise of 6.1 counts as a wrap and one turn is taken off: -0.1 - 6.283185 = -6.383185.
        EXPECT_NEAR(gigahertz.Y(1, 1), -6.383185307178, 1e-9) << unwrap;
        SMatrixViewFixture user(path, [](CSMatrixView &view) { view.nXType = 4; });
        EXPECT_NEAR(user.Y(1, 1), -0.1, 1e-9) << unwrap;
        EXPECT_EQ(user.X(1, 1), 2e9) << "factor 1: hertz";
    }
    g_phaseUnwrap = 0;
}

TEST(SMatrixView, AutomaticRangesWidenAConstantCurveAndRepairAnEmptyOne)
{
    TempFolder folder;
    folder.Write("two.s1p", OnePort({{1e9, 2, 0}, {2e9, 2, 0}}));
    folder.Write("zero.s1p", OnePort({{1e9, 0, 0}, {2e9, 0, 0}}));
    // |S| = 2 and 0 everywhere; a hidden curve and no visible one.
    const struct
    {
        const char *curves;
        const char *extra;
        double xmin, xmax, ymin, ymax;
    } cases[] = {
        {"two.s1p two 1 1 1 1 1\n", "", 1, 2, 1.9, 2.1},
        {"zero.s1p zero 1 1 1 1 1\n", "", 1, 2, -0.5, 0.5},
        {"two.s1p two 0 1 1 1 1\n", "", 0, 1, 0, 1},
        // The user axis without a factor puts every sample at 0.
        {"two.s1p two 1 1 1 1 1\n", "#nXType 4\n", -0.5, 0.5, 1.9, 2.1},
    };
    // A constant 2 is widened to 1.9 and 2.1, a constant 0 to -0.5 and 0.5. Without a visible
    // curve there is nothing to measure, and both axes run from 0 to 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.curves) + c.extra);
        const std::string path = folder.Write("r.soc", Document(std::string("#nYType 2\n") + c.extra, c.curves));
        SMatrixViewFixture fixture(path);
        EXPECT_DOUBLE_EQ(fixture.view.Xmin, c.xmin);
        EXPECT_DOUBLE_EQ(fixture.view.Xmax, c.xmax);
        EXPECT_DOUBLE_EQ(fixture.view.Ymin, c.ymin);
        EXPECT_DOUBLE_EQ(fixture.view.Ymax, c.ymax);
    }
}

TEST(SMatrixView, AnInfiniteLossIsKeptButTakesNoPartInTheRange)
{
    TempFolder folder;
    // The losses are infinite, 20 and 40 dB. The range has to come from the last two, or no finite
    // scale would be left.
    folder.Write("m.s1p", OnePort({{1e9, 0, 0}, {2e9, 0.1, 0}, {3e9, 0.01, 0}}));
    SMatrixViewFixture fixture(folder.Write("m.soc", Document("#nYType 1\n", "m.s1p m 1 1 1 1 1\n")));
    EXPECT_EQ(fixture.Y(0, 0), kInf);
    EXPECT_NEAR(fixture.view.Ymin, 20, 1e-9);
    EXPECT_NEAR(fixture.view.Ymax, 40, 1e-9);
}

TEST(SMatrixView, SamplesOutsideTheXRangeSitOnTheirNeighboursInside)
{
    TempFolder folder;
    // With fixed limits of 1.5 and 2.5 GHz only the sample at 2 GHz lies inside.
    folder.Write("m.s1p", OnePort({{0, 0.1, 0}, {1e9, 0.2, 0}, {2e9, 0.3, 0}, {3e9, 0.4, 0}}));
    SMatrixViewFixture fixture(
        folder.Write("m.soc", Document("#nYType 2\n#nAFlagX 0\n#Xmin 1.5\n#Xmax 2.5\n", "m.s1p m 1 1 1 1 1\n")));
    const CurveData &curve = fixture.view.Curves[0];
    ASSERT_EQ(curve.Count, 4);
    // Count keeps all four samples; only VisibleCount tells how many lie in the range.
    EXPECT_EQ(curve.VisibleCount, 1);
    // The samples on either side take the point of the nearest one inside. With a single sample
    // inside, all four fall on the same point.
    const GraphPoint inside{fixture.view.XToDevice(2), fixture.view.YToDevice(0.3)};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(curve.Points[j].x, inside.x) << j;
        EXPECT_EQ(curve.Points[j].y, inside.y) << j;
    }
    // Drawn from every sample's point, not a reduced list.
    EXPECT_EQ(fixture.view.ScreenCurves[0].Points.size(), 4u);
    EXPECT_EQ(fixture.view.ScreenCurves[0].MarkerBasis, 1);
}

TEST(SMatrixView, LegendNamesTheCurveAndItsFourSelectorNumbers)
{
    TempFolder folder;
    folder.Write("m.s1p", OnePort({{1e9, 0.1, 0}}));
    SMatrixViewFixture fixture(folder.Write("m.soc", Document("", "m.s1p S21 1 2 1 1 1\n")));
    // A one-port file clamps the selector to its single element.
    EXPECT_EQ(fixture.view.LegendText(0), "- S21 - 1 1 1 1");
    // The legend is read from the document's curve at each call, so a changed selector shows
    // without computing the curves again.
    fixture.loaded.doc.Graphs[0].Input1 = 2;
    EXPECT_EQ(fixture.view.LegendText(0), "- S21 - 2 1 1 1");
}

TEST(SMatrixView, TheUserAxisNameComesFromTheDocumentCutTo99Characters)
{
    TempFolder folder;
    folder.Write("m.s1p", OnePort({{1e9, 0.1, 0}}));
    const std::string name(150, 'n');
    SMatrixViewFixture fixture(
        folder.Write("m.soc", Document("#dXAxiesName " + name + "\n#dXAxiesUnit 1e-3\n", "m.s1p m 1 1 1 1 1\n")));
    // The leading blank that reading puts before the name counts towards the 99 characters, which
    // leaves 98 of the 150 letters.
    EXPECT_EQ(std::string(fixture.view.UserAxisName()), " " + name.substr(0, 98));
    EXPECT_EQ(fixture.view.XUnitFactorUser, 1e-3);
    // The user's factor is held in the view from the start, but it is checked as the axis factor
    // with the axis type set to 4.
    fixture.view.nXType = 4;
    EXPECT_EQ(fixture.view.XUnitFactor(), 1e-3);
}

}  // namespace
