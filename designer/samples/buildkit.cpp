/*
 * Turns a sample's dimensions into a Project and formats the numbers of its datasheet. A
 * BuildState carries the project through the calls, with one block counter shared by shapes and
 * ports. resetProject goes first, as it discards everything; grid step and domain follow, since
 * the wall and absorber helpers read them; makeResult comes last and copies the project out. The
 * add functions that return a reference point into the project's lists, so finish with it before
 * appending another item of that kind.
 */
#include "buildkit.h"

#include "language.h"
#include "taskreader.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

namespace {

Shape &appendShape(BuildState &state, const QString &name, int kind, int material)
{
    Shape shape;
    shape.id = state.nextBlock++;
    shape.name = name;
    shape.kind = kind;
    shape.material = material;
    state.project.shapes.append(shape);
    return state.project.shapes.last();
}

} // namespace

void resetProject(BuildState &state, const QString &name)
{
    state.project = Project();
    state.project.name = name;
    state.nextBlock = 1;
}

void setFrequency(BuildState &state, double f)
{
    state.project.frequencies = {f};
}

void setFrequencySweep(BuildState &state, int n, double from, double to)
{
    state.project.frequencies = frequencySweep(n, from, to);
}

// The result files take the project's name, so resetProject must have set it.
void setOutputs(BuildState &state, bool sMatrix, bool pattern)
{
    Project &p = state.project;
    p.signalFile = p.name;
    p.sMatrixFile = p.name;
    p.patternFile = p.name;
    p.sMatrixOn = sMatrix;
    p.patternOn = pattern;
    p.topology = false;
    p.fieldExport = 0;
}

// Rounds up to a multiple of 5 and measures over the last quarter, but at least 3. t = 37 gives a
// run of 40 with the window 30 to 40; t = 7 gives 10 with 7 to 10.
double setRunTime(BuildState &state, double t)
{
    const double runTime = 5 * std::ceil(t / 5);
    const double window = std::max(runTime / 4, 3.0);
    Project &p = state.project;
    p.runTime = runTime;
    p.sMatrixFrom = p.patternFrom = runTime - window;
    p.sMatrixTo = p.patternTo = runTime;
    return runTime;
}

// Outputs and run time must be set by now, because the pattern window's end is refitted here
// before the project is copied.
Build makeResult(BuildState &state, QList<InfoRow> &&rows, QStringList &&notes)
{
    Project &p = state.project;
    if (p.patternOn)
        p.patternTo = p.fitPatternWindow(p.patternFrom, p.patternTo);
    Build result;
    result.project = p;
    result.rows = std::move(rows);
    result.notes = std::move(notes);
    rows.clear();
    notes.clear();
    return result;
}

// The largest ladder value times a power of ten that exceeds neither quotient. a / c = 37 and b /
// d = 52 give x = 37, scale = 10, m = 3.7, hence 30. The quotients must be positive for the
// logarithm.
double niceStep(double a, double b, double c, double d)
{
    static const double kLadder[] = {8, 6, 5, 4, 3, 2.5, 2, 1.5, 1.25, 1};
    const double x = std::min(a / c, b / d);
    const double scale = std::pow(10.0, std::floor(std::log10(x)));
    const double m = x / scale;
    for (double g : kLadder) {
        if (g <= m)
            return scale * g;
    }
    return scale;
}

// Shrinks `step` until it divides the length: 22.86 by 1.5 is 15.24, so 16 cells of 1.42875. The
// 1e-9 keeps a quotient that rounding left just above 12 from becoming 13 cells.
double evenStep(double length, double step)
{
    const double cells = std::ceil(length / step - 1e-9);
    return std::round(length / cells * 1000000) / 1000000;
}

double snap(double v, double step)
{
    return std::round(v / step) * step;
}

// Above a cut-off the wave travels at c sqrt(1 - (fc/f)^2), which falls to zero at fc; the ratio
// is therefore held at 0.95, where 1 - r^2 = 0.0975. For 300 mm without cut-off: 1800 / 299.8 + 10
// = 16.
double estimateRunTime(double length, double f, double fc, double extra)
{
    const double c = 299.792458;  // mm/ns
    double v = c;
    if (fc > 0) {
        const double r = fc / f;
        const double factor = r < 0 ? 1.0 : r > 0.95 ? 0.09750000000000003 : 1 - r * r;
        v = c * std::sqrt(factor);
    }
    return 6 * length / v + 10 + extra;
}

// Both ends are included: 5 points from 8 to 12 are 8, 9, 10, 11, 12. The early return also avoids
// dividing by n - 1 = 0.
QList<double> frequencySweep(int n, double from, double to)
{
    if (n < 2 || from >= to)
        return {from};
    QList<double> list;
    for (int i = 0; i < n; ++i)
        list.append(std::round((i * (to - from) / (n - 1) + from) * 1000) / 1000);
    return list;
}

Shape &addRect(BuildState &state, const QString &name, int material, double x1, double x2, double y1, double y2)
{
    Shape &shape = appendShape(state, name, 0, material);
    shape.x1 = std::min(x1, x2);
    shape.x2 = std::max(x1, x2);
    shape.y1 = std::min(y1, y2);
    shape.y2 = std::max(y1, y2);
    return shape;
}

