/*
 * Turns doubtful or unacceptable eps profiles and plasma quantities into errors and warnings in
 * the user's language. The checks of a single shape, called for each shape from shapegroups.cpp,
 * look at what is stored: file names, formula text, numbers and boxes. Whether an expression gives
 * a number at every node is left to a second stage, which reads the outcomes of a finished kernel
 * set-up and groups them by shape and quantity. Findings are only appended to the lists the caller
 * passes in, and many checks carry on after an error so that several faults of one shape show at
 * once.
 */
#include "shapechecks.h"

#include "checktext.h"
#include "formula.h"
#include "kernelformula.h"
#include "kernelsetup.h"
#include "language.h"
#include "modelnames.h"
#include "namechecks.h"
#include "shapegeometry.h"
#include "tplnumbers.h"
#include "topologyblocks.h"
#include "tplproject.h"
#include "waveform.h"

#include <QHash>

#include <algorithm>

namespace tpl {

using check::fill;
using check::isBlank;

namespace {

// Works on UTF-16 units, and one unit above 127 is enough: the Cyrillic letter U+043F is 1087 and
// gives true. An empty text gives false. ASCII dots, blanks and punctuation pass here, so the
// callers look at those separately.
bool hasNonAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return true;
    }
    return false;
}

// Whether the kernel can parse the eps formula and knows its names: E8, E9.
void checkEpsFormula(Issues &issues, const Shape &shape, const QString &name)
{
    // Trimmed once, so that the parser, the kernel's evaluator and the message all work on the
    // same text.
    const QString formulaText = shape.epsFormula.trimmed();
    // A statement program is written as it was read: the kernel's own
    // reading and set-up in the Check judge it, in its words.
    if (!epsProgram(formulaText).isEmpty())
        return;
    // The designer's own parser goes first because the name check below needs its result, but its
    // failure alone is not an error. One is reported only when the kernel's evaluator refuses the
    // form too; if it does not, the function leaves without judging the names.
    const Formula formula = parseFormula(formulaText, 0);
    if (!formula.ok) {
        // Past what the designer's engine reads (deeper, longer, in the
        // kernel's own syntax) the kernel's evaluator decides; the values
        // it gives at the nodes are its set-up's to judge, and a field too
        // long for its reader is its reader's.
        if (!KernelFormula(epsMinusOneText(formulaText), 0).formRefused())
            return;
        issues.errors.append(fill(
            ::tr("формулу eps у «%1» не удалось разобрать: «%2». Ядро отвергнет такое выражение "
                 "при загрузке файла",
                 "the eps formula of '%1' could not be parsed: '%2'. The kernel will reject such "
                 "an expression when loading the file"),
            {name, formulaText}));
        return;
    }
    // The zeros are just a sample point: the question is which names exist, not what the formula
    // gives there. For 1 + q*x the list holds q, and several unknown names go into one message,
    // joined with commas.
    const QStringList unknown = formula.unknownNames(pointVariables(0, 0.0, 0.0));
    if (!unknown.isEmpty()) {
        issues.errors.append(fill(
            ::tr("в формуле eps у «%1» непонятные имена: %2. Доступны только x, y (мм от центра "
                 "фигуры), r и f (полярный угол), числа и функции exp, sqrt, sin, cos, abs, log",
                 "the eps formula of '%1' has unknown names: %2. Only x, y (mm from the shape "
                 "centre), r and f (polar angle), numbers and the functions exp, sqrt, sin, cos, "
                 "abs, log are available"),
            {name, unknown.join(QLatin1String(", "))}));
        return;
    }
    // Whether it gives a number at every node is judged on the kernel's own
    // nodes (reportExpressionFaults).
}

// Estimates a saved profile as one node per delta in each direction, both ends included, at 8
// bytes a node. A box of 100 by 100 with delta 0.05 gives 2001 * 2001 = 4004001 nodes, just over
// the limit, and is shown as 4.0 million and 31 MB. A box of 99.9 by 99.9 gives 1999 * 1999 =
// 3996001 and draws no warning.
void checkProfileSize(Issues &issues, const Project &project, const Shape &shape,
                      const QString &name)
{
    // The negated comparison turns away a NaN delta along with zero and negative ones, before
    // delta is used as a divisor. Kind 0 is the rectangle, the only shape that can write its
    // profile to disk.
    if (!(project.delta > 0) || !shape.savesEpsProfile() || shape.kind != 0)
        return;
    const Box b = shape.box();
    const double nodes = ((b.xTo - b.xFrom) / project.delta + 1)
        * ((b.yTo - b.yFrom) / project.delta + 1);
    // Negated for the same reason: a NaN count ends here instead of being printed in the message.
    if (!(nodes > 4000000.0))
        return;
    issues.warnings.append(fill(
        ::tr("профиль eps у «%1» — это примерно %2 млн узлов (%3 МБ на диске). Считается он "
             "один раз, но файл выйдет большим",
             "the eps profile of '%1' is about %2 million nodes (%3 MB on disk). It is computed "
             "once, but the file will be large"),
        {name, cFormat(nodes / 1e6, 'f', 1), cFormat(nodes * 8 / 1048576.0, 'f', 0)}));
}

