/*
 * Turns a project into records that each describe one computation step, and into the comment lines
 * above the steps. Separate builders serve the reference step, a rotation angle and a sweep case,
 * the cases coming from stepCases. The builders leave epsWriteIds and fields at their defaults,
 * and for a case freq and topology too, because those depend on the step's place in the sweep,
 * which the caller knows. The id functions give the shapes whose formula map may be saved, not the
 * step that saves it.
 */
#include "stepspec.h"

#include "language.h"
#include "modelnames.h"
#include "outputnames.h"
#include "tplnumbers.h"
#include "tplproject.h"

namespace tpl {

namespace {

QString firstFrequencyText(const Project &project)
{
    return formatTenths(project.frequencies.isEmpty() ? 0.0 : project.frequencies.first());
}

// A step names one port at most: a list {2} gives 2, while {0, 2} or an empty list gives -1.
int singleExcitedPort(const Project &project)
{
    return project.excitedPorts.size() == 1 ? project.excitedPorts.first() : -1;
}

bool savesFormulaMap(const Shape &shape)
{
    return shape.kind == 0 && shape.savesEpsProfile();
}

} // namespace

QString commentSafe(const QString &text)
{
    // A NUL is refused by the kernel's preprocessor; the other control
    // characters but the tab have no place in a comment line either.
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        // Each break character becomes its own blank, so a CR LF pair leaves two.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            safe += QLatin1Char(' ');
        else if (c == QLatin1Char('\t') || (c.unicode() >= 0x20 && c.unicode() != 0x7f))
            safe += c;
    }
    return safe;
}

bool rotationSweepApplies(const Project &project)
{
    return project.isRotationSweep();
}

StepSpec referenceStepSpec(const Project &project)
{
    StepSpec spec;
    spec.freq = firstFrequencyText(project);
    // The suffix keeps the reference results apart from those of the rotation steps, which add an
    // angle tag to the same base names.
    spec.fileName = project.signalFile + QLatin1String("_ref");
    spec.sMatrixName = project.sMatrixFile + QLatin1String("_ref");
    spec.patternName = project.patternFile + QLatin1String("_ref");
    spec.topology = project.topology;
    spec.excitedPort = singleExcitedPort(project);
    spec.omitRotated = true;
    return spec;
}

StepSpec rotationStepSpec(const Project &project, double angle)
{
    StepSpec spec;
    spec.freq = firstFrequencyText(project);
    spec.fileName = project.signalFile + QLatin1Char('_') + angleTag(angle);
    spec.sMatrixName = rotationSMatrixName(project, angle);
    spec.patternName = project.patternFile + QLatin1Char('_') + angleTag(angle);
    spec.topology = project.topology;
    spec.excitedPort = singleExcitedPort(project);
    // Set for an angle of 0 as well, since an empty text would mark the step as not rotated.
    spec.angle = formatNumber(angle);
    return spec;
}

// The frequency goes into the file and pattern names only. The S-matrix name depends on the
// variant alone, so all ports and frequencies of one variant share it.
StepSpec caseStepSpec(const Project &project, const StepCase &stepCase, double frequency)
{
    StepSpec spec;
    spec.fileName = caseFileName(project, stepCase.variant, stepCase.excitedPort, frequency);
    spec.sMatrixName = variantSMatrixName(project, stepCase.variant);
    spec.patternName = casePatternName(project, stepCase.variant, stepCase.excitedPort, frequency);
    spec.variant = stepCase.variant;
    spec.excitedPort = stepCase.excitedPort;
    return spec;
}

QList<StepCase> stepCases(const Project &project)
{
    // The pointers lead into project.variants and hold only while that list is unchanged.
    QList<const Variant *> variants;
    for (const Variant &v : project.variants)
        variants.append(&v);
    // One null variant, like the port -1 below, keeps the loops running once, so a plain project
    // still gets a case.
    if (variants.isEmpty())
        variants.append(nullptr);
    QList<int> ports = project.excitedPorts;
    if (ports.isEmpty())
        ports.append(-1);

    QList<StepCase> cases;
    // Variants A, B with ports 0, 1 give A0, A1, B0, B1; the steps are later written in this
    // order.
    for (const Variant *variant : variants) {
        for (int port : ports) {
            // Stays empty with neither variant nor port, and the empty label then selects the
            // general heading in caseStepComment.
            QStringList parts;
            if (variant)
                parts.append(tr("вариант: %1", "variant: %1").arg(commentSafe(variant->name)));
            if (port >= 0)
                parts.append(tr("возбуждён вход %1", "excited port %1").arg(project.portNumber(port)));
            cases.append(StepCase{variant, port, parts.join(QLatin1String(", "))});
        }
    }
    return cases;
}

QString caseStepComment(const QString &label, double frequency)
{
    const QString freq = formatTenths(frequency);
    if (label.isEmpty())
        return tr("! ===== Шаг: FREQ = %1 ГГц =====", "! ===== Step: FREQ = %1 GHz =====").arg(freq)
            + QLatin1Char('\n');
    // Both texts go into one arg call, so a "%2" inside a variant's name is not taken for the
    // frequency's place.
    return tr("! ===== %1, FREQ = %2 ГГц =====", "! ===== %1, FREQ = %2 GHz =====")
               .arg(commentSafe(label), freq)
        + QLatin1Char('\n');
}

QString referenceStepComment()
{
    return tr("! ===== Опорный шаг: та же сцена без объекта =====",
              "! ===== Reference step: the same scene without the object =====")
        + QLatin1Char('\n');
}

QString rotationStepComment(double angle)
{
    return tr("! ===== Поворот объекта: %1 град. =====", "! ===== Object rotation: %1 deg. =====")
               .arg(formatNumber(angle))
        + QLatin1Char('\n');
}

QSet<int> formulaEpsIds(const Project &project)
{
    QSet<int> ids;
    for (const Shape &shape : project.shapes) {
        if (savesFormulaMap(shape) && !project.rotatedShapes.contains(shape.id))
            ids.insert(shape.id);
    }
    return ids;
}

QSet<int> variantFormulaEpsIds(const Project &project, const Variant *variant)
{
    QSet<int> ids;
    for (const Shape &shape : project.shapes) {
        // A disabled shape is absent from the step and cannot have its map saved there; a null
        // variant disables nothing.
        if (variant && variant->disabledShapes.contains(shape.id))
            continue;
        if (savesFormulaMap(shape))
            ids.insert(shape.id);
    }
    return ids;
}

} // namespace tpl
