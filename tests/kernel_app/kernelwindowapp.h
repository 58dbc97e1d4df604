#pragma once

// The one application of the kernel window tests, with HOME and the
// configuration folder in a private temporary folder, and the profile name
// of the calling test suite.

#include "profilestore.h"

#include <QApplication>
#include <QTemporaryDir>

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