// A shape whose density the kernel switches on (N != 0, a file or a
// formula). The file name counts as stored, blanks and all.
bool hasDensitySource(const Shape &s)
{
    // The switch comes first, so values kept under a switched-off density do not count. After that
    // one source is enough: nValue = 0 together with a formula still gives true.
    return s.nOn && (s.nValue != 0.0 || !s.nFile.isEmpty() || !isBlank(s.nFormula));
}

// The intervals are closed, so boxes that only share an edge meet: x ranges 0..10 and 10..20 pass,
// 0..10 and 10.1..20 do not. Both axes have to overlap, and the test holds only for boxes whose
// From does not exceed their To.
bool boxesMeet(const Box &a, const Box &b)
{
    return a.xTo >= b.xFrom && b.xTo >= a.xFrom && a.yTo >= b.yFrom && b.yTo >= a.yFrom;
}

// The ending of the block keyword tells the quantity, and a keyword with none of these four
// endings is treated as an eps block. Keep the list in step with blockQuantity, which names the
// same four.
bool blockQuantityIsPlasma(const QString &kind)
{
    return kind.endsWith(QLatin1String("_N")) || kind.endsWith(QLatin1String("_B")) || kind.endsWith(QLatin1String("_Y"))
        || kind.endsWith(QLatin1String("_S"));
}

// What a dielectric block of the given keyword adds to its nodes, as the
// messages name it.
QString blockQuantity(const QString &kind)
{
    // The Russian words stand in the accusative because they follow the verb in the message of
    // reportExpressionFaults. The names given to checkQuantityFileName are in the genitive, so the
    // two sets cannot be merged.
    if (kind.endsWith(QLatin1String("_N")))
        return ::tr("концентрацию N", "the density N");
    if (kind.endsWith(QLatin1String("_B")))
        return ::tr("подмагничивание B", "the magnetization B");
    if (kind.endsWith(QLatin1String("_Y")))
        return ::tr("параметр Y", "the parameter Y");
    if (kind.endsWith(QLatin1String("_S")))
        return ::tr("проводимость sigma", "the conductivity sigma");
    return ::tr("добавку eps", "the eps increment");
}

// A value written in hundreds of digits is shown by its start and length.
QString shownExpression(const QString &text)
{
    // A text of exactly 40 characters is shown whole. One of 300 becomes its first 40 characters,
    // an ellipsis and "(300 characters)"; the count is that of the full text, not of the part left
    // out.
    constexpr int kShown = 40;
    if (text.size() <= kShown)
        return text;
    const int length = int(text.size());
    return fill(::tr("%1… (%2)", "%1... (%2)"),
                {text.left(kShown), pluralText(length, ::tr("знак", "character"), ::tr("знака", "characters"),
                                               ::tr("знаков", "characters"))});
}

} // namespace

