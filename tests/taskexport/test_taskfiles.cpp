/*
 * Checks how buildTaskFiles turns one project into task files: how the frequency list is cut, how
 * parts and their outputs are named, and when a part moves its steps into a macro file pulled in
 * by #include instead of writing them out. The helpers at the top reduce the resulting list to
 * plain names, sizes and flags, so that a table row is compared in a few lines. Projects come from
 * the shared fixtures and are adjusted in each test. The text language is a global switch, so
 * tests that depend on it set it before building.
 */
#include "exportfixtures.h"

#include "language.h"
#include "macrosteps.h"
#include "taskfiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QStringList namesOf(const QList<tpl::TaskFile> &tasks)
{
    QStringList names;
    for (const tpl::TaskFile &t : tasks)
        names.append(t.name);
    return names;
}

QList<int> sizesOf(const QList<tpl::TaskFile> &tasks)
{
    QList<int> sizes;
    for (const tpl::TaskFile &t : tasks)
        sizes.append(static_cast<int>(t.frequencies.size()));
    return sizes;
}

// A part counts as macro-based when it names a step file; the slicing test checks separately that
// name and text are empty together.
QList<bool> macroParts(const QList<tpl::TaskFile> &tasks)
{
    QList<bool> out;
    for (const tpl::TaskFile &t : tasks)
        out.append(!t.stepFileName.isEmpty());
    return out;
}

QStringList padded(int parts, const char *format)
{
    QStringList names;
    for (int k = 1; k <= parts; ++k)
        names.append(QString::asprintf(format, k));
    return names;
}

// A dielectric polygon with `count` vertices on a circle: its block has one
// line per vertex, so the step grows with it.
tpl::Shape bigPolygon(int id, int count)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("outline");
    s.kind = 2;
    s.material = 3;
    s.eps = 3;
    // The circle has radius 30 about (120, 40) at each count, so the length of the step text
    // changes while the drawn size does not.
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        s.vertices.append(QPointF(120 + 30 * std::cos(a), 40 + 30 * std::sin(a)));
    }
    return s;
}

} // namespace

TEST(PipelineParts, FrequencyListIsSlicedIntoNumberedTasks)
{
    struct Row
    {
        int frequencies;
        bool split;
        int perTask;
        QStringList names;
        QList<int> sizes;
        QList<bool> macros;
    };
    // With 25 frequencies at 10 per task the parts hold 10, 10 and 5. Twelve parts get two-digit
    // numbers, nine keep one digit. A single part has no number, whether splitting is off, the
    // limit is 0 or the list just fits. A part with one frequency has no macro file.
    const QList<Row> rows = {
        {25, true, 10, {"flt_1", "flt_2", "flt_3"}, {10, 10, 5}, {true, true, true}},
        // The last part holds one frequency and is written out.
        {21, true, 10, {"flt_1", "flt_2", "flt_3"}, {10, 10, 1}, {true, true, false}},
        {120, true, 10, padded(12, "flt_%02d"), QList<int>(12, 10), QList<bool>(12, true)},
        {9, true, 1, padded(9, "flt_%d"), QList<int>(9, 1), QList<bool>(9, false)},
        {25, false, 10, {"flt"}, {25}, {true}},
        {25, true, 0, {"flt"}, {25}, {true}},
        {10, true, 10, {"flt"}, {10}, {true}},
        {1, true, 10, {"flt"}, {1}, {false}},
    };
    setEnglish(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(::testing::Message() << r.frequencies << " frequencies, " << r.perTask
                                          << " per task, split " << r.split);
        tpl::Project p = fixture::guide("flt", fixture::frequencyGrid(r.frequencies, 1.0, 0.5));
        p.splitTasks = r.split;
        p.freqsPerTask = r.perTask;
        const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(p);
        EXPECT_EQ(namesOf(tasks), r.names);
        EXPECT_EQ(sizesOf(tasks), r.sizes);
        EXPECT_EQ(macroParts(tasks), r.macros);

        // The parts together run the project's frequencies in order.
        QList<double> all;
        for (const tpl::TaskFile &t : tasks) {
            all += t.frequencies;
            EXPECT_EQ(t.stepFileName.isEmpty(), t.stepText.isEmpty());
            if (!t.stepFileName.isEmpty()) {
                EXPECT_EQ(t.stepFileName, t.name + QStringLiteral("_step.h"));
                EXPECT_TRUE(t.taskText.contains(QStringLiteral("\n#include ") + t.stepFileName + "\n"));
            }
        }
        EXPECT_EQ(all, p.frequencies);
    }
}

