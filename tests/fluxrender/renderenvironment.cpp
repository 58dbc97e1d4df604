/*
 * Reports whether Qt runs on its xcb platform, and registers the GUI test environment, which gtest
 * then owns.
 */
#include "renderenvironment.h"

#include "guitestenvironment.h"

#include <QGuiApplication>

bool onOpenGLDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_fluxrender"));

} // namespace
