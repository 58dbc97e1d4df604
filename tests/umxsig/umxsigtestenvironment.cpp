// One application in a private HOME with the kit's translation layer, English
// chosen: the viewer writes its profile and recent files, which must never
// be the user's, and its forms are translated as in the program.
#include "translatedtestenvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TranslatedTestEnvironment("test_umxsig"));

}  // namespace
