/*
 * Registers the GUI test environment during static initialisation, before main.
 */
#include "guitestenvironment.h"

namespace {

// googletest owns the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_numberfield"));

} // namespace
