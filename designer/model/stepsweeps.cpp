/*
 * Lays out a task file as a head, a list of step writers and an end line. Whatever depends on a
 * step's place, such as which step saves a formula map, is settled in file order while the list is
 * built and stored in each step's spec. The writers therefore do not depend on one another, and
 * joined can run them in parallel and still put the texts together in order.
 */
#include "stepsweeps.h"

#include "sidebyside.h"
#include "stepspec.h"
#include "taskwriter.h"
#include "tplnumbers.h"
#include "tplproject.h"

namespace tpl {

namespace {

// The step's comment, its lines and the blank line after it.
std::function<QString()> stepWriter(const Project &project, const QString &comment, const StepSpec &spec)
{
    // The comment and spec are copied, but the project is held by reference and spec.variant
    // points into it, so the project must outlive the writer unchanged.
    return [&project, comment, spec] {
        QString text = comment;
        text += writeStep(project, spec).join(QLatin1Char('\n'));
        text += QLatin1String("\n\n");
        return text;
    };
}

WrittenOutSteps rotationSteps(const Project &project)
{
    WrittenOutSteps out;
    out.head = writeTaskHeader(project) + QLatin1Char('\n');
    QSet<int> toSave = formulaEpsIds(project);
    if (project.referenceStep) {
        StepSpec spec = referenceStepSpec(project);
        spec.epsWriteIds = toSave;
        // The maps are handed out once: to the reference step if there is one, otherwise to the
        // first angle. Later steps get an empty set.
        toSave.clear();
        out.steps.append(stepWriter(project, referenceStepComment(), spec));
    }
    for (qsizetype i = 0; i < project.angles.size(); ++i) {
        const double angle = project.angles.at(i);
        StepSpec spec = rotationStepSpec(project, angle);
        spec.epsWriteIds = toSave;
        toSave.clear();
        // 2 exports fields at every angle, 1 at the first only; the reference step keeps them off.
        spec.fields = project.fieldExport == 2 || (project.fieldExport == 1 && i == 0);
        out.steps.append(stepWriter(project, rotationStepComment(angle), spec));
    }
    out.end = QStringLiteral("#EOF\n");
    return out;
}

} // namespace

QString WrittenOutSteps::joined() const
{
    // A sweep of many steps runs to tens of megabytes: the steps are written
    // side by side, each whole whatever the caller's stop flag says.
    QList<QString> written(steps.size());
    // Each call assigns only its own element of a list nobody else shares, so no lock is needed.
    forEachSideBySide(
        static_cast<size_t>(steps.size()), [&](size_t k) { written[qsizetype(k)] = steps.at(qsizetype(k))(); },
        false);
    // Summing the sizes first lets the text be allocated once.
    qsizetype size = head.size() + end.size();
    for (const QString &step : std::as_const(written))
        size += step.size();
    QString text;
    text.reserve(size);
    text += head;
    for (const QString &step : std::as_const(written))
        text += step;
    text += end;
    return text;
}

WrittenOutSteps writtenOutSteps(const Project &project)
{
    if (rotationSweepApplies(project))
        return rotationSteps(project);

    WrittenOutSteps out;
    out.head = writeTaskHeader(project) + QLatin1Char('\n');
    // Each formula map is saved by the first step in which its shape is
    // present; later steps read the file.
    QSet<int> saved;
    bool firstStep = true;
    if (!project.frequencies.isEmpty()) {
        for (const StepCase &stepCase : stepCases(project)) {
            for (qsizetype i = 0; i < project.frequencies.size(); ++i) {
                const double f = project.frequencies.at(i);
                StepSpec spec = caseStepSpec(project, stepCase, f);
                spec.freq = formatTenths(f);
                // If the first variant lacks shape 7, its steps save the other maps, and 7 is left
                // for the first step of a later variant that has it.
                spec.epsWriteIds = variantFormulaEpsIds(project, stepCase.variant) - saved;
                saved += spec.epsWriteIds;
                // Topology is asked for at the first frequency of each case, whereas field export
                // 1 covers only the first step of the whole file.
                spec.topology = project.topology && i == 0;
                spec.fields = project.fieldExport == 2 || (project.fieldExport == 1 && firstStep);
                out.steps.append(stepWriter(project, caseStepComment(stepCase.label, f), spec));
                firstStep = false;
            }
        }
    }
    out.end = QStringLiteral("#EOF\n");
    return out;
}

QString writeSweepExplicit(const Project &project)
{
    return writtenOutSteps(project).joined();
}

// Takes the rotation layout without asking whether a rotation sweep applies; with no angles only
// the head, a possible reference step and the end remain.
QString assembleTask(const Project &project)
{
    return rotationSteps(project).joined();
}

} // namespace tpl
