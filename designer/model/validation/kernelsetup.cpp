#include "kernelsetup.h"

#include "checktext.h"
#include "issues.h"
#include "kernelgrid.h"
#include "language.h"
#include "modelnames.h"
#include "taskfiles.h"
#include "cp1251.h"
#include "topologywriter.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "umxblockplacement.h"
#include "umxportgrid.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indan.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

namespace tpl {

using check::fill;

namespace {

// The shape or port each written block number belongs to; extra blocks of
// a shape are numbered over the whole project, rotated ones as any angle
// writes them.
QHash<int, int> blockOwners(const Project &project)
{
    QHash<int, int> owners;
    const QList<QString> angles = project.isRotationSweep() ? QList<QString>{QString(), QStringLiteral("0")}
                                                            : QList<QString>{QString()};
    for (const QString &angle : angles) {
        for (const TopologyBlock &block : writeTopology(project, false, nullptr, -1, {}, angle, false))
            owners.insert(block.id, block.ownerId);
    }
    return owners;
}

// A step's blocks as its set-up reads them, with its grid, as one text:
// steps that share it share every placement.
std::string geometryKey(const CUmxQZH_IndanParam &param, const CUmxQZH_BlockList *block)
{
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    std::string key;
    auto put = [&key](double value) { key.append(reinterpret_cast<const char *>(&value), sizeof value); };
    put(xMin), put(xMax), put(yMin), put(yMax), put(param.GetDelta());
    for (; block && block->GetNumber() != 0; block = block->GetNext()) {
        key += block->GetTypeName();
        put(block->GetNumber()), put(block->GetType()), put(block->GetX0()), put(block->GetY0());
        put(block->GetMin1()), put(block->GetMax1()), put(block->GetMin2()), put(block->GetMax2());
        for (int k = 0; k < block->GetPointCount(); ++k)
            put(block->GetPointsX()[k]), put(block->GetPointsY()[k]);
    }
    return key;
}

// A scratch copy read once: plain writes, no flush to the disk.
bool writeScratchFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(toCp1251(text)) >= 0;
}

bool writeScratchTask(const QString &folder, const TaskFile &task, QString &path)
{
    path = QDir(folder).filePath(task.name + QStringLiteral(".tpl"));
    if (!writeScratchFile(path, task.taskText))
        return false;
    return task.stepFileName.isEmpty() || writeScratchFile(QDir(folder).filePath(task.stepFileName), task.stepText);
}

QString shapeError(const Project &project, const Shape &shape, const KernelBlockOutcome &outcome)
{
    const QString name = shapeDisplayName(shape);
    const QString delta = formatReal(project.delta);
    switch (outcome.placement) {
    case umxsetup::PLACE_X_ORDER:
    case umxsetup::PLACE_Y_ORDER: {
        const KernelGridSide x = kernelGridSide(project, true);
        const KernelGridSide y = kernelGridSide(project, false);
        return fill(::tr("«%1» не попадает на сетку ядра (%2...%3 × %4...%5 мм): ядро остановит шаг, "
                         "S-матрица шага останется нулевой. Перенесите фигуру в счётную область или "
                         "удалите её",
                         "'%1' does not reach the kernel's grid (%2...%3 x %4...%5 mm): the kernel will "
                         "stop the step and its S-matrix stays zero. Move the shape into the "
                         "computational domain or delete it"),
                    {name, formatReal(x.minimum / kKernelMetresPerMm), formatReal(x.end / kKernelMetresPerMm),
                     formatReal(y.minimum / kKernelMetresPerMm), formatReal(y.end / kKernelMetresPerMm)});
    }
    case umxsetup::PLACE_X_THIN:
    case umxsetup::PLACE_Y_THIN: {
        const bool alongX = outcome.placement == umxsetup::PLACE_X_THIN;
        return fill(::tr("«%1» слишком тонок по %2 для ядра: ядро держит магнитную стенку и "
                         "поглотитель на шаг от нижних краёв своей сетки (поглотитель — на два шага от "
                         "верхних) и требует, чтобы между их краями оставалось не меньше двух шагов "
                         "(2*DELTA = %3 мм); иначе оно остановит шаг. Сделайте фигуру толще внутри "
                         "области или уменьшите DELTA",
                         "'%1' is too thin along %2 for the kernel: it keeps a magnetic wall and an "
                         "absorber one step off the lower edges of its grid (an absorber two steps off "
                         "the upper ones) and needs at least two steps (2*DELTA = %3 mm) between their "
                         "edges; otherwise it stops the step. Make the shape thicker inside the domain "
                         "or make DELTA smaller"),
                    {name, alongX ? QStringLiteral("X") : QStringLiteral("Y"), formatReal(2 * project.delta)});
    }
    case umxsetup::PLACE_NO_NODES:
        return fill(::tr("«%1» не накрывает ни одного узла сетки ядра (DELTA %2 мм): ядро остановит "
                         "шаг. Увеличьте фигуру больше шага сетки, перенесите её в область или уменьшите "
                         "DELTA",
                         "'%1' covers no node of the kernel's grid (DELTA %2 mm): the kernel will stop "
                         "the step. Make the shape larger than a grid step, move it into the domain or "
                         "make DELTA smaller"),
                    {name, delta});
    case umxsetup::PLACE_BAD_POINTS:
        return fill(::tr("у «%1» меньше трёх точек контура: ядро остановит шаг",
                         "'%1' has fewer than three contour points: the kernel will stop the step"),
                    {name});
    case umxsetup::PLACE_TOO_MANY_NODES:
        return fill(::tr("«%1» слишком велик для одного блока ядра: ядро остановит шаг. Уменьшите "
                         "фигуру или увеличьте DELTA",
                         "'%1' is too large for one kernel block: the kernel will stop the step. Make "
                         "the shape smaller or DELTA larger"),
                    {name});
    default:
        return fill(::tr("«%1» лежит так далеко от сетки ядра (DELTA %2 мм), что ядро не сможет его "
                         "разместить и остановит шаг. Перенесите фигуру ближе к области",
                         "'%1' lies so far from the kernel's grid (DELTA %2 mm) that the kernel cannot "
                         "place it and will stop the step. Move the shape closer to the domain"),
                    {name, delta});
    }
}

// Every contour point of the shape lies beyond the grid's half-step
// margin, with room for a digital edge's overshoot of one step: the kernel
// drops them all.
bool liesWhollyOffGrid(const Project &project, const Shape &shape)
{
    const KernelGridSide x = kernelGridSide(project, true);
    const KernelGridSide y = kernelGridSide(project, false);
    const Box b = shape.box();
    const double margin = 1.5 * x.delta;
    return kernelLength(b.xFrom) > x.end + margin || kernelLength(b.xTo) < x.minimum - margin
        || kernelLength(b.yFrom) > y.end + margin || kernelLength(b.yTo) < y.minimum - margin;
}

} // namespace

