/*
 * Composes the plain-text summary of a task section by section; each append function adds whole
 * lines to one shared string, in the order taskSummaryText() calls them. The project supplies the
 * settings, and the task list supplies the step file names and decides between a single launch and
 * a batch. An empty task list is treated like a single task: file names fall back to the project's
 * own and the launch line calls the kernel directly. The shape and port wording can also be called
 * from outside.
 */
#include "tasksummary.h"

#include "frequencyplan.h"
#include "issues.h"
#include "language.h"
#include "memoryestimate.h"
#include "modelnames.h"
#include "runscripts.h"
#include "sigfile.h"
#include "taskfiles.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "waveform.h"

#include <QStringList>

namespace {

void appendLine(QString &text, const QString &line)
{
    text += line;
    text += QLatin1Char('\n');
}

// Every number as the task file writes it: as typed, not with the last bits
// of a value computed from others (1.7145, not 1.7145000000000001; an eps of
// 2.2 adds 1.2, not 1.2000000000000002).
QString taskNumber(double value)
{
    return tpl::formatNumber(value);
}

QString kernelText(const tpl::Project &project)
{
    if (project.kernel == 1)
        return ::tr("%1 (X-мода, с плазмой)", "%1 (X-mode, with plasma)").arg(tpl::kernelProgram(project));
    return ::tr("%1 (H-мода)", "%1 (H-mode)").arg(tpl::kernelProgram(project));
}

// The tests run from special to general: a rotation sweep is reported as such whatever the number
// of tasks, then fewer than two tasks, none included, count as a single one, and the rest is a
// pipeline.
void appendFileType(QString &text, const tpl::Project &project, const QList<tpl::TaskFile> &tasks)
{
    const QString &name = project.name;
    if (project.isRotationSweep()) {
        // The multi-argument arg() fills all markers in one pass, so %1 may stand twice and a "%2"
        // inside a name stays plain text. The last marker becomes empty when there is no reference
        // step.
        appendLine(text, ::tr("Вид файла: макро-версия (%1.tpl + %1_step.h) — объект поворачивается "
                              "по шагам. Шаг с объектом описан ОДИН раз, углов %2%3",
                              "File type: macro version (%1.tpl + %1_step.h) — the object is "
                              "rotated step by step. The step with the object is described ONCE, "
                              "angles %2%3")
                             .arg(name, QString::number(project.angles.size()),
                                  project.referenceStep
                                      ? ::tr(" + опорный шаг без объекта",
                                             " + a reference step without the object")
                                      : QString()));
        const QPointF pivot = project.rotationPivot();
        // first() and last() need at least one angle, so this relies on isRotationSweep() holding
        // only for a non-empty list. The axis is printed in either case; autoPivot adds only the
        // remark about the object's center.
        appendLine(text, ::tr("ПОВОРОТ: %1...%2 град., ось (%3; %4) мм%5",
                              "ROTATION: %1...%2 deg., axis (%3; %4) mm%5")
                             .arg(taskNumber(project.angles.first()), taskNumber(project.angles.last()),
                                  taskNumber(pivot.x()), taskNumber(pivot.y()),
                                  project.autoPivot ? ::tr(" — центр объекта", " — object center")
                                                    : QString()));
    } else if (tasks.size() < 2) {
        if (project.usesMacroSteps())
            appendLine(text, ::tr("Вид файла: макро-версия (%1.tpl + %1_step.h) — частот больше "
                                  "одной. Шаг описан ОДИН раз, строк вызова %2",
                                  "File type: macro version (%1.tpl + %1_step.h) — more than one "
                                  "frequency. The step is described ONCE, call lines %2")
                                 .arg(name, QString::number(project.stepCount())));
        else
            appendLine(text, ::tr("Вид файла: обычный, один #STEP — макрос при одной частоте "
                                  "ничего не экономит",
                                  "File type: ordinary, one #STEP — a macro saves nothing for a "
                                  "single frequency"));
    } else {
        const int parts = static_cast<int>(tasks.size());
        appendLine(text, ::tr("Вид файла: КОНВЕЙЕР — %1, по %2 частот в каждом. Первое: %3.tpl, "
                              "последнее: %4.tpl; плюс %5_run.bat и %5_run.sh для прогона пачкой",
                              "File type: PIPELINE — %1, %2 frequencies each. First: %3.tpl, "
                              "last: %4.tpl; plus %5_run.bat and %5_run.sh to run as a batch")
                             .arg(tpl::pluralText(parts, ::tr("задание", "task"),
                                                  ::tr("задания", "tasks"), ::tr("заданий", "tasks")),
                                  QString::number(project.freqsPerTask), tasks.first().name,
                                  tasks.last().name, name));
    }
}

// Rectangle sides run bottom, right, top, left from 0. Port sides are numbered differently in
// portSideText(): 0 and 3 are swapped there while 1 and 2 agree, so an index must not be passed
// from one to the other.
QString sideLabel(int side)
{
    switch (side) {
    case 0:
        return ::tr("низ", "bottom");
    case 1:
        return ::tr("право", "right");
    case 2:
        return ::tr("верх", "top");
    default:
        return ::tr("лево", "left");
    }
}

void appendGeometry(QString &text, const tpl::Project &project)
{
    appendLine(text, ::tr("ГЕОМЕТРИЯ (%1):", "GEOMETRY (%1):").arg(project.shapes.size()));
    for (const tpl::Shape &s : project.shapes) {
        appendLine(text, QStringLiteral("  [%1] %2 — %3, %4")
                             .arg(QString::number(s.id), s.name, shapeKindText(s), shapeMediumText(s)));
        // Only kind 0, the rectangle, can go on to the side lines, and only when its sides differ;
        // other shapes are done after one line.
        if (s.kind != 0 || s.hasUniformSides())
            continue;
        QStringList sides;
        for (int i = 0; i < 4; ++i) {
            // An absent side is listed as none rather than left out, so the list keeps four
            // entries: with only the top present it reads "bottom: none, right: none, top: ...,
            // left: none".
            const QString material = s.sides[i].present ? tpl::materialName(s.sideMaterial(i))
                                                        : ::tr("нет", "none");
            sides << QStringLiteral("%1: %2").arg(sideLabel(i), material);
        }
        appendLine(text, ::tr("       стороны — %1", "       sides — %1").arg(sides.join(QLatin1String(", "))));
        appendLine(text, ::tr("       (запишется отдельными блоками: одним RECT_STAT разные стороны "
                              "не выразить)",
                              "       (will be written as separate blocks: different sides cannot "
                              "be expressed by one RECT_STAT)"));
    }
}

QString portSideText(int side)
{
    switch (side) {
    case 0:
        return ::tr("левая", "left");
    case 1:
        return ::tr("правая", "right");
    case 2:
        return ::tr("верхняя", "top");
    case 3:
        return ::tr("нижняя", "bottom");
    default:
        return QString();
    }
}

void appendPorts(QString &text, const tpl::Project &project)
{
    appendLine(text, ::tr("ПОРТЫ (%1):", "PORTS (%1):").arg(project.ports.size()));
    for (const tpl::Port &p : project.ports) {
        appendLine(text, ::tr("  [%1] %2 — %3 граница, апертура %4...%5 мм",
                              "  [%1] %2 — %3 boundary, aperture %4...%5 mm")
                             .arg(QString::number(p.id), p.name, portSideText(p.side),
                                  taskNumber(p.apertureFrom), taskNumber(p.apertureTo)));
        // For a pulse value portStatusText() does not know, the status is empty and this line
        // holds just the indent.
        appendLine(text, QStringLiteral("       ") + portStatusText(project, p));
    }
}

// Files named after the steps, as the writer names them: where each step
// writes its own, the first name and how many files there are in all.
QString stepFilesText(const QList<tpl::TaskFile> &tasks, QStringList tpl::TaskFile::*names,
                      const QString &fallback, const QStringList &extensions)
{
    QStringList all;
    // The member pointer picks which name list to read: signal, topology or field files. The lists
    // are chained in task order, so the first entry comes from the earliest task that has any.
    for (const tpl::TaskFile &task : tasks)
        all << task.*names;
    // Without step names the fallback takes the place of the first one. The extensions follow it
    // once: "a" with .x and .y gives "a.x / .y".
    const QString first = all.value(0, fallback) + extensions.join(QLatin1String(" / "));
    if (all.size() < 2)
        return first;
    // Each name stands for one file per extension: two tasks with three names each and one
    // extension make 6, shown as the first name, an ellipsis and the total.
    const int files = int(all.size() * extensions.size());
    return QStringLiteral("%1, … (%2)")
        .arg(first, tpl::pluralText(files, ::tr("файл", "file"), ::tr("файла", "files"), ::tr("файлов", "files")));
}

// Signals are always listed; each other line depends on a project setting. Signal, topology and
// field names come per step from the tasks, while the scattering matrix, pattern and timing names
// come from the project.
void appendOutput(QString &text, const tpl::Project &project, const QList<tpl::TaskFile> &tasks)
{
    appendLine(text, ::tr("НА ВЫХОДЕ:", "OUTPUT:"));
    appendLine(text, ::tr("  %1 — сигналы на портах (UMXSIG)", "  %1 — port signals (UMXSIG)")
                         .arg(stepFilesText(tasks, &tpl::TaskFile::signalFiles, project.signalFile,
                                            {QStringLiteral(".t")})));
    if (project.topology)
        appendLine(text, ::tr("  %1 — топология (UmxFlux)", "  %1 — topology (UmxFlux)")
                             .arg(stepFilesText(tasks, &tpl::TaskFile::topologyFiles, project.signalFile,
                                                {QStringLiteral(".tt")})));
    if (project.fieldExport != 0)
        appendLine(text, ::tr("  %1 — поля (UmxFlux)", "  %1 — fields (UmxFlux)")
                             .arg(stepFilesText(tasks, &tpl::TaskFile::fieldFiles, project.signalFile,
                                                {QStringLiteral(".ex")})));
    if (project.sMatrixOn)
        appendLine(text, ::tr("  %1.s — матрица рассеяния (UMXSMAT)", "  %1.s — scattering matrix (UMXSMAT)")
                             .arg(project.sMatrixFile));
    if (project.patternOn) {
        // The estimate tells how many frequencies get a pattern. Below two, the files carry the
        // plain name; from two on, the name is shown with its MHz part as a literal placeholder,
        // and the memory figure is the sum of both parts, so 300 MB for the kernel and 200 MB for
        // the pattern count as 500 MB.
        const tpl::MemoryEstimate e = tpl::estimateKernelMemory(project, 0);
        if (e.patternTones < 2)
            appendLine(text, ::tr("  %1.AMP / .FAZ / .DAT — диаграмма направленности (UMX_PAT)",
                                  "  %1.AMP / .FAZ / .DAT — radiation pattern (UMX_PAT)")
                                 .arg(project.patternFile));
        else
            appendLine(text, ::tr("  %1_<МГц>MHz.DAT — диаграмма направленности на каждой из %2 "
                                  "частот (UMX_PAT), памяти около %3",
                                  "  %1_<MHz>MHz.DAT — radiation pattern at each of the %2 "
                                  "frequencies (UMX_PAT), about %3 of memory")
                                 .arg(project.patternFile, QString::number(e.patternTones),
                                      tpl::formatByteSize(e.kernelBytes + e.patternBytes)));
    }
    if (project.timeKey)
        appendLine(text, ::tr("  %1.timing_*.txt — отчёт о времени расчёта (ключ /Time)",
                              "  %1.timing_*.txt — run time report (/Time key)")
                             .arg(project.name));
}

void appendSigFiles(QString &text, const tpl::Project &project)
{
    const QMap<QString, QByteArray> files = tpl::writeTaskSigFiles(project);
    if (files.isEmpty())
        return;
    // The blank line is added here and not by taskSummaryText(), so a task without such files
    // leaves no double gap.
    appendLine(text, QString());
    appendLine(text, ::tr("РЯДОМ С ЗАДАНИЕМ (пишет программа):", "NEXT TO THE TASK (written by the program):"));
    // Integer division drops the remainder: 2500 bytes are shown as 2 KB, and anything below 1024
    // as 0 KB.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        appendLine(text, ::tr("  %1 — падающая волна, %2 КБ", "  %1 — incident wave, %2 KB")
                             .arg(it.key(), QString::number(it.value().size() / 1024)));
}

