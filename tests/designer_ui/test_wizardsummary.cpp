/*
 * Drives a wizard window and checks the task summary, the file preview and the issues list against
 * what the exporter writes to a temporary folder. A test usually sets a project or a frequency
 * range on the window, reads summary() or preview(), and compares the text with a literal and
 * often with the exported files too. That double check keeps the window's wording and the writer's
 * file names from drifting apart. The project and the interface language are shared state, so
 * table-driven tests set both before each reading. The last tests show real windows and read their
 * widgets, while the memory verdicts need no window at all.
 */
#include "calculationpage.h"
#include "canvasfixtures.h"
#include "guitestenvironment.h"
#include "languageguard.h"
#include "meminfo.h"
#include "memoryestimate.h"
#include "memoryfit.h"
#include "outputpage.h"
#include "projectexport.h"
#include "runscripts.h"
#include "sigfile.h"
#include "taskfiles.h"
#include "tasksummary.h"
#include "textfiles.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace {

// What the exporter wrote under this name, line ends as "\n".
QString written(const QTemporaryDir &dir, const QString &name)
{
    // The helper returns a value, so it can use only a non-fatal EXPECT: gtest's ASSERT macros
    // need a void function. A failed read is recorded under the file's name and the test goes on.
    QString text;
    EXPECT_TRUE(readTextFile(QDir(dir.path()).filePath(name), &text)) << name.toStdString();
    return text;
}

QStringList lines(const QString &text)
{
    // Callers look for whole lines with contains(), so a missing indent, or extra words at the end
    // of a line, fails the test where a substring search would pass.
    return text.split(QLatin1Char('\n'));
}

// The default task with a vane turned to 0, 45 and 90 degrees.
tpl::Project rotatedVane()
{
    tpl::Project p = portedTask();
    // The rectangle runs from (100, 30) to (110, 50), so its centre is (105, 40). The rotation
    // test expects that point as the axis, so moving the vane means changing that text.
    p.shapes = {rectShape(2, QStringLiteral("Vane"), 100, 30, 110, 50)};
    p.rotationOn = true;
    // Refers to the shape by its id, the 2 given to rectShape above, not by its place in the list.
    p.rotatedShapes = {2};
    p.angles = {0, 45, 90};
    return p;
}

// The task with a second port, both excited in turn at eleven frequencies:
// every step writes signals of its own name, 22 in all.
tpl::Project bothPortsExcited(tpl::Project p)
{
    // The second port starts as a copy of the first and differs only in id, name and side. The
    // project is taken by value, so the caller's task stays as it was, and settings such as
    // topology carry over into the result.
    tpl::Port out = p.ports.first();
    out.id = 2;
    out.name = QStringLiteral("out");
    out.side = 1;
    p.ports << out;
    p.excitedPorts = {1, 2};
    // The base of the signal names: the first step becomes wg_p1_f8p2, for port 1 at 8.2 GHz, with
    // a "p" in place of the decimal point.
    p.signalFile = QStringLiteral("wg");
    p.frequencies.clear();
    // Runs 8.2, 8.6 and so on up to 12.2, eleven values. With two excited ports that makes the 22
    // steps the expected lines count.
    for (int i = 0; i < 11; ++i)
        p.frequencies << 8.2 + 0.4 * i;
    return p;
}

class Summary : public WizardTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the next line already uses its window.
        WizardTest::SetUp();
        window->setProject(portedTask());
    }

    // Writes the wizard's task as the exporter does.
    tpl::ExportResult exportTask(const QTemporaryDir &dir)
    {
        // Exports project(), the task the window holds at this moment. A test must therefore make
        // its changes through the window before calling this, or the files will describe another
        // task than the summary.
        const tpl::ExportResult r = tpl::exportProject(dir.path(), project(), {});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r;
    }
};

TEST_F(Summary, OneFrequencyShowsThePlainTaskTheExporterWrites)
{
    window->onSectionChanged(MainWindow::Check);
    EXPECT_TRUE(lines(summary()).contains(
        QStringLiteral("File type: ordinary, one #STEP — a macro saves nothing for a single frequency")));
    EXPECT_TRUE(lines(summary()).contains(QStringLiteral("FREQUENCY: 4 GHz")));
    QTemporaryDir dir;
    const tpl::ExportResult r = exportTask(dir);
    // The list must be exactly this one file: a step file beside it would mean that the exporter
    // had chosen the macro form the summary says is not used.
    EXPECT_EQ(r.files, QStringList{QStringLiteral("task.tpl")});
    EXPECT_EQ(preview(), written(dir, QStringLiteral("task.tpl")));
    // Checking the end of the text also proves that nothing follows the launch line, such as a
    // note on the port's cut-off.
    EXPECT_TRUE(summary().endsWith(QStringLiteral("LAUNCH:\n  plavex_h task.tpl /Arb\n")));
}

