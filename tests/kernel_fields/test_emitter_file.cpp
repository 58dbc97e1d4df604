// The emitter file left by a run with a field distribution: its header, the
// count of the lines that follow, and the line format.
#include "fieldtesthelpers.h"

#include "umxemitterfile.h"

#include <cstdio>

using namespace fieldtest;

// Runs a small waveguide whose output line names fd and 12, then reads back fd.DAT from the task's
// folder. The first three lines are checked as exact text. The remaining lines are scanned one by
// one, so a change in spacing, numbering or formula order fails with the offending line printed.
TEST(EmitterFile, RunWritesHeaderCountAndOneLinePerEmitterOnTheDefaultContour)
{
    TempFolder folder;
    WaveguideTask guide;
    guide.length = 40;
    guide.width = 24;
    guide.runTime = 0.25;
    guide.extraOutput = "FIELD_DISTRIBUTION fd; 12; 0.05; 0.15;\n";
    const std::string task = folder.Write("wg.tpl", guide.Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const int nX = node.GetnX();
    const int nY = node.GetnY();
    const std::string bytes = ReadBytes(Folder(task) + "/fd.DAT");
    // Without two bytes the unsigned size() - 2 below would wrap around to a huge offset.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::vector<std::string> lines = runtest::SplitCrLf(bytes.substr(0, bytes.size() - 2));
    ASSERT_GE(lines.size(), 3u);
    // The contour has two sides along each axis and every point on it carries three emitters,
    // hence the factor 6. With nX = 60 and nY = 40 this would be 6 * 40 + 6 * 20 = 360 lines.
    EXPECT_EQ(lines[0], "Frequence = 12 Ghz;");
    // Default contour: ten steps inside the grid on every side.
    const int expected = 6 * (nX - 20) + 6 * (nY - 20);
    EXPECT_EQ(lines[1], "N = " + std::to_string(expected) + ";");
    EXPECT_EQ(lines[2], "1.");
    ASSERT_EQ(lines.size(), static_cast<size_t>(expected) + 3);
    const char *formulas[] = {"1.", "cos(f)", "sin(f)"};
    for (size_t k = 3; k < lines.size(); ++k) {
        int number = 0;
        int end = 0;
        double value[6];
        char formula[16] = {};
        // The eight conversions are the number, six doubles and the formula; %n stores the
        // characters consumed but is not counted in the result. %15s leaves room for the
        // terminating zero in formula[16].
        const int fields =
            std::sscanf(lines[k].c_str(),
                        "%d   X = %lf mm; Y = %lf mm; Amplitude = %lf; Faza = %lf degree; FiMin = %lf degree; "
                        "FiMax = %lf degree; %15s%n",
                        &number, &value[0], &value[1], &value[2], &value[3], &value[4], &value[5], formula, &end);
        ASSERT_EQ(fields, 8) << lines[k];
        // The scan must end exactly at the end of the line, so text after the formula is rejected
        // too.
        EXPECT_EQ(static_cast<size_t>(end), lines[k].size()) << lines[k];
        // A blank in a scanf format matches any run of white space, so the exact three blanks
        // before X need this separate comparison of seven characters.
        EXPECT_EQ(lines[k].substr(std::to_string(number).size(), 7), "   X = ") << lines[k];
        // Emitters are numbered from 1 and follow three header lines: k = 3 holds emitter 1.
        EXPECT_EQ(number, static_cast<int>(k) - 2) << lines[k];
        EXPECT_STREQ(formula, formulas[(k - 3) % 3]) << lines[k];
    }
    // The first point lies on the left side, half a step above its bottom.
    EXPECT_NE(lines[3].find("X = 10 mm; Y = 10.5 mm;"), std::string::npos) << lines[3];
    // The sector is centred on 180 degrees, pointing away from the grid on its left side, and
    // stops 0.001 degree short of 90 and 270.
    EXPECT_NE(lines[3].find("FiMin = 90.001 degree; FiMax = 269.999 degree;"), std::string::npos) << lines[3];
}

// The lines the kernel writes are the lines the pattern viewer parses: the
// full form gives every value back, the short form a full sector and no
// formula, anything else nothing.
TEST(EmitterFile, LinesParseBackInBothForms)
{
    // The values have short decimal forms, so the printed text reads back to the same doubles and
    // the comparisons below can be exact.
    sEmitterLine written;
    written.dXMm = 10;
    written.dYMm = -10.5;
    written.dAmplitude = 0.0123;
    written.dFazaDegree = -37.5;
    written.dFiMinDegree = 90.001;
    written.dFiMaxDegree = 269.999;
    written.sFormula = "cos(f)";
    const std::string full = EmitterLineText(7, written);
    EXPECT_EQ(full, "7   X = 10 mm; Y = -10.5 mm; Amplitude = 0.0123; Faza = -37.5 degree; FiMin = 90.001 degree; "
                    "FiMax = 269.999 degree; cos(f)\n");
    const struct
    {
        const char *what;
        std::string line;
        bool parses;
        // Expected sector and formula of a line that parses; for rejected lines the loop leaves
        // before it looks at them.
        double fiMin, fiMax;
        const char *formula;
    } cases[] = {
        {"full form", full, true, 90.001, 269.999, "cos(f)"},
        {"full form with CR LF", full.substr(0, full.size() - 1) + "\r\n", true, 90.001, 269.999, "cos(f)"},
        {"short form", "3   X = 10 mm; Y = -10.5 mm; Amplitude = 0.0123; Faza = -37.5 degree;", true, -180, 180, ""},
        {"short form cut before 'degree;'", "3   X = 10 mm; Y = -10.5 mm; Amplitude = 0.0123; Faza = -37.5", false,
         0, 0, ""},
        {"a value missing", "3   X = 10 mm; Y = mm; Amplitude = 1; Faza = 0 degree;", false, 0, 0, ""},
        {"empty line", "", false, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sEmitterLine read;
        // A marker that occurs in none of the lines: if it survives a rejected line, the parser
        // did not store X before it found the error.
        read.dXMm = 99;
        ASSERT_EQ(ParseEmitterLine(c.line.c_str(), read), c.parses);
        if (!c.parses) {
            EXPECT_EQ(read.dXMm, 99) << "a failed parse changed the emitter";
            continue;
        }
        EXPECT_EQ(read.dXMm, written.dXMm);
        EXPECT_EQ(read.dYMm, written.dYMm);
        EXPECT_EQ(read.dAmplitude, written.dAmplitude);
        EXPECT_EQ(read.dFazaDegree, written.dFazaDegree);
        EXPECT_EQ(read.dFiMinDegree, c.fiMin);
        EXPECT_EQ(read.dFiMaxDegree, c.fiMax);
        EXPECT_EQ(read.sFormula, c.formula);
    }
    double frequency = 0;
    int count = 0;
    // The frequency makes the round trip in the unit of the text, 12.5 in and 12.5 out, whereas
    // the file name below takes Hz and shows MHz: 12.3456e9 / 1e6 = 12345.600.
    EXPECT_TRUE(ParseEmitterFrequency(EmitterFrequencyText(12.5).c_str(), frequency));
    EXPECT_EQ(frequency, 12.5);
    EXPECT_TRUE(ParseEmitterCount(EmitterCountText(401).c_str(), count));
    EXPECT_EQ(count, 401);
    EXPECT_FALSE(ParseEmitterCount("N = ;", count));
    EXPECT_EQ(EmitterFileName("wg", 3, 12.3456e9), "wg_12345.600MHz.DAT");
    // An empty formula is written as "1.", so an emitter read from the short form gets an explicit
    // formula when it is written again.
    sEmitterLine noFormula = written;
    noFormula.sFormula.clear();
    EXPECT_NE(EmitterLineText(1, noFormula).find("degree; 1.\n"), std::string::npos);
}