void appendLaunch(QString &text, const tpl::Project &project, const QList<tpl::TaskFile> &tasks)
{
    appendLine(text, ::tr("ЗАПУСК:", "LAUNCH:"));
    // One task, or none, is launched by calling the kernel on the project's own .tpl; a pipeline
    // goes through its scripts, so no direct kernel line is printed for it.
    if (tasks.size() < 2) {
        appendLine(text, QStringLiteral("  %1 %2.tpl %3")
                             .arg(tpl::kernelProgram(project), project.name, tpl::kernelFlags(project)));
        return;
    }
    // The order matters: entry 0 is printed as the Windows script and entry 1 as the one for sh.
    // value() gives an empty string if the list is shorter.
    const QStringList scripts = tpl::runScriptNames(project);
    appendLine(text, ::tr("  %1        (Windows, вся пачка по очереди)", "  %1        (Windows, the whole batch in turn)")
                         .arg(scripts.value(0)));
    appendLine(text, ::tr("  sh %1      (Linux и macOS)", "  sh %1      (Linux and macOS)").arg(scripts.value(1)));
}

} // namespace

QString shapeKindText(const tpl::Shape &shape)
{
    switch (shape.kind) {
    case 0:
        return ::tr("прямоугольник", "rectangle");
    case 1:
        return ::tr("круг/сектор", "circle/sector");
    case 2:
        return ::tr("контур, вершин %1", "polygon, %1 vertices").arg(shape.vertices.size());
    case 3:
        return ::tr("линия, точек %1", "line, %1 points").arg(shape.vertices.size());
    default:
        return QString();
    }
}

