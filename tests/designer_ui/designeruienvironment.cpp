#include "checkwait.h"
#include "guitestenvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_designer_ui"));
// Added after the application's, so its thread ends first.
[[maybe_unused]] ::testing::Environment *const g_checks =
    ::testing::AddGlobalTestEnvironment(new CheckWorkerEnvironment);

} // namespace
