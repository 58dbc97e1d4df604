#include "umxinventory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The ICD loader reads its driver folder once, so this process points it at
// an empty folder before anything loads OpenCL.
std::string g_emptyVendors = [] {
    char pattern[] = "/tmp/umx-vendors-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir)
        setenv("OCL_ICD_VENDORS", dir, 1);
    return std::string(dir ? dir : "");
}();

TEST(ComputeInventoryNoDrivers, EmptyDriverFolderGivesNoPlatforms)
{
    ASSERT_FALSE(g_emptyVendors.empty());
    unsetenv("UMX_COMPUTE_SIMULATE");
    const umxcompute::Inventory inv = umxcompute::inventory();
    rmdir(g_emptyVendors.c_str());
    EXPECT_EQ(inv.diagnosis, umxcompute::Diagnosis::NoPlatforms) << inv.diagnosisText.toStdString();
    EXPECT_EQ(inv.platforms, 0);
    EXPECT_TRUE(inv.diagnosisText.startsWith("libOpenCL.so.1 is present, but no OpenCL driver is registered. "));
}

} // namespace
