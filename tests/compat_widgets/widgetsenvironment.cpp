#include "widgetsenvironment.h"

#include "profilestore.h"
#include "umxi18n.h"

namespace {

// The profile of the compatibility layer gets a name of the tests' own.
class WidgetsEnvironment : public GuiTestEnvironment
{
public:
    WidgetsEnvironment() : GuiTestEnvironment("test_compat_widgets") {}

protected:
    void beforeApplication() override { AfxSetProfileName("UMXWIDGETTEST"); }
    // Dialog texts pass through the translation layer; English unless a
    // test switches.
    void afterApplication() override
    {
        umxi18n::install();
        umxi18n::setLanguage(2);
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

}  // namespace
