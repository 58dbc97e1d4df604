/*
 * Checks the parts of a project that make one task compute several steps or write several files:
 * geometry variants, rotation angles, frequency lists and saved eps profiles. The four entry
 * points outside the unnamed namespace are independent of each other; each reads the project
 * without changing it and appends to the caller's Issues, so one call can report several problems.
 * Much of the work is finding steps whose results would land in the same file, done by turning a
 * name or value into a text key and looking it up among the keys already seen. checkRotation goes
 * further and tests every selected shape at the listed angles, using the angles as they will be
 * written out.
 */
#include "validatorgroups.h"

#include "checktext.h"
#include "kernelgrid.h"
#include "language.h"
#include "modelnames.h"
#include "shapegeometry.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tpl {

using check::fill;
using check::isBlank;

namespace {

constexpr double kDegree = 0.0174532925199433;  // as the rotated blocks write it
// 2π less 1e-9. A span at least this long counts as a closed circle, so a small rounding error in
// the end angles does not turn a full circle into a sector.
constexpr double kWholeCircle = 6.283185306179586;
// 2π plus 1e-12, the upper limit for a sector's end angle. The slack lets through an end that
// should be exactly 2π but comes out slightly above it after conversion and addition.
constexpr double kKernelFullTurn = 6.283185307180586;

// Compares through the project's own shapes, not list against list, so an id that matches no shape
// makes no difference: with shapes 1 and 2, disabling {1} and disabling {1, 9} are the same. In a
// project without shapes any two variants are equal.
bool sameShapes(const Project &project, const Variant &a, const Variant &b)
{
    for (const Shape &s : project.shapes) {
        if (a.disabledShapes.contains(s.id) != b.disabledShapes.contains(s.id))
            return false;
    }
    return true;
}

// Checks one variant on its own, plus its suffix against those of the variants before it. The
// caller passes the same suffixes set for every variant, so a repeat is reported at the later one.
void checkVariant(const Project &project, const Variant &variant, QSet<QString> &suffixes,
                  Issues &issues)
{
    // At most one error comes from this chain, and the order matters: two empty suffixes are each
    // reported as missing, not as a repeat. The character check further down runs whatever the
    // outcome here.
    if (variant.suffix.isEmpty()) {
        issues.errors.append(fill(
            ::tr("у варианта «%1» не задана добавка к именам файлов — иначе результаты вариантов "
                 "перемешаются в одних файлах",
                 "variant '%1' has no file name suffix - otherwise the results of the variants "
                 "will be mixed in the same files"),
            {variant.name}));
    } else if (variant.suffix.contains(QLatin1Char('.'))) {
        issues.errors.append(fill(::tr("добавка «%1» не должна содержать точку",
                                       "suffix '%1' must not contain a dot"),
                                  {variant.suffix}));
    } else if (suffixes.contains(variant.suffix)) {
        issues.errors.append(fill(::tr("добавка «%1» повторяется у двух вариантов",
                                       "suffix '%1' is repeated in two variants"),
                                  {variant.suffix}));
    }
    // Inserted even when the suffix was refused. That adds no false repeats, since an empty or
    // dotted suffix is caught by an earlier branch before the set is consulted.
    suffixes.insert(variant.suffix);
    checkFileNameCharacters(issues.errors, variant.suffix,
                            fill(::tr("добавка варианта «%1»", "suffix of variant '%1'"),
                                 {variant.name}),
                            NameDefault);
    checkCommentName(issues.errors, variant.name, variant.name);

    // The ids are stored apart from the shapes, so one can refer to a shape the project does not
    // have. Each such id gets its own error.
    for (const int id : variant.disabledShapes) {
        const bool exists = std::any_of(project.shapes.cbegin(), project.shapes.cend(),
                                        [id](const Shape &s) { return s.id == id; });
        if (!exists) {
            issues.errors.append(fill(::tr("вариант «%1» выключает несуществующую фигуру %2",
                                           "variant '%1' disables non-existent shape %2"),
                                      {variant.name, QString::number(id)}));
        }
    }
    // The isEmpty test is needed because all_of is true for an empty range; without it a project
    // with no shapes would give this warning for every variant.
    const bool allOff = !project.shapes.isEmpty()
        && std::all_of(project.shapes.cbegin(), project.shapes.cend(),
                       [&variant](const Shape &s) { return variant.disabledShapes.contains(s.id); });
    if (allOff) {
        issues.warnings.append(fill(
            ::tr("в варианте «%1» не осталось ни одной фигуры — посчитается пустая коробка",
                 "variant '%1' has no shapes left - an empty box will be computed"),
            {variant.name}));
    }
}

// Ends at the first repeat: later angles are not compared.
void checkAngleRepeats(const Project &project, Issues &issues)
{
    // The first pass compares file name tags, since a clash there means one step overwrites
    // another. Its break leaves only this loop, so an angle entered twice gets this error and then
    // the warning of the second pass as well.
    QSet<QString> tags;
    for (const double angle : project.angles) {
        const QString tag = angleTag(angle);
        if (tags.contains(tag)) {
            issues.errors.append(fill(
                ::tr("угол поворота %1 град. задан дважды — оба шага пишут в одни и те же файлы",
                     "rotation angle %1 deg. is set twice - both steps write to the same files"),
                {formatNumber(angle)}));
            break;
        }
        tags.insert(tag);
    }
    // The second pass looks for angles a whole turn apart, such as 30 and 390. This costs time but
    // does not spoil files by itself, hence a warning. The comparison is on formatted text, so
    // differences too small to be printed do not count.
    QSet<QString> turns;
    for (const double angle : project.angles) {
        const QString turn = formatNumber(normalizeAngle(angle));
        if (turns.contains(turn)) {
            issues.warnings.append(fill(
                ::tr("углы поворота совпадают по модулю 360 (%1 град.) — одна и та же сцена "
                     "посчитается дважды",
                     "rotation angles coincide modulo 360 (%1 deg.) - the same scene will be "
                     "computed twice"),
                {turn}));
            break;
        }
        turns.insert(turn);
    }
}

// The sector as the kernel evaluates the written angles of one rotation step.
void checkRotatedSector(const Project &project, const Shape &shape, const QString &name,
                        Issues &issues)
{
    if (shape.kind != 1)
        return;
    // A full circle looks the same at any rotation about its centre, so its turn below stays 0 and
    // only its drawn angles are tested. The decision uses the stored angles, before formatting.
    const bool sector = shape.endAngle - shape.startAngle < kWholeCircle;
    // Converting to text and back gives the value that the written digits carry, so any rounding
    // in the output is part of the range test.
    const double start = formatReal(shape.startAngle).toDouble();
    const double end = formatReal(shape.endAngle).toDouble();
    for (const double angle : project.angles) {
        const double turn = sector ? formatNumber(angle).toDouble() * kDegree : 0.0;
        const double from = start + turn;
        const double to = end + turn;
        // The sum is not wrapped back by 2π. A sector of 1 to 2 rad turned by 270 degrees ends at
        // 2 + 4.712 = 6.712, above 6.283, and is refused; turned by -90 degrees it starts at 1 -
        // 1.571 = -0.571 and is refused too. Only the upper limit has slack.
        if (from < 0 || to > kKernelFullTurn) {
            issues.errors.append(fill(
                ::tr("«%1» при повороте на %2 град. получает углы сектора %3...%4 рад за "
                     "пределами 0...2π — ядро отвергнет такой блок. Поверните нарисованный сектор "
                     "так, чтобы при каждом угле он оставался в 0...2π",
                     "'%1' at a rotation by %2 deg. gets the sector angles %3...%4 rad beyond "
                     "0...2π - the kernel will reject such a block. Turn the drawn sector so that "
                     "it stays within 0...2π at every angle"),
                {name, formatNumber(angle), formatReal(from), formatReal(to)}));
            // One failing angle is enough for a shape; the remaining angles would repeat much the
            // same message.
            return;
        }
    }
}

// None of the checks here returns early, so a shape can collect several errors at once and the
// user sees everything that has to be removed before it can rotate.
void checkRotatedShape(const Project &project, const Shape &shape, const QPointF &pivot,
                       Issues &issues)
{
    const QString name = shapeDisplayName(shape);
    if (shape.hasEpsProfile()) {
        issues.errors.append(fill(
            ::tr("«%1» с профилем eps не поворачивается: координаты формулы пришлось бы "
                 "поворачивать внутри самой формулы. Задайте объекту постоянную eps",
                 "'%1' with an eps profile cannot be rotated: the formula coordinates would have "
                 "to be rotated inside the formula itself. Give the object a constant eps"),
            {name}));
    }
    // Looks at the formula texts alone, without the bOn, yOn and sigmaOn flags, so a formula left
    // in a field that is switched off still counts.
    if (!isBlank(shape.nFormula) || !isBlank(shape.bFormula) || !isBlank(shape.yFormula)
        || !isBlank(shape.sigmaFormula)) {
        issues.errors.append(fill(::tr("«%1»: плазма формулой не поворачивается — задайте "
                                       "концентрацию числом",
                                       "'%1': plasma given by a formula cannot be rotated - set "
                                       "the density as a number"),
                                  {name}));
    }
    if (shape.bOn || shape.yOn || shape.sigmaOn || shape.hasPlasmaFromFile()) {
        issues.errors.append(fill(
            ::tr("«%1»: у поворачиваемой фигуры плазма задаётся только концентрацией N числом — "
                 "подмагничивание B, потери Y и sigma и величины из файла повернуть нечем. "
                 "Уберите их у этой фигуры",
                 "'%1': for a rotated shape plasma is set only by the density N as a number - "
                 "magnetization B, losses Y and sigma and quantities from files cannot be rotated. "
                 "Remove them from this shape"),
            {name}));
    }
    if (check::isMoving(shape)) {
        issues.errors.append(fill(::tr("«%1» движется — движущийся блок поворачивать нельзя",
                                       "'%1' is moving - a moving block cannot be rotated"),
                                  {name}));
    }
    // Tests the bounding box of the shape after turning it about the pivot, since a shape that
    // fits as drawn may stick out at some angle. It is a warning because the kernel still computes
    // the clipped shape, and only the first such angle is named.
    for (const double angle : project.angles) {
        if (reachesBeyondKernelGrid(project, rotatedShape(shape, pivot, angle).box())) {
            issues.warnings.append(fill(
                ::tr("«%1» при повороте на %2 град. выходит за счётную область — ядро отрежет "
                     "вылезшую часть",
                     "'%1' at a rotation by %2 deg. goes beyond the computational domain - the "
                     "kernel will cut off the protruding part"),
                {name, formatNumber(angle)}));
            break;
        }
    }
    checkRotatedSector(project, shape, name, issues);
}

} // namespace

