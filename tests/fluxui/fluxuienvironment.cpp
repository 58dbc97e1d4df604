// One application for the field viewer's window tests: its identity (and so
// its settings store in the private home), its look and program id, English
// as the programs run it, and panes on the Null backend where the offscreen
// platform offers no OpenGL.
#include "rhiwidget.h"
#include "startup.h"
#include "translatedtestenvironment.h"
#include "umxtheme.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

class FluxUiEnvironment : public TranslatedTestEnvironment
{
public:
    FluxUiEnvironment() : TranslatedTestEnvironment("test_fluxui") {}

protected:
    void afterApplication() override
    {
        umxflux::setupApplication(*qApp);
        theme::setProgramId(QStringLiteral("umxflux"));
        TranslatedTestEnvironment::afterApplication();
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            umxflux::startupRhiApi = umxflux::RhiWidget::Api::Null;
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new FluxUiEnvironment);

}  // namespace
