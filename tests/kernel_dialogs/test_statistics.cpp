// The statistics of a loaded task as the view's command shows them, the
// memory estimate of each build, and the block dialog walked from it.
#include "kerneldialogids.h"
#include "kerneldialogstestkit.h"
#include "mfcmessagemap.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "umxdialogstatistics.h"
#include "umxkernelmode.h"
#include "umxqzh_dialogblock.h"
#include "umxqzh_indantopology.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A task opened as the kernel window opens it: document, view, current step.
struct OpenTask
{
    explicit OpenTask(const QString &text, const char *name = "stats.tpl")
    {
        doc.m_strPathName = WriteTask(QString::fromLatin1(name), text);
        view.m_pDocument = &doc;
        doc.LoadCurrentStep();
    }
    ~OpenTask() { view.m_pDocument = nullptr; }

    CPlavo_HDoc doc;
    CPlavo_HView view;
};

using Shown = std::map<std::string, QString>;

// The texts of the statistics dialog that the view's command shows; the
// dialog is then closed with Cancel.
Shown ShowStatistics(OpenTask &task, const std::vector<const char *> &names)
{
    Shown shown;
    bool seen = false;
    whenModalShown([&](QDialog *dialog) {
        seen = true;
        for (const char *name : names)
            shown[name] = ControlText(dialog, name);
        dialog->reject();
    });
    DispatchCommand(&task.view, ID_VIEW_STATISTICS);
    EXPECT_TRUE(seen);
    return shown;
}