// Runs the single-variant checks first, then compares every pair once. Three variants with the
// same shapes therefore give three warnings: 1-2, 1-3 and 2-3.
void checkVariants(const Project &project, Issues &issues)
{
    QSet<QString> suffixes;
    for (const Variant &variant : project.variants)
        checkVariant(project, variant, suffixes, issues);
    for (qsizetype i = 0; i < project.variants.size(); ++i) {
        for (qsizetype j = i + 1; j < project.variants.size(); ++j) {
            const Variant &a = project.variants.at(i);
            const Variant &b = project.variants.at(j);
            if (sameShapes(project, a, b)) {
                issues.warnings.append(fill(
                    ::tr("варианты «%1» и «%2» состоят из одних и тех же фигур — расчёт удвоится "
                         "впустую",
                         "variants '%1' and '%2' consist of the same shapes - the computation will "
                         "be doubled for nothing"),
                    {a.name, b.name}));
            }
        }
    }
}

// Only shapes of kind 0 that save their eps profile take part. Names are compared through
// kernelFileKey, while the message shows the file name as the shape gives it.
void checkSharedEpsFiles(const Project &project, Issues &issues)
{
    QHash<QString, QString> owners;
    for (const Shape &shape : project.shapes) {
        if (shape.kind != 0 || !shape.savesEpsProfile())
            continue;
        const QString file = shape.epsFileName();
        const QString key = kernelFileKey(file);
        const auto it = owners.constFind(key);
        if (it != owners.constEnd()) {
            issues.errors.append(fill(
                ::tr("«%1» и «%2» пишут профиль eps в один файл %3.eps — второй затрёт первый. "
                     "Дайте им разные имена",
                     "'%1' and '%2' write the eps profile to the same file %3.eps - the second "
                     "will overwrite the first. Give them different names"),
                {it.value(), shapeDisplayName(shape), file}));
        } else {
            // Only the first shape with a given key is stored, so if three shapes share a file,
            // both errors name the first one as the other party.
            owners.insert(key, shapeDisplayName(shape));
        }
    }
}

