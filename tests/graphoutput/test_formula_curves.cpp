// Formula curves: parsing, the per-file numbers each mode puts into the
// formula, phase helpers and unwrapping, and formulas read by the document.
#include "graphtesthelpers.h"
#include "umxgrexpression.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using graphtest::ConstantSignal;
using graphtest::LoadedDocument;
using graphtest::TempFolder;

// A parsed formula whose file i holds the given samples at x = 0, 1, 2, ...
void Fill(CUMXGrExpression &expression, const std::vector<std::vector<SmtComplex>> &files)
{
    // Parsing comes first because the slots belong to the references it finds. A failed ASSERT
    // leaves only Fill, not the test that called it.
    ASSERT_EQ(expression.Parse(), nullptr);
    ASSERT_EQ(expression.FileCount(), static_cast<int>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        const int n = static_cast<int>(files[i].size());
        *expression.CountSlot(static_cast<int>(i)) = n;
        *expression.ValueSlot(static_cast<int>(i)) = files[i];
        // Row k gets x = k, which is the value f takes in a formula such as {[a.t]*f}.
        std::vector<double> &x = *expression.FrequencySlot(static_cast<int>(i));
        x.clear();
        for (int k = 0; k < n; ++k)
            x.push_back(k);
    }
}

// A sample of magnitude 1, so that only its phase matters.
SmtComplex AtPhase(double phase)
{
    return SmtComplex{std::cos(phase), std::sin(phase)};
}

TEST(FormulaCurves, ParseSplitsPartsAndFileNames)
{
    // The references are cut out and the text around them is kept, so two files leave three parts,
    // and asking for a third file gives null.
    CUMXGrExpression ratio("{[a.t]/[b.t]}");
    ASSERT_EQ(ratio.Parse(), nullptr);
    ASSERT_EQ(ratio.FileCount(), 2);
    ASSERT_EQ(ratio.PartCount(), 3);
    EXPECT_EQ(ratio.Part(0), "{");
    EXPECT_EQ(ratio.Part(1), "/");
    EXPECT_EQ(ratio.Part(2), "}");
    EXPECT_STREQ(ratio.FileName(0), "a.t");
    EXPECT_STREQ(ratio.FileName(1), "b.t");
    EXPECT_EQ(ratio.FileName(2), nullptr);
    EXPECT_EQ(ratio.CountSlot(2), nullptr);

    // Brackets are matched by depth, so the inner pair stays part of the file name.
    CUMXGrExpression nested("{2*[x[1].t]}");
    ASSERT_EQ(nested.Parse(), nullptr);
    EXPECT_STREQ(nested.FileName(0), "x[1].t");

    // Empty text, an unclosed bracket, no reference, a closing bracket without an opening one and
    // one too many share one message, and no slot exists after them.
    for (const char *bad : {"", "{[a.t}", "{1+2}", "{a.t]}", "{[a.t]]}"}) {
        CUMXGrExpression expression(bad);
        EXPECT_STREQ(expression.Parse(), "Bad_Nvar_or_Bad_Bracket[]") << bad;
        EXPECT_EQ(expression.CountSlot(0), nullptr) << bad;
    }
}

TEST(FormulaCurves, EachModeReplacesAReferenceByItsOwnNumber)
{
    CUMXGrExpression e("{[a]}");
    // Sample 0 has magnitude 0.5 by 3-4-5. Sample 1 gives a VSWR of (1 + 0.5) / (1 - 0.5) = 3.
    // Samples 2 and 3 lie so near 1 that the quotient would run away or divide by zero.
    Fill(e, {{SmtComplex{0.3, 0.4}, SmtComplex{0.5, 0}, SmtComplex{0.99995, 0}, SmtComplex{1, 0}}});
    struct Case
    {
        const char *mode;
        double (CUMXGrExpression::*evaluate)(int) const;
        int k;
        double expected;
    };
    // Both samples near 1 expect 19999, which is 1.9999 / 0.0001, the VSWR of a magnitude of
    // 0.9999; unlimited, 0.99995 would give 39999. The phase goes from about -5.356 at sample 0 up
    // to 0 at sample 1, and this rise takes off one turn. The turn is the constant 6.283185307178,
    // which differs from 2 pi by more than the tolerance.
    const Case cases[] = {
        {"Magnitude", &CUMXGrExpression::Magnitude, 0, 0.5},
        {"RealValue", &CUMXGrExpression::RealValue, 0, 0.3},
        {"LossDb", &CUMXGrExpression::LossDb, 1, -20 * std::log10(0.5)},
        {"Vswr", &CUMXGrExpression::Vswr, 1, 3},
        {"Vswr near 1", &CUMXGrExpression::Vswr, 2, 19999.0000000022},
        {"Vswr at 1", &CUMXGrExpression::Vswr, 3, 19999.0000000022},
        {"PhaseRad, a rise is a wrap", &CUMXGrExpression::PhaseRad, 1, -6.283185307178},
        {"outside", &CUMXGrExpression::Magnitude, 4, 0},
        {"negative", &CUMXGrExpression::Magnitude, -1, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR((e.*c.evaluate)(c.k), c.expected, 1e-12) << c.mode;
    // Sample 0 has no predecessor to unwrap against: 53.13 - 360 = -306.87 degrees.
    EXPECT_NEAR(e.PhaseDeg(0), (std::atan(0.4 / 0.3) - 6.283185307179586) * 57.29577951309679, 1e-9);
}

TEST(FormulaCurves, RatioOfTwoFilesAndTheSampleTime)
{
    CUMXGrExpression ratio("{[a.t]/[b.t]}");
    Fill(ratio, {{SmtComplex{0.5, 0}}, {SmtComplex{0.25, 0}}});
    EXPECT_DOUBLE_EQ(ratio.Magnitude(0), 2);

    // f is the x value of the row, so row 2 gives 3 * 2 = 6.
    CUMXGrExpression timed("{[a.t]*f}");
    Fill(timed, {{SmtComplex{3, 0}, SmtComplex{3, 0}, SmtComplex{3, 0}}});
    EXPECT_DOUBLE_EQ(timed.RealValue(2), 6);

    // Parse accepts this, as the brackets match and there is one reference. The missing operand
    // shows only when the formula is evaluated.
    CUMXGrExpression broken("{[a.t]/}");
    Fill(broken, {{SmtComplex{3, 0}}});
    EXPECT_EQ(broken.RealValue(0), 0) << "an evaluator error gives 0";
}

TEST(FormulaCurves, ComplexHelpers)
{
    struct Case
    {
        double re, im, abs, phase;
    };
    const double pi = 3.141592653589793;
    // Phases lie above -2 pi and up to 0, so (0, 1) gives pi/2 - 2 pi = -4.712 and not pi/2. In
    // the last row the squares of the parts would overflow a double, yet the magnitude 5e300 must
    // come out.
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 1, 1, -4.71238898038469},
        {0, -2, 2, -1.5707963267948966},
        {3, 0, 3, 0},
        {-1, 0, 1, -pi},
        {1, 1, std::sqrt(2.0), pi / 4 - 2 * pi},
        {-1, 1, std::sqrt(2.0), -pi / 4 - pi},
        {-1, -1, std::sqrt(2.0), pi / 4 - pi},
        {1, -1, std::sqrt(2.0), -pi / 4},
        {3e300, 4e300, 5e300, std::atan(4.0 / 3.0) - 2 * pi},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(ComplexAbs(c.re, c.im), c.abs) << c.re << "," << c.im;
        EXPECT_DOUBLE_EQ(ComplexPhase(c.re, c.im), c.phase) << c.re << "," << c.im;
    }
}

