// Fields with braces and brackets, in blocks, ports and link lines, read by
// the designer and run by the H-mode kernel program: the designer splits
// them where the kernel does, so both take the task or both refuse it (the
// designer's Check stops it, and for a field no ';' can end the reader names
// the kernel's reason), and the task the designer writes back holds the
// field as it was (where the model keeps it as text) and runs in the kernel
// as the original did. Fields that read a variable an earlier field set are
// read with it, as both kernel programs read them.
#include "checkkernelhelpers.h"
#include "taskfiles.h"
#include "taskreader.h"
#include "textfiles.h"
#include "umxsmatrixfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <random>

using namespace checkkernel;

namespace {

// An H task 200 x 200 mm at a grid step of 4 mm, for a few time steps: a
// dielectric or metal block 1, a port, and the link lines. %1 is the body
// line of block 1, %2 its link line, %3 the port's body line.
QString taskText(const QString &block, const QString &link, const QString &port)
{
    return QStringLiteral("#UMX_QZ_H\n"
                          "#STEP\n"
                          "#PARM\n"
                          "LONG_UNIT mm;\n"
                          "TIME_UNIT ns;\n"
                          "FREQ_UNIT GHz;\n"
                          "X_MIN 0;\n"
                          "X_MAX 200;\n"
                          "Y_MIN 0;\n"
                          "Y_MAX 200;\n"
                          "DELTA 4;\n"
                          "TIME 0; 0.05;\n"
                          "FREQ 1;\n"
                          "#END_PARM\n"
                          "#TOPOLOGY\n"
                          "BLOCK 1;\n"
                          "%1\n"
                          "END_B\n"
                          "BLOCK 2;\n"
                          "%3\n"
                          "END_B\n"
                          "#END_TOPOLOGY\n"
                          "#LINK_LIST\n"
                          "%2\n"
                          "T 2; 0; 0;\n"
                          "#END_LINK\n"
                          "#OUTPUT\n"
                          "FILE fields;\n"
                          "#END_OUTPUT\n"
                          "#END_STEP\n"
                          "#EOF\n")
        .arg(block, link, port);
}

const char *const kPort = "INPUT_X MAGNETIC; 10; 190; 0; 1000; 1; 0;";
const char *const kLink = "T 1; 0; 0;";

// A statement program of at least `length` characters over lines of 97
// (no task line may be as long), whose value is 2.
QString longProgram(int length)
{
    QString program = QStringLiteral("{a=0;\n");
    while (program.size() + 12 < length)
        program += QStringLiteral("a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;a=a+0;"
                                  "a=a+0;a=a+0;a=a+0;\n");
    return program + QStringLiteral("return(a+2)}");
}

struct Outcome
{
    KernelRun run;
    tpl::ReadResult read;
    tpl::Issues issues;
    QString written; // the task the designer writes back
    KernelRun rerun; // of that task, when the Check lets it be written
};

Outcome readAndRun(const QString &text)
{
    Outcome o;
    QTemporaryDir original;
    QTemporaryDir again;
    EXPECT_TRUE(original.isValid() && again.isValid());
    const QString path = original.filePath(QStringLiteral("fields.tpl"));
    EXPECT_TRUE(writeCp1251File(path, text));
    o.run = RunKernelProgram(UMX_QZH_PATH, original.path(), QStringLiteral("fields.tpl"));
    o.read = tpl::readTaskFile(path);
    o.issues = tpl::checkProject(o.read.project);
    const tpl::ExportResult exported = tpl::exportProject(again.path(), o.read.project, {});
    EXPECT_TRUE(exported.ok) << exported.error.toStdString();
    const QString name = o.read.project.name + QStringLiteral(".tpl");
    EXPECT_TRUE(readTextFile(again.filePath(name), &o.written));
    if (o.issues.errors.isEmpty())
        o.rerun = RunKernelProgram(UMX_QZH_PATH, again.path(), name);
    return o;
}

bool anyContains(const QStringList &texts, const QString &part)
{
    return std::any_of(texts.cbegin(), texts.cend(), [&part](const QString &t) { return t.contains(part); });
}

} // namespace