TEST(PipelineParts, PartsCarryTheirOwnOutputNamesAndTheCommonSigFiles)
{
    setEnglish(true);
    tpl::Project p = fixture::pipeline();
    p.ports.append(fixture::port(3, "out", 1, false));
    // The list excitedPorts holds port ids such as 3 and 4, whereas p.ports is indexed by
    // position, so the two kinds of number must not be mixed.
    p.ports[1].signalSource = 1;
    p.excitedPorts = {2, 3};
    p.ports.append(fixture::port(4, "side", 2, false));
    p.ports[2].signalSource = 1;
    p.ports[2].sigName = QStringLiteral("own");
    p.excitedPorts.append(4);
    p.description = QStringLiteral("first\nsecond");

    const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(p);
    ASSERT_EQ(tasks.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const tpl::TaskFile &t = tasks.at(i);
        const QString suffix = QStringLiteral("_%1").arg(i + 1);
        EXPECT_EQ(t.sMatrixFiles, QStringList({"res" + suffix}));
        EXPECT_TRUE(t.taskText.contains(QStringLiteral("; res%1_p1_f").arg(suffix)));
        // Every part reads the project's .sig files, not files of its own.
        EXPECT_TRUE(t.taskText.contains(QLatin1String("incident wave from file flt_in1.sig")));
        EXPECT_TRUE(t.taskText.contains(QLatin1String("incident wave from file flt_in2.sig")));
        EXPECT_TRUE(t.taskText.contains(QLatin1String("incident wave from file own.sig")));
        EXPECT_FALSE(t.taskText.contains(QStringLiteral("flt%1_in").arg(suffix)));
        EXPECT_TRUE(t.taskText.contains(QLatin1String("\n! first\n! second\n! Part ")));
    }
    // Part 3 starts at index 20 of a grid that begins at 8 GHz with steps of 0.1, hence 10 GHz,
    // and holds the remaining 5 of 25 frequencies.
    EXPECT_TRUE(tasks.at(2).taskText.contains(QLatin1String(
        "\n! Part 3 of 3: frequencies 10...10.4 GHz (5 pcs.) out of the common grid 8...10.4 GHz "
        "(25 pcs.)\n")));
    // The project itself is left as it was.
    EXPECT_TRUE(p.ports.at(0).sigName.isEmpty());

    // English is switched back once the task files exist, since their texts are finished by then
    // and no longer follow the switch.
    setEnglish(false);
    tpl::Project plain = fixture::pipeline();
    const QList<tpl::TaskFile> russian = tpl::buildTaskFiles(plain);
    setEnglish(true);
    EXPECT_TRUE(russian.at(0).taskText.contains(QStringLiteral(
        "\n! Часть 1 из 3: частоты 8...8.9 ГГц (10 шт.) из общей сетки 8...10.4 ГГц (25 шт.)\n")));
}

TEST(PipelineParts, EmptyOutputNamesStayEmptyInTheParts)
{
    setEnglish(true);
    tpl::Project p = fixture::pipeline();
    p.patternOn = true;
    // An empty pattern name must not pick up the part number, so the second part shows just _f9
    // while sig and res become sig_2 and res_2. Its first step is 9.0, the eleventh frequency: 8 +
    // 10 * 0.1.
    p.patternFile.clear();
    p.signalFile = QStringLiteral("sig");
    const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(p);
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_TRUE(tasks.at(1).taskText.contains(QLatin1String("flt_2step 9.0; sig_2_f9; res_2; _f9;\n")))
        << tasks.at(1).taskText.toStdString();
}