// Does nothing while rotation is off, so leftover angles or selected shapes cause no messages.
// Otherwise the conditions on the whole task come first, then the angle list, then each selected
// shape; an error in one does not stop the rest.
void checkRotation(const Project &project, Issues &issues)
{
    if (!project.rotationOn)
        return;
    if (project.rotatedShapes.isEmpty()) {
        issues.errors.append(::tr("поворот объекта включён, но не выбрано ни одной фигуры, "
                                  "которую поворачивать",
                                  "object rotation is enabled, but no shape to rotate is selected"));
    }
    if (project.angles.isEmpty()) {
        issues.errors.append(::tr("поворот объекта включён, но не задано ни одного угла",
                                  "object rotation is enabled, but no angle is set"));
    }
    if (project.frequencies.size() > 1) {
        issues.errors.append(::tr(
            "поворот объекта считается на одной частоте: точка .s подписывается углом, и точки "
            "разных частот смешались бы. Оставьте одну частоту",
            "object rotation is computed at a single frequency: the .s point is labelled with the "
            "angle, and points of different frequencies would get mixed. Leave one frequency"));
    }
    if (!project.variants.isEmpty()) {
        issues.errors.append(::tr(
            "поворот объекта и варианты геометрии в одном задании не сочетаются: результаты "
            "вариантов легли бы в один .s под одними подписями. Отключите варианты — опорный шаг "
            "без объекта свип делает сам",
            "object rotation and geometry variants cannot be combined in one task: the results of "
            "the variants would go into one .s under the same labels. Disable the variants - the "
            "sweep makes the reference step without the object itself"));
    }
    if (project.excitedPorts.size() > 1) {
        issues.errors.append(::tr(
            "поворот объекта и возбуждение нескольких входов по очереди в одном задании не "
            "сочетаются: точка .s подписана углом, и столбцы матрицы смешались бы. На странице "
            "«Что считать» оставьте в очереди один вход",
            "object rotation and exciting several ports in turn cannot be combined in one task: "
            "the .s point is labelled with the angle, and the matrix columns would get mixed. On "
            "the \"What to compute\" page leave one port in the queue"));
    }
    checkAngleRepeats(project, issues);

    // One pivot serves all selected shapes, so they turn together and keep their positions
    // relative to each other.
    const QPointF pivot = project.rotationPivot();
    for (const int id : project.rotatedShapes) {
        const Shape *shape = nullptr;
        for (const Shape &s : project.shapes) {
            if (s.id == id)
                shape = &s;
        }
        // No shape has this id. After reporting it the loop must move on, because
        // checkRotatedShape below takes a reference to the shape.
        if (!shape) {
            issues.errors.append(fill(::tr("поворачивается несуществующая фигура %1",
                                           "non-existent shape %1 is rotated"),
                                      {QString::number(id)}));
            continue;
        }
        checkRotatedShape(project, *shape, pivot, issues);
    }
}