TEST_F(CheckAgainstKernel, FieldsWithBracesAreSplitReadAndWrittenBackAsTheKernelRunsThem)
{
    const struct
    {
        const char *what;
        QString block, link, port;
        // The kernel's exit code: 0 computed, 1 the task refused, 2 a step
        // stopped at its set-up.
        int exitCode;
        // In the task written back, as it was read; empty where the model
        // keeps a number of the field.
        QString writtenField;
        // What the kernel says when it refuses, and the designer with it, in
        // what it read or in its Check.
        const char *reason;
        std::function<void(const tpl::Project &)> read;
    } rows[] = {
        {"an eps program in braces, as the issue ran it", "RECT_STAT {a=2;return(a)}; 0.0; 200; 0.0; 200;", kLink,
         kPort, 0, QStringLiteral("RECT_STAT {a=2;return(a)};"), "",
         [](const tpl::Project &p) {
             ASSERT_EQ(p.shapes.size(), 1);
             EXPECT_EQ(p.shapes[0].x2, 200);
             EXPECT_EQ(p.shapes[0].y2, 200);
         }},
        {"an eps program over several statements with a condition",
         "RECT_STAT {a=1;if(x-100){a=3};return(a)}; 20; 180; 20; 180;", kLink, kPort, 0,
         QStringLiteral("{a=1;if(x-100){a=3};return(a)};"), "", nullptr},
        {"an eps program the evaluator refuses, written back for the Check to read",
         "RECT_STAT {a=2;retrun(a)}; 20; 180; 20; 180;", kLink, kPort, 2, QStringLiteral("{a=2;retrun(a)};"),
         "abnormal function", nullptr},
        {"coordinates as programs and in brackets", "RECT_STAT METAL; {w=50;return(w)}; (150); 10; {h=20;h*2};",
         kLink, kPort, 0, QString(), "",
         [](const tpl::Project &p) {
             ASSERT_EQ(p.shapes.size(), 1);
             EXPECT_EQ(p.shapes[0].x1, 50);
             EXPECT_EQ(p.shapes[0].x2, 150);
             EXPECT_EQ(p.shapes[0].y1, 10);
             EXPECT_EQ(p.shapes[0].y2, 40);
         }},
        {"a link line of programs", "RECT_STAT METAL; 0; 50; 0; 20;", "T 1; {x=20;return(x)}; {y=5;y*2};", kPort,
         0, QString(), "",
         [](const tpl::Project &p) {
             ASSERT_EQ(p.shapes.size(), 1);
             EXPECT_EQ(p.shapes[0].x1, 20);
             EXPECT_EQ(p.shapes[0].y1, 10);
         }},
        {"port fields as programs", "RECT_STAT METAL; 0; 50; 0; 20;", kLink,
         "INPUT_X MAGNETIC; {b=10;return(b)}; {e=190;e}; 0; 1000; {u=1;return(u)}; 0; {w=1;w};", 0, QString(),
         "",
         [](const tpl::Project &p) {
             ASSERT_EQ(p.ports.size(), 1);
             EXPECT_EQ(p.ports[0].apertureFrom, 10);
             EXPECT_EQ(p.ports[0].apertureTo, 190);
             EXPECT_EQ(p.ports[0].amp, 1);
             EXPECT_EQ(p.ports[0].eps, 2);
         }},
        {"a brace left open", "RECT_STAT {a=2;return(a); 0.0; 200; 0.0; 200;", kLink, kPort, 1,
         QStringLiteral("{a=2;return(a); 0.0; 200; 0.0; 200;"), "Missing separator", nullptr},
        {"a polygon's eps program past 30,000 characters",
         "POLYGON_STAT " + longProgram(30010) + ";\nL 40; 40;\nL 160; 40;\nL 160; 160;\nL 40; 160;", kLink,
         kPort, 1, QString(), "Missing separator", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome o = readAndRun(taskText(row.block, row.link, row.port));
        ASSERT_TRUE(o.run.finished);
        EXPECT_EQ(o.run.exitCode, row.exitCode) << o.run.console;
        EXPECT_TRUE(o.read.errors.isEmpty()) << o.read.errors.join('\n').toStdString();
        const QString reason = QString::fromLatin1(row.reason);
        const bool runs = row.exitCode == 0;
        if (runs) {
            EXPECT_TRUE(o.issues.errors.isEmpty()) << o.issues.errors.join('\n').toStdString();
            EXPECT_TRUE(o.read.messages.isEmpty()) << o.read.messages.join('\n').toStdString();
        } else {
            EXPECT_NE(o.run.console.find(row.reason), std::string::npos) << o.run.console;
            EXPECT_FALSE(o.issues.errors.isEmpty());
            EXPECT_TRUE(anyContains(o.read.messages + o.issues.errors, reason))
                << (o.read.messages + o.issues.errors).join('\n').toStdString();
        }
        if (!row.writtenField.isEmpty()) {
            EXPECT_TRUE(o.written.contains(row.writtenField)) << o.written.left(2000).toStdString();
        }
        // The task written back runs as the original did; one the Check
        // stops is not written by the designer at all.
        if (runs) {
            ASSERT_TRUE(o.rerun.finished);
            EXPECT_EQ(o.rerun.exitCode, 0) << o.rerun.console;
        }
        if (row.read)
            row.read(o.read.project);
    }
}

namespace {

// A task of a 240 x 80 mm domain at DELTA 1 for a few time steps between
// two flat ports on the left and right edges: its #PARM lines, blocks
// (1 and 4 are free, 2 and 3 the ports), link lines and #OUTPUT lines.
// `linksFirst` writes #LINK_LIST above #TOPOLOGY.
QString variableTask(const QString &parm, const QString &blocks, const QString &links, const QString &output,
                     bool linksFirst = false)
{
    const QString topology = QStringLiteral("#TOPOLOGY\n%1#END_TOPOLOGY\n").arg(blocks);
    const QString linkList = QStringLiteral("#LINK_LIST\n%1#END_LINK\n").arg(links);
    return QStringLiteral("#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nANGLE_UNIT radian;\n%1"
                          "#END_PARM\n%2%3#OUTPUT\n%4#END_OUTPUT\n#END_STEP\n")
        .arg(parm, linksFirst ? linkList : topology, linksFirst ? topology : linkList, output);
}

QString whole(const QString &steps)
{
    return QStringLiteral("#UMX_QZ_H\n") + steps + QStringLiteral("#EOF\n");
}

const char *const kBox = "X_MIN 0;\nY_MIN 0;\nY_MAX 80;\nTIME 0; 0.3;\n";
const char *const kPorts = "BLOCK 2;\nINPUT_X MAGNETIC; 10; 60; 0; 1000; 1; 0;\nEND_B\n"
                           "BLOCK 3;\nINPUT_X MAGNETIC; 10; 60; 0; 1000; 0; 0;\nEND_B\n";

// What the kernel programs wrote into a folder: each port-signal file's
// numbers, without its line naming the file, and each S-matrix file's frequencies
// and values; each kind in the order of its contents, since the designer
// names a step's files its own way.
struct Outputs
{
    std::vector<std::string> portSignals;
    std::vector<std::vector<double>> sMatrices;
};

Outputs outputsIn(const QString &folder)
{
    Outputs o;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.t")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Numbers by value: a passive port's -0 is its 0.
        std::string kept;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("!File name"))
                continue;
            for (const QByteArray &word : line.simplified().split(' ')) {
                bool number = false;
                const double value = word.toDouble(&number);
                kept += (number ? QByteArray::number(value == 0 ? 0.0 : value, 'g', 17) : word).toStdString() + ' ';
            }
            kept += '\n';
        }
        o.portSignals.push_back(kept);
    }
    for (const QString &name : dir.entryList({QStringLiteral("*.s")}, QDir::Files)) {
        SmtFileData data;
        EXPECT_EQ(ReadSMatrixFile(QFile::encodeName(dir.filePath(name)).constData(), data), 0) << name.toStdString();
        std::vector<double> values = data.frequencies.dFreq;
        for (const std::vector<SmtComplex> &matrix : data.matrices) {
            for (const SmtComplex &s : matrix)
                values.insert(values.end(), {s.re, s.im});
        }
        o.sMatrices.push_back(values);
    }
    std::sort(o.portSignals.begin(), o.portSignals.end());
    std::sort(o.sMatrices.begin(), o.sMatrices.end());
    return o;
}

