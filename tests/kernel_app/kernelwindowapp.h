#pragma once

// The one application of the kernel window tests, with HOME and the
// configuration folder in a private temporary folder, and the profile name
// of the calling test suite.

#include "app_info.h"
#include "mainwindow.h"
#include "profilestore.h"
#include "umxi18n.h"
#include "umxrunoptions.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>

inline void StartKernelWindowApplication(const char *profileName)
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    static int argc = 1;
    static char name[] = "test_kernel_app";
    static char *argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
    AfxSetProfileName(profileName);
}

// Tests of task windows in the look of the build under test, in English,
// with a folder of their own for the tasks they write.
class KernelWindowTasks : public ::testing::Test
{
protected:
    static void StartThemed(const char *profileName)
    {
        StartKernelWindowApplication(profileName);
        theme::setProgramId(QString::fromLatin1(appInfo().programName).toLower());
        theme::install();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        umxi18n::setLanguage(2);
        ResetRunOptions();
        m_previous = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previous);
        ResetRunOptions();
    }

    QString Write(const QString &name, const std::string &text)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return file.fileName();
    }

    QTemporaryDir m_dir;

private:
    QString m_previous;
};

// The task open in a window whose own 200 ms refresh of its commands is
// stopped: what the commands show then comes from the runs themselves.
inline std::unique_ptr<MainWindow> QuietWindowWith(const QString &task)
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->openDocument(task);
    for (QTimer *timer : window->findChildren<QTimer *>())
        if (timer->interval() == 200)
            timer->stop();
    return window;
}