QString shapeMediumText(const tpl::Shape &shape)
{
    // The first match wins: plasma, then an eps file, an eps formula, a dielectric and last a
    // contour material. A shape with any of these four switches on is therefore described without
    // its material or eps.
    if (shape.nOn || shape.bOn || shape.yOn || shape.sigmaOn) {
        QStringList parts;
        if (shape.nOn)
            parts << (shape.nFile.isEmpty()
                          ? ::tr("N = %1 м^-3", "N = %1 m^-3").arg(taskNumber(shape.nValue))
                          : ::tr("N из файла %1", "N from file %1").arg(shape.nFile));
        if (shape.bOn)
            parts << (shape.bFile.isEmpty() ? ::tr("B = %1 Тл", "B = %1 T").arg(taskNumber(shape.bValue))
                                            : ::tr("B из файла %1", "B from file %1").arg(shape.bFile));
        if (shape.sigmaOn)
            parts << ::tr("σ = %1 См/м", "σ = %1 S/m").arg(taskNumber(shape.sigmaValue));
        if (shape.yOn)
            parts << (shape.yFile.isEmpty() ? QStringLiteral("Y = %1").arg(taskNumber(shape.yValue))
                                            : ::tr("Y из файла %1", "Y from file %1").arg(shape.yFile));
        return ::tr("плазма — %1", "plasma — %1").arg(parts.join(QLatin1String(", ")));
    }
    // A file profile without a name does not end here but goes on to the formula and material
    // tests.
    if (shape.epsProfile && shape.epsFromFile && !shape.epsFileName().isEmpty())
        return ::tr("распределение eps из файла %1.eps", "eps distribution from file %1.eps")
            .arg(shape.epsFileName());
    if (shape.hasEpsProfile())
        return ::tr("eps по формуле: %1", "eps by formula: %1").arg(shape.epsFormula);
    // The increment is what the dielectric adds to 1, so eps = 4 is shown with 3 and eps = 1 with
    // 0.
    if (shape.material == 3)
        return ::tr("диэлектрик, eps = %1 (в файл уйдёт добавка %2)",
                    "dielectric, eps = %1 (the file gets the increment %2)")
            .arg(taskNumber(shape.eps), taskNumber(shape.eps - 1));
    return ::tr("%1 (контур)", "%1 (contour)").arg(tpl::materialName(shape.material));
}

