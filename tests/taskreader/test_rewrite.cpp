// Reading a task and writing it again changes nothing the second time:
// every built-in sample, reference task of the generator and seeded
// random task, written, read back and written again, gives its first text;
// a lesson, a hand-made or an older task gives, after its first writing, that text on
// every later one. The magnetisation block of a plasma across an edge, as
// older writers clipped it at the edge, is read as the plasma's own.
#include "exportfixtures.h"
#include "readerfixtures.h"

#include "textfiles.h"
#include "projectexport.h"
#include "registry.h"
#include "sampleset.h"
#include "taskfiles.h"
#include "taskreader.h"
#include "textdifference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <random>

namespace {

// Empty when every text came back; else each difference on a line.
std::string listed(const QStringList &differences)
{
    return differences.join(QLatin1Char('\n')).toStdString();
}

QString taskPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".tpl"));
}

enum class First
{
    Kept,     // the first reading writes the text it read
    MayDiffer // only later readings must keep their text
};

// The differences of text from one writing to the next, empty when none.
QStringList compared(const tpl::TaskFile &before, const tpl::TaskFile &after, const QString &what)
{
    QStringList differences;
    const QString task = firstDifference(before.taskText, after.taskText);
    const QString step = firstDifference(before.stepText, after.stepText);
    if (!task.isEmpty())
        differences << before.name + what + QStringLiteral(": ") + task;
    if (!step.isEmpty())
        differences << before.name + what + QStringLiteral(" (step file): ") + step;
    return differences;
}

// A task written by the writer, read back as a project and written again.
struct Reading
{
    QStringList errors;
    tpl::Project project;
    tpl::TaskFile written;
};

Reading readAndWrite(const QString &folder, const QString &name)
{
    Reading r;
    const tpl::ReadResult read = tpl::readTaskFile(taskPath(folder, name));
    r.errors = read.errors;
    r.project = read.project;
    const QList<tpl::TaskFile> again = tpl::buildTaskFiles(read.project);
    if (again.size() == 1)
        r.written = again.first();
    else
        r.errors << QStringLiteral("written again as %1 tasks").arg(again.size());
    return r;
}

// The project's task files written with its companions, each read and
// written (text 1), that text read and written again (text 2): text 2 must
// be text 1, and with First::Kept text 1 the first written text.
QStringList rewriteDifferences(const tpl::Project &project, const QMap<QString, QByteArray> &companions = {},
                               First first = First::Kept)
{
    QStringList differences;
    QTemporaryDir folder;
    const tpl::ExportResult exported = tpl::exportProject(folder.path(), project, companions);
    if (!exported.ok)
        return {QStringLiteral("not written: ") + exported.error};
    for (const tpl::TaskFile &task : tpl::buildTaskFiles(project)) {
        const Reading once = readAndWrite(folder.path(), task.name);
        if (!once.errors.isEmpty()) {
            differences << task.name + QStringLiteral(": ") + once.errors.join(QStringLiteral("; "));
            continue;
        }
        if (first == First::Kept)
            differences << compared(task, once.written, QString());
        QTemporaryDir again;
        const tpl::ExportResult rewritten = tpl::exportProject(again.path(), once.project, companions);
        if (!rewritten.ok) {
            differences << task.name + QStringLiteral(": not written again: ") + rewritten.error;
            continue;
        }
        const Reading twice = readAndWrite(again.path(), once.written.name);
        differences << twice.errors << compared(once.written, twice.written, QStringLiteral(" (again)"));
    }
    return differences;
}

// Where the reader's rules give another project than the one written, the
// first text is not kept (later ones are): a rectangle drawn with only some
// of its sides, or sides of their own material, is written as one wall
// chain a side, and those chains come back as polylines under the shape's
// name.
First firstFor(const tpl::Project &project)
{
    for (const tpl::Shape &shape : project.shapes)
        if (shape.kind == 0 && !shape.hasUniformSides() && !shape.nOn && !shape.bOn && !shape.yOn
            && !shape.sigmaOn && !shape.hasEpsProfile())
            return First::MayDiffer;
    return First::Kept;
}

