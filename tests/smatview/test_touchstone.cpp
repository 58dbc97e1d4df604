// Standard Touchstone files: units, value formats, element orders, wrapped
// rows, noise blocks, version 2 keywords, comments and refused kinds.
#include "smatviewtesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using smatviewtest::Fixture;
using smatviewtest::Read;
using smatviewtest::TempFolder;

// Reads Touchstone data one matrix element at a time and compares frequencies in hertz and complex
// values with known numbers. The input is either a fixture file or a text written to a temporary
// folder under a name whose extension matters to the reader. Most checks go through Read, which
// returns the points together with the clamped selector. The tests of error messages call
// ReadSParameterFile directly, because they need the FileProblem it fills with a line and a
// reason.
const double kDegree = 180 / 3.141592653589793;

double Magnitude(const SmtComplex &z)
{
    return std::hypot(z.re, z.im);
}

// Angle from -180 to 180 degrees, so an expected -90 must not be written as 270.
double Degrees(const SmtComplex &z)
{
    return std::atan2(z.im, z.re) * kDegree;
}

TEST(Touchstone, TwoPortInMegahertzMagnitudeAndAngleInTouchstoneOrder)
{
    struct Element
    {
        SParameterSelector selector;
        double re, im;
    };
    // The four expected values differ, so an exchange of S21 and S12 cannot pass. 0.565685 in both
    // parts is a magnitude of 0.8 at 45 degrees, rounded to six places, which is why the tolerance
    // is 1e-6.
    for (const Element &e : {Element{{2, 1, 1, 1}, 0.565685, 0.565685}, Element{{1, 1, 2, 1}, 0.1, 0},
                             Element{{1, 1, 1, 1}, 0, -0.5}, Element{{2, 1, 2, 1}, 0, 0.5}}) {
        const smatviewtest::Reading r = Read(Fixture("twoport_ma_mhz.s2p"), e.selector);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.x[0], 1e9);
        EXPECT_NEAR(r.values[0].re, e.re, 1e-6) << e.selector.Input1 << e.selector.Input2;
        EXPECT_NEAR(r.values[0].im, e.im, 1e-6) << e.selector.Input1 << e.selector.Input2;
    }
}

// A one-port file has a single element, so selector {3, 2, 0, 4} must come back as {1, 1, 1, 1},
// whether a number was too high or too low.
TEST(Touchstone, OnePortInDecibelsAndModesAndInputsClampToTheFile)
{
    const smatviewtest::Reading r = Read(Fixture("oneport_db.s1p"), {3, 2, 0, 4});
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.x[0], 2e9);
    // A magnitude of 0.5 is about -6.0206 dB; a decibel number with few digits converts back only
    // near 0.5, hence a wider tolerance than for the angle.
    EXPECT_NEAR(Magnitude(r.values[0]), 0.5, 1e-5);
    EXPECT_NEAR(Degrees(r.values[0]), -90, 1e-9);
    EXPECT_EQ(r.selector.Input1, 1);
    EXPECT_EQ(r.selector.Mod1, 1);
    EXPECT_EQ(r.selector.Input2, 1);
    EXPECT_EQ(r.selector.Mod2, 1);
}

// The expected values are those of the megahertz fixture with the two elements exchanged: here S21
// is 0.1 and S12 has 0.565685 in both parts.
TEST(Touchstone, VersionTwoOrder12_21SwapsS21AndS12)
{
    const smatviewtest::Reading s21 = Read(Fixture("twoport_order_12_21.ts"), {2, 1, 1, 1});
    const smatviewtest::Reading s12 = Read(Fixture("twoport_order_12_21.ts"), {1, 1, 2, 1});
    ASSERT_EQ(s21.count, 1);
    ASSERT_EQ(s12.count, 1);
    EXPECT_EQ(s21.x[0], 1e9);
    EXPECT_NEAR(s21.values[0].re, 0.1, 1e-12);
    EXPECT_NEAR(s12.values[0].re, 0.565685, 1e-6);
    EXPECT_NEAR(s12.values[0].im, 0.565685, 1e-6);
}

// Every element of every frequency against the value its file was made with.
struct WholeFile
{
    const char *name;
    int ports;
    std::vector<double> frequencies;
    // f is the position of the frequency in the list, not its value in hertz.
    std::function<SmtComplex(int f, int i, int j)> element;  // f, i, j from 1
};

