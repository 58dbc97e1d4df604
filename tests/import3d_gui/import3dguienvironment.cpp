#include "guitestenvironment.h"

#include <QCoreApplication>

namespace {

// The designer's names select the default settings store the dialog
// remembers materials in; it lies in the private HOME of the run.
class Import3DGuiEnvironment : public GuiTestEnvironment {
public:
    using GuiTestEnvironment::GuiTestEnvironment;

protected:
    void afterApplication() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UMX"));
        QCoreApplication::setApplicationName(QStringLiteral("UMX Draft"));
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new Import3DGuiEnvironment("test_import3d_gui"));

} // namespace