// A task file as given is read and written; that text read and written
// again must not change. The first reading's project is handed back.
tpl::Project rewriteTwice(const QByteArray &text, QStringList &differences)
{
    reader::Folder folder;
    folder.write(QStringLiteral("hand.tpl"), text);
    const tpl::ReadResult read = tpl::readTaskFile(taskPath(folder.path(), QStringLiteral("hand")));
    if (!read.errors.isEmpty())
        differences << QStringLiteral("first read: ") + read.errors.join(QStringLiteral("; "));
    differences << rewriteDifferences(read.project);
    return read.project;
}

TEST(Rewrite, EveryBuiltInSampleComesBackAsItsFirstText)
{
    for (bool english : {true, false}) {
        reader::Language language(english);
        for (const tpl::samples::Sample &sample : tpl::samples::all()) {
            SCOPED_TRACE(sample.id.toStdString() + (english ? " (en)" : " (ru)"));
            const tpl::samples::Build b = tpl::samples::build(sample, {});
            EXPECT_EQ(listed(rewriteDifferences(b.project, b.companions, firstFor(b.project))), "");
        }
    }
}

TEST(Rewrite, EveryReferenceTaskOfTheGeneratorComesBackAsItsFirstText)
{
    for (bool english : {true, false}) {
        reader::Language language(english);
        for (const SampleBuilder &build : referenceSet()) {
            const tpl::Project p = build();
            SCOPED_TRACE(p.name.toStdString() + (english ? " (en)" : " (ru)"));
            EXPECT_EQ(listed(rewriteDifferences(p, {}, firstFor(p))), "");
        }
    }
}

TEST(Rewrite, EveryLessonWrittenOnceKeepsItsText)
{
    QStringList files;
    for (const QFileInfo &info :
         QDir(QStringLiteral(UMX_LESSONS_DIR)).entryInfoList({QStringLiteral("*.tpl")}, QDir::Files))
        files << info.filePath();
    ASSERT_GE(files.size(), 7);
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const tpl::ReadResult read = tpl::readTaskFile(path);
        EXPECT_EQ(listed(read.errors), "");
        // Written beside the lesson's own files, which it may name.
        QTemporaryDir folder;
        for (const QFileInfo &info : QFileInfo(path).dir().entryInfoList(QDir::Files))
            QFile::copy(info.filePath(), QDir(folder.path()).filePath(info.fileName()));
        const tpl::ExportResult exported = tpl::exportProject(folder.path(), read.project, {});
        ASSERT_TRUE(exported.ok) << exported.error.toStdString();
        for (const tpl::TaskFile &task : tpl::buildTaskFiles(read.project)) {
            const tpl::ReadResult again = tpl::readTaskFile(taskPath(folder.path(), task.name));
            const QList<tpl::TaskFile> second = tpl::buildTaskFiles(again.project);
            ASSERT_EQ(second.size(), 1);
            EXPECT_EQ(firstDifference(task.taskText, second.first().taskText).toStdString(), "");
            EXPECT_EQ(firstDifference(task.stepText, second.first().stepText).toStdString(), "");
        }
    }
}

// A magnetised plasma on the default 240 x 80 domain at DELTA 1.
tpl::Project plasma(double x1, double y1, double x2, double y2, bool withDensity = true)
{
    tpl::Project p = fixture::guide("pls", {10});
    p.kernel = 1;
    tpl::Shape s = fixture::wall(5, "plasma", x1, y1, x2, y2);
    s.material = 3;
    s.nOn = withDensity;
    s.nValue = withDensity ? 1e18 : 0;
    s.bOn = true;
    s.bValue = 0.25;
    p.shapes << s;
    return p;
}

QString bLine(const QString &text)
{
    static const QRegularExpression line(QStringLiteral("RECT_STAT_B[^\\n]*"));
    return line.match(text).captured(0);
}

