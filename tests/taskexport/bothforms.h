/*
 * Writes the tasks of one project through exportProject and again through writeSweepExplicit, and
 * returns the paths of both sets. writeBoth walks the list from buildTaskFiles once for both, so
 * the same index in macroTasks and explicitTasks means the same task. bothFormsRows supplies
 * projects to run through it, each with its expected number of steps.
 */
#pragma once

// One project written twice: exported (macro form where it applies) and
// written out step by step in a folder of its own, for the readers that
// must make the same steps of both.
#include "exportfixtures.h"

#include "projectexport.h"
#include "stepsweeps.h"
#include "taskfiles.h"
#include "textfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace fixture {

inline QString writeTask(const QString &folder, const QString &name, const QString &text)
{
    // Makes missing parents too and accepts a folder that is already there, so it can run for each
    // task.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    writeCp1251File(path, text);
    return path;
}

struct BothForms
{
    QStringList macroTasks;
    QStringList explicitTasks;
    // True once at least one task has a step file; a test can tell by it that the macro form
    // really occurred.
    bool usedMacros = false;
};

// The paths lie under root, so root must outlive their use. A failed export is recorded as a test
// failure, but the loop still runs.
inline BothForms writeBoth(const QTemporaryDir &root, const tpl::Project &project)
{
    BothForms forms;
    const QString macroFolder = root.filePath(QStringLiteral("macro"));
    const QString explicitFolder = root.filePath(QStringLiteral("explicit"));
    const tpl::ExportResult result = tpl::exportProject(macroFolder, project, {});
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    for (const tpl::TaskFile &task : tpl::buildTaskFiles(project)) {
        forms.usedMacros = forms.usedMacros || !task.stepFileName.isEmpty();
        forms.macroTasks.append(QDir(macroFolder).filePath(task.name + QStringLiteral(".tpl")));
        // The part's own project is what its task was written from.
        tpl::Project part = project;
        if (project.partCount() > 1) {
            part.splitTasks = false;
            part.frequencies = task.frequencies;
            part.name = task.name;
            // What the task name adds to the project name also goes onto the result files: for a
            // task flt_2 of project flt, res becomes res_2.
            const QString suffix = task.name.mid(project.name.size());
            part.signalFile += suffix;
            part.sMatrixFile += suffix;
            for (tpl::Port &port : part.ports) {
                // Built from the whole project, as part.name is already the task's name; every
                // part then refers to the same signal file, such as flt_in1. A name already given
                // is kept.
                if (port.signalSource == 1 && port.sigName.isEmpty())
                    port.sigName = project.name + QStringLiteral("_in%1").arg(project.portNumber(port.id));
            }
        }
        forms.explicitTasks.append(writeTask(explicitFolder, task.name + QStringLiteral(".tpl"),
                                             tpl::writeSweepExplicit(part)));
    }
    return forms;
}

struct BothFormsRow
{
    const char *what;
    tpl::Project project;
    // Total over all tasks of the project: the pipeline's 25 come from tasks of 10, 10 and 5
    // frequencies.
    size_t steps;
};

// Projects whose macro and written-out forms must give the same steps.
inline QList<BothFormsRow> bothFormsRows()
{
    // 3 frequencies x 2 variants x 2 excited ports = 12 steps; the next project has 2 frequencies
    // and so 8.
    tpl::Project fieldsOnce = variants({2.45, 10, 12});
    fieldsOnce.fieldExport = 1;
    tpl::Project fieldsAlways = variants({9, 10});
    fieldsAlways.fieldExport = 2;
    tpl::Project rotationRef = rotation({0, 30, 60, 90});
    // Not listed in rotatedShapes, so this lens is not among those turned. Four angles and the
    // reference step make 5.
    rotationRef.shapes << formulaLens(5, "slab", "slabmap", 20, 40);
    rotationRef.patternOn = true;
    rotationRef.patternFile = QStringLiteral("pat");
    tpl::Project rotationFirst = rotationRef;
    rotationFirst.referenceStep = false;
    rotationFirst.fieldExport = 1;
    tpl::Project longName = guide("", {9, 10});
    longName.name = QStringLiteral("A_very_long_project_name_for_the_cut");
    // Ports 10 to 20 and port 2 give 12 excitations, at 2 frequencies 24 steps.
    for (int i = 0; i < 11; ++i) {
        longName.ports.append(port(10 + i, "p", 1, false));
        longName.excitedPorts.append(10 + i);
    }
    longName.excitedPorts.append(2);

    // Were a line break written as it stands, the rest of the name would begin a line of its own
    // and could be read as a command or an end mark.
    tpl::Project lineBreaks = guide("brk", {9, 10});
    lineBreaks.shapes[0].name = QStringLiteral("wall\nRECT_STAT METAL; 0; 1; 0; 1;");
    lineBreaks.shapes << formulaLens(4, "lens\r\n#EOF", "lensmap", 60, 80);
    lineBreaks.shapes.last().epsFormula = QStringLiteral("2+\nx");
    lineBreaks.ports[0].name = QStringLiteral("in\n#END_STEP");

    return {
        {"three frequencies", guide("flt", {9.5, 10, 10.5}), 3},
        {"variants, ports, eps maps, fields once", fieldsOnce, 12},
        {"fields in every step", fieldsAlways, 8},
        {"rotation after a reference step", rotationRef, 5},
        {"rotation, first angle written out", rotationFirst, 4},
        {"pipeline of 25 frequencies", pipeline(), 25},
        {"twelve cases under a cut name", longName, 24},
        {"names and a formula with line breaks", lineBreaks, 2},
    };
}

} // namespace fixture