TEST(Touchstone, WholeFilesGiveEveryFrequencyAndElement)
{
    // The formulas give elements values of their own, so a wrongly wrapped row or a transposed
    // matrix shows. In the five-port file S23 at the second frequency is 2 + 0.3 + 2 = 4.3 and
    // -23. The upper-triangle file expects S31 to equal S13: 10 * 1 + 3 = 13. The noise file must
    // give exactly three points, so its noise rows may not be counted.
    const std::vector<WholeFile> files = {
        {"fiveport_wrapped.s5p", 5, {1e9, 2e9},
         [](int f, int i, int j) { return SmtComplex{i + j / 10.0 + f, -(10.0 * i + j)}; }},
        {"twoport_noise.s2p", 2, {1e9, 2e9, 3e9},
         [](int f, int i, int j) {
             // Written as S11 S21 S12 S22 = 0.1 0.2 0.3 0.4, imaginary parts f / 100 times those.
             const double v = (i == 1 && j == 1) ? 1 : (i == 2 && j == 1) ? 2 : (i == 1 && j == 2) ? 3 : 4;
             // S21 at the third frequency: v is 2, which gives 0.2 and 3 * 2 / 100 = 0.06.
             return SmtComplex{v / 10, f * v / 100};
         }},
        {"threeport_upper.ts", 3, {1e9, 2e9},
         [](int f, int i, int j) { return SmtComplex{10.0 * std::min(i, j) + std::max(i, j), double(f)}; }},
        {"threeport_tabs_comments.s3p", 3, {1e9, 2e9},
         [](int f, int i, int j) {
             // The other values of this file do not depend on f. Without this one exception,
             // values of the first frequency repeated for the second would pass.
             if (f == 2 && i == 3 && j == 3)
                 return SmtComplex{-0.5, 0.1};
             return SmtComplex{i / 10.0 + j / 100.0, 0};
         }},
    };
    for (const WholeFile &file : files) {
        SCOPED_TRACE(file.name);
        for (int i = 1; i <= file.ports; ++i) {
            for (int j = 1; j <= file.ports; ++j) {
                // The file is read anew for each element, 25 times for the five-port one, since a
                // reading returns a single element.
                const smatviewtest::Reading r = Read(Fixture(file.name), {i, 1, j, 1});
                // Stops the test before the loop below can index past the points that were read.
                ASSERT_EQ(r.count, static_cast<int>(file.frequencies.size())) << i << j;
                for (size_t k = 0; k < file.frequencies.size(); ++k) {
                    EXPECT_EQ(r.x[k], file.frequencies[k]);
                    const SmtComplex expected = file.element(static_cast<int>(k) + 1, i, j);
                    EXPECT_NEAR(r.values[k].re, expected.re, 1e-12) << i << j << " at " << k;
                    EXPECT_NEAR(r.values[k].im, expected.im, 1e-12) << i << j << " at " << k;
                }
            }
        }
    }
}

struct SmallCase
{
    const char *name;
    const char *file;
    std::string text;
    SParameterSelector selector;
    int count;  // below 1: refused
    double x0;
    double re0;
    double im0;
};