// The written box of the RECT_STAT_B line.
QList<double> bBox(const QString &text)
{
    QStringList fields = bLine(text).split(QLatin1Char(';'));
    QList<double> box;
    for (int k = 1; k <= 4 && k < fields.size(); ++k)
        box << fields.at(k).trimmed().toDouble();
    return box;
}

QString withBBox(QString text, const QList<double> &box)
{
    const QString old = bLine(text);
    const QStringList fields = old.split(QLatin1Char(';'));
    QString line = fields.at(0) + QLatin1Char(';');
    for (double v : box)
        line += QLatin1Char(' ') + QString::number(v, 'g', 12) + QLatin1Char(';');
    return text.replace(old, line);
}

struct ClippedRow
{
    const char *what;
    double x1, y1, x2, y2;        // the plasma
    QList<double> clipped;        // its B block as older writers wrote it
    QList<double> written;        // and as it is written now
};

TEST(Rewrite, AMagnetisationClippedAtTheEdgeIsReadAsThePlasmasOwn)
{
    const ClippedRow rows[] = {
        {"across the top edge", 100, 70, 140, 90, {98, 142, 68, 80}, {98, 142, 68, 90}},
        {"across the bottom edge", 100, -10, 140, 10, {98, 142, 0, 12}, {98, 142, -10, 12}},
        {"across the left edge", -10, 20, 10, 60, {0, 12, 18, 62}, {-10, 12, 18, 62}},
        {"across the right edge", 230, 20, 250, 60, {228, 240, 18, 62}, {228, 250, 18, 62}},
        {"across the top right corner", 230, 70, 250, 90, {228, 240, 68, 80}, {228, 250, 68, 90}},
        {"on the top edge, clipped block as wide as the plasma", 100, 70, 140, 80, {98, 142, 68, 80},
         {98, 142, 68, 80}},
    };
    for (bool english : {true, false}) {
        reader::Language language(english);
        for (const ClippedRow &row : rows) {
            SCOPED_TRACE(std::string(row.what) + (english ? " (en)" : " (ru)"));
            const tpl::Project p = plasma(row.x1, row.y1, row.x2, row.y2);
            const QString written = tpl::buildTaskFiles(p).first().taskText;
            EXPECT_EQ(bBox(written), row.written);
            const QString older = withBBox(written, row.clipped);
            ASSERT_EQ(bBox(older), row.clipped);
            QStringList differences;
            const tpl::Project read = rewriteTwice(cp1251FileBytes(older), differences);
            EXPECT_EQ(listed(differences), "");
            ASSERT_EQ(read.shapes.size(), p.shapes.size());
            const tpl::Shape &s = read.shapes.last();
            EXPECT_TRUE(s.nOn && s.bOn) << "the magnetisation stands as a shape of its own";
            EXPECT_EQ(tpl::buildTaskFiles(read).first().taskText, written);
        }
    }
}

// A magnetisation that belongs to no plasma is a shape of its own, written
// where it was read: it has no plasma edge to cover.
TEST(Rewrite, AMagnetisationOfItsOwnIsWrittenWhereItWasRead)
{
    reader::Language language(true);
    const struct
    {
        const char *what;
        double x1, y1, x2, y2;
    } rows[] = {
        {"inside the domain", 98, 30, 142, 50},
        {"on the top edge", 98, 68, 142, 80},
        {"across the left edge", -5, 30, 20, 50},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const tpl::Project p = plasma(row.x1, row.y1, row.x2, row.y2, false);
        const QString written = tpl::buildTaskFiles(p).first().taskText;
        EXPECT_EQ(bBox(written), (QList<double>{row.x1, row.x2, row.y1, row.y2}));
        EXPECT_EQ(listed(rewriteDifferences(p)), "");
    }
}

