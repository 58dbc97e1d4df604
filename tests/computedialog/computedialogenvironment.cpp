/*
 * Prepares the dialog's test program: once the application exists, it installs the translations
 * and picks English, whose texts the tests compare.
 */
#include "guitestenvironment.h"
#include "umxi18n.h"

namespace {

class ComputeDialogEnvironment : public GuiTestEnvironment {
public:
    ComputeDialogEnvironment() : GuiTestEnvironment("test_computedialog") {}

protected:
    void afterApplication() override
    {
        umxi18n::install();
        umxi18n::setLanguage(2);
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ComputeDialogEnvironment);

} // namespace
