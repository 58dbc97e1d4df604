// One application in a private HOME for the whole run: documents write the
// program's profile, which must never be the user's.
#include "guitestenvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_smatview"));

}  // namespace