// Description lines that begin as the writer's own header lines do, long
// lines and control characters: read back as written (a long line split
// where it was wrapped), the kernel taken from the writer's kernel line,
// and written again the same.
TEST(Rewrite, DescriptionsComeBackAsWrittenWhateverTheirLinesBeginWith)
{
    const QString longLine = QString(4500, QLatin1Char('d'));
    const struct
    {
        const char *what;
        QString description;
        QString readBack;
    } rows[] = {
        {"a line like the kernel line", "first\nKernel: umx_qzx (X-mode)\nlast",
         "first\nKernel: umx_qzx (X-mode)\nlast"},
        {"the Russian kernel line last", QStringLiteral("Ядро: umx_qzx (X-мода)"),
         QStringLiteral("Ядро: umx_qzx (X-мода)")},
        {"a line like the generator line", "Task generated by UMX Draft.\nsecond",
         "Task generated by UMX Draft.\nsecond"},
        {"a line longer than the comment lines", longLine, longLine.left(3998) + '\n' + longLine.mid(3998)},
        {"a NUL and an escape", QString("a") + QChar(0) + "b\x1b" "c", "abc"},
    };
    for (bool english : {true, false}) {
        reader::Language language(english);
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.what) + (english ? " (en)" : " (ru)"));
            tpl::Project p = fixture::guide("dsc", {10});
            p.description = row.description;
            QTemporaryDir folder;
            ASSERT_TRUE(tpl::exportProject(folder.path(), p, {}).ok);
            const tpl::ReadResult read = tpl::readTaskFile(taskPath(folder.path(), p.name));
            EXPECT_EQ(read.project.description, row.readBack);
            EXPECT_EQ(read.project.kernel, 0);
            const bool wrapped = row.readBack != row.description;
            EXPECT_EQ(listed(rewriteDifferences(p, {}, wrapped ? First::MayDiffer : First::Kept)), "");
        }
    }
}

// A guide whose left port "in" stands in a dielectric of eps 4 (when
// `slab`) that covers the left part of the domain, with a passive port
// "out" on the right in vacuum.
tpl::Project portTask(bool slab)
{
    tpl::Project p = fixture::guide("prt", {10});
    if (slab) {
        tpl::Shape s = fixture::wall(5, "slab", 0, 0, 100, 80);
        s.material = 3;
        s.eps = 4;
        p.shapes << s;
    }
    p.ports << fixture::port(7, "out", 1, false);
    return p;
}

// The slab of portTask left out in variant "bare", kept in "slab".
tpl::Project withVariants(tpl::Project p)
{
    p.variants = {{QStringLiteral("bare"), QStringLiteral("bare"), {5}},
                  {QStringLiteral("slab"), QStringLiteral("slab"), {}}};
    return p;
}

// Port "out" of portTask fed from a signal file, the ports excited in the
// order given: the S-matrix of its step over the whole signal, of the
// other step in the window 50...60 ns.
tpl::Project fileAndFormulaSweep(const QList<int> &order)
{
    tpl::Project p = portTask(false);
    tpl::Port &out = p.ports[1];
    out.signalSource = 1;
    out.signal.kind = 3;
    out.signal.f1 = 10;
    p.excitedPorts = order;
    p.sMatrixFrom = 50;
    p.sMatrixTo = 60;
    p.sMatrixLimitWideband = false;
    return p;
}

void expectWholeSignalSweep(const tpl::Project &p, const QList<int> &order)
{
    EXPECT_EQ(p.excitedPorts, order);
    EXPECT_EQ(p.ports[1].signalSource, 1);
    EXPECT_FALSE(p.sMatrixLimitWideband);
    EXPECT_EQ(p.sMatrixFrom, 50);
    EXPECT_EQ(p.sMatrixTo, 60);
}

struct PortRow
{
    const char *what;
    std::function<tpl::Project()> task;
    std::function<void(const tpl::Project &)> readBack; // the project the first reading gives
};

