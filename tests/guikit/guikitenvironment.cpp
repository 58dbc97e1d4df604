/*
 * Registers a global GoogleTest environment during static initialization, before the tests run;
 * its hook installs umxi18n.
 */
#include "guikitenvironment.h"

#include "umxi18n.h"

namespace {

class GuiKitEnvironment : public GuiTestEnvironment {
public:
    GuiKitEnvironment() : GuiTestEnvironment("test_guikit") {}

protected:
    void afterApplication() override { umxi18n::install(); }
};

// GoogleTest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiKitEnvironment);

} // namespace
