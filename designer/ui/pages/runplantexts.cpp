/*
 * Turns the state of a task into the row texts, notes and label colours of the run plan page, and
 * turns typed sweep limits into a list of angles. The text functions take the project as const and
 * keep nothing between calls, so the page can call them again after any edit;
 * applyFirstSweepDefaults is the one function here that changes a project. The notes share a
 * colour code: grey for neutral information, amber for something to look at, green for a complete
 * setup. Rotation sweeps and ordinary runs are worded separately because a sweep steps through
 * angles instead of variants, excitations and frequencies.
 */
#include "runplantexts.h"

#include "language.h"
#include "modelnames.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString kMuted = QStringLiteral("color:#6c7d97;");
const QString kAmber = QStringLiteral("color:#e3b341;");
const QString kGreen = QStringLiteral("color:#5ce08a;");
const QString kDim = QStringLiteral("color:#9fb0c8;");

// More steps than this make the summary a warning.
constexpr int kManySteps = 200;
// Bounds the list whatever the fields say: -360 to 720 by 0.1 would give 10801 angles, and the cap
// ends it at -320.1.
constexpr int kMaxAngles = 400;
// Belongs to the 240x80 grid and 1 mm step quoted in the summary text, so change them together. 38
// steps give 38 x 14 / 60, shown as 8.9 min.
constexpr double kSecondsPerStep = 14.0;

// An empty list still counts as one pass, for example one step with the manually active ports when
// nothing is ticked. This keeps a zero out of the factors shown in the summary.
int atLeastOne(qsizetype n)
{
    return static_cast<int>(std::max<qsizetype>(1, n));
}

} // namespace

QList<double> sweepAngles(double from, double to, double step)
{
    QList<double> angles;
    // Written as negated comparisons so that a NaN also ends in the empty list. Equal limits pass
    // and give one angle.
    if (!(step > 0) || !(to >= from))
        return angles;
    // Repeated adding drifts: 0.1 three times gives slightly more than 0.3, so 0 to 0.3 by 0.1
    // would lose its last angle without this margin. A millionth of a step is too small to let in
    // an extra one: 0 to 10 by 3 still stops at 9. Just the stored value is rounded, not the
    // running sum, so rounding errors do not build up.
    const double end = to + step * 1e-6;
    // The step is added, not multiplied, as the angles were always built.
    for (double a = from; a <= end && angles.size() < kMaxAngles; a += step)
        angles.append(std::round(a * 1000.0) / 1000.0);
    return angles;
}

// Appends to the angles, so the list must be empty on entry; onRotationToggled checks that. The
// stored pivot is not set, because the automatic axis is switched on.
void applyFirstSweepDefaults(tpl::Project &project)
{
    project.referenceStep = true;
    // The bound is inclusive: 37 angles, the last one 5 x 36 = 180. Whole multiples are exact, so
    // no margin is needed as in sweepAngles.
    for (int k = 0; k <= 36; ++k)
        project.angles.append(5.0 * k);
    for (const tpl::Shape &shape : project.shapes) {
        // Material 2 is the absorbers, which stay in place while the object turns.
        if (shape.material != 2)
            project.rotatedShapes.append(shape.id);
    }
    project.rotationOn = true;
    project.autoPivot = true;
}

// The row comes first and the excited port second: for two ports, column 1 gives "S11, S21". Both
// count from 1. A task without ports gives an empty text.
QString matrixColumnText(const tpl::Project &project, int column)
{
    QStringList elements;
    for (qsizetype row = 1; row <= project.ports.size(); ++row)
        elements.append(QStringLiteral("S%1%2").arg(row).arg(column));
    return elements.join(QLatin1String(", "));
}

