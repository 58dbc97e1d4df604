// One application in a private HOME with the kit's translation layer, English
// chosen, for the whole run: documents and the window write the program's
// profile and recent files, which must never be the user's.
#include "translatedtestenvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TranslatedTestEnvironment("test_smatview"));

}  // namespace
