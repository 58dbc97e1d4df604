#include "checkwait.h"
#include "designerwindow.h"
#include "translatedtestenvironment.h"
#include "umxi18n.h"

#include <QApplication>

namespace {

// The application as umxdraft sets it up, in English.
class DesignerAppEnvironment : public TranslatedTestEnvironment
{
public:
    using TranslatedTestEnvironment::TranslatedTestEnvironment;

protected:
    void afterApplication() override
    {
        TranslatedTestEnvironment::afterApplication();
        setUpDesignerApplication(*qApp);
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new DesignerAppEnvironment("test_designer_app"));
// Added after the application's, so its thread ends first.
[[maybe_unused]] ::testing::Environment *const g_checks =
    ::testing::AddGlobalTestEnvironment(new CheckWorkerEnvironment);

} // namespace
