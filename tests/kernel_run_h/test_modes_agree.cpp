// One metal-walled guide computed by umx_qzx and by umx_qzh: the S-matrices
// they write must be the same.
#include "programrun.h"

#include "umxsmatrixfile.h"

#include <QDir>

#include <cmath>
#include <string>

namespace {

// A guide 10 mm wide and 60 mm long between metal walls; the left port
// sends a steady sine of its single mode, and the S-matrix is taken over
// the last half nanosecond of a 2 ns run.
std::string GuideStep(double frequency, const std::string &insert)
{
    char text[1600];
    std::snprintf(text, sizeof text,
                  "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 60;\nY_MIN 0;\n"
                  "Y_MAX 14;\nDELTA 1;\nTIME 0; 2;\nFREQ %g;\n#END_PARM\n#TOPOLOGY\n"
                  "BLOCK 1;\nRECT_STAT METAL; 0; 61; 0; 2;\nEND_B\n"
                  "BLOCK 2;\nRECT_STAT METAL; 0; 61; 12; 15;\nEND_B\n"
                  "BLOCK 3;\nINPUT_X ; 0; 10; 0; 1000; 1; 0; ;\nEND_B\n"
                  "BLOCK 4;\nINPUT_X ; 0; 10; 0; 1000; 0; 0; ;\nEND_B\n%s"
                  "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; 61; 2;\n%s#END_LINK\n"
                  "#OUTPUT\nFILE guide;\nSMATRIX sm; %g; 1.5; 2;\n#END_OUTPUT\n#END_STEP\n",
                  frequency, insert.empty() ? "" : ("BLOCK 5;\n" + insert + "\nEND_B\n").c_str(),
                  insert.empty() ? "" : "T 5; 0; 0;\n", frequency);
    return text;
}

std::string GuideTask(const std::string &insert)
{
    return "! guide\n" + GuideStep(20, insert) + GuideStep(22, insert) + "#EOF\n";
}

struct GuideCase
{
    const char *name;
    std::string insert;  // a fifth block, linked at (0, 0)
    double minS21;       // |S21| at least, so that two empty matrices cannot agree
};

void PrintTo(const GuideCase &c, std::ostream *os)
{
    *os << c.name;
}

class ModesAgree : public ::testing::TestWithParam<GuideCase>
{
};

// Both programs march the same node recurrence in plain dielectric media
// (the X build's plasma and magnetisation terms vanish), so the elements
// may differ only by the rounding of a different order of sums: 1e-6 on
// every complex element is far above that and still below 1e-4 degree of
// phase on the through wave, while a port phase late by one time step
// (17 degrees at 20 GHz) moves S21 by about 0.3.
constexpr double kTolerance = 1e-6;

TEST_P(ModesAgree, XAndHProgramsWriteTheSameSMatrix)
{
    const GuideCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SmtFileData data[2];
    const char *programs[2] = {UMX_QZX_PATH, UMX_QZH_PATH};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(programs[k]);
        const QString folder = dir.filePath(k == 0 ? "x" : "h");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(programrun::WriteText(folder + "/guide.tpl", GuideTask(c.insert)));
        const programrun::RunResult result = programrun::Run(programs[k], folder, dir.path(), {"guide.tpl", "/Arb", "/CPU"});
        ASSERT_EQ(result.exitCode, 0);
        ASSERT_EQ(ReadSMatrixFile((folder + "/sm.s").toLocal8Bit().constData(), data[k]), 0);
        ASSERT_TRUE(data[k].bComplete);
        ASSERT_EQ(data[k].FrequencyCount(), 2);
        ASSERT_EQ(data[k].matrices.size(), 2u);
    }
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE("frequency " + std::to_string(data[0].frequencies.dFreq[f]));
        EXPECT_EQ(data[1].frequencies.dFreq[f], data[0].frequencies.dFreq[f]);
        ASSERT_EQ(data[0].layouts[f].Dimension(), 2);
        ASSERT_EQ(data[1].layouts[f].Dimension(), 2);
        const SmtComplex &s21 = data[1].matrices[f][2];
        EXPECT_GT(std::hypot(s21.re, s21.im), c.minS21);
        for (int e = 0; e < 4; ++e) {
            const SmtComplex &x = data[0].matrices[f][e];
            const SmtComplex &h = data[1].matrices[f][e];
            SCOPED_TRACE("element " + std::to_string(e) + ": X " + std::to_string(x.re) + " " + std::to_string(x.im)
                         + ", H " + std::to_string(h.re) + " " + std::to_string(h.im));
            const bool computed = x.re != kSmtNotComputed;
            EXPECT_EQ(h.re != kSmtNotComputed, computed);
            // Only the left port sends: the first column is the result.
            if (e == 0 || e == 2) {
                ASSERT_TRUE(computed);
            }
            if (!computed)
                continue;
            EXPECT_LT(std::hypot(x.re - h.re, x.im - h.im), kTolerance);
        }
    }
}

const GuideCase kGuides[] = {
    {"empty_guide", "", 0.9},
    {"guide_with_a_dielectric_insert", "RECT_STAT 1.2; 20; 34; 2; 12;", 0.5},
};

INSTANTIATE_TEST_SUITE_P(Runs, ModesAgree, ::testing::ValuesIn(kGuides),
                         [](const ::testing::TestParamInfo<GuideCase> &info) { return std::string(info.param.name); });

}  // namespace