QString excitationRowText(const tpl::Project &project, const tpl::Port &port)
{
    const int column = project.portNumber(port.id);
    // The arguments go in with one arg call, which replaces them in a single pass. With chained
    // calls a port name containing "%1" would be treated as a placeholder.
    return tr("%1   —   возбудить вход %2 «%3»", "%1   —   excite port %2 \"%3\"")
        .arg(matrixColumnText(project, column), QString::number(column), port.name);
}

QString shapeRowText(const tpl::Shape &shape)
{
    return QStringLiteral("%1 — %2").arg(tpl::materialName(shape.material), shape.name);
}

// Walks the project's shapes rather than the variant's ids, so the names come in project order and
// ids without a shape are ignored.
QString variantRowText(const tpl::Project &project, const tpl::Variant &variant, bool *empty)
{
    QStringList out;
    int in = 0;
    for (const tpl::Shape &shape : project.shapes) {
        if (variant.disabledShapes.contains(shape.id))
            out.append(shape.name);
        else
            ++in;
    }
    QString status = out.isEmpty()
        ? tr("вся геометрия", "all geometry")
        : tr("без: %1", "without: %1").arg(out.join(QLatin1String(", ")));
    // A task that has no shapes yet is not reported as empty; it reads as "all geometry".
    const bool none = in == 0 && !project.shapes.isEmpty();
    if (none)
        status = tr("ПУСТО — ни одной фигуры", "EMPTY: no shapes at all");
    // The caller may pass null when it needs just the text.
    if (empty)
        *empty = none;
    return QStringLiteral("%1  [%2]\n%3").arg(variant.name, variant.suffix, status);
}

StyledText runPlanSummary(const tpl::Project &project)
{
    const int n = project.stepCount();
    const int v = atLeastOne(project.variants.size());
    const int e = atLeastOne(project.excitedPorts.size());
    const int f = atLeastOne(project.frequencies.size());
    const bool rotation = project.isRotationSweep();

    QString text;
    if (rotation) {
        text = tr("Шагов расчёта: %1 (поворот объекта: %2 углов%3).",
                  "Run steps: %1 (object rotation: %2 angles%3).")
                   .arg(QString::number(n), QString::number(project.angles.size()),
                        project.referenceStep ? tr(" + опорный шаг", " + reference step")
                                              : QString());
    } else {
        text = tr("Шагов расчёта: %1 варианта x %2 возбуждения x %3 частот = %4.",
                  "Run steps: %1 variants x %2 excitations x %3 frequencies = %4.")
                   .arg(QString::number(v), QString::number(e), QString::number(f),
                        QString::number(n));
    }
    text += tr("  Ориентировочно %1 мин счёта при сетке 240x80 и шаге 1 мм.",
               "  Roughly %1 min of computation for a 240x80 grid and a 1 mm step.")
                .arg(tpl::cFormat(n * kSecondsPerStep / 60.0, 'f', 1));
    // Counts variants times excitations and leaves out frequencies: 2 variants, 3 excitations and
    // 4 frequencies give 6 tasks. The single arg call fills both places marked %1.
    if (n >= 2 && !rotation) {
        text += tr("\nБез этой страницы столько же данных потребовало бы %1 отдельных заданий и "
                   "%1 запусков.",
                   "\nWithout this page the same data would need %1 separate tasks and %1 "
                   "launches.")
                    .arg(v * e);
    }
    // The warning starts above the limit: 200 steps are still dim, 201 turn amber.
    return {text, n > kManySteps ? kAmber : kDim};
}