// What the user set on a port survives two saves: its own eps against the
// eps of its medium, and an active port's pulse wherever it lies against
// the run, also in a sweep that excites the ports in turn.
TEST(Rewrite, EveryPortComesBackAsTheUserSetIt)
{
    const auto port = [](tpl::Project p, const std::function<void(tpl::Port &)> &set) {
        set(p.ports[0]);
        return p;
    };
    const auto eps = [](const tpl::Project &p, double value, bool fromMedium) {
        EXPECT_EQ(p.ports[0].eps, value);
        EXPECT_EQ(p.ports[0].epsFromMedium, fromMedium);
    };
    const auto pulse = [](tpl::Port &port, const reader::Pulse &set) {
        port.pulse = 2;
        port.amp = set.amp;
        port.phase = set.phase;
        port.pulseCentre = set.centre;
        port.pulseDuration = set.duration;
    };
    const reader::Pulse late{0.5, 0.25, 200, 20};
    // 230...345, where a passive port is written.
    const reader::Pulse onPassiveWindow{1, 0, 287.5, 115};
    const PortRow rows[] = {
        {"own eps 1 inside a dielectric",
         [&] { return portTask(true); },
         [&](const tpl::Project &p) { eps(p, 1, false); }},
        {"eps from the dielectric",
         [&] { return port(portTask(true), [](tpl::Port &in) { in.epsFromMedium = true; }); },
         [&](const tpl::Project &p) { eps(p, 4, true); }},
        {"eps from the medium in vacuum",
         [&] { return port(portTask(false), [](tpl::Port &in) { in.epsFromMedium = true; }); },
         [&](const tpl::Project &p) { eps(p, 1, true); }},
        {"own eps 1 in vacuum",
         [&] { return portTask(false); },
         // No W either way: read as taking the medium's, which is vacuum.
         [&](const tpl::Project &p) { eps(p, 1, true); }},
        {"own eps equal to the dielectric's",
         [&] { return port(portTask(true), [](tpl::Port &in) { in.eps = 4; }); },
         // The same W either way: read as taking the medium's.
         [&](const tpl::Project &p) { eps(p, 4, true); }},
        {"own eps 2.5 inside a dielectric of 4",
         [&] { return port(portTask(true), [](tpl::Port &in) { in.eps = 2.5; }); },
         [&](const tpl::Project &p) { eps(p, 2.5, false); }},
        {"own eps 1, the dielectric in one variant",
         [&] { return withVariants(portTask(true)); },
         [&](const tpl::Project &p) { eps(p, 1, false); }},
        {"eps from the dielectric in one variant",
         [&] { return withVariants(port(portTask(true), [](tpl::Port &in) { in.epsFromMedium = true; })); },
         [&](const tpl::Project &p) { eps(p, 1, true); }},
        {"own eps 4, the dielectric in one variant",
         [&] { return withVariants(port(portTask(true), [](tpl::Port &in) { in.eps = 4; })); },
         [&](const tpl::Project &p) { eps(p, 4, false); }},
        {"rectangular pulse wholly after the run",
         [&] { return port(portTask(false), [&](tpl::Port &in) { pulse(in, late); }); },
         [&](const tpl::Project &p) { reader::expectActivePulse(p.ports[0], late); }},
        {"rectangular pulse on the passive window",
         [&] { return port(portTask(false), [&](tpl::Port &in) { pulse(in, onPassiveWindow); }); },
         [&](const tpl::Project &p) {
             reader::expectActivePulse(p.ports[0], onPassiveWindow);
             EXPECT_FALSE(p.ports[1].active);
         }},
        {"signal waveform after the run",
         [&] {
             return port(portTask(false), [](tpl::Port &in) {
                 in.signalSource = 1;
                 in.signal.kind = 3;
                 in.signal.amp = 2;
                 in.signal.start = 150;
                 in.signal.f1 = 10;
             });
         },
         [](const tpl::Project &p) {
             const tpl::Port &in = p.ports[0];
             EXPECT_TRUE(in.active);
             EXPECT_EQ(in.signalSource, 1);
             EXPECT_EQ(in.signal.kind, 3);
             EXPECT_EQ(in.signal.amp, 2);
             EXPECT_EQ(in.signal.start, 150);
         }},
        {"ports excited in turn, the first one's pulse after the run",
         [&] {
             tpl::Project p = port(portTask(true), [&](tpl::Port &in) { pulse(in, late); });
             p.excitedPorts = {2, 7};
             return p;
         },
         [&](const tpl::Project &p) {
             EXPECT_EQ(p.excitedPorts, (QList<int>{2, 7}));
             reader::expectActivePulse(p.ports[0], late);
             EXPECT_FALSE(p.ports[1].active);
         }},
        {"ports excited in turn, the second one's pulse after the run",
         [&] {
             tpl::Project p = portTask(true);
             pulse(p.ports[1], late);
             p.excitedPorts = {2, 7};
             return p;
         },
         [&](const tpl::Project &p) {
             EXPECT_EQ(p.excitedPorts, (QList<int>{2, 7}));
             // Not the first to be excited: active in its own step only.
             tpl::Port out = p.ports[1];
             EXPECT_FALSE(out.active);
             out.active = true;
             reader::expectActivePulse(out, late);
         }},
        {"ports excited in turn, the first fed from a signal file over its whole signal",
         [&] { return fileAndFormulaSweep({7, 2}); },
         [](const tpl::Project &p) { expectWholeSignalSweep(p, {7, 2}); }},
        {"ports excited in turn, the second fed from a signal file over its whole signal",
         [&] { return fileAndFormulaSweep({2, 7}); },
         [](const tpl::Project &p) { expectWholeSignalSweep(p, {2, 7}); }},
    };
    for (bool english : {true, false}) {
        reader::Language language(english);
        for (const PortRow &row : rows) {
            SCOPED_TRACE(std::string(row.what) + (english ? " (en)" : " (ru)"));
            const tpl::Project p = row.task();
            EXPECT_EQ(listed(rewriteDifferences(p)), "");
            QTemporaryDir folder;
            ASSERT_TRUE(tpl::exportProject(folder.path(), p, {}).ok);
            const tpl::ReadResult read = tpl::readTaskFile(taskPath(folder.path(), p.name));
            EXPECT_EQ(listed(read.errors), "");
            EXPECT_EQ(listed(read.messages), "");
            ASSERT_EQ(read.project.ports.size(), 2);
            row.readBack(read.project);
        }
    }
}

