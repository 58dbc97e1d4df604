#pragma once

// testHome(): the private HOME of this test run.
#include "guitestenvironment.h"
