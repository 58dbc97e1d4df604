#pragma once

// Settings of the compute check go to a private configuration folder, never
// the user's own.

#include <QTemporaryDir>

#include <cstdlib>

class ScopedConfigHome {
public:
    ScopedConfigHome()
    {
        setenv("HOME", dir.path().toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit().constData(), 1);
    }
    QTemporaryDir dir;
};