// Seeded random tasks: one to three shapes of every kind and material,
// plasmas with and without magnetisation inside, on, across and past every
// edge, at several grid steps.
tpl::Project randomTask(std::mt19937 &rng)
{
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coordinate = [&](double from, double to) {
        // Whole, half and quarter millimetres, and the edges themselves.
        const int k = pick(8);
        if (k == 0)
            return from;
        if (k == 1)
            return to;
        // A "-0" written reads back as 0; a user does not type it.
        const double v = std::uniform_real_distribution<double>(from - 20, to + 20)(rng);
        return std::round(v * 4) / 4 + 0.0;
    };
    tpl::Project p = fixture::guide("rnd", {10});
    const double deltas[] = {1, 0.5, 0.25, 2};
    p.delta = deltas[pick(4)];
    p.kernel = pick(2);
    const int count = 1 + pick(3);
    for (int i = 0; i < count; ++i) {
        tpl::Shape s;
        s.id = 10 + i;
        s.name = QStringLiteral("s%1").arg(i);
        s.kind = pick(3);
        s.material = pick(4);
        double x1 = coordinate(p.xMin, p.xMax), x2 = coordinate(p.xMin, p.xMax);
        double y1 = coordinate(p.yMin, p.yMax), y2 = coordinate(p.yMin, p.yMax);
        if (x2 < x1)
            std::swap(x1, x2);
        if (y2 < y1)
            std::swap(y1, y2);
        x2 = std::max(x2, x1 + 4);
        y2 = std::max(y2, y1 + 4);
        if (s.kind == 0) {
            s.x1 = x1;
            s.x2 = x2;
            s.y1 = y1;
            s.y2 = y2;
            if (s.material != 3 && pick(4) == 0)
                s.sides[static_cast<size_t>(pick(4))].present = false;
        } else if (s.kind == 1) {
            s.centre = QPointF((x1 + x2) / 2, (y1 + y2) / 2);
            s.outerRadius = std::min(x2 - x1, y2 - y1) / 2;
            s.innerRadius = pick(2) ? s.outerRadius / 2 : 0;
            s.startAngle = 0;
            s.endAngle = pick(2) ? 2 * M_PI : M_PI / 2;
        } else {
            s.vertices = {QPointF(x1, y1), QPointF(x2, y1), QPointF((x1 + x2) / 2, y2)};
        }
        if (s.material == 3) {
            s.eps = 1 + pick(8) * 0.5;
            if (p.kernel == 1 && s.kind == 0 && pick(2)) {
                s.nOn = pick(4) != 0;
                s.nValue = s.nOn ? 1e17 * (1 + pick(9)) : 0;
                s.bOn = pick(3) != 0;
                s.bValue = s.bOn ? 0.05 * (1 + pick(10)) : 0;
                s.bExact = s.bOn && pick(4) == 0;
            }
        }
        p.shapes << s;
    }
    return p;
}