// Works in two passes: the first folds the outcomes of all steps into one record per shape and
// quantity, the second writes one error per record. A formula that fails at steps 2, 3 and 7 gives
// one message with the places of all three, but with the node and the kernel's words of the first
// failure met.
void reportExpressionFaults(const Project &project, const KernelSetUp &setUp, const QStringList &places,
                            Issues &issues)
{
    struct Fault
    {
        // Points into setUp.blocks, so it is good only while that list stays alive and unchanged,
        // which covers this call. Null until the first failure is recorded.
        const KernelBlockOutcome *first = nullptr;
        QStringList places;
    };
    // Each shape's quantity once, with every step it stops.
    QList<QPair<int, QString>> order;
    // QHash has no stable iteration order. The separate list of keys keeps the messages in the
    // order the failures were met, so that equal projects give equal lists, as checkProject
    // promises.
    QHash<QPair<int, QString>, Fault> faults;
    for (const KernelBlockOutcome &outcome : setUp.blocks) {
        // The H-mode kernel refuses plasma blocks by their kind first.
        if (outcome.expressionError.isEmpty() || (project.kernel != 1 && blockQuantityIsPlasma(outcome.kind)))
            continue;
        // The kind is part of the key because one shape can own several blocks: a bad N and a bad
        // sigma of the same shape are two messages.
        const QPair<int, QString> key(outcome.ownerId, outcome.kind);
        Fault &fault = faults[key];
        // operator[] has just made an empty record for a new key, so a null pointer marks the
        // first failure. Queuing the key only then keeps the order list free of duplicates.
        if (!fault.first) {
            fault.first = &outcome;
            order.append(key);
        }
        // Steps count from 1 and the list from 0, so step 3 takes places.at(2). With an empty
        // list, or a step outside it, the failure is still reported, only without a place.
        if (outcome.step >= 1 && outcome.step <= places.size()) {
            const QString place = places.at(outcome.step - 1).trimmed();
            if (!fault.places.contains(place))
                fault.places.append(place);
        }
    }
    for (const QPair<int, QString> &key : order) {
        const auto shape = std::find_if(project.shapes.cbegin(), project.shapes.cend(),
                                        [&key](const Shape &s) { return s.id == key.first; });
        // A block whose owner is not among the shapes has no name to show and is passed over.
        if (shape == project.shapes.cend())
            continue;
        const Fault &fault = faults.value(key);
        const KernelBlockOutcome &o = *fault.first;
        // The two-argument arg fills both markers in one pass, so a percent sign followed by a
        // digit inside the expression is not taken for a marker.
        const QString kernelText = QStringLiteral("In{%1}%2").arg(shownExpression(o.expression), o.expressionError);
        // The leading blank travels with the place because the message has none before %2. Without
        // a place the sentence then reads on with no double blank.
        const QString place = fault.places.isEmpty() ? QString() : QLatin1Char(' ') + fault.places.join(QLatin1String(", "));
        issues.errors.append(fill(
            ::tr("«%1»: ядро при подготовке шага%2 не вычислит %3 в узле x = %4, y = %5 мм: «%6». На "
                 "этом узле ядро остановит шаг, и его S-матрица останется нулевой. Задайте значение "
                 "или формулу, которые дают конечное число в каждом узле фигуры",
                 "'%1': the kernel's set-up%2 cannot compute %3 at the node x = %4, y = %5 mm: "
                 "\"%6\". It stops the step at that node and the step's S-matrix stays zero. Give "
                 "a value or formula that is a finite number at every node of the shape"),
            {shapeDisplayName(*shape), place, blockQuantity(o.kind), formatNumber(o.faultX),
             formatNumber(o.faultY), kernelText}));
    }
}

