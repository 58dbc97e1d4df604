/*
 * Splits a project into the tasks the kernels run. buildTaskFiles cuts the frequency list into
 * parts and makes each part a full project copy with its own names and description, which
 * buildTaskFile then turns into a task just as it does an unsplit project. buildTaskFile tries the
 * short form with step macros first and falls back to steps written out in full.
 */
#include "taskfiles.h"

#include "language.h"
#include "macrosteps.h"
#include "outputnames.h"
#include "sigfile.h"
#include "stepsweeps.h"
#include "tplnumbers.h"
#include "tplproject.h"

namespace tpl {

namespace {

// An empty name stays empty: the suffix alone would turn an unset file name into a set one.
QString withSuffix(const QString &name, const QString &suffix)
{
    return name.isEmpty() ? name : name + suffix;
}

QString partLine(const Project &project, const QList<double> &slice, int part, int parts)
{
    const QList<double> &all = project.frequencies;
    return tr("Часть %1 из %2: частоты %3...%4 ГГц (%5 шт.) из общей сетки %6...%7 ГГц (%8 шт.)",
              "Part %1 of %2: frequencies %3...%4 GHz (%5 pcs.) out of the common grid "
              "%6...%7 GHz (%8 pcs.)")
        .arg(QString::number(part), QString::number(parts), formatNumber(slice.value(0)),
             formatNumber(slice.isEmpty() ? 0.0 : slice.last()), QString::number(slice.size()),
             formatNumber(all.value(0)), formatNumber(all.isEmpty() ? 0.0 : all.last()),
             QString::number(all.size()));
}

} // namespace

TaskFile buildTaskFile(const Project &project, WrittenOutSteps *steps)
{
    TaskFile task;
    task.name = project.name;
    task.frequencies = project.frequencies;
    task.sMatrixFiles = sMatrixFileNames(project);
    task.signalFiles = signalFileNames(project);
    task.fieldFiles = fieldFileNames(project);
    if (project.usesMacroSteps()) {
        const MacroTaskText macros = writeSweepMacros(project);
        // Both tests must pass, or the macro texts are dropped and the code below writes the steps
        // out. On this path `steps` is left untouched.
        if (kernelCanInclude(macros.stepFileName)
            && longestJoinedLine(macros.stepText) <= kKernelDefineLineLength) {
            task.taskText = macros.taskText;
            task.stepText = macros.stepText;
            task.stepFileName = macros.stepFileName;
            task.topologyFiles = topologyFileNames(project, true);
            return task;
        }
    }
    WrittenOutSteps written = writtenOutSteps(project);
    if (steps)
        *steps = std::move(written);
    else
        task.taskText = written.joined();
    task.topologyFiles = topologyFileNames(project, false);
    return task;
}

QList<TaskFile> buildTaskFiles(const Project &project)
{
    const int parts = project.partCount();
    if (parts < 2)
        return {buildTaskFile(project, nullptr)};

    QList<TaskFile> tasks;
    // Numbers are padded to the digits of the part count, so names sort in part order: 12 parts
    // run from _01 to _12.
    const int width = static_cast<int>(QString::number(parts).size());
    const qsizetype perPart = project.freqsPerTask;
    for (int i = 0; i < parts; ++i) {
        const int k = i + 1;
        Project copy = project;
        copy.splitTasks = false;
        // mid() stops at the end of the list, so the last part may be shorter: 10 frequencies at 4
        // per task give 4, 4 and 2.
        copy.frequencies = project.frequencies.mid(i * perPart, perPart);
        const QString suffix = QStringLiteral("_%1").arg(k, width, 10, QLatin1Char('0'));
        // Every part reads the .sig files the export writes once for the
        // whole project.
        for (qsizetype p = 0; p < copy.ports.size(); ++p) {
            // The name comes from the untouched project and is pinned in the copy's port, so the
            // suffixed names set below cannot alter it.
            Port &port = copy.ports[p];
            if (port.signalSource == 1 && port.sigName.isEmpty())
                port.sigName = sigFileBaseName(project, project.ports.at(p));
        }
        copy.name = project.name + suffix;
        copy.signalFile = withSuffix(project.signalFile, suffix);
        copy.sMatrixFile = withSuffix(project.sMatrixFile, suffix);
        copy.patternFile = withSuffix(project.patternFile, suffix);
        const QString line = partLine(project, copy.frequencies, k, parts);
        copy.description = project.description.isEmpty()
            ? line
            : project.description + QLatin1Char('\n') + line;
        tasks.append(buildTaskFile(copy, nullptr));
    }
    return tasks;
}

} // namespace tpl
