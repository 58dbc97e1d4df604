// One application in a private HOME: the viewer writes its profile and
// recent files, which must never be the user's.
#include "guitestenvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_umxsig"));

}  // namespace