QString portStatusText(const tpl::Project &project, const tpl::Port &port)
{
    if (!port.active)
        return ::tr("пассивный — только принимает", "passive — receive only");
    // A port fed from a signal file is described by that signal alone; its pulse setting is not
    // looked at.
    if (port.signalSource == 1)
        return ::tr("АКТИВНЫЙ, падающая волна из файла %1.sig: %2 — %3",
                    "ACTIVE, incident wave from file %1.sig: %2 — %3")
            .arg(tpl::sigFileBaseName(project, port), tpl::signalKindName(port.signal.kind),
                 tpl::signalSummary(port.signal));
    switch (port.pulse) {
    case 1:
        return ::tr("АКТИВНЫЙ, гауссов импульс, длительность %1 нс, центр %2 нс",
                    "ACTIVE, Gaussian pulse, duration %1 ns, center %2 ns")
            .arg(taskNumber(port.pulseDuration), taskNumber(port.pulseCentre));
    case 2:
        return ::tr("АКТИВНЫЙ, прямоугольный импульс %1 нс", "ACTIVE, rectangular pulse %1 ns")
            .arg(taskNumber(port.pulseDuration));
    case 0:
        return ::tr("АКТИВНЫЙ, непрерывный, амплитуда %1", "ACTIVE, continuous, amplitude %1")
            .arg(taskNumber(port.amp));
    default:
        return QString();
    }
}

