/*
 * Builds the projects of the reference set in memory; nothing is computed or written until a
 * caller runs a builder. Every project starts from the same domain and settings, then gets its
 * shapes, ports, frequencies and output names. Most go through makeSampleProject, which adds two
 * wall strips and leaves the frequencies to its caller, while two start from the common settings
 * directly because they use the other kernel or draw the guide differently. Shapes and ports refer
 * to one geometry, a guide from y = 10 to 70 in a 240 by 80 domain, so a change to it must be made
 * in all the helpers.
 */
#include "sampleset.h"

namespace {

tpl::RectSide presentSide()
{
    tpl::RectSide side;
    side.present = true;
    side.ownMaterial = false;
    side.material = 0;
    return side;
}

tpl::RectSide absentSide()
{
    tpl::RectSide side = presentSide();
    side.present = false;
    return side;
}

// Base for every shape here, dielectric and plasma ones included: callers override the material or
// switch on extra properties afterwards. Coordinates are left for the caller to fill.
tpl::Shape metalShape(int id, const char *name, int kind)
{
    tpl::Shape shape;
    shape.id = id;
    shape.name = QString::fromUtf8(name);
    shape.kind = kind;
    shape.material = 0;
    shape.eps = 1.0;
    shape.sides = {presentSide(), presentSide(), presentSide(), presentSide()};
    return shape;
}

// The arguments run x1, x2, y1, y2, both x values first, so corner points passed as pairs would be
// silently mixed up.
tpl::Shape metalRect(int id, const char *name, double x1, double x2, double y1, double y2)
{
    tpl::Shape shape = metalShape(id, name, 0);
    shape.x1 = x1;
    shape.x2 = x2;
    shape.y1 = y1;
    shape.y2 = y2;
    return shape;
}

// The strips are 1 thick and their inner faces lie at y = 10 and y = 70, exactly where the port
// apertures begin and end.
QList<tpl::Shape> walls()
{
    return {metalRect(1, "нижняя стенка", 0, 240, 9, 10),
            metalRect(2, "верхняя стенка", 0, 240, 70, 71)};
}

tpl::Shape magnetizedPlasma()
{
    tpl::Shape block = metalRect(20, "замагниченная плазма", 100, 140, 20, 60);
    block.nOn = true;
    block.nValue = 3.1e17;
    block.bOn = true;
    block.bValue = 0.071;
    return block;
}

tpl::Signal presetSignal()
{
    tpl::Signal signal;
    signal.kind = 0;
    signal.amp = 1;
    signal.start = 0;
    signal.dur = 40;
    signal.f1 = 3;
    signal.f2 = 4.8;
    signal.tones = 10;
    signal.periods = 1;
    signal.width = 0.2;
    signal.rise = 0.05;
    signal.fall = 0.05;
    signal.expr.clear();
    signal.table.clear();
    signal.freqTones.clear();
    return signal;
}

// An H10 port over the whole guide, fed by the kernel's continuous formula;
// its plane is the domain edge of its side.
tpl::Port guidePort(int id, const char *name, int side, bool active)
{
    tpl::Port port;
    port.id = id;
    port.name = QString::fromUtf8(name);
    port.side = side;
    port.apertureFrom = 10;
    port.apertureTo = 70;
    port.ownPlanePos = false;
    port.planePos = 0;
    port.active = active;
    port.waveType = 0;
    port.signalSource = 0;
    port.pulse = 0;
    port.amp = 1;
    port.phase = 0;
    port.pulseCentre = 0;
    port.pulseDuration = 1;
    port.signal = presetSignal();
    port.sigName.clear();
    port.eps = 1;
    port.epsFromMedium = true;
    return port;
}

// activePort is an index, not an id: 0 activates port 7 and 1 activates port 12. Any other value
// leaves both inactive.
QList<tpl::Port> guidePorts(int activePort)
{
    return {guidePort(7, "вход 1", 0, activePort == 0),
            guidePort(12, "вход 2", 1, activePort == 1)};
}

// Name, frequencies, shapes, ports and output files are not set here. Both ranges from 100 to 110
// lie below the run time of 115, so a shorter run must take them along.
tpl::Project commonProject(int kernel)
{
    tpl::Project p;
    p.description.clear();
    p.kernel = kernel;
    p.canvasUnit = 0;
    p.xMin = 0;
    p.xMax = 240;
    p.yMin = 0;
    p.yMax = 80;
    p.delta = 1;
    p.runTime = 115;
    p.topology = true;
    p.fieldExport = 0;
    p.sMatrixOn = true;
    p.sMatrixFrom = 100;
    p.sMatrixTo = 110;
    p.sMatrixLimitWideband = false;
    p.patternOn = false;
    p.patternFrom = 100;
    p.patternTo = 110;
    p.timeKey = false;
    p.rotationOn = false;
    p.autoPivot = true;
    p.referenceStep = true;
    p.splitTasks = false;
    p.freqsPerTask = 10;
    return p;
}

// first, first + step, ... : `count` values, each i * step + first.
QList<double> frequencyRange(double first, double step, int count)
{
    QList<double> out;
    // Each value is computed from its index rather than by adding the step repeatedly, so rounding
    // errors do not build up. For 3.0, 0.1 and 21 the last one is 20 * 0.1 + 3.0 = 5.0; a count of
    // zero gives an empty list.
    for (int i = 0; i < count; ++i)
        out.append(i * step + first);
    return out;
}

tpl::Project sweep()
{
    tpl::Project p = makeSampleProject(false, 0, QStringLiteral("sweep"), QStringLiteral("wgm"));
    p.frequencies = frequencyRange(3.0, 0.1, 21);
    // Replaces the signal file name that makeSampleProject took from the project name.
    p.signalFile = QStringLiteral("wgm");
    return p;
}

tpl::Project wide()
{
    tpl::Project p = makeSampleProject(false, 0, QStringLiteral("wide"), QStringLiteral("wd"));
    p.frequencies = frequencyRange(1.0, 0.1, 41);
    p.signalFile = QStringLiteral("wd");
    return p;
}

tpl::Project pulse()
{
    tpl::Project p = makeSampleProject(false, 0, QStringLiteral("pulse"), QStringLiteral("pg"));
    p.frequencies = {4.0};
    // Index 0 is port 7, the active one here; the reference changes it in place inside the
    // project.
    tpl::Port &first = p.ports[0];
    first.pulse = 1;
    first.pulseCentre = 20;
    first.pulseDuration = 5;
    p.signalFile = QStringLiteral("pulse");
    return p;
}

// The guide drawn as one outline without its end sides, with a thin
// diaphragm line, for the H-mode kernel.
tpl::Project edges()
{
    tpl::Project p = commonProject(0);
    p.name = QStringLiteral("edges");
    p.frequencies = {4.0};
    tpl::Shape outline = metalRect(1, "волновод контуром", 0, 240, 10, 70);
    // The second and fourth entries are the end sides, left open so that metal does not close the
    // guide at the ports.
    outline.sides = {presentSide(), absentSide(), presentSide(), absentSide()};
    tpl::Shape diaphragm = metalShape(2, "диафрагма", 3);
    // The line starts on the lower edge at y = 10 and rises 15 into the 60 high opening.
    diaphragm.vertices = {QPointF(120, 10), QPointF(120, 25)};
    p.shapes = {outline, diaphragm};
    p.ports = guidePorts(0);
    p.signalFile = QStringLiteral("edges");
    p.sMatrixFile = QStringLiteral("edg");
    p.sMatrixOn = true;
    p.topology = true;
    p.fieldExport = 0;
    return p;
}

// A dielectric insert with the empty guide as a second variant, each fed
// from both ports: four steps.
tpl::Project ultra()
{
    tpl::Project p = commonProject(0);
    p.name = QStringLiteral("ultra");
    p.frequencies = {4.0};
    tpl::Shape insert = metalRect(14, "диэлектрическая вставка", 60, 100, 10, 70);
    insert.material = 3;
    insert.eps = 4;
    p.shapes = walls();
    p.shapes.append(insert);
    p.ports = guidePorts(0);
    // These are port ids and must match those given in guidePorts, although only port 7 is marked
    // active.
    p.excitedPorts = {7, 12};
    // The 14 is the id of the insert, listed for the empty guide only; renumbering the insert
    // means changing it here too.
    p.variants = {{QStringLiteral("пустой волновод"), QStringLiteral("wg"), {14}},
                  {QStringLiteral("с диэлектриком eps=4"), QStringLiteral("di"), {}}};
    p.signalFile = QStringLiteral("u");
    p.sMatrixFile = QStringLiteral("u");
    p.sMatrixOn = true;
    p.topology = true;
    p.fieldExport = 0;
    return p;
}

// A circular plasma column and a lossy plasma region in the guide.
tpl::Project plasmaShapes()
{
    tpl::Project p =
        makeSampleProject(false, 0, QStringLiteral("plshapes"), QStringLiteral("pls"));
    p.frequencies = {5.5};
    tpl::Shape column = metalShape(30, "плазменный столб", 1);
    // Centred in the domain with radius 20, the column covers x from 100 to 140 and y from 20 to
    // 60, so it touches neither the walls nor the lossy region that starts at x = 150.
    column.centre = QPointF(120, 40);
    column.innerRadius = 0;
    column.outerRadius = 20;
    column.startAngle = 0;
    column.endAngle = 6.28;
    column.nOn = true;
    column.nValue = 1e17;
    column.bOn = true;
    column.bValue = 0.05;
    tpl::Shape losses = metalRect(31, "область потерь", 150, 170, 20, 60);
    losses.nOn = true;
    losses.nValue = 5e16;
    losses.yOn = true;
    losses.yValue = 0.02;
    p.shapes << column << losses;
    p.signalFile = QStringLiteral("plshapes");
    return p;
}

} // namespace