struct KernelOutcome
{
    KernelRun run;
    Outputs outputs;
};

// The task in the folder run by the program; each program's outputs start
// from a folder without the other's.
KernelOutcome runIn(const char *program, const QString &folder, const QString &name)
{
    KernelOutcome o;
    const QDir dir(folder);
    for (const QString &output : dir.entryList({QStringLiteral("*.t"), QStringLiteral("*.s")}, QDir::Files))
        EXPECT_TRUE(QFile::remove(dir.filePath(output)));
    o.run = RunKernelProgram(program, folder, name);
    o.outputs = outputsIn(folder);
    return o;
}

} // namespace

TEST_F(CheckAgainstKernel, FieldsUsingAVariableOfAnEarlierFieldReadCheckAndWriteBackAsBothKernelsRunThem)
{
    const QString ports = QLatin1String(kPorts);
    const QString box = QLatin1String(kBox);
    const QString portLinks = QStringLiteral("T 2; 0; 0;\nT 3; 240; 0;\n");
    const struct
    {
        const char *what;
        QString text;
        // What the designer reads, as the kernels compute it.
        std::function<void(const tpl::Project &)> read;
        // Fields the task written back holds as they were.
        QStringList written;
    } rows[] = {
        {"the issue's task: DELTA assigns g, X_MAX, a wall and a port's place read it",
         whole(variableTask(box + "DELTA {g=1;return(g)};\nX_MAX {return(240*g)};\nFREQ 10;\n",
                            "BLOCK 1;\nRECT_STAT METAL; 0.0; {return(240*g)}; 70; 71;\nEND_B\n" + ports,
                            "T 1; 0; 0;\nT 2; 0; 0;\nT 3; {return(240*g)}; 0;\n", "FILE task;\nTOPOLOGY;\n")),
         [](const tpl::Project &p) {
             EXPECT_EQ(p.delta, 1);
             EXPECT_EQ(p.xMax, 240);
             ASSERT_EQ(p.shapes.size(), 1);
             EXPECT_EQ(p.shapes[0].x2, 240);
             ASSERT_EQ(p.ports.size(), 2);
             EXPECT_EQ(p.ports[1].side, 1);
         },
         {QStringLiteral("DELTA  {g=1;return(g)};"), QStringLiteral("X_MAX  {return(240*g)};"),
          QStringLiteral("RECT_STAT METAL; 0.0; {return(240*g)}; 70.0; 71.0;"),
          QStringLiteral("T 3; {return(240*g)}; 0.0;")}},
        {"a block assigns w; a port's aperture, a link line and the S-matrix window read it",
         whole(variableTask(box + "DELTA 1;\nX_MAX 240;\nFREQ 10;\n",
                            "BLOCK 1;\nRECT_STAT METAL; 0.0; {w=240;return(w)}; 70; 71;\nEND_B\n"
                            "BLOCK 2;\nINPUT_X MAGNETIC; 10; {return(w/4)}; 0; 1000; 1; 0;\nEND_B\n"
                            "BLOCK 3;\nINPUT_X MAGNETIC; 10; {return(w/4)}; 0; 1000; 0; 0;\nEND_B\n",
                            "T 1; 0; 0;\nT 2; 0; 0;\nT 3; {return(w)}; 0;\n",
                            "FILE task;\nSMATRIX task; 10; {return(w/2400)}; {return(w/1200)};\n")),
         [](const tpl::Project &p) {
             ASSERT_EQ(p.ports.size(), 2);
             EXPECT_EQ(p.ports[0].apertureTo, 60);
             EXPECT_EQ(p.ports[1].side, 1);
             EXPECT_DOUBLE_EQ(p.sMatrixFrom, 0.1);
             EXPECT_DOUBLE_EQ(p.sMatrixTo, 0.2);
         },
         {QStringLiteral("RECT_STAT METAL; 0.0; {w=240;return(w)}; 70.0; 71.0;"),
          QStringLiteral("T 3; {return(w)}; 0.0;"),
          QStringLiteral("{return(w/2400)}; {return(w/1200)};")}},
        {"#LINK_LIST above #TOPOLOGY: the kernels read the blocks first",
         whole(variableTask(box + "DELTA 1;\nX_MAX 240;\nFREQ 10;\n",
                            "BLOCK 1;\nRECT_STAT METAL; 0.0; {w=240;return(w)}; 70; 71;\nEND_B\n" + ports,
                            "T 1; 0; 0;\nT 2; 0; 0;\nT 3; {return(w)}; 0;\n", "FILE task;\n", true)),
         [](const tpl::Project &p) {
             ASSERT_EQ(p.ports.size(), 2);
             EXPECT_EQ(p.ports[1].side, 1);
         },
         {QStringLiteral("T 3; {return(w)}; 0.0;")}},
        {"step 2's #PARM reads what step 1's assigned: the kernels read step 1's #PARM again",
         whole(variableTask(box + "DELTA {g=1;return(g)};\nX_MAX 240;\nFREQ 10;\n",
                            "BLOCK 1;\nRECT_STAT METAL; 0.0; 240; 70; 71;\nEND_B\n" + ports,
                            "T 1; 0; 0;\n" + portLinks, "FILE one;\n")
               + variableTask(box + "DELTA 1;\nX_MAX {return(240*g)};\nFREQ 11;\n",
                              "BLOCK 1;\nRECT_STAT METAL; 0.0; 240; 70; 71;\nEND_B\n" + ports,
                              "T 1; 0; 0;\n" + portLinks, "FILE two;\n")),
         [](const tpl::Project &p) {
             EXPECT_EQ(p.xMax, 240);
             EXPECT_EQ(p.frequencies, QList<double>({10, 11}));
         },
         {QStringLiteral("DELTA  {g=1;return(g)};"), QStringLiteral("X_MAX  {return(240*g)};")}},
        {"an eps formula goes back as written; an eps program reads DELTA's variable",
         whole(variableTask(box + "DELTA {g=1;return(g)};\nX_MAX 240;\nFREQ 10;\n",
                            "BLOCK 1;\nRECT_STAT 1+x*0.001; 20; 200; 10; 30;\nEND_B\n"
                            "BLOCK 4;\nRECT_STAT {return(g+x*0.001)}; 20; 200; 40; 60;\nEND_B\n" + ports,
                            "T 1; 0; 0;\nT 4; 0; 0;\n" + portLinks, "FILE task;\n")),
         [](const tpl::Project &p) { EXPECT_EQ(p.shapes.size(), 2); },
         {QStringLiteral("RECT_STAT 1+x*0.001; 20.0; 200.0; 10.0; 30.0;"),
          QStringLiteral("RECT_STAT {return(g+x*0.001)}; 20.0; 200.0; 40.0; 60.0;")}},
    };
    const char *const programs[] = {UMX_QZH_PATH, UMX_QZX_PATH};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("task.tpl"));
        ASSERT_TRUE(writeCp1251File(path, row.text));
        const tpl::ReadResult read = tpl::readTaskFile(path);
        EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join('\n').toStdString();
        EXPECT_TRUE(read.messages.isEmpty()) << read.messages.join('\n').toStdString();
        row.read(read.project);
        EXPECT_EQ(errorsOf(read.project), "");
        QTemporaryDir again;
        ASSERT_TRUE(again.isValid());
        const tpl::ExportResult exported = tpl::exportProject(again.path(), read.project, {});
        ASSERT_TRUE(exported.ok) << exported.error.toStdString();
        QString written;
        for (const QString &name : QDir(again.path()).entryList({QStringLiteral("*.tpl"), QStringLiteral("*.h")})) {
            QString text;
            EXPECT_TRUE(readTextFile(QDir(again.path()).filePath(name), &text));
            written += text;
        }
        for (const QString &field : row.written)
            EXPECT_TRUE(written.contains(field)) << field.toStdString() << "\n" << written.toStdString();
        for (const char *program : programs) {
            SCOPED_TRACE(program);
            const KernelOutcome original = runIn(program, folder.path(), QStringLiteral("task.tpl"));
            const KernelOutcome rewritten = runIn(program, again.path(), read.project.name + QStringLiteral(".tpl"));
            ASSERT_TRUE(original.run.finished && rewritten.run.finished);
            EXPECT_EQ(original.run.exitCode, 0) << original.run.console;
            EXPECT_EQ(rewritten.run.exitCode, 0) << rewritten.run.console;
            EXPECT_FALSE(original.outputs.portSignals.empty());
            EXPECT_EQ(rewritten.outputs.portSignals, original.outputs.portSignals);
            EXPECT_EQ(rewritten.outputs.sMatrices, original.outputs.sMatrices);
        }
    }
}