Shape &addDielectricRect(BuildState &state, const QString &name, double eps, double x1, double x2, double y1,
                         double y2)
{
    Shape &shape = addRect(state, name, 3, x1, x2, y1, y2);
    shape.eps = eps;
    return shape;
}

Shape &addCircle(BuildState &state, const QString &name, int material, const QPointF &centre, double radius)
{
    Shape &shape = appendShape(state, name, 1, material);
    shape.centre = centre;
    shape.innerRadius = 0;
    shape.outerRadius = radius;
    shape.startAngle = 0;
    shape.endAngle = 6.283185307179586;
    return shape;
}

Shape &addPolygon(BuildState &state, const QString &name, int material, const QList<QPointF> &points)
{
    Shape &shape = appendShape(state, name, 2, material);
    shape.vertices = points;
    return shape;
}

Shape &addPolyline(BuildState &state, const QString &name, int material, const QList<QPointF> &points)
{
    Shape &shape = appendShape(state, name, 3, material);
    shape.vertices = points;
    return shape;
}

// The walls are one cell thick and lie outside the channel, so yBottom and yTop remain its clear
// edges.
void addWalls(BuildState &state, const QString &prefix, double x1, double x2, double yBottom, double yTop)
{
    const double delta = state.project.delta;
    addRect(state, prefix + tr(": нижняя стенка", ": bottom wall"), 0, x1, x2, yBottom - delta, yBottom);
    addRect(state, prefix + tr(": верхняя стенка", ": top wall"), 0, x1, x2, yTop, yTop + delta);
}

// Left and right strips take the full height; bottom and top fit between those present, so no
// corner is covered twice.
void addAbsorberFrame(BuildState &state, bool left, bool right, bool bottom, bool top, int cells)
{
    const Project &p = state.project;
    const double t = cells * p.delta;
    const double xMin = p.xMin, xMax = p.xMax, yMin = p.yMin, yMax = p.yMax;
    const double xFrom = left ? xMin + t : xMin;
    const double xTo = right ? xMax - t : xMax;
    if (right)
        addRect(state, tr("поглотитель справа", "absorber right"), 2, xMax - t, xMax, yMin, yMax);
    if (left)
        addRect(state, tr("поглотитель слева", "absorber left"), 2, xMin, xMin + t, yMin, yMax);
    if (bottom)
        addRect(state, tr("поглотитель снизу", "absorber bottom"), 2, xFrom, xTo, yMin, yMin + t);
    if (top)
        addRect(state, tr("поглотитель сверху", "absorber top"), 2, xFrom, xTo, yMax - t, yMax);
}

Port &addPort(BuildState &state, const QString &name, int side, bool active, int waveType, double from, double to)
{
    Port port;
    port.id = state.nextBlock++;
    port.name = name;
    port.side = side;
    port.active = active;
    port.waveType = waveType;
    port.apertureFrom = std::min(from, to);
    port.apertureTo = std::max(from, to);
    port.amp = 1.0;
    port.phase = 0.0;
    port.signalSource = 0;
    port.pulse = 0;
    port.pulseCentre = 0.0;
    port.pulseDuration = 1.0;
    port.ownPlanePos = false;
    port.eps = 1.0;
    port.epsFromMedium = true;
    state.project.ports.append(port);
    return state.project.ports.last();
}

QList<InfoRow> taskCountRows(const Project &project)
{
    return {{tr("Шагов расчёта", "Calculation steps"), QString::number(project.stepCount())},
            {tr("Фигур / входов", "Shapes / ports"),
             QStringLiteral("%1 / %2").arg(project.shapes.size()).arg(project.ports.size())}};
}

QStringList readerNotes(const ReadResult &read)
{
    QStringList notes;
    for (const QString &message : read.messages)
        notes.append(tr("При чтении: ", "While reading: ") + message);
    for (const QString &error : read.errors)
        notes.append(tr("Ошибка чтения: ", "Read error: ") + error);
    return notes;
}

// Exponent form is rewritten as plain decimals: 0.00001234 with three digits has p = -5, hence 7
// decimals and "0.0000123".
QString numberText(double x, int digits)
{
    if (x == 0)
        return QStringLiteral("0");
    QString s = QString::number(x, 'g', digits);
    if (s.contains(QLatin1Char('e'))) {
        const int p = static_cast<int>(std::floor(std::log10(std::fabs(x))));
        s = QString::number(x, 'f', std::max(digits - 1 - p, 0));
    }
    return s;
}

// Expects an amplitude, hence 20 log; the floor of 1e-12 turns zero into -240 dB instead of minus
// infinity.
QString dbText(double magnitude)
{
    return QString::number(20 * std::log10(std::max(magnitude, 1e-12)), 'f', 1) + tr(" дБ", " dB");
}

QString ghzText(double f)
{
    return numberText(f, 4) + tr(" ГГц", " GHz");
}

QString mmText(double x)
{
    return numberText(x, 4) + tr(" мм", " mm");
}

} // namespace tpl::samples
