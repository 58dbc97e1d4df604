// Runs a kernel program unattended in a temporary home, as run scripts do,
// and splits its console into lines.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace programrun {

// Run starts a program with a controlled environment, waits up to 60 seconds for it to end, and
// gathers exit code, console lines and error text into a RunResult. Its own checks are non-fatal
// expectations, so a failed one marks the test and Run still returns a result. WriteText and
// ReadText handle whole files, so a caller can lay down the input before Run.
struct RunResult
{
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string errors;  // standard error
};

// environment: variables set (a null value removes the variable).
inline RunResult Run(const QString &program, const QString &folder, const QString &home, const QStringList &arguments,
                     const std::vector<std::pair<QString, const char *>> &environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.remove("UMX_GPU");
    env.remove("UMX_AUTO_DN");
    // Applied last, so the caller's pairs override the settings above; a pair can put back
    // UMX_GPU, for example.
    for (const auto &[name, value] : environment) {
        if (value)
            env.insert(name, value);
        else
            env.remove(name);
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "the program did not end";
    RunResult result;
    // After a crash exitCode stays -1, so a comparison with 0 fails.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    const std::string out = process.readAllStandardOutput().toStdString();
    result.errors = process.readAllStandardError().toStdString();
    size_t start = 0;
    // For "a\r\nb\r\n" this stores "a" and "b" and leaves start at 6, the full size; text after
    // the last CR LF leaves start short of it.
    for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
        result.lines.push_back(out.substr(start, end - start));
    EXPECT_EQ(start, out.size()) << "a console line without CR LF";
    return result;
}

inline bool WriteText(const QString &path, const std::string &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// An unreadable file and an empty one both give an empty string.
inline std::string ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

}  // namespace programrun