// The sweep is handled first because it accepts at most one ticked port, while an ordinary run
// gains matrix columns with each tick. Zero ticks is valid in both cases and falls back on the
// ports marked active.
StyledText excitationNote(const tpl::Project &project)
{
    const qsizetype k = project.excitedPorts.size();
    if (project.isRotationSweep()) {
        if (k == 0) {
            return {tr("Поворот объекта: на всех шагах работают входы, помеченные активными в "
                       "свойствах порта. Можно и отметить вход здесь.",
                       "Object rotation: at all steps the ports marked active in the port "
                       "properties work. You can also tick a port here."),
                    kMuted};
        }
        if (k == 1) {
            return {tr("Поворот объекта: на всех шагах возбуждается этот вход.",
                       "Object rotation: this port is excited at all steps."),
                    kMuted};
        }
        return {tr("Поворот объекта: оставьте отмеченным ОДИН вход — сейчас %1.",
                   "Object rotation: leave ONE port ticked (now %1).")
                    .arg(k),
                kAmber};
    }
    if (k == 0) {
        return {tr("Ничего не отмечено — будет один шаг с портами, помеченными активными вручную "
                   "в свойствах порта.",
                   "Nothing ticked: there will be one step with the ports marked active manually "
                   "in the port properties."),
                kMuted};
    }
    QStringList columns;
    for (const int id : project.excitedPorts)
        columns.append(matrixColumnText(project, project.portNumber(id)));
    // Compares counts, not ids, so it relies on excitedPorts naming each port once. With two ports
    // and one tick, the note lists "S11, S21" and stays amber.
    const bool full = k == project.ports.size();
    return {tr("Получится: %1.%2", "Result: %1.%2")
                .arg(columns.join(QLatin1String(", ")),
                     full ? tr(" Это полная матрица.", " This is the full matrix.")
                          : tr(" Остальные столбцы останутся пустыми.",
                               " The other columns will stay empty.")),
            full ? kGreen : kAmber};
}

StyledText rotationStatus(const tpl::Project &project)
{
    if (!project.rotationOn)
        return {tr("Выключено: объект стоит на месте.", "Off: the object stays in place."), kMuted};

    QString prefix;
    if (project.isRotationSweep()) {
        QStringList names;
        for (const tpl::Shape &shape : project.shapes) {
            if (project.rotatedShapes.contains(shape.id))
                names.append(QStringLiteral("«%1»").arg(shape.name));
        }
        if (!names.isEmpty())
            prefix = tr("Поворачивается: %1. ", "Rotating: %1. ").arg(names.join(QLatin1String(", ")));
    }
    const QString main =
        tr("Будет %1 шаг(ов): %2 углов%3. Варианты геометрии на это время отключены.",
           "There will be %1 step(s): %2 angles%3. Geometry variants are disabled for this time.")
            .arg(QString::number(project.stepCount()), QString::number(project.angles.size()),
                 project.referenceStep
                     ? tr(" + опорный шаг без объекта", " + reference step without the object")
                     : QString());

    // Problems are gathered instead of stopping at the first, so the user sees the full list in
    // one amber note. Without any, the note is green.
    QStringList problems;
    if (project.rotatedShapes.isEmpty()) {
        problems.append(tr("отметьте в списке выше фигуры, которые поворачиваются",
                           "tick the shapes that rotate in the list above"));
    }
    if (project.angles.isEmpty()) {
        problems.append(tr("угол «до» должен быть не меньше угла «от»",
                           "the \"to\" angle must not be less than the \"from\" angle"));
    }
    // Tests for more than one, not for exactly one: with no tick the ports marked active are used,
    // as excitationNote explains.
    if (project.excitedPorts.size() > 1) {
        problems.append(tr("в «Возбуждении портов» слева оставьте отмеченным один вход (сейчас %1)",
                           "in \"Port excitation\" on the left leave one port ticked (now %1)")
                            .arg(project.excitedPorts.size()));
    }
    if (project.frequencies.size() > 1) {
        problems.append(tr("на вкладке «Расчёт» оставьте одну частоту (сейчас %1)",
                           "on the \"Run\" tab leave one frequency (now %1)")
                            .arg(project.frequencies.size()));
    }
    if (problems.isEmpty())
        return {prefix + main, kGreen};
    return {prefix + main + tr("\nЧтобы сохранить задание: ", "\nTo save the task: ")
                + problems.join(QLatin1String("; ")) + QLatin1Char('.'),
            kAmber};
}
