// Fields with braces and brackets, in blocks, ports and link lines, read by
// the designer and run by the H-mode kernel program: the designer splits
// them where the kernel does, so both take the task or both refuse it (the
// designer's Check stops it, and for a field no ';' can end the reader names
// the kernel's reason), and the task the designer writes back holds the
// field as it was (where the model keeps it as text) and runs in the kernel
// as the original did.
#include "checkkernelhelpers.h"
#include "taskreader.h"
#include "textfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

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
