#pragma once

// A kernel program (umx_qzx, umx_qzh) run on a task as the run scripts start
// it: unattended, on the processor, with its settings kept in the task's
// folder so that runs side by side do not share them.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <string>
#include <sys/resource.h>

struct KernelRun
{
    bool finished = false;   // ended by itself, within the deadline
    int exitCode = -1;
    std::string lastLine;
    std::string console;
};

// A child set-up that caps the program's address space: the memory the
// kernel counts as available, the same on every machine.
inline std::function<void()> AddressSpaceLimit(rlim_t bytes)
{
    return [bytes] {
        rlimit space{bytes, bytes};
        setrlimit(RLIMIT_AS, &space);
    };
}

// childSetUp, when given, runs in the child before the program starts
// (an address space limit, say).
inline KernelRun RunKernelProgram(const QString &program, const QString &folder, const QString &task,
                                  int deadlineMs = 180000, const std::function<void()> &childSetUp = {})
{
    QProcess process;
    if (childSetUp)
        process.setChildProcessModifier(childSetUp);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", folder);
    env.insert("XDG_CONFIG_HOME", folder + "/.config");
    env.insert("XDG_RUNTIME_DIR", folder);
    env.remove("UMX_GPU");
    // One sweep thread: the cases run side by side under ctest.
    env.insert("UMX_SWEEP_THREADS", "1");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, {task, "/Arb", "/Time", "/CPU"});
    KernelRun run;
    if (!process.waitForFinished(deadlineMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.console = process.readAllStandardOutput().toStdString();
    std::string text = run.console;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const size_t lineEnd = text.find_last_of("\r\n");
    run.lastLine = lineEnd == std::string::npos ? text : text.substr(lineEnd + 1);
    return run;
}
