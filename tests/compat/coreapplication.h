// The one QCoreApplication of the tests that need an event loop, made by the
// first of them.
#pragma once

#include <QCoreApplication>

inline void EnsureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_compat";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}
