// The emitter file left by a run with a field distribution: its header, the
// count of the lines that follow, and the line format.
#include "fieldtesthelpers.h"

#include <regex>

using namespace fieldtest;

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
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::vector<std::string> lines = runtest::SplitCrLf(bytes.substr(0, bytes.size() - 2));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Frequence = 12 Ghz;");
    // Default contour: ten steps inside the grid on every side.
    const int expected = 6 * (nX - 20) + 6 * (nY - 20);
    EXPECT_EQ(lines[1], "N = " + std::to_string(expected) + ";");
    EXPECT_EQ(lines[2], "1.");
    ASSERT_EQ(lines.size(), static_cast<size_t>(expected) + 3);
    const std::regex format(R"(^(\d+)   X = \S+ mm; Y = \S+ mm; Amplitude = \S+; Faza = \S+ degree; )"
                            R"(FiMin = \S+ degree; FiMax = \S+ degree; (1\.|cos\(f\)|sin\(f\))$)");
    const char *formulas[] = {"1.", "cos(f)", "sin(f)"};
    for (size_t k = 3; k < lines.size(); ++k) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[k], match, format)) << lines[k];
        EXPECT_EQ(std::stoi(match[1]), static_cast<int>(k) - 2) << lines[k];
        EXPECT_EQ(match[2], formulas[(k - 3) % 3]) << lines[k];
    }
    // The first point lies on the left side, half a step above its bottom.
    EXPECT_NE(lines[3].find("X = 10 mm; Y = 10.5 mm;"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("FiMin = 90.001 degree; FiMax = 269.999 degree;"), std::string::npos) << lines[3];
}