TEST(PipelineParts, MacroLongerThanTheKernelsLineIsWrittenOut)
{
    setEnglish(true);
    // Find the polygon size at which the joined macro passes the kernels'
    // line length: below it the task keeps its macros, above it not.
    auto project = [](int vertices) {
        // Two frequencies are the least that give a macro file; with one, the steps would be
        // written out whatever the polygon's size.
        tpl::Project p = fixture::guide("big", {9, 10});
        p.shapes.append(bigPolygon(5, vertices));
        return p;
    };
    auto joined = [&](int vertices) {
        return tpl::longestJoinedLine(tpl::writeSweepMacros(project(vertices)).stepText);
    };
    int low = 1000;
    int high = 40000;
    // The search needs a low that fits and a high that is too long. Each round halves the gap and
    // keeps both conditions, so it ends with high = low + 1, right at the limit.
    ASSERT_LE(joined(low), tpl::kKernelDefineLineLength);
    ASSERT_GT(joined(high), tpl::kKernelDefineLineLength);
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (joined(mid) <= tpl::kKernelDefineLineLength ? low : high) = mid;
    }

    const QList<tpl::TaskFile> fits = tpl::buildTaskFiles(project(low));
    ASSERT_EQ(fits.size(), 1);
    EXPECT_EQ(fits.first().stepFileName, QStringLiteral("big_step.h"));

    // One vertex more drops the macro file, and the task text then holds a #STEP block for each of
    // the two frequencies.
    const QList<tpl::TaskFile> tooLong = tpl::buildTaskFiles(project(high));
    ASSERT_EQ(tooLong.size(), 1);
    EXPECT_TRUE(tooLong.first().stepFileName.isEmpty());
    EXPECT_TRUE(tooLong.first().stepText.isEmpty());
    EXPECT_EQ(tooLong.first().taskText.count(QLatin1String("\n#STEP\n")), 2);
    EXPECT_FALSE(tooLong.first().taskText.contains(QLatin1String("#include")));
}

TEST(PipelineParts, JoinedLineLengthCountsWhatTheKernelsKeep)
{
    struct Row
    {
        QString text;
        // Length of the longest joined line, its line end included. For ab with two backslashes
        // followed by cd that is 2 + 2 and then 3, so 7. In the last row the joined x, y and z
        // come to 3 + 3 + 2 = 8 and lose to the plain line of 12.
        qsizetype longest;
    };
    // A continued line keeps its text before the backslashes and gains a
    // blank and a line end; a comment is cut to one blank.
    const QList<Row> rows = {
        {"abc\n", 4},
        {"ab\\\\\ncd\n", 7},
        {"ab\\\\   ! comment\ncd\n", 7},
        {"ab ! c\n", 5},
        {"x\\\\\ny\\\\\nz\nlonger line\n", 12},
    };
    for (const Row &r : rows)
        EXPECT_EQ(tpl::longestJoinedLine(r.text), r.longest) << r.text.toStdString();
}

TEST(PipelineParts, StepFileNamesTheIncludeLineCannotCarryAreWrittenOut)
{
    setEnglish(true);
    const struct
    {
        const char *name;
        // True if the step file can be included. Two dots inside a name pass, as in a..b, but a ..
        // folder does not, even with a blank between the dots.
        bool macros;
    } rows[] = {
        {"flt", true},
        {"my task", true},
        {"sub/flt", true},
        {"a..b", true},
        {" lead", false},
        {"\tlead", false},
        {"a:b", false},
        {"fl!t", false},
        {"back\\\\slash", false},
        {"sub/../flt", false},
        {"sub/. ./flt", false},
        {"two\nlines", false},
    };
    for (const auto &r : rows) {
        const QString name = QString::fromUtf8(r.name);
        // The predicate gets the full file name with its suffix, and buildTaskFiles must reach the
        // same verdict for the bare name.
        EXPECT_EQ(tpl::kernelCanInclude(name + QStringLiteral("_step.h")), r.macros) << r.name;
        const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(fixture::guide(r.name, {9, 10}));
        ASSERT_EQ(tasks.size(), 1);
        EXPECT_EQ(tasks.first().stepFileName.isEmpty(), !r.macros) << r.name;
        if (!r.macros) {
            EXPECT_EQ(tasks.first().taskText.count(QLatin1String("\n#STEP\n")), 2) << r.name;
        }
    }
}
