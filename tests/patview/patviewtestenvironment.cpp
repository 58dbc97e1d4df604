// One application in a private HOME with the kit's translation layer: the
// pattern documents write the program's profile, which must never be the
// user's, and the forms are translated as in the program.
#include "translatedtestenvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TranslatedTestEnvironment("test_patview"));

}  // namespace
