#pragma once

// A scripted OpenCL driver behind an entry-point table: platforms and cards
// exactly as a test describes them.

#include "umxclapi.h"

#include <string>
#include <vector>

struct FakeCard {
    std::string name;
    std::string extensions;
    cl_device_fp_config doubleConfig = 0;
};

struct FakeDriver {
    bool platformCallFails = false;
    // Cards per platform; an empty inner list is a platform without cards.
    std::vector<std::vector<FakeCard>> platforms;
};

// Sets the script and returns a table whose four enumeration entries follow it.
ClApi fakeClApi(const FakeDriver& driver);
