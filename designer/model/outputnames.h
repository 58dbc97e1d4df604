#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tpl {

struct Project;
struct Variant;

// Base names of a step's result files; the kernel adds the extensions.
QString caseFileName(const Project &project, const Variant *variant, int excitedPort,
                     double frequency);
QString casePatternName(const Project &project, const Variant *variant, int excitedPort,
                        double frequency);
QString variantSMatrixName(const Project &project, const Variant *variant);
QString rotationSMatrixName(const Project &project, double angle);

// The S-matrix files the task appends to, without ".s", each once.
QStringList sMatrixFileNames(const Project &project);
// The port-signal files the steps write (their FILE names, without ".t"),
// each once, in step order.
QStringList signalFileNames(const Project &project);

// The FILE names of the steps that write a topology (.tt), or field frames
// (.ex: the kernels of both modes write that one file), each once, in step
// order. The step-macro form asks for
// the topology in every step, the written-out form only in the first
// frequency of each case.
QStringList topologyFileNames(const Project &project, bool macroSteps);
QStringList fieldFileNames(const Project &project);

// Frequencies of one task whose result files get one name, so the later
// step overwrites the earlier one's signals, fields and pattern.
struct FrequencyNameClash
{
    QString tag;             // the shared name part, e.g. "f2p45"; empty when none is added
    QList<double> frequencies; // the clashing values, in list order
};

// Every group of two or more such frequencies, in the order of their first
// member. Pipeline parts are looked at one by one, as each is its own task.
QList<FrequencyNameClash> frequencyNameClashes(const Project &project);

} // namespace tpl