TEST_F(Summary, TwoFrequenciesShowTheMacroPairAsBothFilesAreWritten)
{
    // The range gives 3 and 3.5 GHz, the smallest count above one, which is where the task turns
    // into the macro form.
    setRange(3, 3.5, 0.5);
    ASSERT_EQ(project().frequencies.size(), 2);
    EXPECT_TRUE(lines(summary()).contains(
        QStringLiteral("File type: macro version (task.tpl + task_step.h) — more than one frequency. "
                       "The step is described ONCE, call lines 2")));
    EXPECT_TRUE(lines(summary()).contains(QStringLiteral("FREQUENCIES: 3...3.5 GHz, 2 points")));

    QTemporaryDir dir;
    const tpl::ExportResult r = exportTask(dir);
    // The order counts here as well as the names: the preview numbers the files 1 and 2 in this
    // same order.
    ASSERT_EQ(r.files, (QStringList{QStringLiteral("task.tpl"), QStringLiteral("task_step.h")}));
    // The two banners and the advice between them belong to the preview alone. The parts read back
    // from disk must appear between them unchanged, down to the blank lines.
    const QString expected = QStringLiteral("! ######## FILE 1 of 2: task.tpl ########\n\n")
        + written(dir, QStringLiteral("task.tpl"))
        + QStringLiteral("\n\n! ######## FILE 2 of 2: task_step.h ########\n"
                         "! Must lie NEXT TO the .tpl — the kernel looks for it only in the\n"
                         "! task folder. Run the kernel with the path to the .tpl.\n\n")
        + written(dir, QStringLiteral("task_step.h"));
    EXPECT_EQ(preview(), expected);
}

TEST_F(Summary, APipelineNamesItsFirstAndLastPartsAndTheBatchLines)
{
    // Above the port's cut-off, so that the launch lines end the summary.
    setRange(4, 28, 1);
    window->calculationPage()->splitCheck->setChecked(true);
    // From 4 to 28 in steps of 1 there are 25 frequencies. At ten to a part they need three parts,
    // the last holding the five left over, though the summary still says "10 frequencies each".
    ASSERT_EQ(project().partCount(), 3);
    QTemporaryDir dir;
    const tpl::ExportResult r = exportTask(dir);
    // Stops the test here if the script was not exported, since the script is read back at the
    // end.
    ASSERT_TRUE(r.files.contains(QStringLiteral("task_run.sh")));
    EXPECT_TRUE(lines(summary()).contains(
        QStringLiteral("File type: PIPELINE — 3 tasks, 10 frequencies each. First: task_1.tpl, last: "
                       "task_3.tpl; plus task_run.bat and task_run.sh to run as a batch")));
    EXPECT_TRUE(r.files.contains(QStringLiteral("task_1.tpl")));
    EXPECT_TRUE(r.files.contains(QStringLiteral("task_3.tpl")));
    EXPECT_TRUE(summary().endsWith(QStringLiteral("LAUNCH:\n"
                                                  "  task_run.bat        (Windows, the whole batch in turn)\n"
                                                  "  sh task_run.sh      (Linux and macOS)\n")));
    // The script the launch line names starts the kernel the summary names.
    EXPECT_TRUE(written(dir, QStringLiteral("task_run.sh")).contains(QStringLiteral("plavex_h")));
}

TEST_F(Summary, TheLaunchLineIsTheKernelsProgramAndFlags)
{
    const struct
    {
        int kernel;
        bool timing;
        const char *line;
        const char *kernelLine;
    } cases[] = {
        {0, false, "  plavex_h task.tpl /Arb", "Kernel: plavex_h (H-mode)"},
        {1, true, "  plavex_x task.tpl /Arb /Time", "Kernel: plavex_x (X-mode, with plasma)"},
    };
    for (const auto &c : cases) {
        // Looks the entry up by the kernel number stored with it rather than by its position, so
        // reordering the combo box does not break the test.
        window->calculationPage()->kernelCombo->setCurrentIndex(
            window->calculationPage()->kernelCombo->findData(c.kernel));
        // Both settings are written in every case, so the second case does not depend on what the
        // first one left in the window.
        window->outputPage()->timingCheck->setChecked(c.timing);
        const QStringList l = lines(summary());
        EXPECT_TRUE(l.contains(QString::fromUtf8(c.line))) << c.line;
        // Ties the literal to the functions that give the kernel's program and flags. If either
        // changes, this fails even when the summary still shows the old text.
        EXPECT_EQ(QString::fromUtf8(c.line), QStringLiteral("  %1 task.tpl %2")
                                                 .arg(tpl::kernelProgram(project()), tpl::kernelFlags(project())));
        EXPECT_TRUE(l.contains(QString::fromUtf8(c.kernelLine))) << c.kernelLine;
        // Compares presence with the flag, so the report line must appear with /Time and must be
        // absent without it.
        EXPECT_EQ(l.contains(QStringLiteral("  task.timing_*.txt — run time report (/Time key)")), c.timing);
    }
}

