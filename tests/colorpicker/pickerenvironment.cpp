#include "guitestenvironment.h"
#include "umxi18n.h"

namespace {

// The picker writes Russian texts; the layer turns them into English.
class PickerEnvironment : public GuiTestEnvironment {
public:
    PickerEnvironment() : GuiTestEnvironment("test_colorpicker") {}

protected:
    void afterApplication() override
    {
        umxi18n::install();
        umxi18n::setLanguage(2);
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PickerEnvironment);

} // namespace
