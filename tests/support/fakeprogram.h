#pragma once

// A stand-in for a program the code under test starts: a shell script that
// records its working folder and its arguments, one a line. It needs no
// PATH.

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

class FakeProgram
{
public:
    // Writes the script at path, executable; log is where each run reports.
    FakeProgram(const QString &path, const QString &log) : m_path(path), m_log(log)
    {
        const QByteArray part = (log + QStringLiteral(".part")).toLocal8Bit();
        QFile script(path);
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n{ pwd; echo $#; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + part +
                         "'\n/bin/mv '" + part + "' '" + log.toLocal8Bit() + "'\n");
            script.close();
        }
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString &path() const { return m_path; }
    std::string program() const { return m_path.toLocal8Bit().toStdString(); }

    // The working folder, the argument count and the arguments of the next
    // run; empty when none came within the time (a busy machine may take
    // long to start even a shell).
    QStringList waitForRun(int milliseconds = 60000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(m_log) && timer.elapsed() < milliseconds)
            QThread::msleep(10);
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast();
        file.remove();
        return lines;
    }

    bool hasRun() const { return QFile::exists(m_log); }

private:
    QString m_path;
    QString m_log;
};
