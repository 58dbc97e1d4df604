// Permittivity maps the designer writes, read by the kernel of this build's
// mode: the map the kernel makes itself from a formula and the designer's
// map of the same formula are the same file and give the same grid.
#include "kernelmapcheck.h"

using namespace gridprepare;

namespace {

TEST(DesignerEpsMap, KernelReadsTheSameMapItMakesFromTheFormula)
{
    expectKernelReadsItsOwnMap(tpl::writeEpsFile({1, 0, 0, 11, 7}, kernelMapIncrement));
}

} // namespace
