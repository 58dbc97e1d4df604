#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <ostream>
#include <sys/resource.h>

namespace umxgentest {

struct RunResult
{
    int exitCode = -1;
    bool crashed = false;
    QString out;            // standard output, UTF-8
    QByteArray err;
};

// Runs the built generator with the arguments in the working folder. A
// file-size limit above 0 stands for a disk that fills up after so many
// bytes of any one file.
inline RunResult runUmxgen(const QStringList &arguments, const QString &workingFolder,
                           rlim_t fileSizeLimit = 0)
{
    RunResult run;
    QProcess process;
    process.setProgram(QStringLiteral(UMXGEN_PROGRAM));
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    if (fileSizeLimit > 0) {
        // SIGXFSZ stays at its default: the program itself must not die of it.
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.crashed = true;
        return run;
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = process.readAllStandardError();
    return run;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// File names of the folder, sorted.
inline QStringList folderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace umxgentest

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << "\"" << text.toStdString() << "\"";
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << "\n  " << list.join(QStringLiteral("\n  ")).toStdString();
}
QT_END_NAMESPACE