// A profile comes either from a file or from a formula. The file path checks just the name and
// leaves; the formula path goes on to motion, plasma, the name of the saved file, the formula
// itself and its size. A blank file name or formula ends its path at once, since there is nothing
// further to judge.
void checkEpsProfile(Issues &issues, const Project &project, const Shape &shape,
                     const QString &name)
{
    if (!shape.epsProfile)
        return;

    if (shape.epsFromFile) {
        const QString file = shape.epsFile.trimmed();
        if (file.isEmpty()) {
            issues.errors.append(fill(
                ::tr("у «%1» профиль eps читается из файла, но имя файла не задано",
                     "the eps profile of '%1' is read from a file, but the file name is not set"),
                {name}));
            return;
        }
        // None of the name checks returns, so a Cyrillic name with a dot in it gets both the dot
        // error and the Latin-letters error in one run.
        if (file.contains(QLatin1Char('.'))) {
            issues.errors.append(fill(
                ::tr("имя файла профиля «%1» не должно содержать точку: расширение .eps ядро "
                     "дописывает само",
                     "the profile file name '%1' must not contain a dot: the kernel appends the "
                     ".eps extension itself"),
                {file}));
        }
        // The kernel opens this name as it stands in the task, so it is held
        // to the rules of the saved profile's name below.
        if (hasNonAscii(file)) {
            issues.errors.append(fill(
                ::tr("имя файла профиля «%1» должно быть латиницей: путь уходит в ядро как имя "
                     "файла на диске",
                     "the profile file name '%1' must be in Latin letters: the path goes to the "
                     "kernel as a file name on disk"),
                {file}));
        }
        checkFileNameCharacters(issues.errors, file,
                                fill(::tr("файл профиля eps у «%1»", "eps profile file of '%1'"),
                                     {name}),
                                NameLettersOutsideAscii);
        return;
    }

    if (isBlank(shape.epsFormula)) {
        issues.errors.append(fill(::tr("у «%1» включён профиль eps, но формула пуста",
                                       "the eps profile of '%1' is enabled, but the formula is empty"),
                                  {name}));
        return;
    }
    // A warning and not an error: the shape is still computed as asked, only the file is missing.
    if (shape.savesEpsProfile() && shape.kind != 0) {
        issues.warnings.append(fill(
            ::tr("профиль eps у «%1» будет посчитан, но в файл не запишется: сохранять умеет "
                 "только прямоугольник (в ядре это делает один RECT_STAT). Сама формула "
                 "работает — файл нужен лишь чтобы посмотреть профиль глазами",
                 "the eps profile of '%1' will be computed but not written to a file: only a "
                 "rectangle can save it (in the kernel this is done by RECT_STAT alone). The "
                 "formula itself works - the file is needed only to look at the profile"),
            {name}));
    }
    if (check::isMoving(shape)) {
        issues.errors.append(fill(
            ::tr("у движущейся фигуры «%1» профиль eps не считается: файл пишется один раз при "
                 "инициализации шага и за блоком не поедет",
                 "the eps profile of moving shape '%1' is not computed: the file is written once "
                 "at the step initialization and will not follow the block"),
            {name}));
    }
    if (check::hasPlasma(shape)) {
        issues.errors.append(fill(
            ::tr("«%1»: профиль eps и плазма в одной фигуре не уживаются — разнесите их по двум "
                 "фигурам, ядро всё равно складывает их в одном узле",
                 "'%1': an eps profile and plasma cannot coexist in one shape - split them into "
                 "two shapes, the kernel adds them up in one node anyway"),
            {name}));
    }
    // On this path the name is that of the file the kernel writes, hence epsFileName() and not the
    // epsFile field, which names a file to read.
    const QString file = shape.epsFileName();
    if (file.contains(QLatin1Char('.'))) {
        issues.errors.append(fill(
            ::tr("имя файла профиля «%1» содержит точку: ядро примет её за расширение. Напишите "
                 "имя без точки",
                 "the profile file name '%1' contains a dot: the kernel will take it for an "
                 "extension. Write the name without a dot"),
            {file}));
    }
    if (hasNonAscii(file)) {
        issues.errors.append(fill(
            ::tr("имя файла профиля «%1» должно быть латиницей: путь уходит в ядро как имя файла "
                 "на диске",
                 "the profile file name '%1' must be in Latin letters: the path goes to the kernel "
                 "as a file name on disk"),
            {file}));
    }
    checkFileNameCharacters(issues.errors, file,
                            fill(::tr("файл профиля eps у «%1»", "eps profile file of '%1'"),
                                 {name}),
                            NameLettersOutsideAscii);
    // The formula is known not to be blank here, so the parser gets real text to work on.
    checkEpsFormula(issues, shape, name);
    checkProfileSize(issues, project, shape, name);
}

// A blank name is no error, because the quantity may be given by a number or a formula instead.
// Blanks around the name are trimmed and pass; a blank inside it, as in "n prof", is reported.
void checkQuantityFileName(QStringList &errors, const QString &name, bool on,
                           const QString &file, const QString &quantity)
{
    const QString t = file.trimmed();
    if (!on || t.isEmpty())
        return;
    if (t.contains(QLatin1Char('.'))) {
        errors.append(fill(
            ::tr("«%1»: имя файла %2 «%3» не должно содержать точку — расширение .eps ядро "
                 "дописывает само",
                 "'%1': the %2 file name '%3' must not contain a dot - the kernel appends the .eps "
                 "extension itself"),
            {name, quantity, t}));
    }
    // Stops at the first bad character, so a Cyrillic name of ten letters gives one message and
    // not ten. Blanks and semicolons are dealt with here, which is why the call after the loop is
    // told to skip them.
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (u > 127 || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == ' '
            || u == ';') {
            errors.append(fill(
                ::tr("«%1»: имя файла %2 «%3» должно быть латиницей без пробелов: оно уходит в "
                     "ядро как имя файла на диске",
                     "'%1': the %2 file name '%3' must be in Latin letters without spaces: it "
                     "goes to the kernel as a file name on disk"),
                {name, quantity, t}));
            break;
        }
    }
    // Brackets, '!' and path characters break the block the name goes into.
    checkFileNameCharacters(errors, t,
                            fill(::tr("файл %1 у «%2»", "%1 file of '%2'"), {quantity, name}),
                            NameSkipBlanksAndSemicolons | NameLettersOutsideAscii);
}

