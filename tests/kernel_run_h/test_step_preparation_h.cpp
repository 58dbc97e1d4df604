// Preparation failures of the one-value-per-node grid: a step whose
// preparation ended with an error keeps no grid behind, so nothing can take
// the step for one that is ready to run.
#include "runhtesthelpers.h"

#include <filesystem>

using namespace runhtest;

namespace {

// The field-distribution accumulator cannot create its running-sum file:
// a folder stands where the file would go.
TEST(StepPreparationH, DistributionSetUpFailureLeavesNoGrid)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    WaveguideTask guide;
    guide.length = 30;
    guide.width = 20;
    guide.runTime = 0.2;
    guide.extraOutput = "FIELD_DISTRIBUTION fd; 12; 0.05; 0.15;\n";
    const std::string task = folder.Write("wg.tpl", guide.Text());
    std::filesystem::create_directory(Folder(task) + "/fd.SIN");

    StepProbe node;
    EXPECT_FALSE(node.Prepare(task));
    ASSERT_TRUE(node.IsError());
    EXPECT_NE(std::string(node.GetError()).find("fd.SIN"), std::string::npos) << node.GetError();
    EXPECT_EQ(node.GetNumNode(), 0);
    EXPECT_EQ(node.GetNodeArray(), nullptr);
    EXPECT_EQ(node.GetCoefficientArray(), nullptr);
}

}  // namespace
