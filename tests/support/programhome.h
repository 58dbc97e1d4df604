// A private home for a program started by a test: its settings, in the
// language chosen, go there and nowhere else.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class ProgramHome
{
public:
    explicit ProgramHome(const char *language)
    {
        QDir(m_home.path()).mkpath(QStringLiteral(".config/UMX_Suite_Qt"));
        QFile common(m_home.filePath(QStringLiteral(".config/UMX_Suite_Qt/Common.ini")));
        if (common.open(QIODevice::WriteOnly))
            common.write(QByteArray("[UI]\nLanguage=") + language + "\n");
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        return env;
    }
    QString path() const { return m_home.path(); }
    QString filePath(const QString &name) const { return m_home.filePath(name); }

private:
    QTemporaryDir m_home;
};