const std::array<SampleRow, 4> sampleTable = {{
    {"wg_p1", false, 0, "wg"},
    {"wg_p2", false, 1, "wg"},
    {"pl_p1", true, 0, "pl"},
    {"pl_p2", true, 1, "pl"},
}};

// The signal file takes the project name, while the S-matrix name is passed separately so that
// several projects can share one, as both rows named wg do. The frequency list is still empty on
// return and the caller must fill it.
tpl::Project makeSampleProject(bool plasma, int activePort, const QString &name,
                               const QString &sMatrixFile)
{
    tpl::Project p = commonProject(1);
    p.name = name;
    p.shapes = walls();
    if (plasma)
        p.shapes.append(magnetizedPlasma());
    p.ports = guidePorts(activePort);
    p.signalFile = name;
    p.sMatrixOn = true;
    p.sMatrixFile = sMatrixFile;
    p.topology = true;
    p.fieldExport = 0;
    return p;
}

// The four table rows come first, then the six special projects, and a caller that runs the list
// in order gets them in that order.
QList<SampleBuilder> referenceSet()
{
    QList<SampleBuilder> set;
    for (const SampleRow &row : sampleTable) {
        // The row is captured by copy, so the builder stays valid after the loop variable is gone.
        set.append([row] {
            tpl::Project p = makeSampleProject(row.plasma, row.activePort,
                                               QString::fromUtf8(row.name),
                                               QString::fromUtf8(row.sMatrixFile));
            p.frequencies = {4.0};
            return p;
        });
    }
    set << sweep << wide << pulse << edges << ultra << plasmaShapes;
    return set;
}
