#include "stepsweeps.h"

#include "stepspec.h"
#include "taskwriter.h"
#include "tplnumbers.h"
#include "tplproject.h"

namespace tpl {

namespace {

void appendStep(QString &text, const Project &project, const QString &comment,
                const StepSpec &spec)
{
    text += comment;
    text += writeStep(project, spec).join(QLatin1Char('\n'));
    text += QLatin1String("\n\n");
}

} // namespace

QString writeSweepExplicit(const Project &project)
{
    if (rotationSweepApplies(project))
        return assembleTask(project);

    QString text = writeTaskHeader(project) + QLatin1Char('\n');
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
                spec.epsWriteIds = variantFormulaEpsIds(project, stepCase.variant) - saved;
                saved += spec.epsWriteIds;
                spec.topology = project.topology && i == 0;
                spec.fields = project.fieldExport == 2 || (project.fieldExport == 1 && firstStep);
                appendStep(text, project, caseStepComment(stepCase.label, f), spec);
                firstStep = false;
            }
        }
    }
    text += QLatin1String("#EOF\n");
    return text;
}

QString assembleTask(const Project &project)
{
    QString text = writeTaskHeader(project) + QLatin1Char('\n');
    QSet<int> toSave = formulaEpsIds(project);
    if (project.referenceStep) {
        StepSpec spec = referenceStepSpec(project);
        spec.epsWriteIds = toSave;
        toSave.clear();
        appendStep(text, project, referenceStepComment(), spec);
    }
    for (qsizetype i = 0; i < project.angles.size(); ++i) {
        const double angle = project.angles.at(i);
        StepSpec spec = rotationStepSpec(project, angle);
        spec.epsWriteIds = toSave;
        toSave.clear();
        spec.fields = project.fieldExport == 2 || (project.fieldExport == 1 && i == 0);
        appendStep(text, project, rotationStepComment(angle), spec);
    }
    text += QLatin1String("#EOF\n");
    return text;
}

} // namespace tpl
