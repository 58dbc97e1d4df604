#include "aboutenvironment.h"

#include "umxi18n.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One application for the whole run, with HOME and the configuration folder in
// a private temporary folder so the user's Common.ini is never touched.
class AboutEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid());
        qputenv("HOME", home_->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_->path() + QStringLiteral("/.config")).toLocal8Bit());
        app_ = std::make_unique<QApplication>(argc_, argv_);
        umxi18n::install();
        useLanguage(2);
    }

    void TearDown() override
    {
        app_.reset();
        home_.reset();
    }

private:
    int argc_ = 1;
    char arg0_[14] = "test_aboutbox";
    char* argv_[2] = {arg0_, nullptr};
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AboutEnvironment);

} // namespace

void useLanguage(int code)
{
    umxi18n::setLanguage(code);
    ASSERT_EQ(umxi18n::isRussian(), code == 1);
}
