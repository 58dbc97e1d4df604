/*
 * Turns one parsed step into a StepModel: the output settings are copied, then the blocks are
 * walked in file order and each known one goes to the reader for files, ports or shapes. The
 * readers scale lengths by lengthScale and shift positions by the block's anchor. They share one
 * evaluator, so what a field assigns can reach later fields and blocks, and the order of reading
 * matters. Plasma shapes may be merged into shapes already in the model, while ports and other
 * shapes are appended. Problems become warnings tied to the block's line, and reading goes on.
 */
#include "topologymodel.h"

#include "checktext.h"
#include "formula.h"
#include "language.h"
#include "portsignalfile.h"
#include "shapegeometry.h"
#include "topologyblocks.h"
#include "tplnumbers.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace tpl {

namespace {

constexpr double kPi = 3.14159265358979323846;

// What every block of one step is read with.
struct BlockReader
{
    const ReaderContext &context;
    const ParsedParm &parm;
    const ParsedBlock &block;
    // The kernels' evaluator as they set the step up, after its sections.
    TaskEvaluator &setUp;
    // The block's anchor, added to its scaled coordinates. It stays (0;0) when the step has no
    // anchor for the block.
    double x0 = 0;
    double y0 = 0;

    // An index past the end gives an empty string, so the readers can ask for optional fields
    // without counting first.
    QString field(int i) const { return i < block.fields.size() ? block.fields.at(i) : QString(); }
    // A field the kernels evaluate as they set the step up: evaluated there.
    double value(const QString &text, const QString &name, double fallback = 0) const
    {
        return context.taken(block.line, name, text, setUp.evaluate(text, parm.angleDegrees), fallback);
    }
    // A field as the kernels read it with the block where they do.
    double value(const QString &text, const FieldValue &read, const QString &name, double fallback = 0) const
    {
        // A value recorded with the block wins over a new evaluation, since the evaluator may have
        // moved on to other variable values by now.
        if (!read.evaluated)
            return value(text, name, fallback);
        return context.taken(block.line, name, text, read.value, fallback);
    }
    double value(int i, const QString &name, double fallback = 0) const
    {
        return value(field(i), block.values.value(i), name, fallback);
    }
    // A piece of a field, for the model alone: nothing it assigns is kept.
    double aside(const QString &text, const QString &name, double fallback = 0) const
    {
        return context.taken(block.line, name, text, setUp.evaluateAside(text, parm.angleDegrees), fallback);
    }
    // A port's signal or phase, which the kernels evaluate at every time
    // step with the time t and FREQ as f: its value when it is the same at
    // every time.
    Evaluation whileRunning(const QString &text) const
    {
        // Works on a copy, so that setting f here does not change the evaluator shared by the
        // step's blocks.
        TaskEvaluator run = setUp;
        // Divides the scale out again, so that f has the units the task was written in. A zero
        // scale gives f = 0 instead of a division by zero.
        run.set('f', parm.freqScale == 0 ? 0 : parm.freq / parm.freqScale);
        return run.constantOver(text, parm.angleDegrees, "t");
    }
    void warn(const char *russian, const char *english, const QStringList &args) const
    {
        addLineWarning(context.messages, block.line, check::fill(tr(russian, english), args));
    }
    QString number() const { return QString::number(block.number); }
    // The factor from model lengths back to task lengths, for variables inside formulas: a
    // lengthScale of 10 gives 0.1. A zero scale counts as 1.
    double formulaScale() const { return parm.lengthScale == 0 ? 1 : 1 / parm.lengthScale; }
};

// Starts at eps 1, vacuum, which a plasma block keeps because readMaterial returns before it sets
// eps.
Shape newShape(int id)
{
    Shape s;
    s.id = id;
    s.eps = 1;
    return s;
}

// Compares by distance with a tolerance of 1e-6, so rounding in the scaled coordinates does not
// create a separate origin.
bool farFrom(const QPointF &a, double x, double y)
{
    return std::hypot(a.x() - x, a.y() - y) > 1e-6;
}

bool hasPlasma(const Shape &s)
{
    return s.nOn || s.bOn || s.yOn || s.sigmaOn;
}

// Only a shape with a plasma quantity is offered for merging; it is appended when mergePlasmaShape
// returns false. Callers fill in geometry, quantities and origin first, because the shape is taken
// as it stands here.
void appendOrMerge(StepModel &model, const Shape &shape, const ParsedParm &parm)
{
    const Box domain{parm.xMin, parm.xMax, parm.yMin, parm.yMax};
    if (!hasPlasma(shape) || !mergePlasmaShape(model.shapes, shape, parm.delta, domain))
        model.shapes.append(shape);
}

// Corners of a rectangle from fields 1 to 4, the names given in order.
void readBox(const BlockReader &r, Shape &s, const char *const names[4][2])
{
    const double ls = r.parm.lengthScale;
    // The scale applies to the field only, not to the anchor: a field of 2 with lengthScale 10 and
    // x0 = 5 gives 25.
    s.x1 = r.value(1, tr(names[0][0], names[0][1])) * ls + r.x0;
    s.x2 = r.value(2, tr(names[1][0], names[1][1])) * ls + r.x0;
    s.y1 = r.value(3, tr(names[2][0], names[2][1])) * ls + r.y0;
    s.y2 = r.value(4, tr(names[3][0], names[3][1])) * ls + r.y0;
}

// A suffix makes the file a distribution of a plasma quantity, and no suffix makes it an eps
// profile. The two cases keep their origins in different members.
void readFileBlock(const BlockReader &r, StepModel &model)
{
    static const char *const names[4][2] = {{"X_min блока FILE", "FILE block X_min"},
                                            {"X_max блока FILE", "FILE block X_max"},
                                            {"Y_min блока FILE", "FILE block Y_min"},
                                            {"Y_max блока FILE", "FILE block Y_max"}};
    Shape s = newShape(r.block.number);
    s.kind = 0;
    s.material = 3;
    const QString name = stripEpsExtension(r.field(0).trimmed());
    const auto box = [&] {
        // readBox needs fields 1 to 4, hence at least five with the file name. With fewer the box
        // shrinks to the anchor point.
        if (r.block.fields.size() > 4) {
            readBox(r, s, names);
        } else {
            s.x1 = s.x2 = r.x0;
            s.y1 = s.y2 = r.y0;
        }
    };
    const QString &suffix = r.block.suffix;
    if (!suffix.isEmpty()) {
        if (name.isEmpty())
            r.warn("BLOCK %1: у блока FILE%2 не указано имя файла",
                   "BLOCK %1: the FILE%2 block has no file name", {r.number(), suffix});
        if (suffix == QLatin1String("_N")) {
            s.nOn = true;
            s.nFile = name;
        } else if (suffix == QLatin1String("_B")) {
            s.bOn = true;
            s.bFile = name;
        } else {
            s.yOn = true;
            s.yFile = name;
        }
        box();
        // The plasma origin is measured against (0;0), unlike the eps origin below, so it is
        // stored only for an anchor away from zero.
        if (std::hypot(r.x0, r.y0) > 1e-6) {
            s.plasmaOwnOrigin = true;
            s.plasmaOrigin = QPointF(r.x0, r.y0);
        }
        model.needsXMode = true;
        appendOrMerge(model, s, r.parm);
        return;
    }
    s.epsProfile = true;
    s.epsFromFile = true;
    s.epsFile = name;
    if (name.isEmpty())
        r.warn("BLOCK %1: у блока FILE не указано имя файла распределения",
               "BLOCK %1: the FILE block has no distribution file name", {r.number()});
    box();
    // An own origin is kept only when the anchor differs from the one the shape itself reports.
    // The box is filled before this question is asked.
    if (farFrom(s.formulaOrigin(), r.x0, r.y0)) {
        s.ownOrigin = true;
        s.origin = QPointF(r.x0, r.y0);
    }
    model.shapes.append(s);
}

// Reads field 0 into the shape. A suffix routes it to a plasma quantity; otherwise it is a named
// material or a text for eps minus 1, kept as a number if constant and as a formula if not.
void readMaterial(const BlockReader &r, Shape &s, StepModel &model)
{
    const QString first = r.field(0);
    QString fileText;
    QString expression = first;
    const qsizetype close = first.indexOf(QLatin1Char(']'));
    // Splits a leading file name off: "[abc]2*x" gives the file "abc" and the expression "2*x".
    // Without a closing bracket the whole text stays the expression.
    if (first.startsWith(QLatin1Char('[')) && close > 0) {
        fileText = first.mid(1, close - 1).trimmed();
        expression = first.mid(close + 1);
    }
    // A statement program stays what it is, even when its value is a
    // constant: it is written back whole. Another text is a constant when
    // it is the same at every node, with the variables the fields before it
    // set.
    const Evaluation medium =
        isStatementProgram(expression) ? Evaluation() : r.setUp.constantOver(expression, r.parm.angleDegrees, "xyrf");
    // A result that read an unset variable does not count as constant, so such a text is kept as a
    // formula.
    const std::pair<bool, double> constant(medium.ok && !medium.readsUnset, medium.value);
    if (!r.block.suffix.isEmpty()) {
        // A constant next to a file name must stay in the formula text, because applyPlasmaSuffix
        // has no separate argument for the file.
        if (constant.first && fileText.isEmpty()) {
            applyPlasmaSuffix(s, r.block.suffix, QString(), constant.second);
        } else {
            QString formula = scaleFormulaVariables(expression.trimmed(), r.formulaScale());
            // The file name is put back after scaling, so that letters in it are not treated as
            // formula variables.
            if (!fileText.isEmpty())
                formula = QStringLiteral("[%1]%2").arg(fileText, formula);
            applyPlasmaSuffix(s, r.block.suffix, formula, 0);
        }
        model.needsXMode = true;
        return;
    }
    s.material = equalsLatin1(expression, "METAL")      ? 0
        : equalsLatin1(expression, "MAGNETIC")          ? 1
        : equalsLatin1(expression, "ABSORBER")          ? 2
                                                        : 3;
    // Only material 3 goes on to eps; for the three named materials there is no expression to
    // evaluate.
    if (s.material != 3)
        return;
    if (constant.first) {
        // The field holds eps minus 1, so a field of 1.25 gives eps 2.25.
        s.eps = constant.second + 1;
        if (!fileText.isEmpty()) {
            s.epsProfile = true;
            s.epsFile = fileText;
            // With a file the constant is also kept as text, here "2.25", so the profile has both
            // its file and its formula.
            s.epsFormula = cFormat(s.eps, 'g', 12);
        }
        return;
    }
    const QString t = expression.trimmed();
    // "(inner)-1" as the writer makes it; any other field goes back as it
    // was from the "(field)+1" kept here (epsMinusOneText).
    const QString inner = wrappedInner(t, QLatin1String(")-1"));
    // The model keeps eps itself: "(2*x)-1" becomes "2*x", while a bare "2*x" becomes "(2*x)+1".
    const QString formula = inner.isEmpty() ? QStringLiteral("(%1)+1").arg(t) : inner;
    s.epsProfile = true;
    s.epsFormula = scaleFormulaVariables(formula, r.formulaScale());
    s.epsFile = fileText;
}

// Two coordinates are the same point of a closed contour.
bool sameCoordinate(double a, double b)
{
    // A relative comparison cannot work against zero, so an absolute limit of 1e-12 is used there.
    if (a == 0 || b == 0)
        return std::fabs(a - b) <= 1e-12;
    // The tolerance is relative to the smaller magnitude: around 100, coordinates may differ by
    // about 1e-10.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

// Checks each axis separately, with an absolute limit of 1e-6, not the distance between the
// points.
bool near(const QPointF &a, const QPointF &b)
{
    return std::fabs(a.x() - b.x()) < 1e-6 && std::fabs(a.y() - b.y()) < 1e-6;
}

// Drops repeated vertices and then settles the kind: 2 for a closed contour, 3 for an open wall
// line. The material must be read before this call.
void cleanPolygon(const BlockReader &r, Shape &s)
{
    QList<QPointF> &v = s.vertices;
    // Going backwards keeps the indexes still to be visited valid after a removal, and the earlier
    // vertex of each pair survives. An empty or single-vertex list skips the loop.
    for (qsizetype i = v.size() - 1; i >= 1; --i) {
        if (near(v.at(i), v.at(i - 1)))
            v.removeAt(i);
    }
    // Three vertices with the middle one halfway are a plain segment: (0;0), (5;0), (10;0) becomes
    // (0;0), (10;0).
    if (v.size() == 3 && near(v.at(1), (v.at(0) + v.at(2)) / 2))
        v.removeAt(1);
    const bool wall = s.isWallLike();
    // A wall whose last vertex repeats the first is a closed contour. The repeat is removed, and
    // the size check guarantees that at least three vertices remain.
    if (v.size() > 3 && wall && sameCoordinate(v.first().x(), v.last().x())
        && sameCoordinate(v.first().y(), v.last().y())) {
        v.removeLast();
        s.kind = 2;
    } else {
        s.kind = wall ? 3 : 2;
    }
    // This only warns; the caller still adds the shape to the model.
    if (v.size() <= 1)
        r.warn("BLOCK %1: у полигона меньше двух вершин",
               "BLOCK %1: the polygon has fewer than two vertices", {r.number()});
}

// Reads rectangles, circles and polygons: material first, then geometry, then the origins that
// formulas need, and last the hand-over to the model.
void readShapeBlock(const BlockReader &r, StepModel &model)
{
    static const char *const names[4][2] = {{"X_min блока", "block X_min"},
                                            {"X_max блока", "block X_max"},
                                            {"Y_min блока", "block Y_min"},
                                            {"Y_max блока", "block Y_max"}};
    Shape s = newShape(r.block.number);
    // Field 0 comes first because the geometry fields after it use the same evaluator and may
    // depend on what it assigned.
    readMaterial(r, s, model);
    const double ls = r.parm.lengthScale;
    // Angles are kept in radians: with angleDegrees 1 a field of 180 becomes pi, otherwise the
    // number is taken as it is.
    const double af = r.parm.angleDegrees == 1 ? kPi / 180 : 1;
    const QString vx = QStringLiteral("Vx");
    const QString vy = QStringLiteral("Vy");
    switch (r.block.kind) {
    case BlockKind::Rect:
        s.kind = 0;
        readBox(r, s, names);
        if (r.block.moving) {
            // Velocities are stored as evaluated, without the length scale or the anchor.
            s.vx = r.value(5, vx);
            s.vy = r.value(6, vy);
        }
        break;
    case BlockKind::Circle:
        s.kind = 1;
        // The anchor itself is the centre, so the radii below are scaled but not shifted.
        s.centre = QPointF(r.x0, r.y0);
        s.innerRadius = r.value(1, QStringLiteral("R_min")) * ls;
        s.outerRadius = r.value(2, QStringLiteral("R_max")) * ls;
        s.startAngle = r.value(3, QStringLiteral("F_min")) * af;
        s.endAngle = r.value(4, QStringLiteral("F_max")) * af;
        if (r.block.moving) {
            s.vx = r.value(5, vx);
            s.vy = r.value(6, vy);
        }
        break;
    default:
        for (qsizetype k = 0; k < r.block.vertices.size(); ++k) {
            const QPair<QString, QString> &xy = r.block.vertices.at(k);
            // A vertex without a recorded pair gets a default one here instead of an index out of
            // range.
            const QPair<FieldValue, FieldValue> read = r.block.vertexValues.value(k);
            s.vertices.append(QPointF(r.value(xy.first, read.first, tr("X вершины", "vertex X")) * ls + r.x0,
                                      r.value(xy.second, read.second, tr("Y вершины", "vertex Y")) * ls + r.y0));
        }
        // Both components must be there; with fewer than two extra fields the velocity keeps its
        // defaults.
        if (r.block.moving && r.block.extraFields.size() >= 2) {
            s.vx = r.value(r.block.extraFields.at(0), vx);
            s.vy = r.value(r.block.extraFields.at(1), vy);
        }
        cleanPolygon(r, s);
        break;
    }
    // A circle is left out because its centre already is the anchor.
    if (s.hasEpsProfile() && s.kind != 1 && farFrom(s.formulaOrigin(), r.x0, r.y0)) {
        s.ownOrigin = true;
        s.origin = QPointF(r.x0, r.y0);
    }
    const bool plasmaFormula = !check::isBlank(s.nFormula) || !check::isBlank(s.bFormula)
        || !check::isBlank(s.yFormula) || !check::isBlank(s.sigmaFormula);
    // Only a formula depends on where its coordinates start, so a plasma quantity given as a
    // number stores no origin.
    if (plasmaFormula && s.kind != 1 && std::hypot(r.x0, r.y0) > 1e-6) {
        s.plasmaOwnOrigin = true;
        s.plasmaOrigin = QPointF(r.x0, r.y0);
    }
    appendOrMerge(model, s, r.parm);
}

// A new port's excitation, for a passive port.
void resetExcitation(Port &port)
{
    port.signalSource = 0;
    port.pulse = 0;
    port.amp = 1;
    port.phase = 0;
    port.pulseCentre = 0;
    port.pulseDuration = 1;
    // A signal that restorePortSignal may have filled in goes too; geometry, wave type and
    // phase-independent port settings are not touched.
    port.signal = Signal();
}

// Used when restorePortSignal has returned false. It tries a bracketed name, then a Gaussian, then
// a value constant in time, and falls back to a constant amplitude 1 with a warning.
void readAmplitude(const BlockReader &r, Port &port, double tMin, double tMax)
{
    // For "2*exp(-((t-5)/3)*((t-5)/3))" the first three captures are 2, 5 and 3: amplitude, centre
    // and duration.
    static const QRegularExpression gaussian(QStringLiteral(
        "^\\s*(.+?)\\*exp\\(\\s*-\\s*\\(\\(t-(.+?)\\)/(.+?)\\)\\*\\(\\(t-(.+?)\\)/(.+?)\\)\\s*\\)\\s*$"));
    const QString amp = r.field(5);
    const QString trimmed = amp.trimmed();
    const double ts = r.parm.timeScale;
    if (trimmed.startsWith(QLatin1Char('['))) {
        port.pulse = 0;
        port.amp = 1;
        return;
    }
    const QRegularExpressionMatch m = gaussian.match(amp);
    if (m.hasMatch()) {
        port.pulse = 1;
        // The pieces are evaluated aside, since they are cut out of an expression that depends on
        // t. Centre and duration are scaled to model time, the amplitude is not.
        port.amp = r.aside(m.captured(1), tr("амплитуду", "the amplitude"), 1);
        port.pulseCentre = r.aside(m.captured(2), tr("центр импульса", "the pulse centre")) * ts;
        port.pulseDuration =
            r.aside(m.captured(3), tr("длительность импульса", "the pulse duration"), 1) * ts;
        return;
    }
    bool ok = true;
    port.amp = 1;
    // A blank field is no error: the amplitude stays 1 and ok stays true.
    if (!trimmed.isEmpty()) {
        port.amp = r.context.taken(r.block.line, tr("амплитуду входа", "the port amplitude"), amp,
                                   r.whileRunning(amp), 1, &ok);
    }
    if (!ok) {
        addLineWarning(r.context.messages, r.block.line,
                       check::fill(tr("выражение амплитуды «%1» модель не выражает — взята "
                                      "постоянная амплитуда 1",
                                      "the model cannot express the amplitude expression '%1' - a "
                                      "constant amplitude 1 is taken"),
                                   {trimmed}));
        port.pulse = 0;
        port.amp = 1;
        return;
    }
    // A window that covers the whole run, within 1e-9, means a continuous signal. Any other
    // becomes pulse 2: a window from 2 to 6 gives centre 4 and duration 4.
    if (tMin <= r.parm.timeStart + 1e-9 && tMax >= r.parm.timeEnd - 1e-9) {
        port.pulse = 0;
    } else {
        port.pulse = 2;
        port.pulseCentre = (tMin + tMax) / 2;
        port.pulseDuration = tMax - tMin;
    }
}

void readPortW(const BlockReader &r, Port &port)
{
    // Finds t or f only as a whole name: "2*t" matches, "sqrt(2)" and "f(2)" do not.
    static const QRegularExpression timeOrFrequency(
        QStringLiteral("(?<![A-Za-z_0-9])[tf](?![A-Za-z_0-9(])"));
    // NaN stays when the field is absent or blank, which keeps "no W given" apart from a W of 0,
    // which gives eps 1.
    port.eps = std::numeric_limits<double>::quiet_NaN();
    const QString w = r.field(7).trimmed();
    if (r.block.fields.size() <= 7 || w.isEmpty())
        return;
    if (timeOrFrequency.match(w).hasMatch())
        r.warn("BLOCK %1: в параметре W входа («%2») есть t или f — ядро такой файл отвергнет. "
               "При сохранении W будет записан числом",
               "BLOCK %1: the port W parameter ('%2') contains t or f - the kernel will reject "
               "such a file. W will be written as a number when saving",
               {r.number(), w});
    bool ok = false;
    const FieldValue read = r.block.values.value(7);
    const Evaluation w7 = read.evaluated ? read.value : r.setUp.evaluate(r.field(7), r.parm.angleDegrees);
    const double value = r.context.taken(r.block.line, tr("eps в сечении входа", "eps in the port cross-section"),
                                         r.field(7), w7, 0, &ok);
    if (!ok) {
        // A failed evaluation gives eps 1 and not NaN, because the block did give a W.
        port.eps = 1;
        r.warn("BLOCK %1: добавку eps «%2» вычислить не удалось — вход оставлен в вакууме",
               "BLOCK %1: the eps increment '%2' could not be evaluated - the port is left in "
               "vacuum",
               {r.number(), w});
        return;
    }
    // W is eps minus 1: a W of 0.5 gives 1.5, and a W of -1 gives 0, which brings the warning
    // below. The value is kept even then.
    port.eps = value + 1;
    if (port.eps <= 0)
        r.warn("BLOCK %1: eps в сечении входа = %2 — ядро такой файл не примет",
               "BLOCK %1: eps in the port cross-section = %2 - the kernel will not accept such a "
               "file",
               {r.number(), cFormat(port.eps, 'g', 6)});
}

// Builds a port in steps that depend on each other: aperture and time window, side and plane,
// excitation, the active mark, and then eps from W.
void readPortBlock(const BlockReader &r, StepModel &model)
{
    Port port;
    port.id = r.block.number;
    port.amp = 1;
    port.pulseDuration = 1;
    port.eps = 1;
    port.epsFromMedium = true;
    // An InputX port lies in a plane of constant x, so its aperture runs along y: the boundaries
    // are shifted by y0 and the plane is at x0.
    const bool alongY = r.block.kind == BlockKind::InputX;
    const ParsedParm &p = r.parm;

    const QString profile = r.field(0);
    // Every profile other than MAGNETIC gives wave type 0, including an expression, which is also
    // reported.
    port.waveType = equalsLatin1(profile, "MAGNETIC") ? 1 : 0;
    if (!profile.isEmpty() && !equalsLatin1(profile, "MAGNETIC") && !equalsLatin1(profile, "METAL"))
        r.warn("BLOCK %1: профиль входа выражением («%2») нынешнее ядро не принимает — оно ждёт "
               "METAL, MAGNETIC или пусто; принята волна H10",
               "BLOCK %1: the current kernel does not accept a port profile given by an "
               "expression ('%2') - it expects METAL, MAGNETIC or empty; the H10 wave is assumed",
               {r.number(), profile});

    const double base = alongY ? r.y0 : r.x0;
    port.apertureFrom =
        r.value(1, tr("нижнюю границу входа", "the lower port boundary")) * p.lengthScale + base;
    port.apertureTo =
        r.value(2, tr("верхнюю границу входа", "the upper port boundary")) * p.lengthScale + base;
    const double tMin = r.value(3, tr("T_min входа", "port T_min")) * p.timeScale;
    const double tMax = r.value(4, tr("T_max входа", "port T_max")) * p.timeScale;

    const double plane = alongY ? r.x0 : r.y0;
    // The kernel derives the direction from where the plane lies; the side
    // is read back as it will run.
    port.side = kernelPortSide(alongY, p.xMin, p.xMax, p.yMin, p.yMax, p.delta, plane);
    // The position is stored only when the anchor is off the plane that planePosition() gives for
    // this side, so the side has to be set first.
    if (std::fabs(plane - port.planePosition(p.xMin, p.xMax, p.yMin, p.yMax)) > 1e-9) {
        port.ownPlanePos = true;
        port.planePos = plane;
    }
    const double af = p.angleDegrees == 1 ? kPi / 180 : 1;
    // A blank phase is 0. With angleDegrees 1 a phase of 90 becomes pi/2.
    port.phase = (r.field(6).trimmed().isEmpty()
                      ? 0
                      : r.context.taken(r.block.line, tr("фазу входа", "the port phase"), r.field(6),
                                        r.whileRunning(r.field(6)), 0))
        * af;

    // The window read above matters only in readAmplitude, so a restored signal does not use it.
    if (!restorePortSignal(r.context, r.block.line, r.field(5), port))
        readAmplitude(r, port, tMin, tMax);

    // The writer marks a passive port by its amplitude 0; its window after
    // the run is no mark, since an active pulse may lie there too.
    const bool silent = port.signalSource != 1 && port.pulse != 1 && std::fabs(port.amp) < 1e-12;
    port.active = !silent;
    // The amplitude 0 that marked the port is replaced by 1 here, so from now on only the active
    // flag tells that it is passive.
    if (!port.active)
        resetExcitation(port);

    readPortW(r, port);
    if (r.block.fields.size() > 8)
        r.warn("BLOCK %1: у входа больше восьми параметров — лишние отброшены",
               "BLOCK %1: the port has more than eight parameters - the extra ones are discarded",
               {r.number()});
    model.ports.append(port);
}

} // namespace

// Switches one quantity on and stores both forms. The caller passes an empty formula with a
// constant, or 0 with a formula; an unknown suffix changes nothing.
void applyPlasmaSuffix(Shape &shape, const QString &suffix, const QString &formula, double value)
{
    if (suffix == QLatin1String("_N")) {
        shape.nOn = true;
        shape.nValue = value;
        shape.nFormula = formula;
    } else if (suffix == QLatin1String("_B")) {
        shape.bOn = true;
        shape.bValue = value;
        shape.bFormula = formula;
    } else if (suffix == QLatin1String("_Y")) {
        shape.yOn = true;
        shape.yValue = value;
        shape.yFormula = formula;
    } else if (suffix == QLatin1String("_S")) {
        shape.sigmaOn = true;
        shape.sigmaValue = value;
        shape.sigmaFormula = formula;
    }
}

// Removes one trailing extension in either case: "a.EPS" gives "a", and "a.eps.eps" gives "a.eps".
QString stripEpsExtension(const QString &name)
{
    return name.endsWith(QLatin1String(".eps"), Qt::CaseInsensitive) ? name.left(name.size() - 4)
                                                                      : name;
}

StepModel topologyToModel(const ReaderContext &context, const ParsedStep &step)
{
    StepModel model;
    const ParsedOutput &o = step.output;
    model.freq = step.parm.freq;
    model.signalFile = o.fileName;
    model.topology = o.topology;
    model.fields = o.fields;
    model.sMatrix = o.sMatrix;
    model.sMatrixName = o.sMatrixName;
    model.sMatrixFrom = o.sMatrixTMin;
    model.sMatrixTo = o.sMatrixTMax;
    model.sMatrixNoWindow = o.sMatrixNoWindow;
    model.fieldDistribution = o.fieldDistribution;
    model.fieldDistributionM = o.fieldDistributionM;
    model.fieldDistributionName = o.fieldDistributionName;
    model.patternFrom = o.patternTMin;
    model.patternTo = o.patternTMax;

    // The kernels set the blocks up in their order once the step is read.
    TaskEvaluator setUp = step.afterReading ? *step.afterReading : TaskEvaluator();
    for (const ParsedBlock &block : step.blocks) {
        // Skipped before the anchor lookup, so an unknown block brings no warning about its
        // position.
        if (block.kind == BlockKind::Unknown)
            continue;
        // A new reader for each block starts again from (0;0), while setUp is passed by reference
        // and carries its variables from block to block.
        BlockReader r{context, step.parm, block, setUp};
        const auto anchor = step.anchors.constFind(block.number);
        // A block without an anchor is still read, at (0;0), so its shape or port is not lost from
        // the model.
        if (anchor == step.anchors.constEnd()) {
            r.warn("BLOCK %1 не упомянут в #LINK_LIST — ядро такой файл не примет; принято "
                   "положение (0;0)",
                   "BLOCK %1 is not mentioned in #LINK_LIST - the kernel will not accept such a "
                   "file; position (0;0) assumed",
                   {r.number()});
        } else {
            r.x0 = anchor->x();
            r.y0 = anchor->y();
        }
        switch (block.kind) {
        case BlockKind::File:
            readFileBlock(r, model);
            break;
        case BlockKind::InputX:
        case BlockKind::InputY:
            readPortBlock(r, model);
            break;
        default:
            readShapeBlock(r, model);
            break;
        }
    }
    return model;
}

} // namespace tpl
