/*
 * Cuts the expanded task text into steps and fills a ParsedStep for each, evaluating the fields on
 * the way. parseSections walks the lines, walkStep notes where a step's sections lie, and readStep
 * then reads them in a fixed order, because one evaluator is shared and what a field assigns is
 * visible to later ones. The #PARM state is copied from step to step. Trouble in the text becomes
 * a warning and reading goes on. Line indexes count from 0, while the line numbers in warnings
 * count from 1.
 */
#include "sectionparser.h"

#include "checktext.h"
#include "language.h"
#include "macrosteps.h"
#include "macroexpansion.h"
#include "umxtaskfield.h"

namespace tpl {

namespace {

// Only these three are dropped or skipped as blanks when fields are cut; other white space, such
// as a carriage return, stays a counted character.
bool isFieldBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}


// The kernels refuse a field no ';' can end, with their words.
void warnUnclosed(const ReaderContext &context, int line, const QString &field)
{
    // An unclosed field runs to the end of its text, which may be a whole block body, so the
    // message shows its first 60 characters.
    constexpr qsizetype kShown = 60;
    const QString shown = field.size() > kShown ? field.left(kShown) + QStringLiteral("…") : field;
    addLineWarning(context.messages, line,
                   check::fill(tr("поле «%1» не кончается знаком «;» вне скобок: скобка не закрыта или в поле "
                                  "больше 30 000 знаков. Ядро такое поле не прочтёт («Missing separator ;») и "
                                  "откажется от задания",
                                  "the field '%1' does not end with ';' outside brackets: a bracket is left open "
                                  "or the field runs past 30,000 characters. The kernel cannot read such a field "
                                  "(\"Missing separator ;\") and refuses the task"),
                               {shown}));
}

// A plain prefix test, unlike takeKeyword: the marker "END_B" also accepts "END_BLOCK". Callers
// pass trimmed lines, as a leading blank would hide the marker.
bool startsWith(const QString &line, const char *marker)
{
    return line.startsWith(QLatin1String(marker));
}

// Empty text for a field that was not written. splitFields drops empty fields at the end, so
// callers can't count on a fixed number and read through this instead of indexing.
QString field(const QStringList &fields, int index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

struct Primitive
{
    const char *keyword;
    BlockKind kind;
    const char *suffix;
    bool moving;
};

// Longer keywords first: the first match decides.
const Primitive kPrimitives[] = {
    {"RECT_STAT_N", BlockKind::Rect, "_N", false},
    {"RECT_STAT_B", BlockKind::Rect, "_B", false},
    {"RECT_STAT_Y", BlockKind::Rect, "_Y", false},
    {"RECT_STAT_S", BlockKind::Rect, "_S", false},
    {"RECT_STAT", BlockKind::Rect, "", false},
    {"RECT_MOVE", BlockKind::Rect, "", true},
    {"CIRCLE_STAT_N", BlockKind::Circle, "_N", false},
    {"CIRCLE_STAT_B", BlockKind::Circle, "_B", false},
    {"CIRCLE_STAT_Y", BlockKind::Circle, "_Y", false},
    {"CIRCLE_STAT_S", BlockKind::Circle, "_S", false},
    {"CIRCLE_STAT", BlockKind::Circle, "", false},
    {"CIRCLE_MOVE", BlockKind::Circle, "", true},
    {"POLYGON_STAT_N", BlockKind::Polygon, "_N", false},
    {"POLYGON_STAT_B", BlockKind::Polygon, "_B", false},
    {"POLYGON_STAT_Y", BlockKind::Polygon, "_Y", false},
    {"POLYGON_STAT_S", BlockKind::Polygon, "_S", false},
    {"POLYGON_STAT", BlockKind::Polygon, "", false},
    {"POLYGON_MOVE", BlockKind::Polygon, "", true},
    {"INPUT_X", BlockKind::InputX, "", false},
    {"INPUT_Y", BlockKind::InputY, "", false},
    {"FILE_N", BlockKind::File, "_N", false},
    {"FILE_B", BlockKind::File, "_B", false},
    {"FILE_Y", BlockKind::File, "_Y", false},
    {"FILE", BlockKind::File, "", false},
};

// The values index the array `seen` in parseParm, which has five places; a new kind needs that
// array to grow with it.
enum class UnitKind { None, Length, Time, Freq, Angle };

// Expects a trimmed line, as the keyword must stand at its very start. The word after the keyword
// isn't checked here; readParmLine does that.
UnitKind unitOf(const QString &line)
{
    if (takeKeyword(line, QLatin1String("LONG_UNIT")))
        return UnitKind::Length;
    if (takeKeyword(line, QLatin1String("TIME_UNIT")))
        return UnitKind::Time;
    if (takeKeyword(line, QLatin1String("FREQ_UNIT")))
        return UnitKind::Freq;
    if (takeKeyword(line, QLatin1String("ANGLE_UNIT")))
        return UnitKind::Angle;
    return UnitKind::None;
}

// The unit a value line is written in, for the order check.
UnitKind valueUnitOf(const QString &line)
{
    // DELTA is tried before DELTA_T_MECHANICAL, so telling the two apart rests on takeKeyword's
    // look at the character after the keyword. HEIGHT counts as a length although its value does
    // not reach the model.
    for (const char *k : {"X_MIN", "X_MAX", "Y_MIN", "Y_MAX", "DELTA", "HEIGHT"}) {
        if (takeKeyword(line, QLatin1String(k)))
            return UnitKind::Length;
    }
    if (takeKeyword(line, QLatin1String("TIME"))
        || takeKeyword(line, QLatin1String("DELTA_T_MECHANICAL")))
        return UnitKind::Time;
    if (takeKeyword(line, QLatin1String("FREQ")))
        return UnitKind::Freq;
    return UnitKind::None;
}

// Reads one trimmed, non-empty line of #PARM into `parm`. Values are converted to mm, ns and GHz
// at once with the scales in force, so a unit line acts on the lines read after it and leaves
// earlier values as they are. The order in which parseParm passes the lines therefore decides the
// result.
void readParmLine(const ReaderContext &context, const QString &line, int number, ParsedParm &parm)
{
    QString rest;
    // Splits at the moment of the call, because `rest` is filled later, by the takeKeyword that
    // matches.
    const auto fields = [&rest] { return splitFields(rest); };
    const int angle = parm.angleDegrees;
    // The value of field k of a keyword's line, its text kept.
    const auto value = [&](const char *keyword, int k, const QString &name, double fallback) {
        const QString text = field(fields(), k);
        context.keep(parmFieldKey(QLatin1String(keyword), k), text);
        return context.evaluate(number, name, text, angle, fallback);
    };
    if (takeKeyword(line, QLatin1String("ANGLE_UNIT"), &rest)) {
        parm.angleDegrees = field(fields(), 0) == QLatin1String("gradus") ? 1 : 0;
    } else if (takeKeyword(line, QLatin1String("LONG_UNIT"), &rest)) {
        const QString unit = field(fields(), 0);
        // A word other than "cm" or "m" counts as mm without a warning. With "cm" the scale is 10,
        // so a later X_MAX of 2 is stored as 20 mm.
        parm.lengthUnit = unit == QLatin1String("cm") ? 1 : unit == QLatin1String("m") ? 2 : 0;
        parm.lengthScale = parm.lengthUnit == 1 ? 10 : parm.lengthUnit == 2 ? 1000 : 1;
    } else if (takeKeyword(line, QLatin1String("TIME_UNIT"), &rest)) {
        const QString unit = field(fields(), 0);
        // With "mks" the scale is 1000, so a TIME end of 3 is stored as 3000 ns. An unlisted word
        // leaves the scale at 1, that is ns.
        parm.timeScale = unit == QLatin1String("s")     ? 1e9
            : unit == QLatin1String("ms")               ? 1e6
            : unit == QLatin1String("mks")              ? 1000
            : unit == QLatin1String("ps")               ? 0.001
                                                        : 1;
        parm.timeUnitSet = true;
    } else if (takeKeyword(line, QLatin1String("FREQ_UNIT"), &rest)) {
        const QString unit = field(fields(), 0);
        parm.freqScale = unit == QLatin1String("Hz") ? 1e-9
            : unit == QLatin1String("kHz")           ? 1e-6
            : unit == QLatin1String("MHz")           ? 0.001
                                                     : 1;
    } else if (takeKeyword(line, QLatin1String("DELTA"), &rest)) {
        // The fallback is the present step brought into the current unit, so a DELTA that fails to
        // evaluate changes nothing: 0.5 mm under cm falls back to 0.05, and times 10 that is 0.5
        // mm again. The other values fall back to 0.
        parm.delta = value("DELTA", 0, QStringLiteral("DELTA"), parm.delta / parm.lengthScale) * parm.lengthScale;
    } else if (takeKeyword(line, QLatin1String("TIME"), &rest)) {
        parm.timeStart = value("TIME", 0, tr("начало TIME", "the start of TIME"), 0) * parm.timeScale;
        parm.timeEnd = value("TIME", 1, tr("конец TIME", "the end of TIME"), 0) * parm.timeScale;
    } else if (takeKeyword(line, QLatin1String("FREQ"), &rest)) {
        parm.freq = value("FREQ", 0, QStringLiteral("FREQ"), 0) * parm.freqScale;
    } else if (takeKeyword(line, QLatin1String("N_UNIT")) || takeKeyword(line, QLatin1String("B_UNIT"))) {
    } else if (takeKeyword(line, QLatin1String("HEIGHT"), &rest)
               || takeKeyword(line, QLatin1String("DELTA_T_MECHANICAL"), &rest)) {
        // Not carried into the model, but what it assigns the kernels keep.
        context.evaluator->evaluate(field(fields(), 0), angle);
        addLineWarning(context.messages, number,
                       check::fill(tr("параметр «%1» на расчёт не влияет и в модель не переносится",
                                      "parameter '%1' does not affect the computation and is not "
                                      "carried into the model"),
                                   {line}));
    } else {
        // The two arrays run in parallel: a name and its bound must keep the same index.
        double *const box[] = {&parm.xMin, &parm.xMax, &parm.yMin, &parm.yMax};
        const char *const names[] = {"X_MIN", "X_MAX", "Y_MIN", "Y_MAX"};
        for (int k = 0; k < 4; ++k) {
            if (takeKeyword(line, QLatin1String(names[k]), &rest)) {
                *box[k] = value(names[k], 0, QLatin1String(names[k]), 0) * parm.lengthScale;
                // Leaves the function, since the line after the loop reports an unclear line.
                return;
            }
        }
        addLineWarning(context.messages, number,
                       check::fill(tr("непонятная строка в #PARM: «%1»", "unclear line in #PARM: '%1'"),
                                   {line}));
    }
}

// Lines from `from` up to the first one that `ends` accepts; *taken says
// whether that line belongs to the section. Returns the index after the
// section.
template <typename End>
int sectionBody(const QStringList &lines, int from, End ends, QStringList &body)
{
    // If no line is accepted as the end, the section runs to the end of the text and the index
    // returned is lines.size().
    int i = from;
    for (; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        bool taken = false;
        if (ends(t, taken))
            return taken ? i + 1 : i;
        // The end test sees the trimmed line, but the line is stored as written and none is left
        // out. walkStep relies on that when it takes body.size() as the number of lines in the
        // section.
        body.append(lines.at(i));
    }
    return i;
}

// The frequency of an #OUTPUT line: the model takes FREQ's, but the kernels
// evaluate this one too, and what it assigns they keep.
void readFrequencyField(const ReaderContext &context, const char *keyword, const QStringList &fields, int angle)
{
    // Field 0 is the name and field 1 the frequency; a line that stops after the name has nothing
    // to evaluate or keep.
    if (fields.size() < 2)
        return;
    context.keep(outputFieldKey(QLatin1String(keyword), 1), fields.at(1));
    // The result is dropped on purpose and a failure gives no warning; the call is made for its
    // assignments.
    context.evaluator->evaluate(fields.at(1), angle);
}

// Compares the whole word with its case. readBlockFields uses it to leave a wall's name out of the
// kept texts, as it is no formula.
bool isWallKeyword(const QString &text)
{
    return text == QLatin1String("METAL") || text == QLatin1String("MAGNETIC") || text == QLatin1String("ABSORBER");
}

// The fields the kernels evaluate as they read the block, evaluated in
// their order, and the texts of its numeric fields kept: a shape's four
// coordinates, a port's four, its signal (unless a file), phase and W, and
// a polygon's vertices. The rest (a medium, a motion, a file's box) they
// evaluate when they set the step up.
void readBlockFields(const ReaderContext &context, int angle, ParsedBlock &block)
{
    // Evaluates without warning: the outcome, failed or not, is stored beside the field for
    // whoever takes the value later.
    const auto read = [&](const QString &text) { return FieldValue{true, context.evaluator->evaluate(text, angle)}; };
    const QStringList &fields = block.fields;
    // One place per field, so an index into the fields is valid here too; places not read below
    // stay marked as not evaluated.
    block.values.resize(fields.size());
    const auto readField = [&](int k) {
        if (k < fields.size())
            block.values[k] = read(fields.at(k));
    };
    const bool port = block.kind == BlockKind::InputX || block.kind == BlockKind::InputY;
    switch (block.kind) {
    case BlockKind::Rect:
    case BlockKind::Circle:
    case BlockKind::InputX:
    case BlockKind::InputY:
        // readField passes over an index the block does not have, so a block with too few fields
        // goes through without a warning here. Field 0 is left unevaluated.
        for (int k = 1; k <= 4; ++k)
            readField(k);
        if (port) {
            // A signal in brackets is a file name, not a formula, and must not reach the
            // evaluator.
            if (fields.size() > 5 && !fields.at(5).startsWith(QLatin1Char('[')))
                readField(5);
            readField(6);
            readField(7);
        }
        break;
    case BlockKind::Polygon:
        // x is evaluated before y, vertex by vertex, as an assignment in one can be read by the
        // next. Both results are appended together, so vertexValues keeps the length and order of
        // the vertices.
        for (const QPair<QString, QString> &xy : std::as_const(block.vertices)) {
            const FieldValue x = read(xy.first);
            block.vertexValues.append({x, read(xy.second)});
        }
        break;
    default:
        break;
    }
    // Comes after the evaluation above: the fields of a turned block still assign their variables,
    // and just the keeping of texts is skipped.
    if (block.kind == BlockKind::Unknown || context.turnedBlocks.contains(block.number))
        return;
    // Ports and files start at field 1. For the others field 0 is kept unless it names a wall:
    // "METAL; 0; 0; 5; 5;" keeps fields 1 to 4, while "2.25; 0; 0; 5; 5;" keeps 0 to 4.
    for (int k = port || block.kind == BlockKind::File ? 1 : 0; k < fields.size(); ++k) {
        if (k > 0 || !isWallKeyword(fields.at(k)))
            context.keep(blockFieldKey(block.keyword, block.number, k), fields.at(k));
    }
    // The last part of the key is 0 for x and 1 for y. The vertex number is its place in the list,
    // so a line parseBlock refused takes no number.
    for (int v = 0; v < block.vertices.size(); ++v) {
        context.keep(vertexFieldKey(block.number, v, 0), block.vertices.at(v).first);
        context.keep(vertexFieldKey(block.number, v, 1), block.vertices.at(v).second);
    }
    // The extra lines are kept as motion fields for a moving polygon; those of a standing one are
    // not kept.
    if (block.moving) {
        for (int k = 0; k < block.extraFields.size(); ++k)
            context.keep(motionFieldKey(block.number, k), block.extraFields.at(k));
    }
}

// Reads one BLOCK starting at line index `at`; returns the index after it.
int readBlock(const ReaderContext &context, const QStringList &lines, int at, const QString &rest,
              ParsedStep &step)
{
    // The number ends at the first ';' and what follows on the same line already belongs to the
    // body: "BLOCK 3; RECT_STAT 2.25;" gives number 3 and a first body line " RECT_STAT 2.25;". It
    // is read as a plain decimal number, not evaluated.
    const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
    bool ok = false;
    const int number = (semicolon < 0 ? rest : rest.left(semicolon)).trimmed().toInt(&ok, 10);
    QStringList body;
    if (semicolon >= 0)
        body.append(rest.mid(semicolon + 1));
    int i = at + 1;
    for (; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        // The END_B line is consumed, but a line with '#' is left where it is, so a block without
        // its end line cannot swallow the end of #TOPOLOGY.
        if (startsWith(t, "END_B")) {
            ++i;
            break;
        }
        if (startsWith(t, "#"))
            break;
        body.append(lines.at(i));
    }
    // Checked after the body has been walked, so the lines of a refused block are skipped with it
    // and not reported one by one as standing outside a block.
    if (!ok || number < 1) {
        addLineWarning(context.messages, at + 1,
                       tr("номер блока должен быть >= 1 — блок пропущен",
                          "the block number must be >= 1 - block skipped"));
        return i;
    }
    // The block goes into the step first and its values are then filled in place. The angle unit
    // comes from the step's parm, so #PARM must have been read by now.
    step.blocks.append(parseBlock(context, number, at + 1, body));
    readBlockFields(context, step.parm.angleDegrees, step.blocks.last());
    return i;
}

// Needs only the start of the section: it stops at the first line beginning with '#', the same
// rule by which walkStep found the end.
int readTopology(const ReaderContext &context, const QStringList &lines, int from, ParsedStep &step)
{
    int i = from;
    while (i < lines.size()) {
        const QString t = lines.at(i).trimmed();
        if (startsWith(t, "#END_TOPOLOGY"))
            return i + 1;
        if (startsWith(t, "#"))
            return i;
        QString rest;
        if (takeKeyword(t, QLatin1String("BLOCK"), &rest)) {
            // readBlock returns the index after the block, so the step to the next line below must
            // be skipped.
            i = readBlock(context, lines, i, rest, step);
            continue;
        }
        if (!t.isEmpty()) {
            addLineWarning(context.messages, i + 1,
                           check::fill(tr("строка в #TOPOLOGY вне блока: «%1»",
                                          "line in #TOPOLOGY outside a block: '%1'"),
                                       {t}));
        }
        ++i;
    }
    return i;
}

int readLinks(const ReaderContext &context, const QStringList &lines, int from, ParsedStep &step)
{
    int i = from;
    for (; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (startsWith(t, "#END_LINK"))
            return i + 1;
        if (startsWith(t, "#"))
            return i;
        QString rest;
        if (takeKeyword(t, QLatin1String("T"), &rest)) {
            QString unclosed;
            QStringList fields = splitFields(rest, FieldBlanks::Counted, &unclosed);
            if (!unclosed.isEmpty())
                warnUnclosed(context, i + 1, unclosed);
            // Empty fields are dropped wherever they stand, so "T 2; ; 5; 7;" reads as number 2 at
            // 5 and 7. This comes before the count, which therefore sees written fields alone.
            fields.removeAll(QString());
            if (fields.size() < 3) {
                addLineWarning(context.messages, i + 1,
                               check::fill(tr("строка #LINK_LIST не разобрана: «%1»",
                                              "#LINK_LIST line not parsed: '%1'"),
                                           {t}));
                continue;
            }
            const int number = fields.at(0).toInt(nullptr, 10);
            const ParsedParm &p = step.parm;
            // The kernels evaluate the number too: what it assigns they keep.
            context.evaluator->evaluate(fields.at(0), p.angleDegrees);
            // For a turned block just the keeping is left out; its anchor is evaluated and stored
            // below like the others.
            if (!context.turnedBlocks.contains(number)) {
                context.keep(linkFieldKey(number, 1), fields.at(1));
                context.keep(linkFieldKey(number, 2), fields.at(2));
            }
            // X0 before Y0, after the number: the order in which their assignments take effect.
            // Both are stored in mm, so 1 and 5 under cm become 10 and 50.
            const double x = context.evaluate(i + 1, tr("X0 анкера", "anchor X0"), fields.at(1),
                                              p.angleDegrees, 0)
                * p.lengthScale;
            const double y = context.evaluate(i + 1, tr("Y0 анкера", "anchor Y0"), fields.at(2),
                                              p.angleDegrees, 0)
                * p.lengthScale;
            // A later line with the same number replaces the anchor of the earlier one.
            step.anchors.insert(number, QPointF(x, y));
            step.linked.insert(number);
        } else if (!t.isEmpty()) {
            addLineWarning(context.messages, i + 1,
                           check::fill(tr("строка в #LINK_LIST не похожа на T n; x; y;: «%1»",
                                          "line in #LINK_LIST does not look like T n; x; y;: '%1'"),
                                       {t}));
        }
    }
    return i;
}

// The lines [from, to) of one section's body.
struct SectionBody
{
    int from = 0;
    int to = 0;
};

// The sections of one step as they stand in the text.
struct StepSections
{
    // Lists, because a section may occur more than once in a step; readStep reads the bodies of
    // one kind in the order of the text.
    QList<SectionBody> parms;
    QList<SectionBody> topologies;
    QList<SectionBody> links;
    QList<SectionBody> outputs;
};

// The body of the section whose first line is `from`: up to the first line
// beginning with "#" (taken when it is `end`); returns the index after it.
int sectionUpToHash(const QStringList &lines, int from, const char *end, QList<SectionBody> &into)
{
    // The '#' test comes before the test for `end`, so a section whose end line is missing stops
    // at the next section's first line. That line is not consumed and walkStep goes on from it.
    // With nothing in between, the body is empty and `from` equals `to`.
    int i = from;
    while (i < lines.size() && !startsWith(lines.at(i).trimmed(), "#"))
        ++i;
    into.append({from, i});
    return i < lines.size() && startsWith(lines.at(i).trimmed(), end) ? i + 1 : i;
}

// Finds the sections of the step whose first line after "#STEP" is `from`;
// returns the index after the step.
int walkStep(const ReaderContext &context, const QStringList &lines, int from, StepSections &sections)
{
    // Notes positions and evaluates nothing. parseSections depends on this, as it may have to read
    // earlier #PARM bodies again between finding this step's sections and reading them.
    int i = from;
    while (i < lines.size()) {
        const QString s = lines.at(i).trimmed();
        if (startsWith(s, "#END_STEP"))
            return i + 1;
        // Left unconsumed, so that parseSections meets the line itself and records that the end
        // was seen.
        if (startsWith(s, "#EOF"))
            return i;
        if (startsWith(s, "#PARM")) {
            QStringList body;
            const int first = i + 1;
            // Unlike the other sections, #PARM does not stop at just any '#' line; such a line
            // stays in the body and parseParm gets it. "#END_STEP" ends the section but is not
            // taken, so the loop here still sees it and closes the step.
            i = sectionBody(lines, first,
                            [](const QString &l, bool &taken) {
                                taken = startsWith(l, "#END_PARM");
                                return taken || startsWith(l, "#END_STEP");
                            },
                            body);
            sections.parms.append({first, first + int(body.size())});
        } else if (startsWith(s, "#TOPOLOGY")) {
            i = sectionUpToHash(lines, i + 1, "#END_TOPOLOGY", sections.topologies);
        } else if (startsWith(s, "#LINK_LIST")) {
            i = sectionUpToHash(lines, i + 1, "#END_LINK", sections.links);
        } else if (startsWith(s, "#OUTPUT")) {
            i = sectionUpToHash(lines, i + 1, "#END_OUTPUT", sections.outputs);
        } else {
            // A line without '#' between sections is passed over silently.
            if (startsWith(s, "#")) {
                addLineWarning(context.messages, i + 1,
                               check::fill(tr("неизвестная секция «%1» пропущена", "unknown section '%1' skipped"),
                                           {s}));
            }
            ++i;
        }
    }
    return i;
}

// The sections of a step in the order the kernels read them, whatever
// their order in the text: #PARM, #TOPOLOGY, #LINK_LIST, #OUTPUT.
void readStep(const ReaderContext &context, const QStringList &lines, const StepSections &sections, ParsedStep &step)
{
    // #PARM has to come first: the angle unit and the length and time scales it sets are used by
    // the sections after it. Adding 1 to the start index turns it into the line number for
    // warnings.
    for (const SectionBody &body : sections.parms)
        parseParm(context, lines.mid(body.from, body.to - body.from), body.from + 1, step.parm);
    for (const SectionBody &body : sections.topologies)
        readTopology(context, lines, body.from, step);
    for (const SectionBody &body : sections.links)
        readLinks(context, lines, body.from, step);
    for (const SectionBody &body : sections.outputs)
        parseOutput(context, lines.mid(body.from, body.to - body.from), body.from + 1, step.parm, step.output);
    // A copy, not the shared pointer: the context's evaluator goes on into the next steps, and
    // their assignments must not show in this step's state.
    step.afterReading = std::make_shared<const TaskEvaluator>(*context.evaluator);
}

// Before each step the kernels read the #PARM of every step before it
// again, from their start values: what those assign, the step sees. Read
// here for that alone, saying nothing and keeping nothing.
void readEarlierParms(const ReaderContext &context, const QStringList &lines,
                      const QList<QList<SectionBody>> &earlier)
{
    // The warnings go into local lists that end with this function. The collectors of unit lines
    // and field texts stay null, so nothing is recorded twice, but the evaluator is the real one:
    // its assignments are the whole result.
    QStringList messages;
    QStringList errors;
    ReaderContext silent(messages, errors, context.folder);
    // Must match the real reading, since it changes which scales the values are read with and so
    // the fallback of DELTA.
    silent.applyUnitsToSection = context.applyUnitsToSection;
    silent.evaluator = context.evaluator;
    // Starts from the defaults and runs on through the earlier steps, as the carried state did
    // when they were first read.
    ParsedParm parm;
    for (const QList<SectionBody> &step : earlier) {
        for (const SectionBody &body : step)
            parseParm(silent, lines.mid(body.from, body.to - body.from), body.from + 1, parm);
    }
}

} // namespace

// Matches the keyword as a whole word at the start of the text; a longer word beginning with it is
// refused by the check of the next character. `rest` is written on a match alone and keeps its
// leading blank, so a chain of tests can share one variable.
bool takeKeyword(const QString &text, QLatin1String keyword, QString *rest)
{
    if (!text.startsWith(keyword))
        return false;
    if (text.size() > keyword.size() && isMacroWordCharacter(text.at(keyword.size())))
        return false;
    if (rest)
        *rest = text.mid(keyword.size());
    return true;
}

QList<FieldSpan> fieldSpans(const QString &text, FieldBlanks blanks)
{
    // The kernels' own rule, on the characters they count: where they
    // remove blanks first, each counted character keeps where it stands in
    // the text. One byte a character: the marks the rule looks for are ASCII.
    QByteArray counted;
    // Grows together with `counted`: entry n tells where counted character n stands in the text.
    // With blanks removed "1 0; 5;" is counted as "10;5;" and the places are 0, 2, 3, 5, 6.
    QList<qsizetype> at;
    counted.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (blanks == FieldBlanks::Removed && isFieldBlank(text.at(i)))
            continue;
        const char16_t c = text.at(i).unicode();
        // A zero would end the text for the rule.
        counted.append(c == 0 || c > 0x7f ? '?' : char(c));
        at.append(i);
    }
    // One more entry for the position after the last character, so that an index equal to the
    // counted length can be looked up too.
    at.append(text.size());
    QList<FieldSpan> spans;
    qsizetype from = 0;
    // The first field starts after the blank that ends its keyword.
    while (from < counted.size() && isFieldBlank(QLatin1Char(counted.at(from))))
        ++from;
    while (from < counted.size()) {
        size_t length = 0;
        // The example goes on: the first field has length 2 and ends at counted index 2, which is
        // place 3 in the text, giving the span 0 to 3. The span is in text positions, so the blank
        // inside "1 0" is still part of it.
        if (!FindTaskField(counted.constData() + from, length)) {
            // A ';' written after it would end it, unless a bracket is left
            // open or it runs past the characters the rule looks through.
            const QByteArray closed = counted.mid(from) + ';';
            size_t closedLength = 0;
            // The added ';' must itself be the separator found, hence the comparison with the full
            // size. "5" becomes "5;" with length 1, and 1 + 1 equals 2, so it is closable; in "(5"
            // the bracket stays open and it is not.
            const bool closable =
                FindTaskField(closed.constData(), closedLength) && qsizetype(closedLength) + 1 == closed.size();
            // The rest of the text becomes one last span, marked as not separated.
            spans.append({at.at(from), text.size(), false, closable});
            break;
        }
        const qsizetype end = from + qsizetype(length);
        spans.append({at.at(from), at.at(end), true, true});
        // Steps over the separator. After a ';' at the very end the loop stops, so it adds no
        // empty field.
        from = end + 1;
    }
    return spans;
}

