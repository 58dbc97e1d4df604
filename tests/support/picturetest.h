#pragma once

// Pictures of windows for a person to look at (saveScreenshot): such a step
// runs only when UMX_SCREENSHOT_DIR names a folder and is skipped otherwise,
// so the suite never counts as a pass a test that checked nothing.

#include <QtGlobal>

#include <gtest/gtest.h>

class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("UMX_SCREENSHOT_DIR"))
            GTEST_SKIP() << "pictures only on request (UMX_SCREENSHOT_DIR)";
    }
};
