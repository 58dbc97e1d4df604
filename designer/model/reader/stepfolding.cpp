/*
 * Merges the step models of one task into a single project. Shapes and ports that agree between
 * steps become one project entry, while differences between steps become frequencies, a queue of
 * excited ports, variants or a rotation sweep. The passes in foldSteps build on each other: shapes
 * and ports are folded first because that gives out the ids the later passes compare, and Folded
 * carries those ids per step. Excitation comes before variants, whose file names are stripped
 * according to the queue, and the base name found there feeds the outputs. Differences the project
 * cannot express end as warnings in messages.
 */
#include "stepfolding.h"

#include "commentnames.h"
#include "language.h"
#include "porteps.h"
#include "readercontext.h"
#include "shapegeometry.h"
#include "tplnumbers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tpl {

namespace {

// Twelve significant digits let values that differ only by rounding give the same key text: 0.1 +
// 0.2 and 0.3 both become 0.3.
QString number12(double value)
{
    return cFormat(value, 'g', 12);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Two step shapes are one project shape when their geometry and what the
// kernel computes from them agree; names, sides and plasma formulas do not
// take part.
QString shapeKey(const Shape &s)
{
    QStringList parts;
    // The permittivity file counts only when it is in use. A file name merely kept beside a value
    // does not split a shape in two; foldShapesAndPorts carries such a name over to the held
    // shape.
    parts << shapeGeometryKey(s) << QString::number(s.material) << number12(s.eps)
          << s.epsFormula << (s.epsFromFile ? s.epsFile : QString());
    // Two empty parts keep a shape without its own origin apart from one whose origin is 0, 0, and
    // keep the later parts at the same places in the key.
    if (s.ownOrigin)
        parts << number12(s.origin.x()) << number12(s.origin.y());
    else
        parts << QString() << QString();
    // Here and in the next lines the values take part even when their flag is off, so shapes that
    // differ only in a switched-off value stay separate.
    parts << flag(s.nOn) << number12(s.nValue) << s.nFile;
    parts << flag(s.bOn) << number12(s.bValue) << s.bFile;
    parts << flag(s.yOn) << number12(s.yValue) << s.yFile;
    parts << flag(s.sigmaOn) << number12(s.sigmaValue);
    return parts.join(QLatin1Char('|'));
}

QString portKey(const Port &p)
{
    // NaN marks a port without its own plane, whatever planePos holds. The keys are compared as
    // text, so two such ports match although NaN is unequal to itself as a number.
    const double plane = p.ownPlanePos ? p.planePos : std::numeric_limits<double>::quiet_NaN();
    // Excitation and permittivity stay out of the key: a port that is passive in one step and
    // active in another must still be one project port.
    return QStringList{QString::number(p.side), number12(p.apertureFrom), number12(p.apertureTo),
                       number12(plane), QString::number(p.waveType)}
        .join(QLatin1Char('|'));
}

// Removes the whole run at the chosen end, so "a__" becomes "a" and a text of underscores alone
// becomes empty; callers have to handle the empty result.
QString trimUnderscores(QString text, bool atEnd)
{
    const QLatin1Char underscore('_');
    if (atEnd) {
        while (text.endsWith(underscore))
            text.chop(1);
    } else {
        while (text.startsWith(underscore))
            text.remove(0, 1);
    }
    return text;
}

// The common beginning of the names without its final "_", or the first
// name when they share none; one name is itself.
QString sharedName(const QStringList &names)
{
    if (names.size() < 2)
        return names.value(0);
    const QString prefix = trimUnderscores(commonPrefix(names), true);
    return prefix.isEmpty() ? names.first() : prefix;
}

// Sorted id lists grouped in file order: the group of each list and the
// groups' lists.
struct Groups
{
    QList<int> ofStep;
    QList<QList<int>> lists;
};

// Each list is sorted first, so order within a step does not matter, but repeated ids do. The
// lists {2,1}, {3}, {1,2} give the groups {1,2} and {3}, with ofStep 0, 1, 0.
Groups groupLists(QList<QList<int>> lists)
{
    Groups g;
    for (QList<int> &list : lists) {
        std::sort(list.begin(), list.end());
        qsizetype i = g.lists.indexOf(list);
        if (i < 0) {
            i = g.lists.size();
            g.lists.append(list);
        }
        g.ofStep.append(int(i));
    }
    return g;
}

// A port written passive in its first step carries no excitation there; a
// later step that excites it does.
void takeExcitation(Port &held, const Port &from)
{
    // The id, name and active flag of the held port are left alone; foldExcitation sets active
    // later from the collected ids.
    held.signalSource = from.signalSource;
    held.pulse = from.pulse;
    held.amp = from.amp;
    held.phase = from.phase;
    held.pulseCentre = from.pulseCentre;
    held.pulseDuration = from.pulseDuration;
    held.signal = from.signal;
    held.sigName = from.sigName;
}

// Block numbers shared by shapes and ports: a clashing one gets the next
// number above every number given so far.
class Numbering
{
public:
    // The first to ask for a number keeps it. The ids 1, 1, 5, 2 come out as 1, 2, 5, 6: the last
    // 2 clashes with the number handed out in place of the second 1.
    int give(int id, QMap<int, int> &clashes)
    {
        int number = id;
        if (m_used.contains(id)) {
            ++clashes[id];
            number = m_counter + 1;
        }
        m_used.insert(number);
        m_counter = std::max(m_counter, number);
        return number;
    }

    // Requested number to count of clashes. The first holder is not counted, which is why the
    // shape warning adds one.
    QMap<int, int> shapeClashes;
    QMap<int, int> portClashes;

private:
    QSet<int> m_used;
    int m_counter = 0;
};

// W as one step wrote it for a project port.
struct StepPortEps
{
    // Index into the step models, not the place in fold order, so it can look up variantOfStep.
    qsizetype step;
    PortEpsReading reading;
};

struct Folded
{
    // Indexed by step as in the models. The ids are those of the project, after any renumbering.
    QList<QList<int>> shapesOfStep;
    QList<QList<int>> activeOfStep;
    QList<int> rotated;
    // Every port of every step, in fold order.
    QList<StepPortEps> portEps;
    // The variant of each step, -1 where the task has none.
    QList<int> variantOfStep;
};

// Walks the steps and looks up each shape and port by key, adding those not met before. The two
// index maps hold positions in project.shapes and project.ports, so they must be kept in step with
// every insertion there.
Folded foldShapesAndPorts(const QList<StepModel> &models, const FoldNames &names,
                          const SweepHeader *rotation, Project &project, QStringList &messages)
{
    const qsizetype n = models.size();
    QList<qsizetype> order;
    for (qsizetype i = 0; i < n; ++i)
        order.append(i);
    // The reference step lacks the object: folded last, it cannot decide
    // where the object's shapes stand.
    if (rotation && rotation->referenceStep && n > 1)
        order.append(order.takeFirst());

    Folded f;
    f.shapesOfStep.resize(n);
    f.activeOfStep.resize(n);
    Numbering numbers;
    QHash<QString, qsizetype> shapeIndex;
    QHash<QString, qsizetype> portIndex;
    QSet<qsizetype> excited; // ports whose excitation came from a step that excites them
    for (qsizetype s : order) {
        const StepModel &model = models.at(s);
        // Position of the step's previous shape in the project. Starting at -1 puts a new first
        // shape at the front.
        qsizetype p = -1;
        for (const Shape &shape : model.shapes) {
            const QString key = shapeKey(shape);
            const auto found = shapeIndex.constFind(key);
            if (found != shapeIndex.constEnd()) {
                p = found.value();
                Shape &held = project.shapes[p];
                // The key ignored this name, so the held shape may lack one that a later step
                // gives. A name already held is not replaced.
                if (held.epsFile.isEmpty() && !shape.epsFromFile && !shape.epsFile.isEmpty())
                    held.epsFile = shape.epsFile;
            } else {
                Shape copy = shape;
                copy.id = numbers.give(shape.id, numbers.shapeClashes);
                // Names are looked up by the number written in the step, so a shape that was given
                // another number still finds its name.
                copy.name = names.blocks.value(shape.id);
                if (copy.name.isEmpty())
                    copy.name = tr("фигура %1", "shape %1").arg(copy.id);
                // Inserting moves the following shapes up by one, so their stored positions must
                // follow. With A, B, C at 0, 1, 2, a step A, X, C matches A at 0 and puts X at 1;
                // B and C move to 2 and 3, where C is then found.
                for (auto it = shapeIndex.begin(); it != shapeIndex.end(); ++it) {
                    if (it.value() >= p + 1)
                        ++it.value();
                }
                project.shapes.insert(p + 1, copy);
                shapeIndex.insert(key, ++p);
            }
            const int id = project.shapes.at(p).id;
            f.shapesOfStep[s].append(id);
            // The sweep header lists block numbers as the steps write them, hence the test on
            // shape.id, while the collected ids are the project's. The same shape recurs from step
            // to step and must be listed once.
            if (rotation && rotation->blocks.contains(shape.id) && !f.rotated.contains(id))
                f.rotated.append(id);
        }
        // Two ports of one step in one place are two ports: the n-th of a
        // place matches the n-th of that place in another step.
        QHash<QString, int> placeCount;
        for (const Port &port : model.ports) {
            QString key = portKey(port);
            key += QLatin1Char('#') + QString::number(placeCount[key]++);
            auto found = portIndex.constFind(key);
            if (found == portIndex.constEnd()) {
                Port copy = port;
                // Ports draw from the same numbers as shapes. Within a step the shapes were served
                // first, so there a port gives way to a shape.
                copy.id = numbers.give(port.id, numbers.portClashes);
                copy.name = names.blocks.value(port.id);
                if (copy.name.isEmpty())
                    copy.name = tr("вход %1", "port %1").arg(project.ports.size() + 1);
                // The size before the append is the position the new port will take, so the index
                // entry has to be made first.
                found = portIndex.insert(key, project.ports.size());
                project.ports.append(copy);
            }
            // Recorded for repeated ports too, since the steps may give different values. The
            // variant is still unknown here, and foldSteps replaces the -1.
            f.portEps.append(StepPortEps{s, {found.value(), -1, port.eps}});
            if (port.active) {
                Port &held = project.ports[found.value()];
                // The first step in fold order that excites the port decides its excitation; later
                // ones only add to the active list.
                if (!excited.contains(found.value())) {
                    takeExcitation(held, port);
                    excited.insert(found.value());
                }
                f.activeOfStep[s].append(held.id);
            }
        }
    }

    for (auto it = numbers.shapeClashes.cbegin(); it != numbers.shapeClashes.cend(); ++it) {
        addWarning(messages,
             "номер блока %1 занят %2 разными фигурами — всем, кроме первой, выданы свободные "
             "номера. На расчёт это не влияет: номер блока произвольный, важна лишь уникальность",
             "block number %1 is used by %2 different shapes - all but the first were given free "
             "numbers. This does not affect the computation: the block number is arbitrary, only "
             "uniqueness matters",
             {QString::number(it.key()), QString::number(it.value() + 1)});
    }
    for (auto it = numbers.portClashes.cbegin(); it != numbers.portClashes.cend(); ++it) {
        addWarning(messages,
             "номер блока %1 занят и фигурой, и входом (%2 раза) — входу выдан свободный номер",
             "block number %1 is used both by a shape and by a port (%2 times) - the port was "
             "given a free number",
             {QString::number(it.key()), QString::number(it.value())});
    }
    return f;
}

// Steps with active ports {1}, {2}, {1} form two groups and give the queue 1, 2. With the same set
// in all steps no queue is made. A step without active ports counts as a set of size zero and so
// rules the queue out.
void foldExcitation(const QList<QList<int>> &activeOfStep, Project &project,
                    QStringList &messages)
{
    const Groups groups = groupLists(activeOfStep);
    if (groups.lists.size() > 1) {
        const bool onePerStep = std::all_of(groups.lists.cbegin(), groups.lists.cend(),
                                            [](const QList<int> &l) { return l.size() == 1; });
        if (onePerStep) {
            for (const QList<int> &list : groups.lists)
                project.excitedPorts.append(list.first());
        } else {
            addWarning(messages,
                 "шаги отличаются набором активных входов, но не по одному входу на шаг — очередь "
                 "возбуждений не восстановлена, взят первый шаг",
                 "the steps differ in the set of active ports, but not one port per step - the "
                 "excitation queue is not restored, the first step is taken");
        }
    }
    // The active flags follow the first step even when a queue was made; value(0) gives an empty
    // list when there are no steps.
    const QList<int> first = groups.lists.value(0);
    for (Port &port : project.ports)
        port.active = first.contains(port.id);
}

// The base name of the outputs; variants when the steps compute different
// sets of shapes, or the rotation sweep.
QString foldVariants(const QList<StepModel> &models, Folded &f, const FoldNames &names,
                     const SweepHeader *rotation, Project &project, QStringList &messages)
{
    const Groups groups = groupLists(f.shapesOfStep);
    f.variantOfStep = QList<int>(models.size(), -1);
    QStringList groupNames;
    groupNames.resize(groups.lists.size());
    // Going backwards lets the first step of each group write last, so its file name is the one
    // that stays.
    for (qsizetype s = models.size() - 1; s >= 0; --s) {
        QString name = stripFrequencySuffix(models.at(s).signalFile, models.at(s).freq);
        if (project.excitedPorts.size() > 1)
            name = stripPortSuffix(name);
        groupNames[groups.ofStep.at(s)] = name;
    }
    QString base = groupNames.value(0);

    if (rotation) {
        project.rotationOn = true;
        project.rotatedShapes = f.rotated;
        // The automatic centre is asked for with the rotated shapes already set, then compared
        // with the header's pivot. Automatic mode remains on only when the two lie less than 1e-6
        // apart.
        project.autoPivot = true;
        const QPointF centre = project.rotationPivot();
        project.pivot = rotation->pivot;
        project.autoPivot = std::hypot(centre.x() - rotation->pivot.x(),
                                       centre.y() - rotation->pivot.y()) < 1e-6;
        project.angles = rotation->angles;
        project.referenceStep = rotation->referenceStep;
        QStringList files;
        for (const StepModel &model : models)
            files.append(stripRotationSuffix(model.signalFile));
        const QString prefix = trimUnderscores(commonPrefix(files), true);
        // A sweep returns before any variants are made, so variantOfStep stays -1 for its steps
        // even if their shape sets differ.
        return prefix.isEmpty() ? base : prefix;
    }
    if (groups.lists.size() < 2)
        return base;

    // The names "job_a" and "job_b" give the base "job" and the tags "a" and "b". With "job" and
    // "job_b" the first tag would be empty, so both get numbered labels and the base stays the
    // first group's name.
    const QString prefix = trimUnderscores(commonPrefix(groupNames), true);
    QStringList tags;
    for (const QString &name : groupNames)
        tags.append(trimUnderscores(name.mid(prefix.size()), false));
    const bool tagsUsable = !tags.contains(QString())
        && QSet<QString>(tags.cbegin(), tags.cend()).size() == tags.size();
    if (!prefix.isEmpty() && tagsUsable) {
        base = prefix;
    } else {
        for (qsizetype i = 0; i < tags.size(); ++i)
            tags[i] = QStringLiteral("v%1").arg(i + 1);
        addWarning(messages,
             "шаги считают разные наборы фигур; имена файлов не дают понять, как называются "
             "варианты — им выданы метки v1, v2, …",
             "the steps compute different sets of shapes; the file names do not tell what the "
             "variants are called - they were given the labels v1, v2, ...");
    }
    // Given names are matched to the groups by position, which makes sense only when the counts
    // agree; otherwise the tags serve as names.
    const bool named = names.variants.size() == groups.lists.size();
    for (qsizetype g = 0; g < groups.lists.size(); ++g) {
        Variant v;
        v.name = named ? names.variants.at(g) : tags.at(g);
        v.suffix = tags.at(g);
        for (const Shape &shape : project.shapes) {
            if (!groups.lists.at(g).contains(shape.id))
                v.disabledShapes.append(shape.id);
        }
        project.variants.append(v);
    }
    f.variantOfStep = groups.ofStep;
    return base;
}

// Returns 0 for nowhere, 1 for the first step and 2 for all steps. The order of the tests matters:
// a lone step that exports its fields gives 2, not 1.
int fieldExportOf(const QList<StepModel> &models, const SweepHeader *rotation,
                  QStringList &messages)
{
    const qsizetype n = models.size();
    const qsizetype m = std::count_if(models.cbegin(), models.cend(),
                                      [](const StepModel &s) { return s.fields; });
    const bool withReference = rotation && rotation->referenceStep;
    if (m == 0)
        return 0;
    if (m == n)
        return 2;
    // With a reference step in front, the first step that holds the object is the second one, so
    // an export there also counts as "first".
    if (m == 1 && (models.first().fields || (withReference && n > 1 && models.at(1).fields)))
        return 1;
    // The reference step may go without fields: four exports in five steps still mean "at every
    // step" when the missing one is the reference.
    if (withReference && m == n - 1 && !models.first().fields)
        return 2;
    addWarning(messages,
         "поля выгружаются на %1 шагах из %2 — модель знает только «нигде», «на первом» и «на "
         "всех», выбрано «на всех»",
         "fields are exported at %1 of %2 steps - the model knows only \"nowhere\", \"only at the "
         "first step\" and \"at every step\"; \"at every step\" is selected",
         {QString::number(m), QString::number(n)});
    return 2;
}

void foldOutputs(const QList<StepModel> &models, const SweepHeader *rotation,
                 const QString &base, Project &project, QStringList &messages)
{
    project.signalFile = base;
    project.topology = std::any_of(models.cbegin(), models.cend(),
                                   [](const StepModel &s) { return s.topology; });
    project.fieldExport = fieldExportOf(models, rotation, messages);

    const StepModel *firstMatrix = nullptr;
    const StepModel *firstWindow = nullptr;
    bool withoutWindow = false;
    const StepModel *firstPattern = nullptr;
    QStringList matrixNames;
    QStringList patternNames;
    for (const StepModel &model : models) {
        if (model.sMatrix) {
            if (!firstMatrix)
                firstMatrix = &model;
            if (!firstWindow && !model.sMatrixNoWindow)
                firstWindow = &model;
            withoutWindow = withoutWindow || model.sMatrixNoWindow;
            const QString name =
                rotation ? stripRotationSuffix(model.sMatrixName) : model.sMatrixName;
            if (!matrixNames.contains(name))
                matrixNames.append(name);
        }
        if (model.fieldDistribution) {
            if (!firstPattern)
                firstPattern = &model;
            // Sweep names differ by their rotation suffix, others by their port suffix; with it
            // removed, names that agree are collected once.
            const QString name = rotation ? stripRotationSuffix(model.fieldDistributionName)
                                          : stripPortSuffix(model.fieldDistributionName);
            if (!patternNames.contains(name))
                patternNames.append(name);
        }
    }

    project.sMatrixOn = firstMatrix != nullptr;
    if (firstMatrix) {
        project.sMatrixFile = sharedName(matrixNames);
        // A step fed from a signal file records over its whole signal while
        // the other steps of a sweep keep the window.
        project.sMatrixLimitWideband = !withoutWindow;
        // When no step has a window, the project keeps the limits it had before.
        if (firstWindow) {
            project.sMatrixFrom = firstWindow->sMatrixFrom;
            project.sMatrixTo = firstWindow->sMatrixTo;
        }
        if (withoutWindow && !project.hasSignalFiles()) {
            addWarning(messages,
                 "SMATRIX без окна T_min; T_max законен только при входе с файлом сигнала — в "
                 "одночастотном режиме ядро такой шаг отвергнет. При сохранении будет "
                 "записано окно со страницы «Вывод данных»",
                 "SMATRIX without a T_min; T_max window is valid only for a port with a "
                 "signal file - in single-frequency mode the kernel will reject such a step. "
                 "When saving, the window from the \"Output\" page will be written");
        }
    }

    project.patternOn = firstPattern != nullptr;
    if (firstPattern) {
        // Unlike in sharedName, a single name is trimmed here as well.
        const QString prefix = trimUnderscores(commonPrefix(patternNames), true);
        project.patternFile = prefix.isEmpty() ? patternNames.first() : prefix;
        project.patternFrom = firstPattern->patternFrom;
        project.patternTo = firstPattern->patternTo;
    }

    if (project.signalFile.isEmpty()) {
        addWarning(messages, "в #OUTPUT не нашлось строки FILE — имя файла сигналов пусто",
             "#OUTPUT has no FILE line - the signal file name is empty");
    }
}

} // namespace

void foldSteps(const QList<StepModel> &models, const FoldNames &names,
               const SweepHeader *rotation, Project &project, QStringList &messages)
{
    Folded f = foldShapesAndPorts(models, names, rotation, project, messages);

    for (const StepModel &model : models) {
        // Frequencies closer than 1e-9 count as one and the first met is kept, so the list follows
        // the order of the steps without repeats.
        const bool known = std::any_of(project.frequencies.cbegin(), project.frequencies.cend(),
                                       [&](double g) { return std::fabs(g - model.freq) < 1e-9; });
        if (!known)
            project.frequencies.append(model.freq);
    }

    foldExcitation(f.activeOfStep, project, messages);
    const QString base = foldVariants(models, f, names, rotation, project, messages);
    foldOutputs(models, rotation, base, project, messages);
    // Only the project name falls back to "task"; the signal file name stays empty and has been
    // warned about.
    project.name = base.isEmpty() ? QStringLiteral("task") : base;

    QList<PortEpsReading> readings;
    for (StepPortEps e : f.portEps) {
        // The variants are known only after foldVariants, so the readings gathered during the
        // shape and port pass get theirs here, before settlePortEps receives them all together.
        e.reading.variant = f.variantOfStep.at(e.step);
        readings.append(e.reading);
    }
    settlePortEps(project, readings, messages);
}

} // namespace tpl
