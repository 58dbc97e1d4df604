/*
 * Prepares the test program: translations are installed first, then English is chosen, before any
 * test runs.
 */
#include "aboutenvironment.h"

#include "guitestenvironment.h"
#include "umxi18n.h"

namespace {

// Translations installed, English to start with.
class AboutEnvironment : public GuiTestEnvironment {
public:
    AboutEnvironment() : GuiTestEnvironment("test_aboutbox") {}

protected:
    void afterApplication() override
    {
        umxi18n::install();
        useLanguage(2);
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AboutEnvironment);

} // namespace

// A failed ASSERT_EQ leaves only this function; the calling test goes on.
void useLanguage(int code)
{
    umxi18n::setLanguage(code);
    ASSERT_EQ(umxi18n::isRussian(), code == 1);
}
