// The small tasks the Check-against-kernel tests hand to the kernel
// programs, and what they read back from the Check and the kernel's console.
#pragma once

#include "environmentguard.h"
#include "extremetasks.h"
#include "kernelprogram.h"
#include "language.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace checkkernel {

// A WR-90 guide ten steps long at a/40, both ports its whole width (H10
// cut-off 6.557 GHz), computed for a few time steps: a step the kernel takes
// ends at once, one it refuses stops at its set-up.
inline tpl::Project guide(const QList<double> &frequencies, int kernel, double eps = 1.0)
{
    tpl::Project p;
    p.name = QStringLiteral("guide");
    p.kernel = kernel;
    p.xMax = 5.715;
    p.yMax = 26.289;
    p.delta = 0.5715;
    p.runTime = 0.05;
    p.frequencies = frequencies;
    p.signalFile = p.name;
    p.sMatrixFile = p.name;
    p.patternFile = p.name;
    p.topology = false;
    p.sMatrixOn = false;
    for (int side : {0, 1}) {
        tpl::Port port;
        port.id = side + 1;
        port.name = side == 0 ? QStringLiteral("in") : QStringLiteral("out");
        port.side = side;
        port.apertureFrom = 1.7145;
        port.apertureTo = 24.5745;
        port.active = side == 0;
        port.amp = 1;
        port.eps = eps;
        p.ports.append(port);
    }
    return p;
}

// A flat ("MAGNETIC") port with its plane where given.
using extremetasks::flatPort;

inline tpl::Project tinyTask(int kernel, double xMax, double yMax)
{
    tpl::Project p = guide({10}, kernel);
    p.xMax = xMax;
    p.yMax = yMax;
    p.delta = 1;
    p.runTime = 0.01;
    p.topology = true;
    p.ports.clear();
    return p;
}

// A guide 60 x 30 mm at DELTA 1 between two flat ports over its width.
inline tpl::Project guideWith(int kernel, const std::function<void(tpl::Project &)> &change)
{
    tpl::Project p = tinyTask(kernel, 60, 30);
    p.ports.append(flatPort(1, "a", 0, 0, 2, 28));
    p.ports.append(flatPort(2, "b", 1, 60, 2, 28));
    change(p);
    return p;
}

inline tpl::Shape piece(int kind, int material)
{
    tpl::Shape s;
    s.id = 5;
    s.name = QStringLiteral("piece");
    s.kind = kind;
    s.material = material;
    s.eps = 4;
    return s;
}

inline tpl::Shape rectShape(int material, double x1, double y1, double x2, double y2)
{
    tpl::Shape s = piece(0, material);
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

inline const char *program(const tpl::Project &project)
{
    return project.kernel == 1 ? UMX_QZX_PATH : UMX_QZH_PATH;
}

// addressSpace, when given, caps the kernel's address space (bytes).
inline KernelRun exportAndRun(const QTemporaryDir &folder, const tpl::Project &project, rlim_t addressSpace = 0)
{
    const tpl::ExportResult exported = tpl::exportProject(folder.path(), project, {});
    EXPECT_TRUE(exported.ok) << exported.error.toStdString();
    return RunKernelProgram(program(project), folder.path(), project.name + QStringLiteral(".tpl"), 180000,
                            addressSpace ? AddressSpaceLimit(addressSpace) : std::function<void()>());
}

// The same guide turned a quarter: it runs along Y between a bottom and a
// top port.
inline tpl::Project alongY(tpl::Project p)
{
    std::swap(p.xMin, p.yMin);
    std::swap(p.xMax, p.yMax);
    for (tpl::Port &port : p.ports)
        port.side = port.side == 0 ? 3 : 2;
    return p;
}

inline bool checkHasError(const tpl::Project &project, const QString &part)
{
    for (const QString &e : tpl::checkProject(project).errors) {
        if (e.contains(part))
            return true;
    }
    return false;
}

inline std::string errorsOf(const tpl::Project &project)
{
    return tpl::checkProject(project).errors.join('\n').toStdString();
}

inline bool consoleHas(const KernelRun &run, const char *text)
{
    return run.console.find(text) != std::string::npos;
}

class CheckAgainstKernel : public ::testing::Test
{
protected:
    void SetUp() override { setEnglish(true); }
    void TearDown() override { setEnglish(false); }
};

// One task beside the kernel programs: what the Check must say of it and
// what each kernel does with it.
struct KernelVerdictRow
{
    std::string what;
    std::function<tpl::Project(int kernel)> task;
    std::vector<int> kernels;              // 0 H mode, 1 X mode
    int exitCode;
    std::vector<std::string> kernelSays;   // on its console
    std::vector<std::string> checkSays;    // each in some error; none: no error at all
    std::vector<std::string> checkNeverSays = {};
    bool noTemporaryFolder = false;        // TMPDIR names a folder nobody can write in
    rlim_t addressSpace = 0;               // the kernel's address space limit, bytes; 0: none
    std::vector<std::string> kernelWrites = {};       // files the run leaves in the task's folder
    std::vector<std::string> kernelNeverWrites = {};  // and files it does not
};

// A temporary folder nobody can write in, the superuser included: /proc
// takes no new files. (A TMPDIR that does not exist would not do: Qt then
// falls back to the root folder, which the superuser can write.)
inline const QByteArray kUnwritableFolder("/proc");

// The task written and run by the kernel program of its mode: its exit code
// and words on its console.
inline void expectKernelEnds(const tpl::Project &project, int exitCode, const std::vector<std::string> &says,
                             rlim_t addressSpace = 0, const std::vector<std::string> &writes = {},
                             const std::vector<std::string> &neverWrites = {})
{
    QTemporaryDir folder;
    const KernelRun run = exportAndRun(folder, project, addressSpace);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, exitCode) << run.console;
    for (const std::string &part : says)
        EXPECT_TRUE(consoleHas(run, part.c_str())) << "no \"" << part << "\" in:\n" << run.console;
    const QDir written(folder.path());
    for (const std::string &name : writes)
        EXPECT_TRUE(written.exists(QString::fromStdString(name))) << "no " << name << " after:\n" << run.console;
    for (const std::string &name : neverWrites)
        EXPECT_FALSE(written.exists(QString::fromStdString(name))) << name << " after:\n" << run.console;
}

inline void expectCheckAgreesWithKernel(const KernelVerdictRow &row)
{
    SCOPED_TRACE(row.what);
#ifdef UMX_SANITIZE
    if (row.addressSpace)
        GTEST_SKIP() << "the sanitizer's shadow memory does not fit in an address-space limit";
#endif
    for (const int kernel : row.kernels) {
        SCOPED_TRACE(kernel == 1 ? "X mode" : "H mode");
        const tpl::Project project = row.task(kernel);
        std::string said;
        {
            EnvironmentGuard tmp("TMPDIR", row.noTemporaryFolder ? kUnwritableFolder : qgetenv("TMPDIR"));
            said = errorsOf(project);
        }
        if (row.checkSays.empty()) {
            EXPECT_EQ(said, "");
        }
        for (const std::string &part : row.checkSays)
            EXPECT_NE(said.find(part), std::string::npos) << "no \"" << part << "\" in:\n" << said;
        for (const std::string &part : row.checkNeverSays)
            EXPECT_EQ(said.find(part), std::string::npos) << "\"" << part << "\" in:\n" << said;

        expectKernelEnds(project, row.exitCode, row.kernelSays, row.addressSpace, row.kernelWrites,
                         row.kernelNeverWrites);
    }
}

inline std::string rowTestName(const std::string &what)
{
    std::string name;
    for (const char c : what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace checkkernel
