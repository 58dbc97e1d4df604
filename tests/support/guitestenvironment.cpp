/*
 * Environment variables are set first, because the QApplication and whatever it starts read them;
 * the helpers below look them up again at each call.
 */
#include "guitestenvironment.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QTemporaryDir>

GuiTestEnvironment::GuiTestEnvironment(const char* programName)
    : arg0_(programName)
{
    // Points into arg0_'s own buffer, which must stay unchanged while the application lives.
    argv_[0] = arg0_.data();
}

// Defaulted here because unique_ptr needs the complete Qt types to delete them.
GuiTestEnvironment::~GuiTestEnvironment() = default;

void GuiTestEnvironment::SetUp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    home_ = std::make_unique<QTemporaryDir>();
    // A failure returns from SetUp at once, so no application is created.
    ASSERT_TRUE(home_->isValid());
    qputenv("HOME", home_->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_->path() + QStringLiteral("/.config")).toLocal8Bit());
    beforeApplication();
    app_ = std::make_unique<QApplication>(argc_, argv_);
    afterApplication();
}

void GuiTestEnvironment::TearDown()
{
    // The application goes first, while its HOME folder still exists.
    app_.reset();
    home_.reset();
}

QString testHome()
{
    return QString::fromLocal8Bit(qgetenv("HOME"));
}

void saveScreenshot(QWidget* widget, const QString& fileName)
{
    const QString folder = qEnvironmentVariable("UMX_SCREENSHOT_DIR");
    if (!folder.isEmpty() && widget)
        widget->grab().save(QDir(folder).filePath(fileName));
}

void saveScreenScreenshot(const QString& fileName)
{
    const QString folder = qEnvironmentVariable("UMX_SCREENSHOT_DIR");
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen.
    if (!folder.isEmpty() && screen)
        screen->grabWindow(0).save(QDir(folder).filePath(fileName));
}