namespace {

KernelSetUp readSetUp(const Project &project, const TaskFile &task);

} // namespace

KernelSetUp kernelSetUp(const Project &project)
{
    if (!(project.delta > 0))
        return {};
    // Placements depend on the geometry of a step, not on its frequency, its
    // texts or the port it excites: one frequency and every port's own switch
    // leave one step for each variant or rotation angle, and a task that
    // differs from the last one checked only in what the placements ignore
    // is not read again.
    Project geometry = project;
    geometry.name = QStringLiteral("check");
    geometry.description.clear();
    geometry.frequencies = project.frequencies.mid(0, 1);
    geometry.splitTasks = false;
    geometry.excitedPorts.clear();
    geometry.runTime = 1;
    geometry.signalFile = geometry.sMatrixFile = geometry.patternFile = geometry.name;
    const QList<TaskFile> tasks = buildTaskFiles(geometry);
    if (tasks.isEmpty())
        return {};
    static QMutex lastLock;
    static QString lastText;
    static KernelSetUp lastSetUp;
    const QString text = tasks.first().taskText + QLatin1Char('\n') + tasks.first().stepText;
    {
        QMutexLocker lock(&lastLock);
        if (text == lastText)
            return lastSetUp;
    }
    const KernelSetUp setUp = readSetUp(project, tasks.first());
    QMutexLocker lock(&lastLock);
    lastText = text;
    lastSetUp = setUp;
    return setUp;
}

