/*
 * Registers the translated test environment before any test runs; gtest owns it.
 */
#include "translatedtestenvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TranslatedTestEnvironment("test_colorpicker"));

} // namespace