// The guide's port and a second one on the right, each with its eps held
// or taken from the medium (1, 2.5 or that of the last shape drawn) and, when
// active, a continuous wave, a Gaussian or a rectangular pulse inside the
// run, after it or on the window a passive port is written with, or a
// signal waveform; now and then the two are excited in turn. Drawn from a
// generator of their own, so that the shapes stay those of the seed.
void randomPorts(tpl::Project &p, std::mt19937 &rng)
{
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    p.ports << fixture::port(20, "out", 1, false);
    const double T = p.runTime;
    for (tpl::Port &port : p.ports) {
        port.epsFromMedium = pick(2) == 0;
        const double eps[] = {1, 1, 2.5, p.shapes.last().eps};
        port.eps = eps[pick(4)];
        port.active = pick(3) != 0;
        port.amp = 0.5 * (1 + pick(4));
        port.phase = 0.25 * pick(3);
        switch (pick(4)) {
        case 0:
            break;
        case 1:
            port.pulse = 1;
            port.pulseCentre = 5.0 * (1 + pick(30));
            port.pulseDuration = 1 + pick(4);
            break;
        case 2: {
            port.pulse = 2;
            const double centres[] = {30, T + 20, 2.5 * T};
            const int c = pick(3);
            port.pulseCentre = centres[c];
            port.pulseDuration = c == 2 ? T : 10 + 10 * pick(2);
            break;
        }
        default:
            port.signalSource = 1;
            port.signal.kind = 3;
            port.signal.f1 = 10;
            port.signal.start = pick(2) ? 0 : T + 10;
            break;
        }
    }
    if (pick(3) == 0)
        p.excitedPorts = pick(2) ? QList<int>{2, 20} : QList<int>{20, 2};
}

class RandomRewrite : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(RandomRewrite, EveryTaskComesBackAsItsFirstText)
{
    reader::Language language(GetParam() % 2 == 0);
    std::mt19937 rng(GetParam());
    std::mt19937 portRng(GetParam() + 1000);
    for (int i = 0; i < 150; ++i) {
        tpl::Project p = randomTask(rng);
        randomPorts(p, portRng);
        SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", task " + std::to_string(i));
        const QStringList differences = rewriteDifferences(p, {}, firstFor(p));
        EXPECT_EQ(listed(differences), "") << tpl::buildTaskFiles(p).first().taskText.toStdString();
        if (!differences.isEmpty())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRewrite, ::testing::Values(20261216u, 20261217u, 20261218u));

} // namespace
