#include "umxcompute.h"
#include "computetestenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The kernel was started with UMX_GPU=3; applyMode remembers that first value.
const bool g_started = [] { return setenv("UMX_GPU", "3", 1) == 0; }();

TEST(ComputeChoiceStartedWithVariable, UserValueOutlivesAChoiceSavedLater)
{
    ASSERT_TRUE(g_started);
    ScopedConfigHome home;
    umxcompute::applyMode({});
    ASSERT_NE(std::getenv("UMX_GPU"), nullptr);
    EXPECT_STREQ(std::getenv("UMX_GPU"), "3");

    // The dialog saves card 0 with a passed check and applies the mode again.
    umxcompute::Settings s;
    s.useGpu = true;
    s.device = 0;
    s.lastOk = true;
    ASSERT_TRUE(umxcompute::saveSettings(s));
    unsetenv("UMX_GPU");
    umxcompute::applyMode({});
    ASSERT_NE(std::getenv("UMX_GPU"), nullptr);
    EXPECT_STREQ(std::getenv("UMX_GPU"), "3");
    EXPECT_EQ(umxcompute::statusText().toStdString(), "Compute: GPU — video card 2");

    // The CPU switch still wins.
    umxcompute::applyMode({"/CPU"});
    EXPECT_EQ(std::getenv("UMX_GPU"), nullptr);
}

} // namespace
