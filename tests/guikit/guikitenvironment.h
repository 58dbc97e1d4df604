#pragma once

// testHome(): the temporary folder that stands in for the user's HOME during
// the run.
#include "guitestenvironment.h"
