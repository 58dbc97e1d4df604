// Tasks written by the designer's export (macro and written-out forms),
// loaded step by step by the X-mode computation object, each step's grid
// prepared as a run prepares it, without the time loop.
#include "exportfixtures.h"
#include "gridpreparehelpers.h"

#include "projectexport.h"
#include "sigfile.h"
#include "stepsweeps.h"
#include "taskfiles.h"
#include "textfiles.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>


// --- Designer projects, both forms of the task -------------------------------

using namespace gridprepare;

namespace {

tpl::Project xMode(tpl::Project project)
{
    project.kernel = 1;
    return project;
}

// Metal walls and an iris, two dielectric blocks with computed permittivity
// maps, two ports, two variants each excited from both ports.
tpl::Project dielectricAndMetal()
{
    return xMode(fixture::variants({9, 10}));
}

// A magnetized lossy plasma block between two ports.
tpl::Project plasma()
{
    tpl::Project p = fixture::guide("plasma", {9, 10});
    p.shapes << fixture::wall(3, "top", 0, 78, 240, 80);
    tpl::Shape block = fixture::wall(4, "plasma", 100, 20, 140, 60);
    block.material = 3;
    block.eps = 1;
    block.nOn = true;
    block.nValue = 3.1e17;
    block.bOn = true;
    block.bValue = 0.071;
    block.yOn = true;
    block.yValue = 0.02;
    p.shapes << block;
    p.ports << fixture::port(5, "out", 1, false);
    p.excitedPorts = {2, 5};
    return xMode(p);
}

// Both ports fed from their own .sig files, which lie beside the task.
tpl::Project sigFed()
{
    tpl::Project p = fixture::guide("sigfed", {9, 10});
    p.ports << fixture::port(5, "out", 1, true);
    for (tpl::Port &port : p.ports) {
        port.signalSource = 1;
        port.signal.kind = 3;
        port.signal.f1 = 9;
        port.signal.width = 0.2;
    }
    return xMode(p);
}

// A dielectric lens turned through three angles after a reference step.
tpl::Project rotation()
{
    tpl::Project p = fixture::rotation({0, 45, 90});
    p.ports << fixture::port(5, "out", 1, false);
    return xMode(p);
}

struct DesignerCase
{
    const char *name;
    tpl::Project (*build)();
    bool macroForm;
};

void PrintTo(const DesignerCase &c, std::ostream *os)
{
    *os << c.name;
}

const DesignerCase kDesignerCases[] = {
    {"dielectric_metal_two_ports_macro", dielectricAndMetal, true},
    {"dielectric_metal_two_ports_written_out", dielectricAndMetal, false},
    {"plasma_macro", plasma, true},
    {"plasma_written_out", plasma, false},
    {"ports_fed_from_sig_files_macro", sigFed, true},
    {"ports_fed_from_sig_files_written_out", sigFed, false},
    {"rotation_sweep_macro", rotation, true},
    {"rotation_sweep_written_out", rotation, false},
};

} // namespace

class DesignerTask : public ::testing::TestWithParam<DesignerCase>
{
};

TEST_P(DesignerTask, EveryStepOfTheExportedTaskGetsAGridInTheXModeKernel)
{
    const DesignerCase &c = GetParam();
    const tpl::Project project = c.build();
    ASSERT_EQ(project.partCount(), 1);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString task = folder.filePath(project.name + QStringLiteral(".tpl"));

    if (c.macroForm) {
        const QList<tpl::TaskFile> files = tpl::buildTaskFiles(project);
        ASSERT_EQ(files.size(), 1);
        ASSERT_FALSE(files.first().stepFileName.isEmpty()) << "the export wrote the steps out";
        const tpl::ExportResult result = tpl::exportProject(folder.path(), project, {});
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_TRUE(QFile::exists(folder.filePath(files.first().stepFileName)));
    } else {
        QString error;
        ASSERT_TRUE(writeCp1251File(task, tpl::writeSweepExplicit(project), &error)) << error.toStdString();
        const QMap<QString, QByteArray> sigs = tpl::writeTaskSigFiles(project);
        for (auto it = sigs.cbegin(); it != sigs.cend(); ++it)
            ASSERT_TRUE(writeFileBytes(folder.filePath(it.key()), it.value(), &error)) << error.toStdString();
    }
    if (project.hasSignalFiles()) {
        for (const tpl::Port &port : project.ports) {
            if (project.portNeedsSigFile(port)) {
                const QString sig = tpl::sigFileBaseName(project, port) + QStringLiteral(".sig");
                ASSERT_TRUE(QFile::exists(folder.filePath(sig))) << sig.toStdString();
            }
        }
    }

    const Prepared prepared = prepareEveryStep(task);
    EXPECT_EQ(prepared.failures(), std::string());
    EXPECT_EQ(prepared.steps, project.stepCount());
}

INSTANTIATE_TEST_SUITE_P(Designer, DesignerTask, ::testing::ValuesIn(kDesignerCases),
                         [](const ::testing::TestParamInfo<DesignerCase> &info) {
                             return testName(info.param.name);
                         });