TEST_F(Summary, ShapesAndPortsAreDescribedLineByLine)
{
    tpl::Project p;
    p.name = QStringLiteral("box");
    tpl::Shape wall;
    wall.id = 3;
    wall.name = QStringLiteral("Wall");
    wall.x2 = 10;
    wall.y2 = 10;
    // Side 0 is the bottom one in the summary. With it missing the four sides differ, which brings
    // up the note that the wall is written as separate blocks.
    wall.sides[0].present = false;
    tpl::Shape slab;
    slab.id = 4;
    slab.name = QStringLiteral("Slab");
    slab.kind = 2;
    slab.material = 3;
    // The file stores the increment over 1, so 2.5 must be reported together with 1.5.
    slab.eps = 2.5;
    slab.vertices = {{0, 0}, {1, 0}, {1, 1}};
    tpl::Shape plasma;
    plasma.id = 5;
    plasma.name = QStringLiteral("Gas");
    plasma.kind = 1;
    plasma.nOn = true;
    // Expected as a 1 followed by eighteen zeros, not in exponent form.
    plasma.nValue = 1e18;
    plasma.sigmaOn = true;
    plasma.sigmaValue = 0.5;
    plasma.bOn = true;
    // With a file name given, the summary names the file as the source of B instead of printing a
    // value.
    plasma.bFile = QStringLiteral("field.txt");
    p.shapes = {wall, slab, plasma};
    window->setProject(p);
    const QStringList l = lines(summary());
    EXPECT_TRUE(l.contains(QStringLiteral("GEOMETRY (3):")));
    EXPECT_TRUE(l.contains(QStringLiteral("  [3] Wall — rectangle, metal (contour)")));
    EXPECT_TRUE(l.contains(QStringLiteral("       sides — bottom: none, right: metal, top: metal, left: metal")));
    EXPECT_TRUE(l.contains(QStringLiteral("       (will be written as separate blocks: different sides cannot "
                                          "be expressed by one RECT_STAT)")));
    EXPECT_TRUE(l.contains(QStringLiteral(
        "  [4] Slab — polygon, 3 vertices, dielectric, eps = 2.5 (the file gets the increment 1.5)")));
    EXPECT_TRUE(l.contains(QStringLiteral(
        "  [5] Gas — circle/sector, plasma — N = 1000000000000000000 m^-3, B from file field.txt, σ = 0.5 S/m")));

    // From here portStatusText is called directly, without the window. The loop below fills
    // amplitude, duration and centre every time, so each expected text also shows which of them
    // its pulse kind leaves out: a rectangular pulse names no centre and only the continuous wave
    // gives its amplitude.
    tpl::Port port;
    port.active = true;
    const struct
    {
        bool active;
        int pulse;
        // The last row has a pulse number outside 0 to 2, for which the status must be an empty
        // text rather than the wording of another kind.
        const char *status;
    } ports[] = {
        {false, 0, "passive — receive only"},
        {true, 0, "ACTIVE, continuous, amplitude 2"},
        {true, 1, "ACTIVE, Gaussian pulse, duration 1.5 ns, center 4 ns"},
        {true, 2, "ACTIVE, rectangular pulse 1.5 ns"},
        {true, 7, ""},
    };
    for (const auto &c : ports) {
        port.active = c.active;
        port.pulse = c.pulse;
        port.amp = 2;
        port.pulseDuration = 1.5;
        port.pulseCentre = 4;
        EXPECT_EQ(portStatusText(p, port), QString::fromUtf8(c.status)) << c.pulse;
    }
}

