// The pane tests' application: translated, English, and panes on the Null
// backend where the offscreen platform offers no OpenGL.
#include "rhiwidget.h"
#include "translatedtestenvironment.h"

#include <QGuiApplication>

namespace {

// The offscreen platform has no OpenGL here: panes made there use Null.
class PaneEnvironment : public TranslatedTestEnvironment
{
public:
    PaneEnvironment() : TranslatedTestEnvironment("test_fluxapp") {}

protected:
    void afterApplication() override
    {
        TranslatedTestEnvironment::afterApplication();
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            umxflux::startupRhiApi = umxflux::RhiWidget::Api::Null;
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new PaneEnvironment);

}  // namespace
