// The load factor of a port: a flat (MAGNETIC) port without port
// permittivity loads its nodes exactly as an absorber node in vacuum does.
#include "runhtesthelpers.h"

using namespace runhtest;

namespace {

// Both factors take the grid phase angle as 4.442882938157244 × DELTA × FREQ
// / c; multiplied in another order, at 30 GHz on a 1 mm grid the angle, and
// with it the factor, differs in its last bit.
TEST(PortFactorH, FlatPortWithoutPermittivityHasTheVacuumAbsorberFactor)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    WaveguideTask guide;
    guide.length = 30;
    guide.width = 20;
    guide.runTime = 0.1;
    guide.frequency = 30;
    guide.profile = "MAGNETIC";
    const std::string task = folder.Write("wg.tpl", guide.Text());

    StepProbe node;
    ASSERT_TRUE(node.Prepare(task)) << node.GetError();
    const CUmxQZHNodeDiel *port = node.GetNodeDiel(2);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->IsMagneticPort());
    EXPECT_EQ(port->GetPortFactor(), CUmxQZHNodeDiel::VacuumAbsorbingFactor(node.GetStepParam()));
}

}  // namespace
