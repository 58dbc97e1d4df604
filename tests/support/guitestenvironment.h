#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QApplication;
class QTemporaryDir;

// One application for the whole run, with HOME and the configuration folder
// in a private temporary folder so the user's profile and Common.ini are
// never read or written. A test program registers one, or a subclass that
// adds its own set-up around the application.
class GuiTestEnvironment : public ::testing::Environment {
public:
    explicit GuiTestEnvironment(const char* programName);
    ~GuiTestEnvironment() override;

    void SetUp() override;
    void TearDown() override;

protected:
    // With HOME in place, before the application exists.
    virtual void beforeApplication() {}
    // Once the application exists.
    virtual void afterApplication() {}

private:
    int argc_ = 1;
    std::string arg0_;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> app_;
};

// The private HOME of this test run.
QString testHome();

class QWidget;

// With UMX_SCREENSHOT_DIR set, the widget's picture is saved there under the
// file name, for a person to look at; otherwise nothing happens.
void saveScreenshot(QWidget* widget, const QString& fileName);

// The same for the whole screen, open menus and other pop-ups included.
void saveScreenScreenshot(const QString& fileName);
