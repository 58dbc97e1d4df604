#include "widgetsenvironment.h"

#include "profilestore.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One application for the run, with HOME and the configuration folder in a
// private temporary folder so no real profile is read or written.
class WidgetsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid());
        qputenv("HOME", home_->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_->path() + QStringLiteral("/.config")).toLocal8Bit());
        AfxSetProfileName("UMXWIDGETTEST");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }

    void TearDown() override
    {
        app_.reset();
        home_.reset();
    }

private:
    int argc_ = 1;
    char arg0_[24] = "test_compat_widgets";
    char *argv_[2] = {arg0_, nullptr};
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

}  // namespace

QString testHome()
{
    return QString::fromLocal8Bit(qgetenv("HOME"));
}