namespace {

// A task of the guide above whose numeric fields, in the order the kernels
// evaluate them, are each written at random as a number, as a program
// assigning a variable of its own, as a formula of a variable an earlier
// field assigned, or (rarely) as the variable a later field assigns, which
// the kernels take as 0 there.
class VariableTask
{
public:
    explicit VariableTask(std::mt19937 &rng) : m_rng(rng) {}

    QString text()
    {
        const bool window = chance(2);
        const bool linksFirst = chance(4);
        // In the kernels' order: #PARM, the blocks, the links, #OUTPUT.
        QStringList f;
        for (const double value : {1.0, 240.0, 80.0, 0.3, 10.0, 240.0, 70.0, 71.0, 60.0, 60.0, 240.0, 0.1, 0.2})
            f << field(value);
        const QString parm = QStringLiteral("X_MIN 0;\nY_MIN 0;\nDELTA %1;\nX_MAX %2;\nY_MAX %3;\nTIME 0; %4;\nFREQ %5;\n")
                                 .arg(f[0], f[1], f[2], f[3], f[4]);
        const QString blocks = QStringLiteral("BLOCK 1;\nRECT_STAT METAL; 0; %1; %2; %3;\nEND_B\n"
                                              "BLOCK 2;\nINPUT_X MAGNETIC; 10; %4; 0; 1000; 1; 0;\nEND_B\n"
                                              "BLOCK 3;\nINPUT_X MAGNETIC; 10; %5; 0; 1000; 0; 0;\nEND_B\n")
                                   .arg(f[5], f[6], f[7], f[8], f[9]);
        const QString links = QStringLiteral("T 1; 0; 0;\nT 2; 0; 0;\nT 3; %1; 0;\n").arg(f[10]);
        const QString output = window ? QStringLiteral("FILE task;\nSMATRIX task; 10; %1; %2;\n").arg(f[11], f[12])
                                      : QStringLiteral("FILE task;\n");
        return whole(variableTask(parm, blocks, links, output, linksFirst));
    }

private:
    bool chance(int in) { return std::uniform_int_distribution<int>(0, in - 1)(m_rng) == 0; }

