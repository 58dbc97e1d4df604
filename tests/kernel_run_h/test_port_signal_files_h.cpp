// Incident-signal tables of ports named by path in the U field.
#include "runhtesthelpers.h"

using namespace runhtest;

namespace {

// An absolute .sig path is taken as it is, not opened as
// "<task folder>//<path>".
TEST(PortSignalFileH, AbsolutePathIsNotPutUnderTheTaskFolder)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    TempFolder elsewhere;
    const std::string table = elsewhere.Write("pulse.sig", "#FREQ 12\n0 0\n0.1 1\n0.2 0\n");
    WaveguideTask guide;
    guide.length = 30;
    guide.width = 20;
    guide.runTime = 0.1;
    guide.signal = "[" + table + "]";
    const std::string task = folder.Write("wg.tpl", guide.Text());

    StepProbe node;
    ASSERT_TRUE(node.Prepare(task)) << node.GetError();
    const CUmxQZHNodeDiel *port = node.GetNodeDiel(2);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->IsSignalFromFile());
    EXPECT_EQ(std::string(port->GetSignalFileName()), table);
    EXPECT_EQ(port->GetSignalPointCount(), 3);
}

}  // namespace