void checkFrequencyTags(const Project &project, Issues &issues)
{
    // Frequency tags name the result files only outside a rotation sweep and
    // only in a task with several frequencies; each pipeline part is a task
    // of its own, with its own file names.
    if (project.isRotationSweep())
        return;
    const qsizetype n = project.frequencies.size();
    // Number of frequencies in one task; without a split the whole list is one task. When there
    // are several parts freqsPerTask must be positive, because the loop advances by it. An empty
    // list gives 0 here, but then the loop body is not entered.
    const qsizetype perTask = project.partCount() > 1 ? project.freqsPerTask : n;
    for (qsizetype first = 0; first < n; first += perTask) {
        // The last part may be shorter. Seven frequencies at three per task give the ranges 0-3,
        // 3-6 and 6-7, and the last one, holding a single frequency, is skipped.
        const qsizetype last = std::min(n, first + perTask);
        if (last - first < 2)
            continue;
        // Created anew for each part, so the same frequency in two different parts is not
        // reported.
        QHash<QString, double> seen;
        for (qsizetype i = first; i < last; ++i) {
            const double f = project.frequencies.at(i);
            // Written as a negation so that NaN, for which every comparison is false, is skipped
            // together with zero and negative values.
            if (!(f > 0))
                continue; // gets no tag; the kernel refuses such a frequency anyway
            // Close but unequal frequencies can share a tag: at six significant digits 12.34561
            // and 12.34564 both become 12.3456. The hash keeps the earlier frequency so that the
            // message can show both.
            const QString tag = frequencyTag(f);
            const auto it = seen.constFind(tag);
            if (it != seen.constEnd()) {
                issues.errors.append(fill(
                    ::tr("частоты %1 и %2 ГГц получают одну метку в именах файлов %3 — их шаги "
                         "пишут в одни и те же файлы, и второй затрёт первый. Уберите повтор или "
                         "разведите частоты в пределах шести значащих цифр",
                         "frequencies %1 and %2 GHz get the same file name tag %3 - their steps "
                         "write to the same files, and the second overwrites the first. Remove "
                         "the repeat or make the frequencies differ within six significant "
                         "digits"),
                    {formatNumber(it.value()), formatNumber(f), tag}));
                // Leaves the whole function, so only the first clash is reported, even if later
                // parts have their own.
                return;
            }
            seen.insert(tag, f);
        }
    }
}

} // namespace tpl