namespace {

KernelSetUp readSetUp(const Project &project, const TaskFile &task)
{
    KernelSetUp setUp;
    QTemporaryDir scratch;
    QString path;
    if (!scratch.isValid() || !writeScratchTask(scratch.path(), task, path))
        return setUp;
    const QHash<int, int> owners = blockOwners(project);
    const std::string taskPath = QFile::encodeName(path).toStdString();
    CUmxQZH_Indan reader;
    const int steps = reader.LoadTaskAndCountSteps(taskPath.c_str());
    if (steps <= 0 || reader.IsError())
        return setUp;
    setUp.read = true;
    QSet<QByteArray> seen;
    for (int step = 1; step <= steps; ++step) {
        // Steps in order: each #PARM goes over the previous ones as the
        // kernel's ReadParm lays them one over another.
        reader.SetStep(step);
        reader.ReadParmOfStep(step);
        reader.ReadTopology();
        reader.ReadLinkList();
        if (reader.IsError()) {
            setUp.read = false;
            return setUp;
        }
        const CUmxQZH_IndanParam &param = reader.GetParam();
        const CUmxQZH_BlockList *first = reader.GetTopology().GetBlockList();
        const std::string key = geometryKey(param, first);
        const QByteArray geometry(key.data(), static_cast<qsizetype>(key.size()));
        if (seen.contains(geometry))
            continue;
        seen.insert(geometry);
        for (const CUmxQZH_BlockList *block = first; block && block->GetNumber() != 0; block = block->GetNext()) {
            const umxsetup::sBlockPlacement placed = umxsetup::PlaceBlock(*block, param);
            KernelBlockOutcome outcome;
            outcome.step = step;
            outcome.block = block->GetNumber();
            outcome.ownerId = owners.value(outcome.block, outcome.block);
            outcome.placement = placed.result;
            outcome.tooBig = placed.tooBig;
            outcome.dropsOutside = placed.dropsOutside;
            setUp.blocks.append(outcome);
        }
    }
    return setUp;
}

} // namespace

void checkShapesOnKernelGrid(const Project &project, Issues &issues)
{
    const KernelSetUp setUp = kernelSetUp(project);
    if (!setUp.read)
        return;
    QSet<int> stopped;
    QSet<int> placed;
    QList<const KernelBlockOutcome *> stops;
    for (const KernelBlockOutcome &outcome : setUp.blocks) {
        if (outcome.placement == umxsetup::PLACE_OK)
            placed.insert(outcome.ownerId);
        else if (!stopped.contains(outcome.ownerId)) {
            stopped.insert(outcome.ownerId);
            stops.append(&outcome);
        }
    }
    for (const KernelBlockOutcome *outcome : stops) {
        for (const Shape &shape : project.shapes) {
            if (shape.id == outcome->ownerId) {
                issues.errors.append(shapeError(project, shape, *outcome));
                break;
            }
        }
    }
    for (const Shape &shape : project.shapes) {
        if (stopped.contains(shape.id) || !placed.contains(shape.id))
            continue;
        // Advice where the kernel runs the band: thinner than this it
        // barely absorbs.
        if ((shape.material == 1 || shape.material == 2) && !check::hasPlasma(shape) && shape.kind == 0
            && (shape.x2 - shape.x1 <= 2 * project.delta || shape.y2 - shape.y1 <= 2 * project.delta)) {
            issues.warnings.append(fill(
                ::tr("«%1»: у магнитной стенки и поглотителя обе стороны должны быть больше 2*DELTA "
                     "(%2 мм)",
                     "'%1': both sides of a magnetic wall or absorber must be greater than 2*DELTA "
                     "(%2 mm)"),
                {shapeDisplayName(shape), formatReal(2 * project.delta)}));
        }
        const bool dropsOutside = std::any_of(setUp.blocks.cbegin(), setUp.blocks.cend(),
                                              [&shape](const KernelBlockOutcome &o) {
                                                  return o.ownerId == shape.id && o.dropsOutside;
                                              });
        if (dropsOutside && liesWhollyOffGrid(project, shape)) {
            issues.warnings.append(fill(::tr("«%1» целиком вне счётной области — в расчёт не попадёт",
                                             "'%1' lies entirely outside the computational domain - "
                                             "it will not enter the computation"),
                                        {shapeDisplayName(shape)}));
        }
    }
}

} // namespace tpl