QStringList splitFields(const QString &text, FieldBlanks blanks, QString *unclosed)
{
    QStringList fields;
    // Cleared first, so the caller can test it for emptiness whatever it held before.
    if (unclosed)
        unclosed->clear();
    for (const FieldSpan &span : fieldSpans(text, blanks)) {
        fields.append(text.mid(span.from, span.end - span.from).trimmed());
        if (unclosed && !span.closable)
            *unclosed = fields.last();
    }
    // Empty fields at the end go, those in the middle stay to keep the numbering: "0; 5; ;" gives
    // two fields, "0; ; 5;" gives three. Callers that compare size() depend on this.
    while (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

void parseParm(const ReaderContext &context, const QStringList &lines, int firstLine,
               ParsedParm &parm)
{
    // Works in two passes: the first sorts the lines into units and the rest and finds units
    // written below a value of their kind, the second reads the lines in the order chosen from
    // that.
    QList<int> unitOrder;
    QList<int> valueOrder;
    bool seen[5] = {};
    for (int k = 0; k < lines.size(); ++k) {
        const QString t = lines.at(k).trimmed();
        const UnitKind unit = unitOf(t);
        if (unit == UnitKind::None) {
            // Marks the kind of value met so far. Blank and unclear lines mark the place of None,
            // which is not consulted, and are sorted with the values.
            seen[int(valueUnitOf(t))] = true;
            valueOrder.append(k);
            continue;
        }
        unitOrder.append(k);
        if (unit == UnitKind::Angle || !seen[int(unit)])
            continue;
        // Collected whether or not the unit is applied to the whole section; the warning below is
        // for the case where it is not.
        if (context.unitLines)
            context.unitLines->append(firstLine + k);
        if (!context.applyUnitsToSection) {
            addLineWarning(
                context.messages, firstLine + k,
                check::fill(tr("единица «%1» стоит ниже своей величины. Величина выше прочитана в "
                               "прежней единице; ядра с 29.10.2026 такое задание отвергают. При "
                               "сохранении единицы встанут первыми",
                               "unit '%1' is written below its value. The value above was read "
                               "in the previous unit; kernels since 29.10.2026 reject such a "
                               "task. On saving the units will go first"),
                            {t}));
        }
    }
    QList<int> order;
    // With "X_MAX 2;" above "LONG_UNIT cm;" and mm before them, units first stores 20 mm, while
    // text order stores 2 mm. Unit lines evaluate nothing, so moving them up leaves the order of
    // the assignments unchanged.
    if (context.applyUnitsToSection) {
        order = unitOrder + valueOrder;
    } else {
        for (int k = 0; k < lines.size(); ++k)
            order.append(k);
    }
    for (const int k : order) {
        const QString t = lines.at(k).trimmed();
        if (t.isEmpty())
            continue;
        // k is still the line's place in the text, so the warning names the right line even after
        // reordering.
        readParmLine(context, t, firstLine + k, parm);
        parm.anyParm = true;
    }
}

// Splits the block into texts and evaluates nothing; readBlockFields does that afterwards. An
// unknown primitive is reported but still returned, with no fields.
ParsedBlock parseBlock(const ReaderContext &context, int number, int line,
                       const QStringList &bodyLines)
{
    ParsedBlock block;
    block.number = number;
    block.line = line;
    // Joined into one text because a field may run over several lines.
    block.text = bodyLines.join(QLatin1Char('\n')).trimmed();
    QString tail;
    for (const Primitive &p : kPrimitives) {
        if (takeKeyword(block.text, QLatin1String(p.keyword), &tail)) {
            block.kind = p.kind;
            block.keyword = QLatin1String(p.keyword);
            block.suffix = QLatin1String(p.suffix);
            block.moving = p.moving;
            break;
        }
    }
    const QString shown = QString::number(number);
    switch (block.kind) {
    case BlockKind::Unknown:
        addLineWarning(context.messages, line,
                       check::fill(tr("BLOCK %1: неизвестный примитив — блок пропущен: %2",
                                      "BLOCK %1: unknown primitive - block skipped: %2"),
                                   {shown, firstLine(block.text)}));
        break;
    case BlockKind::Polygon: {
        // Its material may run over lines, and the lines after it are the
        // vertices.
        const QList<FieldSpan> spans = fieldSpans(tail, FieldBlanks::Counted);
        // Without a separator there is no telling where the material ends, so the whole tail
        // becomes field 0 and the polygon gets no vertices. The warning depends on whether a ';'
        // would have closed the field.
        if (spans.isEmpty() || !spans.first().separated) {
            block.fields = {tail.trimmed()};
            if (!spans.isEmpty() && !spans.first().closable)
                warnUnclosed(context, line, block.fields.first());
            else
                addLineWarning(context.messages, line,
                               check::fill(tr("BLOCK %1: у полигона нет материала",
                                              "BLOCK %1: the polygon has no material"),
                                           {shown}));
            break;
        }
        const qsizetype semicolon = spans.first().end;
        block.fields = {tail.mid(spans.first().from, semicolon - spans.first().from).trimmed()};
        // From here the line counts: each one is a vertex or an extra. "POLYGON_STAT 2.25;"
        // followed by the lines "L 0; 0;", "L 5; 0;" and "L 5; 5;" gives material 2.25 and three
        // vertices. A vertex on the material's own line is found too.
        for (const QString &raw : tail.mid(semicolon + 1).split(QLatin1Char('\n'))) {
            const QString piece = raw.trimmed();
            if (piece.isEmpty())
                continue;
            QString rest;
            if (!takeKeyword(piece, QLatin1String("L"), &rest)) {
                // The fields of such lines go into one flat list, whatever line they came from.
                block.extraFields += splitFields(piece);
                continue;
            }
            const QStringList xy = splitFields(rest);
            // The line is dropped with a warning and the vertices after it move up. More than two
            // fields are accepted, and those past y are ignored.
            if (xy.size() < 2) {
                addLineWarning(context.messages, line,
                               check::fill(tr("BLOCK %1: строка «%2» не похожа на вершину L x; y;",
                                              "BLOCK %1: line '%2' does not look like a vertex "
                                              "L x; y;"),
                                           {shown, piece}));
                continue;
            }
            block.vertices.append({xy.at(0), xy.at(1)});
        }
        break;
    }
    default: {
        // The kernels split these blocks with their blanks removed.
        QString unclosed;
        block.fields = splitFields(tail, FieldBlanks::Removed, &unclosed);
        if (!unclosed.isEmpty())
            warnUnclosed(context, line, unclosed);
        break;
    }
    }
    return block;
}

void parseOutput(const ReaderContext &context, const QStringList &lines, int firstLine,
                 const ParsedParm &parm, ParsedOutput &output)
{
    // The angle unit and the time scale come from the finished #PARM of the step, wherever it
    // stood in the text.
    const int angle = parm.angleDegrees;
    for (int k = 0; k < lines.size(); ++k) {
        const QString t = lines.at(k).trimmed();
        if (t.isEmpty())
            continue;
        const int number = firstLine + k;
        QString rest;
        // A time of the window in field k of the line, its text kept.
        const auto time = [&](const QStringList &f, const char *keyword, int index, const QString &name) {
            context.keep(outputFieldKey(QLatin1String(keyword), index), field(f, index));
            return context.evaluate(number, name, field(f, index), angle, 0) * parm.timeScale;
        };
        if (takeKeyword(t, QLatin1String("FILE"), &rest)) {
            output.fileName = field(splitFields(rest), 0);
        } else if (takeKeyword(t, QLatin1String("FIELD_DISTRIBUTION_M"), &rest)
                   || takeKeyword(t, QLatin1String("FIELD_DISTRIBUTION"), &rest)) {
            const QStringList f = splitFields(rest);
            output.fieldDistribution = true;
            // Both spellings share one branch, so the line is looked at again to tell them apart.
            // The texts are kept under the key of the short spelling for both.
            output.fieldDistributionM = startsWith(t, "FIELD_DISTRIBUTION_M");
            output.fieldDistributionName = field(f, 0);
            // Frequency, T_min, T_max: the order of the fields is the order of evaluation, so keep
            // these three calls as they are.
            readFrequencyField(context, "FIELD_DISTRIBUTION", f, angle);
            output.patternTMin = time(f, "FIELD_DISTRIBUTION", 2, tr("T_min диаграммы", "pattern T_min"));
            output.patternTMax = time(f, "FIELD_DISTRIBUTION", 3, tr("T_max диаграммы", "pattern T_max"));
            if (!output.fieldDistributionM) {
                addLineWarning(context.messages, number,
                               tr("FIELD_DISTRIBUTION без _M дёргает диск на каждом такте; при "
                                  "записи будет использован вариант _M",
                                  "FIELD_DISTRIBUTION without _M hits the disk at every time "
                                  "step; the _M variant will be used when saving"));
            }
        } else if (takeKeyword(t, QLatin1String("FIELDS"))) {
            output.fields = true;
        } else if (takeKeyword(t, QLatin1String("TOPOLOGY"))) {
            output.topology = true;
        } else if (takeKeyword(t, QLatin1String("SMATRIX"), &rest)) {
            const QStringList f = splitFields(rest);
            output.sMatrix = true;
            output.sMatrixName = field(f, 0);
            readFrequencyField(context, "SMATRIX", f, angle);
            // The window needs fields 2 and 3. "SMATRIX s; 10;" has two fields and so no window;
            // "SMATRIX s; 10; 0; 5;" has four and gives a window from 0 to 5 time units, stored in
            // ns.
            if (f.size() <= 3) {
                output.sMatrixNoWindow = true;
                continue;
            }
            output.sMatrixTMin = time(f, "SMATRIX", 2, tr("T_min S-матрицы", "S-matrix T_min"));
            output.sMatrixTMax = time(f, "SMATRIX", 3, tr("T_max S-матрицы", "S-matrix T_max"));
        } else {
            addLineWarning(context.messages, number,
                           check::fill(tr("непонятная строка в #OUTPUT: «%1»",
                                          "unclear line in #OUTPUT: '%1'"),
                                       {t}));
        }
    }
}

QList<ParsedStep> parseSections(const ReaderContext &context, const QString &text,
                                bool *headerSeen, bool *endSeen)
{
    QList<ParsedStep> steps;
    bool header = false;
    bool end = false;
    // The #PARM state after the last step read: a step that leaves out a setting, or the whole
    // section, starts with the values of the one before.
    ParsedParm carried;
    // The #PARM bodies of the steps before, which the kernels read again
    // before each step, and whether any of them may assign a variable.
    QList<QList<SectionBody>> earlierParms;
    bool earlierAssign = false;
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    int i = 0;
    while (i < lines.size() && !end) {
        const QString t = lines.at(i).trimmed();
        if (startsWith(t, "#UMX_QZ_H")) {
            header = true;
        } else if (startsWith(t, "#EOF")) {
            end = true;
            break;
        } else if (startsWith(t, "#STEP")) {
            ParsedStep step;
            step.line = i + 1;
            step.parm = carried;
            StepSections sections;
            // Finds the sections first, since the earlier #PARM bodies must be evaluated before
            // this step's fields are and `i` has to move past the step anyway.
            i = walkStep(context, lines, i + 1, sections);
            // Skipped while no earlier body holds a '=', as there is then nothing to assign again.
            // It matters for long tasks: four steps mean 1 + 2 + 3 = 6 bodies read again, and the
            // number grows with the square of the steps.
            if (earlierAssign)
                readEarlierParms(context, lines, earlierParms);
            readStep(context, lines, sections, step);
            // Added after the step has been read, so a step's own #PARM does not count as an
            // earlier one.
            earlierParms.append(sections.parms);
            for (const SectionBody &parm : std::as_const(sections.parms)) {
                // A plain search of the text: a '=' that assigns nothing costs an extra reading
                // and does not change the result. The search stops at the first one found and the
                // flag stays set.
                for (int k = parm.from; k < parm.to && !earlierAssign; ++k)
                    earlierAssign = lines.at(k).contains(QLatin1Char('='));
            }
            carried = step.parm;
            steps.append(step);
            // walkStep has already moved `i` past the step; stepping on once more would lose a
            // line.
            continue;
        } else if (startsWith(t, "#")) {
            addLineWarning(context.messages, i + 1,
                           check::fill(tr("секция вне шага пропущена: «%1»",
                                          "section outside a step skipped: '%1'"),
                                       {t}));
        }
        ++i;
    }
    // Either pointer may be null when the caller does not ask.
    if (headerSeen)
        *headerSeen = header;
    if (endSeen)
        *endSeen = end;
    return steps;
}

} // namespace tpl
