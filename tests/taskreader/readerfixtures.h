#pragma once

#include "languageguard.h"
#include "tplport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

namespace reader {

using Language = LanguageGuard;

// A task folder with files written as they are given.
class Folder
{
public:
    QString path() const { return m_dir.path(); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

// An active port with a rectangular pulse, as read back.
struct Pulse
{
    double amp;
    double phase;
    double centre;
    double duration;
};

inline void expectActivePulse(const tpl::Port &port, const Pulse &pulse)
{
    EXPECT_TRUE(port.active);
    EXPECT_EQ(port.signalSource, 0);
    EXPECT_EQ(port.pulse, 2);
    EXPECT_EQ(port.amp, pulse.amp);
    EXPECT_EQ(port.phase, pulse.phase);
    EXPECT_EQ(port.pulseCentre, pulse.centre);
    EXPECT_EQ(port.pulseDuration, pulse.duration);
}

} // namespace reader