TEST(FormulaCurves, UnwrappingByThresholdOrByEveryRise)
{
    // The two curves hold the same samples in opposite order: one falls by 6.1 rad, the other
    // rises by as much.
    CUMXGrExpression drop("{[a]}");
    Fill(drop, {{AtPhase(-0.1), AtPhase(-6.2)}});
    CUMXGrExpression rise("{[a]}");
    Fill(rise, {{AtPhase(-6.2), AtPhase(-0.1)}});

    // The mode is a global, so it is set before the calls it governs. With 1 the large fall counts
    // as a wrap and a turn is added, -6.2 + 6.283 = 0.083. With 0 a fall is kept and a rise loses
    // a turn, -0.1 - 6.283 = -6.383.
    g_phaseUnwrap = 1;
    EXPECT_NEAR(drop.UnwrappedPhase(0, 1), -6.2 + 6.283185307178, 1e-12);
    g_phaseUnwrap = 0;
    EXPECT_NEAR(drop.UnwrappedPhase(0, 1), -6.2, 1e-12);
    EXPECT_NEAR(rise.UnwrappedPhase(0, 1), -0.1 - 6.283185307178, 1e-12);
    EXPECT_NEAR(rise.UnwrappedPhase(0, 0), -6.2, 1e-12);
}

TEST(FormulaCurves, DocumentEvaluatesFormulasOverItsFiles)
{
    TempFolder folder;
    folder.Write("a.t", ConstantSignal(2, 10));
    folder.Write("b.t", ConstantSignal(1, 10));
    // As many rows as a.t but twice the time step, so only the x values differ; short.t has the
    // same step and one row less.
    folder.Write("c.t", ConstantSignal(1, 10, 2e-12));
    folder.Write("short.t", ConstantSignal(1, 9));
    const std::string document = folder.Write(
        "f.tos", "#UMXGROTS\r\n{[a.t]/[b.t]} ratio 1 1 1 1 1\r\n{[a.t]/[c.t]}\r\n{[a.t]/[short.t]}\r\n"
                 "{[a.t]/[none.t]}\r\n{[a.t}\r\n{[a.t] /[b.t]}\r\n");
    LoadedDocument loaded(document);
    // A formula that fails still takes its place in the list, with the reason as its name.
    ASSERT_EQ(loaded.doc.GraphCount, 6);
    const GraphRecord &ratio = loaded.doc.Graphs[0];
    ASSERT_EQ(ratio.Count, 10);
    ASSERT_TRUE(ratio.Expression);
    EXPECT_DOUBLE_EQ(ratio.Expression->Magnitude(4), 2);
    // Values holds the result of the formula, here 2 / 1, not the samples of either file.
    EXPECT_DOUBLE_EQ(ratio.Values[4].re, 2);
    EXPECT_DOUBLE_EQ(ratio.X[9], 9e-12);
    EXPECT_EQ(ratio.GraphicsName, "ratio");
    EXPECT_EQ(loaded.doc.Graphs[1].GraphicsName, "Error_expression_different_freq_array_{[a.t]/[c.t]}");
    EXPECT_EQ(loaded.doc.Graphs[2].GraphicsName, "Error_expression_different_freq_array_{[a.t]/[short.t]}");
    EXPECT_EQ(loaded.doc.Graphs[3].GraphicsName, "Error_when_read_file_none.t");
    EXPECT_EQ(loaded.doc.Graphs[4].GraphicsName, "Error_expression_absent_or_bad_file_name_{[a.t}");
    EXPECT_EQ(loaded.doc.Graphs[5].GraphicsName, "Error_when_read_{[a.t]") << "a blank outside brackets cuts it";
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(loaded.doc.Graphs[i].Count, 0) << i;
}

}  // namespace
