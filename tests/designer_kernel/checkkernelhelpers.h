// The small tasks the Check-against-kernel tests hand to the kernel
// programs, and what they read back from the Check and the kernel's console.
#pragma once

#include "extremetasks.h"
#include "kernelprogram.h"
#include "language.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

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

inline const char *program(const tpl::Project &project)
{
    return project.kernel == 1 ? UMX_QZX_PATH : UMX_QZH_PATH;
}

inline KernelRun exportAndRun(const QTemporaryDir &folder, const tpl::Project &project)
{
    const tpl::ExportResult exported = tpl::exportProject(folder.path(), project, {});
    EXPECT_TRUE(exported.ok) << exported.error.toStdString();
    return RunKernelProgram(program(project), folder.path(), project.name + QStringLiteral(".tpl"));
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

} // namespace checkkernel