// showSummary() compares the result with the text last shown to avoid a new layout, so the same
// input has to give the same text; a clock time or counter in it would defeat that.
QString taskSummaryText(const tpl::Project &project, const tpl::Issues &issues,
                        const QList<tpl::TaskFile> &tasks)
{
    QString text;
    appendLine(text, ::tr("ЗАДАНИЕ: %1.tpl", "TASK: %1.tpl").arg(project.name));
    appendLine(text, ::tr("Ядро: %1", "Kernel: %1").arg(kernelText(project)));
    appendFileType(text, project, tasks);
    appendLine(text, QString());
    appendLine(text, ::tr("ОБЛАСТЬ: X %1...%2 мм,  Y %3...%4 мм", "DOMAIN: X %1...%2 mm,  Y %3...%4 mm")
                         .arg(taskNumber(project.xMin), taskNumber(project.xMax), taskNumber(project.yMin),
                              taskNumber(project.yMax)));
    appendLine(text, ::tr("Шаг сетки: %1 мм    Время счёта: %2 нс", "Grid step: %1 mm    Run time: %2 ns")
                         .arg(taskNumber(project.delta), taskNumber(project.runTime)));
    appendLine(text, QString());
    const QList<double> &f = project.frequencies;
    // An empty list prints no frequency line, provided isFrequencyRange() is false for it, since
    // first() and last() need an element.
    if (f.size() == 1)
        appendLine(text, ::tr("ЧАСТОТА: %1 ГГц", "FREQUENCY: %1 GHz").arg(taskNumber(f.first())));
    else if (isFrequencyRange(f))
        appendLine(text, ::tr("ЧАСТОТЫ: %1...%2 ГГц, %3", "FREQUENCIES: %1...%2 GHz, %3")
                             .arg(taskNumber(f.first()), taskNumber(f.last()),
                                  tpl::pointCountText(int(f.size()))));
    else if (f.size() > 1)
        appendLine(text, ::tr("ЧАСТОТЫ (список): %1 ГГц, %2", "FREQUENCIES (list): %1 GHz, %2")
                             .arg(frequencyListText(f), tpl::pointCountText(int(f.size()))));
    appendLine(text, QString());
    appendGeometry(text, project);
    appendLine(text, QString());
    appendPorts(text, project);
    appendLine(text, QString());
    appendOutput(text, project, tasks);
    appendSigFiles(text, project);
    appendLine(text, QString());
    appendLaunch(text, project, tasks);
    // Errors are left out although issues carries them; showIssues() lists them in the window. The
    // heading and its blank line appear only when there are warnings.
    if (!issues.warnings.isEmpty()) {
        appendLine(text, QString());
        appendLine(text, ::tr("НА ЧТО ОБРАТИТЬ ВНИМАНИЕ:", "WHAT TO PAY ATTENTION TO:"));
        for (const QString &w : issues.warnings)
            appendLine(text, QStringLiteral("  - %1").arg(w));
    }
    return text;
}
