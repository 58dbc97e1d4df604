#include "widgetsenvironment.h"

#include "profilestore.h"
#include "translatedtestenvironment.h"

namespace {

// The profile of the compatibility layer gets a name of the tests' own.
class WidgetsEnvironment : public TranslatedTestEnvironment
{
public:
    WidgetsEnvironment() : TranslatedTestEnvironment("test_compat_widgets") {}

protected:
    void beforeApplication() override { AfxSetProfileName("UMXWIDGETTEST"); }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

}  // namespace