TEST(Touchstone, OptionsKeywordsAndRefusedFiles)
{
    // Common head of the version 2 cases. It ends before [Network Data] so that a case can add
    // keywords of its own ahead of the numbers.
    const std::string v2 = "[Version] 2.0\n# GHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n";
    // Without an option line "1 2 180" is 1 GHz and magnitude 2 at 180 degrees, so 1e9 and -2. In
    // the lower-triangle case S12 is not written and must come from S21, giving 21. The two
    // reference numbers on their own lines must not be taken for data. The frequency-count case
    // announces 2 but has one row, and "R" without a number is refused as a field.
    const std::vector<SmallCase> cases = {
        {"no option line: GHz and magnitude-angle", "a.s1p", "1 2 180\n", {1, 1, 1, 1}, 1, 1e9, -2, 0},
        {"fields in any order and case", "a.s1p", "# r 75 Ri hZ s\n5 0.25 -1\n", {1, 1, 1, 1}, 1, 5, 0.25, -1},
        {"only the first option line counts", "a.s1p", "# kHz RI\n1 1 2\n# GHz DB\n2 3 4\n", {1, 1, 1, 1}, 2, 1e3,
         1, 2},
        {"number forms of the C locale", "a.s1p", "# Hz RI\n1.0E+09 -.5 +1e-1\n", {1, 1, 1, 1}, 1, 1e9, -0.5, 0.1},
        {"a second matrix format: lower", "a.ts",
         "[Version] 2.0\n# Hz RI\n[Number of Ports] 2\n[Matrix Format] lower\n[Network Data]\n1 11 0 21 0 22 0\n",
         {1, 1, 2, 1}, 1, 1, 21, 0},
        {"keywords in any case, reference over lines", "a.ts",
         "[VERSION] 2.0\n# Hz RI\n[number of  ports] 2\n[reference]\n50\n60\n[NETWORK DATA]\n1 1 0 2 0 3 0 4 0\n[END]\n",
         {2, 1, 1, 1}, 1, 1, 2, 0},
        {"version 2 noise data skipped", "a.ts",
         v2 + "[Number of Frequencies] 1\n[Number of Noise Frequencies] 1\n[Network Data]\n1 1 0 2 0 3 0 4 0\n"
              "[Noise Data]\n1 0.5 0.3 45 0.2\n[End]\n",
         {1, 1, 1, 1}, 1, 1e9, 1, 0},
        {"Y parameters refused", "a.s1p", "# GHz Y RI\n1 1 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"H parameters refused", "a.s2p", "# GHz H RI\n1 1 0 2 0 3 0 4 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"G parameters refused", "a.s2p", "# GHz G RI\n1 1 0 2 0 3 0 4 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"mixed-mode files refused", "a.ts",
         v2 + "[Mixed-Mode Order] D2,1 C2,1\n[Network Data]\n1 1 0 2 0 3 0 4 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"an unknown option field refused", "a.s1p", "# GHz S RI R\n1 1 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"a partial last frequency refused", "a.s2p", "# GHz S RI\n1 1 0 2 0 3 0 4 0\n2 1 0 2 0\n",
         {1, 1, 1, 1}, -1, 0, 0, 0},
        {"a frequency count that does not match refused", "a.ts",
         v2 + "[Number of Frequencies] 2\n[Network Data]\n1 1 0 2 0 3 0 4 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"an option line after the data refused", "a.s1p", "1 1 0\n# Hz S RI\n2 1 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"version 1 needs the .sNp extension", "a.txt", "# GHz S RI\n1 1 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"text in the data refused", "a.s1p", "# GHz S RI\n1 1 0\nx 2 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
        {"keywords without version 2 refused", "a.s1p", "[Number of Ports] 1\n1 1 0\n", {1, 1, 1, 1}, -1, 0, 0, 0},
    };
    for (const SmallCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The file name is part of the case: the same kind of text is accepted as a.s1p and
        // refused as a.txt.
        const smatviewtest::Reading r = Read(folder.Write(c.file, c.text), c.selector);
        if (c.count < 1) {
            EXPECT_LT(r.count, 1);
            EXPECT_TRUE(r.x.empty());
            continue;
        }
        ASSERT_EQ(r.count, c.count);
        // Compared exactly: scaling by the unit must not leave a rounding error in these
        // frequencies.
        EXPECT_EQ(r.x[0], c.x0);
        EXPECT_NEAR(r.values[0].re, c.re0, 1e-11);
        EXPECT_NEAR(r.values[0].im, c.im0, 1e-11);
    }
}

// Both rows at 1.5 GHz must come back, giving eight points. Two elements are read so that a shift
// within the row would also show.
TEST(Touchstone, ARepeatedFrequencyIsDataAndEveryRowAfterItIsRead)
{
    // A full row at a frequency seen before is data; the noise block starts
    // with its five-number row at 1 GHz.
    const double frequencies[] = {1, 1.5, 1.5, 2, 2.5, 3, 3.5, 4};
    for (const SParameterSelector &selector : {SParameterSelector{1, 1, 1, 1}, SParameterSelector{2, 1, 1, 1}}) {
        const smatviewtest::Reading r = Read(Fixture("twoport_repeated_frequency.s2p"), selector);
        ASSERT_EQ(r.count, 8);
        for (int k = 0; k < 8; ++k) {
            EXPECT_DOUBLE_EQ(r.x[k], frequencies[k] * 1e9) << k;
            // S11 is 0.1 + f / 100 and S21 0.2 + f / 100 at f GHz.
            const double base = selector.Input1 == 1 ? 0.1 : 0.2;
            // At 2.5 GHz this is 0.125 for S11 and 0.225 for S21.
            EXPECT_NEAR(r.values[k].re, base + frequencies[k] / 100, 1e-12) << k;
        }
    }
}

// Why a file gives no curve: the line and the reason, for the message.
struct ProblemCase
{
    const char *name;
    const char *file;
    std::string text;
    // Counted from 1; 0 where no single line is to blame, as for an empty file or a kind that is
    // not recognised.
    int line;
    // Compared as a whole, so changing the wording of a message means changing it here too.
    const char *what;
};

TEST(Touchstone, AFileThatCannotBeReadNamesTheLineAndTheReason)
{
    // One complete frequency of a two-port file: nine numbers.
    const std::string rows = "1 0.1 0 0.2 0 0.3 0 0.4 0\n";
    const std::vector<ProblemCase> cases = {
        {"a damaged line", "bad.s2p", "# GHz S RI\n" + rows + "2.0 abc\n", 3, "\"abc\" is not a number"},
        {"a complex reference impedance", "z.s2p", "! made elsewhere\n# GHz S RI R (50+50j)\n" + rows, 2,
         "complex reference impedance (50+50j) is not supported"},
        {"an unknown option field", "o.s1p", "# GHz S RI Q\n1 1 0\n", 1, "the option line field \"Q\" is not known"},
        {"Y parameters", "y.s1p", "# GHz Y RI\n1 1 0\n", 1, "the file holds Y-parameters; only S-parameters are shown"},
        {"a partial last frequency", "p.s2p", "# GHz S RI\n" + rows + "\n2 1 0 2 0\n", 4,
         "the last frequency is incomplete: 5 of 9 numbers"},
        {"an empty file", "e.s2p", "", 0, "the file is empty"},
        {"garbage", "g.s2p", "\x7f\x01garbage that is no table\n", 1,
         "\"\x7f\x01garbage\" is not a number"},
        {"a mixed-mode keyword", "m.ts", "[Version] 2.0\n# GHz S RI\n[Number of Ports] 2\n[Mixed-Mode Order] D2,1\n", 4,
         "the keyword [Mixed-Mode Order] is not supported"},
        {"no known kind at all", "plain.txt", "1 2\n3 4\n", 0,
         "the file holds no S-parameters of a kind this viewer reads (S-matrix, port map, WavePort table, "
         "Touchstone)"},
        {"a damaged S-matrix file", "cut.s", "SMT102 and then nothing that belongs there", 0,
         "the S-matrix file is damaged or cut short"},
    };
    for (const ProblemCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write(c.file, c.text);
        // New for each case, so that nothing from the previous file can satisfy the checks.
        SParameterSelector selector;
        std::vector<SmtComplex> values;
        std::vector<double> x;
        int count = 0;
        FileProblem problem;
        ReadSParameterFile(selector, path.c_str(), values, x, count, &problem);
        EXPECT_LT(count, 1);
        EXPECT_EQ(problem.Line, c.line);
        EXPECT_EQ(problem.What, c.what);
    }
    FileProblem missing;
    SParameterSelector selector;
    std::vector<SmtComplex> values;
    std::vector<double> x;
    int count = 0;
    // Nothing exists at this path, so the reason is the system's own error text.
    ReadSParameterFile(selector, "/nonexistent/removed.s2p", values, x, count, &missing);
    EXPECT_EQ(missing.What, "No such file or directory");
}

TEST(Touchstone, AnImpedanceFileIsRefused)
{
    const smatviewtest::Reading r = Read(Fixture("twoport_impedance.s2p"), {1, 1, 1, 1});
    EXPECT_LT(r.count, 1);
    // Beyond the count, no values of the refused file may be left for a caller to draw.
    EXPECT_TRUE(r.values.empty());
}

}  // namespace