TEST(KernelStatistics, ValuesDerivedFromTheLoadedStep)
{
    const struct
    {
        const char *name;
        const char *parm;
        std::map<std::string, QString> expected;
    } cases[] = {
        {"1 GHz on a 1 mm grid",
         "TIME 0; 10;\nFREQ 1;\n",
         {{"IDC_UMXSTATISTICSWAVELENGHT", "299.792"},
          {"IDC_UMXSTATISTICSWAVELENGHTDELT", "299.792"},
          {"IDC_UMXSTATISTICSFREQ", "1"},
          {"IDC_UMXSTATISTICSDELTA", "1"},
          {"IDC_UMXBLOCKDX7", "0.33"},
          {"IDC_UMXBLOCKDX8", "0.163"},
          {"IDC_UMXSTATISTICSXMAX", "99"},
          {"IDC_UMXBLOCKXMINBTEXT", "5000"},
          {"IDC_UMXBLOCKDX10", "10"},
          {"IDC_UMXSTATISTICSNBLOCK", "3"},
          {"IDC_UMXSTATISTICSNSTEP", "1"},
          {"IDC_UMXSTATISTICSERRORMESSAGE", "Error:no"},
          {"IDC_UMXSTATISTICSLONGUNIT", "mm"},
          {"IDC_UMXSTATISTICSFREQUNIT", "GHz"},
                    {"IDC_UMXBLOCKDY4", "Double Professional"}}},
        {"half a period a time step", "TIME 0; 1;\nFREQ 211.98528001083935;\n", {{"IDC_UMXSTATISTICST2", "2"}}},
        {"10.4 time steps round down", "TIME 0; 0.02453000510098678;\nFREQ 1;\n", {{"IDC_UMXBLOCKDX9", "10"}}},
        {"10.5 time steps round up", "TIME 0; 0.024765871;\nFREQ 1;\n", {{"IDC_UMXBLOCKDX9", "11"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenTask task(TaskText(QString::fromLatin1(c.parm)));
        std::vector<const char *> names;
        for (const auto &e : c.expected)
            names.push_back(e.first.c_str());
        const Shown shown = ShowStatistics(task, names);
        for (const auto &e : c.expected)
            EXPECT_EQ(shown.at(e.first), e.second) << e.first;
    }
    OpenTask task(TaskText(QStringLiteral("TIME 0; 10;\nFREQ 1;\n")));
    EXPECT_TRUE(ShowStatistics(task, {"IDC_UMXSTATISTICSFILEOUT"}).at("IDC_UMXSTATISTICSFILEOUT").endsWith("guide.t"));
}

TEST(KernelStatistics, MemoryEstimateOfEachBuild)
{
    // 100 x 50 nodes and 3 blocks whose own figures sum to 0.
    const double plain = CUmxDialogStatistics::EstimateMemoryMB(3, 0, 5000, false);
    const double multi = CUmxDialogStatistics::EstimateMemoryMB(3, 0, 5000, true);
    if constexpr (umxmode::kHMode) {
        EXPECT_DOUBLE_EQ(plain, 0.154);  // 5000 x 32 + 3 x 336 bytes
        EXPECT_DOUBLE_EQ(multi, 0.459);  // three times 32 bytes a node
    } else {
        EXPECT_DOUBLE_EQ(plain, 0.459);  // 5000 x 96 + 3 x 352 bytes
        EXPECT_DOUBLE_EQ(multi, 0.535);  // 112 bytes a node
    }

    // The same through the dialog of a loaded task, with and without
    // multi-frequency field distributions.
    const struct
    {
        const char *name;
        const char *output;
        double expected;
    } cases[] = {
        {"single frequency", "FILE guide;\nFIELD_DISTRIBUTION fd; 1; 0; 10;\n", plain},
        {"multi-frequency", "FILE guide;\nFIELD_DISTRIBUTION_M fd; 1; 0; 10;\n", multi},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenTask task(TaskText(QStringLiteral("TIME 0; 10;\nFREQ 1;\n"), QString::fromLatin1(c.output)));
        ASSERT_EQ(task.doc.GetIndanTopology()->GetBlockList()->GetTotalMemory(), 0);
        const Shown shown = ShowStatistics(task, {"IDC_UMXBLOCKDY2"});
        EXPECT_EQ(shown.at("IDC_UMXBLOCKDY2"), QString::asprintf("%g", c.expected));
    }
}

TEST(KernelStatistics, WithoutFrequencyNothingIsDerived)
{
    CUmxDialogStatistics dialog;
    dialog.CalcStatistics();
    EXPECT_STREQ(dialog.m_pAccuracy, "0 %");
    EXPECT_EQ(dialog.m_dLambda, 0);
    EXPECT_EQ(dialog.m_dLambdaDelta, 0);
    EXPECT_EQ(dialog.m_dTT0, 0);
    EXPECT_EQ(dialog.m_dTimeT0, 0);
    EXPECT_EQ(dialog.m_dXsizeLambda, 0);
}

TEST(KernelStatistics, CancelAndEscapeLeaveTheStepAndPrevNextMoveIt)
{
    QString twoSteps = TaskText(QStringLiteral("TIME 0; 10;\nFREQ 1;\n"));
    twoSteps += TaskText(QStringLiteral("TIME 0; 10;\nFREQ 2;\n"));
    const struct
    {
        const char *name;
        const char *button;  // null: Escape
        int step;
    } cases[] = {
        {"Cancel", "IDCANCEL", 1},
        {"Escape", nullptr, 1},
        {"OK", "IDOK", 1},
        {"Next", "IDC_UMXSTATISTICSNEXTSTEP", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenTask task(twoSteps, "twosteps.tpl");
        QString secondFrequency;
        whenModalShown([&](QDialog *dialog) {
            if (c.button)
                Click(dialog, c.button);
            else
                dialog->reject();
        });
        if (c.step == 2) {
            // The statistics of the next step follow at once.
            QTimer::singleShot(0, [&] {
                whenModalShown([&](QDialog *dialog) {
                    secondFrequency = ControlText(dialog, "IDC_UMXSTATISTICSFREQ");
                    dialog->reject();
                });
            });
        }
        DispatchCommand(&task.view, ID_VIEW_STATISTICS);
        EXPECT_EQ(task.doc.GetStep(), c.step);
        if (c.step == 2) {
            EXPECT_EQ(secondFrequency, QStringLiteral("2"));
        }
    }
}

QString BlockTask()
{
    return QStringLiteral(
        "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nANGLE_UNIT gradus;\nX_MIN 0;\nX_MAX 99;\n"
        "Y_MIN 0;\nY_MAX 49;\nDELTA 1;\nTIME 0; 3;\nFREQ 30;\n#END_PARM\n#TOPOLOGY\n"
        "BLOCK 1;\nRECT_STAT METAL; 10; 20; 0; 5;\nEND_B\n"
        "BLOCK 2;\nCIRCLE_STAT 2.2; 0; 5; 0; 90;\nEND_B\n"
        "BLOCK 3;\nINPUT_X ; 10; 40; 0; 3; sin(360*f*t); 0;\nEND_B\n"
        "BLOCK 4;\nINPUT_Y METAL; 10; 40; 0; 2;\nEND_B\n"
        "BLOCK 5;\nPOLYGON_STAT ABSORBER;\nL 0; 0;\nL 1; 0;\nL 2; 0;\nL 3; 0;\nL 4; 0;\nL 5; 0;\nL 6; 0;\n"
        "L 7; 0;\nL 8; 0;\nL 9; 0;\nL 10; 5;\nL 0; 5;\nEND_B\n"
        "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 50; 25;\nT 3; 0; 0;\nT 4; 0; 0.5;\nT 5; 30; 30;\n#END_LINK\n"
        "#OUTPUT\nFILE res;\n#END_OUTPUT\n#END_STEP\n");
}

TEST(KernelBlockDialog, CaptionsAndLimitsFollowTheBlockKind)
{
    OpenTask task(BlockTask(), "blocks.tpl");
    ASSERT_STREQ(task.doc.GetStatusText(), "Error:no");
    const CUmxQZH_IndanTopology &topology = *task.doc.GetIndanTopology();
    const struct
    {
        const char *name;
        int number;
        const char *captions[4];
        double limits[4];
        int points;
    } cases[] = {
        {"rectangle in mm", 1, {"Xmin", "Xmax", "Ymin", "Ymax"}, {10, 20, 0, 5}, 0},
        {"disc in degrees", 2, {"Rmin", "Rmax", "FImin", "FImax"}, {0, 5, 0, 90}, 0},
        {"port along x", 3, {"Ymin", "Ymax", "Tmin", "Tmax"}, {10, 40, 0, 3}, 0},
        {"port along y", 4, {"Xmin", "Xmax", "Tmin", "Tmax"}, {10, 40, 0, 2}, 0},
        {"polygon of 12 vertices", 5, {"", "", "", ""}, {0, 0, 0, 0}, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CUmxQZH_BlockList *block = topology.GetBlockList()->Find(c.number);
        ASSERT_NE(block, nullptr);
        CUmxQZH_DialogBlock dialog;
        dialog.m_pParam = task.doc.GetIndanParam();
        dialog.m_pBlock = block;
        dialog.FillBlock();
        EXPECT_EQ(dialog.m_nNumber, c.number);
        EXPECT_STREQ(dialog.m_pLongUnitName, "mm");
        for (int i = 0; i < 4; ++i) {
            EXPECT_STREQ(dialog.m_pCaption[i], c.captions[i]) << i;
            EXPECT_NEAR(dialog.m_dLimit[i], c.limits[i], 1e-9) << i;
        }
        EXPECT_EQ(dialog.m_nPointCount, c.points);
        if (c.points == 12) {
            EXPECT_STREQ(dialog.m_pX[9], "9");
            EXPECT_STREQ(dialog.m_pY[9], "0");
            EXPECT_STREQ(dialog.m_pX[1], "1");
        } else {
            EXPECT_STREQ(dialog.m_pX[0], "");
        }
    }
}

TEST(KernelBlockDialog, WalkThroughTheBlocksStopsAtBothEnds)
{
    OpenTask task(BlockTask(), "walk.tpl");
    CUmxDialogStatistics statistics;
    statistics.m_Param = *task.doc.GetIndanParam();
    statistics.m_Topology = *task.doc.GetIndanTopology();
    statistics.CalcStatistics();
    ASSERT_EQ(statistics.m_nBlockCount, 5);

    // Previous on the first, Next four times, Next on the last, then OK.
    const std::vector<const char *> clicks = {"IDC_UMXSTATISTICSVIEWBLOCKLIST2", "IDC_UMXSTATISTICSPREVSTEP",
                                              "IDC_UMXSTATISTICSPREVSTEP",        "IDC_UMXSTATISTICSPREVSTEP",
                                              "IDC_UMXSTATISTICSPREVSTEP",        "IDC_UMXSTATISTICSPREVSTEP",
                                              "IDOK"};
    std::vector<QString> numbers;
    std::function<void(size_t)> next = [&](size_t i) {
        whenModalShown([&, i](QDialog *dialog) {
            numbers.push_back(ControlText(dialog, "IDC_UMXSTATISTICST0"));
            if (i + 1 < clicks.size())
                QTimer::singleShot(0, [&, i] { next(i + 1); });
            Click(dialog, clicks[i]);
        });
    };
    next(0);
    statistics.OnViewBlockList();
    const std::vector<QString> expected = {"1", "1", "2", "3", "4", "5", "5"};
    EXPECT_EQ(numbers, expected);
    EXPECT_TRUE(statistics.m_BlockArray.empty());
}

TEST(KernelBlockDialog, BlocksAboveTwoGigabytesShowTheirFullSize)
{
    OpenTask task(BlockTask(), "big.tpl");
    CUmxDialogStatistics statistics;
    statistics.m_Param = *task.doc.GetIndanParam();
    statistics.m_Topology = *task.doc.GetIndanTopology();
    // 40 million nodes of 96 bytes and the set's own record.
    const int64_t bytes = 40000000LL * 96 + 336;
    statistics.m_Topology.GetBlockList()->SetMemory(bytes);
    statistics.m_Topology.GetBlockList()->GetNext()->SetMemory(bytes);
    EXPECT_EQ(statistics.m_Topology.GetBlockList()->GetTotalMemory(), 2 * bytes);
    statistics.CalcStatistics();
    EXPECT_GT(statistics.m_dMemory, 2 * 3662.0);

    QString shown;
    whenModalShown([&](QDialog *dialog) {
        shown = ControlText(dialog, "IDC_UMXBLOCKMEMORY1");
        dialog->reject();
    });
    statistics.OnViewBlockList();
    EXPECT_EQ(shown, QStringLiteral("3662.11"));
}

} // namespace