// Values computed from others carry bits the task file never writes: the
// summary gives each number as the file does (an eps of 2.2 adds 1.2, not
// 1.2000000000000002), and the file holds that same text.
TEST_F(Summary, EveryNumberReadsAsTheTaskFileWritesIt)
{
    const double third = 0.1 + 0.2; // 0.30000000000000004
    const struct
    {
        const char *what;
        // Each setter receives a fresh portedTask(), so a case states just what it changes. The
        // two texts beside it are the summary line and a fragment that must turn up in the task
        // files.
        std::function<void(tpl::Project &)> set;
        const char *summaryText;
        const char *taskText;
    } cases[] = {
        {"dielectric",
         [](tpl::Project &p) {
             tpl::Shape slab = rectShape(2, QStringLiteral("Slab"), 100, 20, 120, 60);
             slab.material = 3;
             slab.eps = 2.2;
             p.shapes = {slab};
         },
         "  [2] Slab — rectangle, dielectric, eps = 2.2 (the file gets the increment 1.2)", "RECT_STAT 1.2;"},
        {"plasma",
         [third](tpl::Project &p) {
             // Kernel 1 is the one the summary calls "with plasma", so the plasma values are
             // written for it.
             p.kernel = 1;
             tpl::Shape gas = rectShape(2, QStringLiteral("Gas"), 100, 20, 120, 60);
             gas.nOn = gas.bOn = gas.sigmaOn = gas.yOn = true;
             gas.nValue = 3 * 0.1e18;
             // The product is 2.0999999999999996 in binary arithmetic, and 1.1 * 1.1 below gives
             // 1.2100000000000002. They must read as 2.1 and 1.21, so rounding has to work in both
             // directions.
             gas.bValue = 3 * 0.7;
             gas.sigmaValue = third;
             gas.yValue = 1.1 * 1.1;
             p.shapes = {gas};
         },
         "  [2] Gas — rectangle, plasma — N = 300000000000000000 m^-3, B = 2.1 T, σ = 0.3 S/m, Y = 1.21",
         "300000000000000000"},
        {"continuous port",
         [third](tpl::Project &p) { p.ports[0].amp = third; },
         "       ACTIVE, continuous, amplitude 0.3", "; 0.3; 0;"},
        {"Gaussian pulse",
         [third](tpl::Project &p) {
             // The pulse is written as a formula in which centre and duration each occur twice, so
             // the fragment checks the rounded text at all four places.
             p.ports[0].pulse = 1;
             p.ports[0].amp = 1;
             p.ports[0].pulseDuration = third;
             p.ports[0].pulseCentre = 3 * 1.1;
         },
         "       ACTIVE, Gaussian pulse, duration 0.3 ns, center 3.3 ns", "1*exp(-((t-3.3)/0.3)*((t-3.3)/0.3))"},
        {"rotation",
         [third](tpl::Project &p) {
             // Replaces the whole project, including the task the loop passed in, because a
             // rotation needs the vane as well as the angles.
             p = rotatedVane();
             p.angles = {third, 3 * 0.7};
             // With the automatic pivot left on, the axis would be the vane's centre and the
             // values on the next line would not be shown.
             p.autoPivot = false;
             p.pivot = QPointF(3 * 10.1, third);
         },
         "ROTATION: 0.3...2.1 deg., axis (30.3; 0.3) mm", "pivot=30.3,0.3; angles=0.3,2.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project p = portedTask();
        c.set(p);
        window->setProject(p);
        const QString shown = summary();
        QString task;
        // Joins the task and step texts of all the files, as the fragment may stand in either: in
        // the macro form the task is split between them.
        for (const tpl::TaskFile &file : tpl::buildTaskFiles(project()))
            task += file.taskText + file.stepText;
        EXPECT_TRUE(lines(shown).contains(QString::fromUtf8(c.summaryText))) << shown.toStdString();
        EXPECT_TRUE(task.contains(QString::fromUtf8(c.taskText))) << task.toStdString();
        // These are the traces of unrounded doubles: a run of zeros ending in 1, a run of nines,
        // or an exponent. The density's long row of zeros passes since no 1 follows it. The whole
        // summary is searched, so a new word containing "e-", such as "one-step", would fail here
        // too.
        for (const QString &noise : {QStringLiteral("00000000001"), QStringLiteral("9999999999"),
                                     QStringLiteral("e+"), QStringLiteral("e-")})
            EXPECT_FALSE(shown.contains(noise)) << noise.toStdString();
    }
}

TEST_F(Summary, ARotationSweepNamesItsAnglesReferenceStepAndAxis)
{
    window->setProject(rotatedVane());
    const QStringList l = lines(summary());
    EXPECT_TRUE(l.contains(QStringLiteral(
        "File type: macro version (task.tpl + task_step.h) — the object is rotated step by step. The "
        "step with the object is described ONCE, angles 3 + a reference step without the object")))
        << summary().toStdString();
    // The axis is the middle of the vane, (100 + 110) / 2 = 105 and (30 + 50) / 2 = 40, and the
    // line says that it was taken from the object.
    EXPECT_TRUE(l.contains(QStringLiteral("ROTATION: 0...90 deg., axis (105; 40) mm — object center")));
}

TEST_F(Summary, SignalFilesWrittenBesideTheTaskAreListedWithTheirSize)
{
    tpl::Project p = portedTask();
    // Makes the port take its incident wave from a file, which the program then writes next to the
    // task.
    p.ports[0].signalSource = 1;
    window->setProject(p);
    const QMap<QString, QByteArray> files = tpl::writeTaskSigFiles(project());
    // Exactly one file is needed: firstKey() and first() below may not be called on an empty map.
    ASSERT_EQ(files.size(), 1);
    const QStringList l = lines(summary());
    const qsizetype heading = l.indexOf(QStringLiteral("NEXT TO THE TASK (written by the program):"));
    // Without this check a missing heading would give -1, and the next line would compare the
    // first line of the summary.
    ASSERT_GE(heading, 0);
    // The size is an integer division, so it is rounded down to whole KB: 1535 bytes would read as
    // 1 KB.
    EXPECT_EQ(l.value(heading + 1), QStringLiteral("  %1 — incident wave, %2 KB")
                                        .arg(files.firstKey())
                                        .arg(files.first().size() / 1024));
    QTemporaryDir dir;
    EXPECT_TRUE(exportTask(dir).files.contains(files.firstKey()));
}

// Steps that write their own signal files: the line names the first file
// the writer writes and how many there are, never a name no step writes.
TEST_F(Summary, ThePortSignalLineNamesWhatTheStepsWrite)
{
    const tpl::Project twoPorts = bothPortsExcited(portedTask());
    tpl::Project pipeline = portedTask();
    // The 25 frequencies fall into several tasks once splitting is on. The count in the expected
    // line covers the whole pipeline, while the first name, signal_1_f1, belongs to its first
    // task.
    pipeline.frequencies.clear();
    for (int i = 1; i <= 25; ++i)
        pipeline.frequencies << i;
    pipeline.splitTasks = true;
    const struct
    {
        const char *what;
        tpl::Project project;
        bool english;
        const char *line;
        const char *firstFile; // the task file that names the first signal file
    } cases[] = {
        {"one frequency", portedTask(), true, "  signal.t — port signals (UMXSIG)", "task.tpl"},
        {"two ports at eleven frequencies", twoPorts, true, "  wg_p1_f8p2.t, … (22 files) — port signals (UMXSIG)",
         "task.tpl"},
        {"the same in Russian", twoPorts, false, "  wg_p1_f8p2.t, … (22 файла) — сигналы на портах (UMXSIG)",
         "task.tpl"},
        {"a rotation", rotatedVane(), true, "  signal_ref.t, … (4 files) — port signals (UMXSIG)", "task.tpl"},
        {"a pipeline", pipeline, false, "  signal_1_f1.t, … (25 файлов) — сигналы на портах (UMXSIG)",
         "task_1.tpl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The language is chosen before the project is set, since no refresh() follows here to
        // rebuild the text in the other language.
        setEnglish(c.english);
        window->setProject(c.project);
        const QString line = QString::fromUtf8(c.line);
        EXPECT_TRUE(lines(summary()).contains(line)) << summary().toStdString();
        QTemporaryDir dir;
        exportTask(dir);
        // Cuts the bare name out of the expected line: it skips the two spaces of indent and stops
        // at the first dot, so "  wg_p1_f8p2.t, …" gives "wg_p1_f8p2". This works because a
        // decimal point inside a name is written as "p".
        const QString first = line.mid(2, line.indexOf(QLatin1Char('.')) - 2);
        EXPECT_TRUE(written(dir, QString::fromUtf8(c.firstFile)).contains(first))
            << first.toStdString();
    }
}

// The FILE names of the written-out steps that carry this output line.
QStringList stepsWith(const QString &taskText, const QString &output)
{
    // Matches a whole line with its leading space and closing semicolon, and captures the name
    // between them. Being static, the expression is compiled once for all calls.
    static const QRegularExpression fileLine(QStringLiteral("^ FILE (.+);$"));
    QStringList names;
    QString file;
    // Remembers the latest FILE name and credits the output lines after it to that step. This
    // relies on a step's FILE line coming before its outputs. The output must equal the line
    // exactly, spaces included.
    for (const QString &line : lines(taskText)) {
        const QRegularExpressionMatch m = fileLine.match(line);
        if (m.hasMatch())
            file = m.captured(1);
        else if (line == output)
            names << file;
    }
    return names;
}

// The port-signal, topology and field lines name what the steps write: the
// first file and the count where each step writes its own names, the task's
// own name where its one step does. The step-macro form asks for the
// topology in every call, the written-out form in each case's first step.
TEST_F(Summary, OutputLinesNameTheSignalTopologyAndFieldFilesTheStepsWrite)
{
    tpl::Project single = portedTask();
    single.topology = true;
    // As the cases below show, 1 asks for the fields in one step and 2 in every step.
    single.fieldExport = 1;
    const tpl::Project twoPorts = bothPortsExcited(single);
    tpl::Project everyStep = twoPorts;
    everyStep.fieldExport = 2;
    // A step file the kernels' "#include" cannot open: the steps are
    // written out instead of called.
    tpl::Project writtenOut = everyStep;
    // Only the task's name changes. The signal file stays "wg", so the expected names are the same
    // as in the macro cases.
    writtenOut.name = QStringLiteral("wg!x");
    // Three angles and the reference step make four files. The fields belong to the first step
    // with the object, signal_a0, even though the reference step comes first in the other two
    // lines.
    tpl::Project rotation = rotatedVane();
    rotation.topology = true;
    rotation.fieldExport = 1;
    const struct
    {
        const char *what;
        tpl::Project project;
        bool english;
        const char *portSignals;
        const char *topology;
        const char *fields;
    } cases[] = {
        {"one step", single, true, "  signal.t — port signals (UMXSIG)", "  signal.tt — topology (UmxFlux)",
         "  signal.ex — fields (UmxFlux)"},
        {"the same in Russian", single, false, "  signal.t — сигналы на портах (UMXSIG)",
         "  signal.tt — топология (UmxFlux)", "  signal.ex — поля (UmxFlux)"},
        {"step macros, fields in the first step", twoPorts, true,
         "  wg_p1_f8p2.t, … (22 files) — port signals (UMXSIG)", "  wg_p1_f8p2.tt, … (22 files) — topology (UmxFlux)",
         "  wg_p1_f8p2.ex — fields (UmxFlux)"},
        {"step macros, fields in every step", everyStep, false,
         "  wg_p1_f8p2.t, … (22 файла) — сигналы на портах (UMXSIG)",
         "  wg_p1_f8p2.tt, … (22 файла) — топология (UmxFlux)",
         "  wg_p1_f8p2.ex, … (22 файла) — поля (UmxFlux)"},
        {"steps written out", writtenOut, true, "  wg_p1_f8p2.t, … (22 files) — port signals (UMXSIG)",
         "  wg_p1_f8p2.tt, … (2 files) — topology (UmxFlux)",
         "  wg_p1_f8p2.ex, … (22 files) — fields (UmxFlux)"},
        {"a rotation", rotation, true, "  signal_ref.t, … (4 files) — port signals (UMXSIG)",
         "  signal_ref.tt, … (4 files) — topology (UmxFlux)", "  signal_a0.ex — fields (UmxFlux)"},
    };
    // Counts the cases that reach the second half of the loop, so that a change of form cannot
    // skip those checks unnoticed.
    int writtenOutChecked = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setEnglish(c.english);
        window->setProject(c.project);
        const QStringList shown = lines(summary());
        for (const char *line : {c.portSignals, c.topology, c.fields})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line << "\n" << summary().toStdString();
        const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(project());
        // Only the first task is examined below, so a case that split into several would be
        // checked in part.
        ASSERT_EQ(tasks.size(), 1);
        // A task with a step file calls its steps through macros, so its text has no FILE and
        // output lines for each step to count.
        if (!tasks.first().stepText.isEmpty())
            continue;
        ++writtenOutChecked;
        // Written out, every step shows what it asks for: the first and the
        // count of those steps are what the lines say.
        const struct
        {
            const char *line;
            const char *output;
        } outputs[] = {{c.topology, " TOPOLOGY;"}, {c.fields, " FIELDS;"}};
        for (const auto &o : outputs) {
            const QStringList steps = stepsWith(tasks.first().taskText, QString::fromLatin1(o.output));
            ASSERT_FALSE(steps.isEmpty()) << o.output;
            const QString line = QString::fromUtf8(o.line);
            // The dot after the name makes the match complete: a longer name that merely begins
            // with the first step's name does not pass.
            EXPECT_TRUE(line.startsWith(QStringLiteral("  ") + steps.first() + QLatin1Char('.'))) << o.output;
            // With several steps the line must carry their number, as in "(2 files)" for the
            // topology, written once for each of the two excited ports. With one step it must not
            // show a count at all.
            if (steps.size() > 1)
                EXPECT_TRUE(line.contains(QStringLiteral("(%1 ").arg(steps.size()))) << o.output;
            else
                EXPECT_FALSE(line.contains(QStringLiteral(", … ("))) << o.output;
        }
    }
    // The single task in two languages and the one with the unusable step file name have no step
    // file. The other three cases use step macros.
    EXPECT_EQ(writtenOutChecked, 3);
}

// A WR-90 port (22.86 mm, H10 cut-off 6.557 GHz) at the new task's 4 GHz:
// the kernel stops the step, and the Check says so in the issues list and
// the summary, in both languages; at 10 GHz it says nothing of it.
tpl::Project wr90At(double frequency)
{
    tpl::Project p = portedTask();
    // The other sizes are whole multiples of this step: the aperture from 1.7145 to 24.5745 covers
    // cells 3 to 43, 40 cells or 22.86 mm, and yMax is 46 cells. Changing DELTA alone would put
    // the port off the grid and shift the cut-off.
    p.delta = 0.5715;
    p.yMax = 26.289;
    p.xMax = 60;
    p.ports[0].apertureFrom = 1.7145;
    p.ports[0].apertureTo = 24.5745;
    p.frequencies = {frequency};
    return p;
}

TEST_F(Summary, APortBelowItsCutoffIsNamedInTheIssuesAndTheSummary)
{
    // The list is found by its type alone, so a second QListWidget in the window could be picked
    // in its place.
    auto *issues = window->findChild<QListWidget *>();
    ASSERT_TRUE(issues);
    const struct
    {
        bool english;
        const char *row;
        const char *line;
    } cases[] = {
        {true, "Warning: port 'in' is below its cutoff on this grid at 4 GHz: the kernel stops such a step with "
               "\"below cutoff of port\", and its results stay empty. With DELTA 0.5715 mm the port (22.86 mm "
               "across the grid) carries the wave from ",
         "  - port 'in' is below its cutoff on this grid at 4 GHz: "},
        {false, "Внимание: порт «in» на этой сетке ниже отсечки на 4 ГГц: такой шаг ядро остановит с «below "
                "cutoff of port», и его результаты останутся пустыми. При DELTA 0.5715 мм порт (22.86 мм поперёк "
                "сетки) пропускает волну от ",
         "  - порт «in» на этой сетке ниже отсечки на 4 ГГц: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english ? "en" : "ru");
        setEnglish(c.english);
        window->setProject(wr90At(4));
        // The issue rows are read only once the check has finished, otherwise they could still
        // belong to the previous project.
        ASSERT_TRUE(waitForCheck(window->taskCheck()));
        QStringList rows;
        for (int i = 0; i < issues->count(); ++i)
            rows << issues->item(i)->text();
        // The expected text ends just before the frequency, which is computed. Exactly one row may
        // contain it, so a warning given twice fails as well.
        const QStringList warned = rows.filter(QString::fromUtf8(c.row));
        ASSERT_EQ(warned.size(), 1) << rows.join('\n').toStdString();
        // The band starts just above the guide's own cut-off.
        const QString from = warned.first().mid(int(QString::fromUtf8(c.row).size()), 5);
        // The five characters after the known text hold the number. Anything that does not parse
        // becomes 0 and falls outside 6.55 to 6.57, so a change in the wording is caught too.
        EXPECT_NEAR(from.toDouble(), 6.56, 0.01) << warned.first().toStdString();
        EXPECT_TRUE(summary().contains(QString::fromUtf8(c.line))) << summary().toStdString();

        window->setProject(wr90At(10));
        // The warning quotes the kernel's English message in both languages, so one search serves
        // both passes.
        EXPECT_FALSE(summary().contains(QStringLiteral("cutoff of port"))) << summary().toStdString();
    }
}

TEST_F(Summary, FrequencyCountsTakeTheRussianPluralForms)
{
    setEnglish(false);
    const struct
    {
        int count;
        const char *words;
    } cases[] = {{2, "2 точки"}, {5, "5 точек"}, {11, "11 точек"}, {21, "21 точка"}, {41, "41 точка"}};
    // The form depends on the last digits: 21 and 41 take the singular, 11 does not although it
    // ends in 1, and 2 and 5 take the two plural forms.
    for (const auto &c : cases) {
        // The end is worked out from the count: 21 points need 1 + 0.5 * 20 = 11. A step of 0.5 is
        // exact in binary, so rounding cannot add or drop the last point.
        setRange(1, 1 + 0.5 * (c.count - 1), 0.5);
        ASSERT_EQ(project().frequencies.size(), c.count);
        EXPECT_TRUE(lines(summary()).contains(QStringLiteral("ЧАСТОТЫ: 1...%1 ГГц, %2")
                                                  .arg(1 + 0.5 * (c.count - 1))
                                                  .arg(QString::fromUtf8(c.words))))
            << summary().toStdString();
    }
}

TEST_F(Summary, RussianSummaryUsesRussianWords)
{
    setEnglish(false);
    // The project has not changed, so the texts must be rebuilt explicitly after the language
    // switch.
    window->refresh();
    EXPECT_TRUE(summary().startsWith(QStringLiteral("ЗАДАНИЕ: task.tpl\nЯдро: plavex_h (H-мода)\n")));
    EXPECT_TRUE(summary().contains(QStringLiteral("ЧАСТОТА: 4 ГГц\n")));
}

// A list of frequencies no range describes is given as that list, in the
// words of either language.
TEST_F(Summary, AFrequencyListIsGivenAsItsListInBothLanguages)
{
    tpl::Project p = portedTask();
    // The values are neither evenly spaced nor sorted, and the summary must keep them in the order
    // given.
    p.frequencies = {8, 6.3, 10};
    window->setProject(p);
    EXPECT_TRUE(lines(summary()).contains(QStringLiteral("FREQUENCIES (list): 8; 6.3; 10 GHz, 3 points")))
        << summary().toStdString();
    setEnglish(false);
    window->refresh();
    EXPECT_TRUE(lines(summary()).contains(QStringLiteral("ЧАСТОТЫ (список): 8; 6.3; 10 ГГц, 3 точки")))
        << summary().toStdString();
}

// Memory verdicts against a meminfo reading: at most 80 % of the free memory
// fits, more is tight, more than all of it may not fit.
TEST(MemoryFit, VerdictsAndTheirColoursFromAMemInfoReading)
{
    setEnglish(true);
    const MemInfo memory = parseMemInfo("MemTotal:       16000000 kB\nMemAvailable:    5000000 kB\n");
    ASSERT_TRUE(memory.ok);
    // The reading is in kB, so the free memory is 5000000 * 1024 = 5.12e9 bytes, shown as 4.8 GB.
    // The cases sit on each limit and one byte above it, which fixes both limits as inclusive.
    const double free = memory.available;
    const struct
    {
        double need;
        const char *start;
        QColor colour;
    } cases[] = {
        {kTightMemoryShare * free, "Fits: the run needs about", QColor(0x6c, 0x7d, 0x97)},
        {kTightMemoryShare * free + 1, "Tight: the run needs about", QColor(0xe3, 0xb3, 0x41)},
        {free, "Tight: the run needs about", QColor(0xe3, 0xb3, 0x41)},
        {free + 1, "The task may not fit into the RAM", QColor(0xff, 0x6b, 0x6b)},
    };
    for (const auto &c : cases) {
        tpl::MemoryEstimate e;
        e.kernelBytes = c.need;
        const MemoryVerdict v = memoryVerdict(memory, e);
        EXPECT_TRUE(v.text.startsWith(QString::fromUtf8(c.start))) << v.text.toStdString();
        EXPECT_EQ(v.colour, c.colour) << v.text.toStdString();
        // 4.8 GB free: more than 2 GB in every case here.
        EXPECT_TRUE(v.text.endsWith(QStringLiteral(" More than 2 GB — only with a 64-bit kernel.")));
    }

    // The need is the sum of the kernel's and the pattern's bytes, 1 MB + 1 MB here. The full text
    // is compared, so the 64-bit note must be missing for so small a task.
    tpl::MemoryEstimate small;
    small.kernelBytes = 1024 * 1024;
    small.patternBytes = 1024 * 1024;
    EXPECT_EQ(memoryVerdict(memory, small).text,
              QStringLiteral("Fits: the run needs about 2 MB, 4.8 GB is free."));

    // Without the MemAvailable line the free memory is unknown, although the total is there. The
    // verdict then gives the need without judging it.
    const MemInfo unknown = parseMemInfo("MemTotal: 16000000 kB\n");
    tpl::MemoryEstimate big;
    // This is 2 to the power of 31, the first size that gets the 64-bit note. One byte less, tried
    // below, must not get it.
    big.kernelBytes = 2147483648.0;
    const MemoryVerdict v = memoryVerdict(unknown, big);
    EXPECT_EQ(v.text, QStringLiteral("Could not determine the memory of this computer. The run needs about "
                                     "2.0 GB. More than 2 GB — only with a 64-bit kernel."));
    EXPECT_EQ(v.colour, QColor(0x6c, 0x7d, 0x97));
    big.kernelBytes -= 1;
    EXPECT_FALSE(memoryVerdict(unknown, big).text.contains(QStringLiteral("64-bit")));

    big.patternOn = true;
    big.patternContour = true;
    big.patternTones = 3;
    // The donut's data come from the same reading and estimate: the system's share is the total
    // less what is available, and the contour flag and the tone count are passed on from the
    // estimate.
    const MemoryDonut::Data d = memoryUsage(memory, big);
    EXPECT_TRUE(d.known);
    EXPECT_EQ(d.system, memory.total - memory.available);
    EXPECT_TRUE(d.borderOnly);
    EXPECT_EQ(d.frequencies, 3);
    EXPECT_FALSE(memoryUsage(unknown, big).known);
    // A plain TEST has no fixture to restore the language, so the test switches it back itself.
    setEnglish(false);
}

// The Check section as the user sees it, in both languages: what it says is
// read from its widgets; pictures for a person to look at are taken only
// when UMX_SCREENSHOT_DIR names a folder.
class SummaryScreens : public ::testing::Test
{
protected:
    // The style sheet belongs to the whole application, so TearDown clears it again and tests that
    // run later in the same process do not inherit it.
    void SetUp() override { qApp->setStyleSheet(designerStyleSheet()); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Shows the Check section of the task; the rows of the issues list.
    static QStringList showCheckSection(MainWindow &window, const tpl::Project &project)
    {
        window.setProject(project);
        window.resize(1280, 846);
        window.show();
        // Selects the section in the navigation tree as a user would, instead of calling the
        // window's slot. The section number serves as the index of the top-level item, so both
        // must keep the same order.
        window.findChild<QTreeWidget *>()->setCurrentItem(
            window.findChild<QTreeWidget *>()->topLevelItem(MainWindow::Check));
        QApplication::processEvents();
        EXPECT_TRUE(waitForCheck(window.taskCheck()));
        // A widget is visible only when all its parents are, so this proves that the Check page is
        // the one on screen.
        EXPECT_TRUE(window.checkPage()->summaryText->isVisible());
        QStringList rows;
        const auto *issues = window.findChild<QListWidget *>();
        // A missing list gives no rows, so a test that expects an issue fails on its own check
        // instead of crashing here.
        for (int i = 0; issues && i < issues->count(); ++i)
            rows << issues->item(i)->text();
        return rows;
    }
};

TEST_F(SummaryScreens, CheckSectionWarnsOfAPortBelowItsCutoff)
{
    for (const bool english : {false, true}) {
        // The guard is created before the window so that the widgets are built in its language.
        // Destruction runs in reverse, so the window is gone before the guard ends.
        LanguageGuard language(english);
        MainWindow window;
        showCheckSection(window, wr90At(4));
        const QString warning = english
            ? QStringLiteral("  - port 'in' is below its cutoff on this grid at 4 GHz: the kernel stops such a step")
            : QStringLiteral("  - порт «in» на этой сетке ниже отсечки на 4 ГГц: такой шаг ядро остановит");
        EXPECT_TRUE(window.checkPage()->summaryText->toPlainText().contains(warning))
            << window.checkPage()->summaryText->toPlainText().toStdString();
        saveScreenshot(&window, english ? QStringLiteral("check_cutoff_en.png") : QStringLiteral("check_cutoff_ru.png"));
    }
}

// A WR-90 guide shorter than nine grid steps: the kernel stops every step,
// so the Check lists it as an error and shows no task file.
TEST_F(SummaryScreens, CheckSectionNamesADomainTheKernelStopsTheStepsFor)
{
    tpl::Project project = wr90At(10);
    // Nine steps of 0.5715 mm are 5.1435 mm, so 5.14 falls short by less than a hundredth of a
    // millimetre. The frequency of 10 GHz keeps the port above its cut-off, so that warning stays
    // out of the way.
    project.xMax = 5.14;
    for (const bool english : {false, true}) {
        LanguageGuard language(english);
        MainWindow window;
        const QStringList rows = showCheckSection(window, project);
        const QString error = english
            ? QStringLiteral("Error: the computational domain is 5.14 mm along X, less than 9 grid steps (5.1435 mm "
                             "with DELTA 0.5715 mm)")
            : QStringLiteral("Ошибка: счётная область по X — 5.14 мм, это меньше 9 шагов сетки (5.1435 мм при DELTA "
                             "0.5715 мм)");
        EXPECT_EQ(rows.filter(error).size(), 1) << rows.join('\n').toStdString();
        // With an error present the preview shows this sentence in place of the task text.
        EXPECT_EQ(window.checkPage()->previewText->toPlainText(),
                  english ? QStringLiteral("Fix the errors — then the file will be shown.")
                          : QStringLiteral("Исправьте ошибки — тогда покажу файл."));
        saveScreenshot(&window, english ? QStringLiteral("check_short_domain_en.png")
                                        : QStringLiteral("check_short_domain_ru.png"));
    }
}

// The guide of 0...80 x 0...22.86 mm at DELTA 1: the kernel's grid ends at
// 81, so a port plane at 40.25 lies in the kernel's left half. An out port
// there is an error, the in port there stands as drawn.
TEST_F(SummaryScreens, CheckSectionNamesAPortTheKernelTakesAsTheOtherSides)
{
    tpl::Project project = portedTask();
    project.xMax = 80;
    project.yMax = 22.86;
    project.frequencies = {10};
    project.ports[0].apertureFrom = 0;
    project.ports[0].apertureTo = 22.86;
    tpl::Port out = project.ports[0];
    out.id = 2;
    out.name = QStringLiteral("out");
    out.side = 1;
    out.active = false;
    out.ownPlanePos = true;
    // The grid's middle is 81 / 2 = 40.5, so 40.25 lies to its left, while against the drawn
    // middle of 40 it would lie to the right. The value sits between the two, so the test tells
    // which middle the check uses.
    out.planePos = 40.25;
    project.ports.append(out);
    // The counterpart puts the in port on that same plane, where its direction fits the left half,
    // and moves the out port to the far end at 80. The out port already has its own plane position
    // from the copy.
    tpl::Project mirrored = project;
    mirrored.ports[0].ownPlanePos = true;
    mirrored.ports[0].planePos = 40.25;
    mirrored.ports[1].planePos = 80;
    for (const bool english : {false, true}) {
        LanguageGuard language(english);
        // The rows are compared whole, label and text together, so a change from error to warning
        // fails here as well.
        const QString label = english ? QStringLiteral("Error: ") : QStringLiteral("Ошибка: ");
        const auto reversed = [english](const char *name) {
            return english ? QStringLiteral("port '%1' lies in the other half of the domain than its direction: the "
                                            "kernel will reverse the incident wave. Move the port or change the "
                                            "direction")
                                 .arg(QLatin1String(name))
                           : QStringLiteral("порт «%1» стоит в другой половине области, чем его направление: ядро "
                                            "развернёт падающую волну. Сдвиньте порт или смените направление")
                                 .arg(QLatin1String(name));
        };
        MainWindow mirror;
        const QStringList mirrorRows = showCheckSection(mirror, mirrored);
        EXPECT_FALSE(mirrorRows.contains(label + reversed("in"))) << mirrorRows.join('\n').toStdString();
        // An enabled button shows that the mirrored task has no error of another kind either,
        // since the faulty task below must leave it disabled.
        EXPECT_TRUE(mirror.checkPage()->generateButton->isEnabled()) << mirrorRows.join('\n').toStdString();

        MainWindow window;
        const QStringList rows = showCheckSection(window, project);
        EXPECT_TRUE(rows.contains(label + reversed("out"))) << rows.join('\n').toStdString();
        EXPECT_FALSE(window.checkPage()->generateButton->isEnabled());
        saveScreenshot(&window, english ? QStringLiteral("check_port_half_en.png")
                                        : QStringLiteral("check_port_half_ru.png"));
    }
}

} // namespace
