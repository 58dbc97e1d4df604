/*
 * Works out the names of the result files a task will produce, without writing any of them. The
 * steps are first listed in order with the kinds of file each one writes; the public lists then
 * filter that list and drop repeated names. A rotation sweep replaces the variant, port and
 * frequency cases entirely, so it is tested first wherever names are collected. The same suffix
 * rules serve signal and pattern names, which keeps the two in step, and the clash search relies
 * on the same frequency tag.
 */
#include "outputnames.h"

#include "modelnames.h"
#include "stepspec.h"
#include "tplproject.h"

#include <QHash>

namespace tpl {

namespace {

// A tag is needed only to keep several frequencies apart, so a lone frequency, a value of zero or
// below, or a rotation sweep leaves the name without one.
bool takesFrequencyTag(const Project &project, double frequency)
{
    return frequency > 0 && project.frequencies.size() > 1 && !rotationSweepApplies(project);
}

QString variantSuffix(const Variant *variant)
{
    if (variant && !variant->suffix.isEmpty())
        return QLatin1Char('_') + variant->suffix;
    return QString();
}

QString caseSuffix(const Project &project, const Variant *variant, int excitedPort,
                   double frequency)
{
    // The order is variant, port, frequency: suffix "thin", port number 2 and 2.45 GHz of several
    // give "_thin_p2_f2p45". A port id below 0 means no single port is excited and adds nothing.
    QString suffix = variantSuffix(variant);
    if (excitedPort >= 0)
        suffix += QStringLiteral("_p%1").arg(project.portNumber(excitedPort));
    if (takesFrequencyTag(project, frequency))
        suffix += QLatin1Char('_') + frequencyTag(frequency);
    return suffix;
}

// Steps whose names coincide write to the same file, so the lists show it once, at its first
// place.
void appendOnce(QStringList &names, const QString &name)
{
    if (!names.contains(name))
        names.append(name);
}

// What the kernel writes under one step's FILE name besides its port
// signals.
struct StepFiles
{
    QString name;
    bool topology = false; // name.tt
    bool fields = false;   // name.ex, name.ey and name.hz
};

// Every step of the task in step order, as the writer of the given form
// writes it.
QList<StepFiles> stepFiles(const Project &project, bool macroSteps)
{
    // The form of the task changes only the topology flag; names and field flags come out the same
    // for both forms.
    QList<StepFiles> steps;
    const bool everyField = project.fieldExport == 2;
    const bool firstField = project.fieldExport == 1;
    if (rotationSweepApplies(project)) {
        // The reference step never writes field frames.
        if (project.referenceStep)
            steps.append({referenceStepSpec(project).fileName, project.topology, false});
        // With fieldExport 1 the frames belong to the first angle, even when a reference step
        // stands before it.
        for (qsizetype i = 0; i < project.angles.size(); ++i) {
            steps.append({rotationStepSpec(project, project.angles.at(i)).fileName, project.topology,
                          everyField || (firstField && i == 0)});
        }
        return steps;
    }
    for (const StepCase &stepCase : stepCases(project)) {
        for (qsizetype i = 0; i < project.frequencies.size(); ++i) {
            const double f = project.frequencies.at(i);
            // The arguments are evaluated before the append, so steps.isEmpty() is true for the
            // very first step alone: fieldExport 1 gives frames once per task, not once per case.
            // The written-out topology, by contrast, starts again with i == 0 in each case.
            steps.append({caseFileName(project, stepCase.variant, stepCase.excitedPort, f),
                          project.topology && (macroSteps || i == 0),
                          everyField || (firstField && steps.isEmpty())});
        }
    }
    return steps;
}

// The names of the steps that write the wanted files (all steps without a
// wish), each once, in step order.
QStringList stepNames(const QList<StepFiles> &steps, bool StepFiles::*wanted)
{
    // `wanted` points to one of the bool members of StepFiles; a null pointer selects every step.
    QStringList names;
    for (const StepFiles &step : steps) {
        if (!wanted || step.*wanted)
            appendOnce(names, step.name);
    }
    return names;
}

} // namespace

QString caseFileName(const Project &project, const Variant *variant, int excitedPort,
                     double frequency)
{
    return project.signalFile + caseSuffix(project, variant, excitedPort, frequency);
}

QString casePatternName(const Project &project, const Variant *variant, int excitedPort,
                        double frequency)
{
    return project.patternFile + caseSuffix(project, variant, excitedPort, frequency);
}

QString variantSMatrixName(const Project &project, const Variant *variant)
{
    return project.sMatrixFile + variantSuffix(variant);
}

QString rotationSMatrixName(const Project &project, double angle)
{
    return project.sMatrixFile + QLatin1Char('_') + angleTag(angle);
}

QStringList sMatrixFileNames(const Project &project)
{
    // No port or frequency enters these names: all steps of one variant append to one file. A
    // rotation sweep has a file per angle tag instead, plus "_ref" for the reference step.
    QStringList names;
    if (!project.sMatrixOn || project.sMatrixFile.isEmpty())
        return names;
    if (rotationSweepApplies(project)) {
        if (project.referenceStep)
            names.append(project.sMatrixFile + QLatin1String("_ref"));
        for (double angle : project.angles)
            appendOnce(names, rotationSMatrixName(project, angle));
        return names;
    }
    if (!project.variants.isEmpty()) {
        for (const Variant &variant : project.variants)
            appendOnce(names, variantSMatrixName(project, &variant));
        return names;
    }
    names.append(project.sMatrixFile);
    return names;
}

QStringList signalFileNames(const Project &project)
{
    return stepNames(stepFiles(project, false), nullptr);
}

QStringList topologyFileNames(const Project &project, bool macroSteps)
{
    return stepNames(stepFiles(project, macroSteps), &StepFiles::topology);
}

QStringList fieldFileNames(const Project &project)
{
    return stepNames(stepFiles(project, false), &StepFiles::fields);
}

QList<FrequencyNameClash> frequencyNameClashes(const Project &project)
{
    QList<FrequencyNameClash> clashes;
    // A rotation sweep runs at the first frequency only.
    if (rotationSweepApplies(project))
        return clashes;

    const QList<double> &all = project.frequencies;
    const int parts = project.partCount();
    const qsizetype perPart = parts > 1 ? project.freqsPerTask : all.size();
    for (int part = 0; part < parts; ++part) {
        // mid stops at the end of the list, so the last part may be shorter: 10 frequencies at 4
        // per part give slices of 4, 4 and 2.
        const QList<double> slice = all.mid(part * perPart, perPart);
        // One frequency in a task takes no tag, so it cannot clash.
        if (slice.size() < 2)
            continue;
        QList<FrequencyNameClash> groups;
        // Maps a tag to an index in `groups`; an index stays valid when the list grows, where a
        // pointer to an element might not.
        QHash<QString, qsizetype> groupOfTag;
        for (double f : slice) {
            // Values of zero or below carry no tag, so they all fall into the group of the empty
            // tag and clash with one another.
            const QString tag = f > 0 ? frequencyTag(f) : QString();
            const auto it = groupOfTag.constFind(tag);
            if (it == groupOfTag.constEnd()) {
                groupOfTag.insert(tag, groups.size());
                groups.append(FrequencyNameClash{tag, {f}});
            } else {
                groups[*it].frequencies.append(f);
            }
        }
        for (const FrequencyNameClash &group : groups) {
            if (group.frequencies.size() > 1)
                clashes.append(group);
        }
    }
    return clashes;
}

} // namespace tpl