    QString field(double value)
    {
        const QString number = QString::number(value);
        const int form = std::uniform_int_distribution<int>(0, 49)(m_rng);
        if (form < 15)
            return number;
        if (form < 30 || m_assigned.isEmpty()) {
            const QChar name = m_free.at(int(m_assigned.size()) % int(m_free.size()));
            m_assigned.append({name, value});
            return QStringLiteral("{%1=%2;return(%1)}").arg(name).arg(number);
        }
        if (form < 46) {
            const auto &[name, was] = m_assigned.at(std::uniform_int_distribution<int>(0, int(m_assigned.size()) - 1)(m_rng));
            return QStringLiteral("{return(%1+(%2))}").arg(name).arg(QString::number(value - was));
        }
        // The letter the next program will assign: 0 here for the kernels.
        return QStringLiteral("{return(%1)}").arg(m_free.at(int(m_assigned.size()) % int(m_free.size())));
    }

    std::mt19937 &m_rng;
    const QString m_free = QStringLiteral("abcdeghkmnpqsuvw");
    QList<QPair<QChar, double>> m_assigned;
};

} // namespace

TEST_F(CheckAgainstKernel, SeededTasksOfFieldsReadingEarlierVariablesCheckAndRunAsTheKernelRunsThem)
{
    const unsigned seed = 20270601u;
    std::mt19937 rng(seed);
    int ran = 0, refused = 0, falseAlarms = 0, misses = 0, rewritten = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", task " + std::to_string(i));
        const QString text = VariableTask(rng).text();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(writeCp1251File(folder.filePath(QStringLiteral("task.tpl")), text));
        const KernelOutcome original = runIn(UMX_QZH_PATH, folder.path(), QStringLiteral("task.tpl"));
        ASSERT_TRUE(original.run.finished);
        const tpl::ReadResult read = tpl::readTaskFile(folder.filePath(QStringLiteral("task.tpl")));
        ASSERT_TRUE(read.errors.isEmpty());
        const std::string errors = errorsOf(read.project);
        const bool runs = original.run.exitCode == 0;
        (runs ? ran : refused) += 1;
        falseAlarms += runs && !errors.empty() ? 1 : 0;
        misses += !runs && errors.empty() ? 1 : 0;
        EXPECT_EQ(errors.empty(), runs) << "Check errors:\n" << errors << "\nkernel " << original.run.exitCode << ":\n"
                                        << original.run.console << "\ntask:\n" << text.toStdString();
        if (!runs || !errors.empty())
            continue;
        // What the designer writes back runs to the same port signals.
        QTemporaryDir again;
        ASSERT_TRUE(tpl::exportProject(again.path(), read.project, {}).ok);
        const KernelOutcome rewrittenRun = runIn(UMX_QZH_PATH, again.path(), read.project.name + QStringLiteral(".tpl"));
        EXPECT_EQ(rewrittenRun.run.exitCode, 0) << rewrittenRun.run.console;
        EXPECT_EQ(rewrittenRun.outputs.portSignals, original.outputs.portSignals) << text.toStdString();
        EXPECT_EQ(rewrittenRun.outputs.sMatrices, original.outputs.sMatrices);
        ++rewritten;
    }
    std::cout << "seed " << seed << ": kernel ran " << ran << ", refused " << refused << "; Check false alarms "
              << falseAlarms << ", misses " << misses << "; written back and run again " << rewritten << std::endl;
}