// The project is needed for two things: the selected kernel, and the other shapes, whose density
// may serve the magnetization of this one.
void checkPlasma(const Project &project, Issues &issues, const Shape &shape, const QString &name)
{
    if (!check::hasPlasma(shape))
        return;
    // Leaves after one error: with the H kernel selected, remarks on plasma file names and values
    // would be beside the point.
    if (project.kernel == 0) {
        issues.errors.append(fill(
            ::tr("плазма («%1») считается только X-модой (ядро umx_qzx), а выбрано ядро H",
                 "plasma ('%1') is computed only by the X-mode (kernel umx_qzx), but kernel H is "
                 "selected"),
            {name}));
        return;
    }
    // No return here, so the file names and values of a moving shape are still checked in the same
    // run.
    if (check::isMoving(shape)) {
        issues.errors.append(fill(
            ::tr("движущийся блок «%1» не может быть плазменным — тегов RECT_MOVE_N, _B, _Y в "
                 "языке нет",
                 "moving block '%1' cannot be a plasma one - the language has no RECT_MOVE_N, _B, "
                 "_Y tags"),
            {name}));
    }
    // The calls need no test of their own: a switched-off quantity or a blank file name makes each
    // of them return without a message.
    checkQuantityFileName(issues.errors, name, shape.nOn, shape.nFile,
                          ::tr("концентрации N", "density N"));
    checkQuantityFileName(issues.errors, name, shape.bOn, shape.bFile,
                          ::tr("подмагничивания B", "magnetization B"));
    checkQuantityFileName(issues.errors, name, shape.yOn, shape.yFile,
                          ::tr("параметра Y", "parameter Y"));

    if (shape.hasPlasmaFromFile() && shape.kind != 0) {
        issues.warnings.append(fill(
            ::tr("«%1»: величина из файла читается прямоугольником — файл хранит регулярную "
                 "решётку, и ляжет она на габарит фигуры, а не на её форму",
                 "'%1': a quantity from a file is read as a rectangle - the file stores a regular "
                 "grid, and it will be laid over the bounding box of the shape, not over its "
                 "outline"),
            {name}));
    }
    // The number counts only while the formula is blank: sigmaValue = -5 left beside a formula
    // draws no warning. The sign of what a formula gives is not looked at here.
    if (shape.sigmaOn && isBlank(shape.sigmaFormula) && shape.sigmaValue < 0) {
        issues.warnings.append(fill(
            ::tr("«%1»: проводимость sigma = %2 См/м — отрицательные потери не гасят поле, а "
                 "раскачивают его",
                 "'%1': conductivity sigma = %2 S/m - negative losses do not damp the field but "
                 "pump it up"),
            {name, formatNumber(shape.sigmaValue)}));
    }
    // The number is judged only when neither a formula nor a file is given. N = 0 beside a
    // filled-in formula is a normal state and draws no warning.
    if (shape.nOn && isBlank(shape.nFormula) && isBlank(shape.nFile) && shape.nValue <= 0) {
        issues.warnings.append(fill(
            ::tr("«%1»: концентрация N = %2 — плазмы не будет, плазменная ветка ядра включается "
                 "только при N != 0",
                 "'%1': density N = %2 - there will be no plasma, the plasma branch of the kernel "
                 "is switched on only when N != 0"),
            {name, formatNumber(shape.nValue)}));
    }
    // Magnetization needs density in the same place, from this shape or from another. With this
    // shape at x 0..10 and the only density at x 12..20 the warning is given; with the density at
    // 8..20 and overlapping y ranges it is not. Boxes are compared, not outlines, so silence does
    // not prove that the outlines overlap.
    if (shape.bOn && !hasDensitySource(shape)) {
        const Box own = shape.box();
        bool met = false;
        for (const Shape &other : project.shapes) {
            // The shape itself is skipped by its id, having just been found without a density of
            // its own. One match is enough, so the search stops there.
            if (other.id != shape.id && hasDensitySource(other) && boxesMeet(own, other.box())) {
                met = true;
                break;
            }
        }
        if (!met) {
            issues.warnings.append(fill(
                ::tr("«%1»: подмагничивание не подействует — нет перекрывающей области с N != 0, "
                     "и ядро молча его отбросит. Задайте концентрацию этой же фигуре",
                     "'%1': the magnetization will have no effect - there is no overlapping "
                     "region with N != 0, and the kernel will silently discard it. Give this "
                     "same shape a density"),
                {name}));
        }
    }
}

} // namespace tpl
