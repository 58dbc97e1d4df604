// The lessons: the embedded task files byte for byte as they lie in the
// tree (CP1251, CR LF), read with the task reader into projects of the
// kernel mode of their lesson, with their header as description and a
// pattern window the kernel could close.
#include "buildkit.h"
#include "cp1251.h"
#include "lessons.h"
#include "registry.h"
#include "samplestesthelpers.h"
#include "taskreader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tpl::samples;

namespace {

using samplestest::Built;
using samplestest::RowValue;

class Lessons : public ::testing::Test
{
protected:
    // A member rather than a local, so English is in force before SetUp runs and until the test
    // ends. The expected titles, row labels and notes depend on it.
    samplestest::LanguageGuard english{true};
    void SetUp() override { all(); }  // registers the embedded files
};

// Gives an empty array when the resource can't be opened, so a missing file shows up as a failed
// check in the caller. It reads the resource path directly and therefore needs the registration
// done in SetUp.
QByteArray resourceBytes(const char *file)
{
    QFile f(QStringLiteral(":/lessons/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(Lessons, EmbeddedFilesAreTheTreeFilesInCp1251WithCrLf)
{
    ASSERT_EQ(lessonTable().size(), 7);
    for (const Lesson &lesson : lessonTable()) {
        SCOPED_TRACE(lesson.file);
        const QByteArray bytes = resourceBytes(lesson.file);
        // The directory comes from a macro that the build must define as the place of the lesson
        // files in the source tree.
        QFile source(QDir(QStringLiteral(UMX_LESSONS_DIR)).filePath(QLatin1String(lesson.file)));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        EXPECT_EQ(bytes, source.readAll());
        EXPECT_TRUE(bytes.startsWith("#UMX_QZ_H\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n#EOF\r\n"));
        // Both directions are checked: an LF needs a CR before it and a CR needs an LF after it.
        // The assertions stop at the first bad byte, so a file with wrong line ends gives one
        // message and not one per line.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
            } else if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
            }
        }
        // Every byte is a CP1251 character; the Russian texts are no UTF-8.
        EXPECT_EQ(toCp1251(fromCp1251(bytes)), bytes);
        // Starts as true so that the check passes only if decodeText itself reports that the bytes
        // were not UTF-8.
        bool utf8 = true;
        decodeText(bytes, &utf8);
        EXPECT_FALSE(utf8);
    }
    const QByteArray lab = resourceBytes("LR1_wg.tpl");
    EXPECT_TRUE(lab.contains(toCp1251(QStringLiteral("ЛР1: прямоугольный волновод"))));
    // The two horns differ only in their values.
    const QString h1 = decodeText(resourceBytes("LR1_rupor.tpl")), h2 = decodeText(resourceBytes("LR2_rupor.tpl"));
    EXPECT_EQ(h1.count(QLatin1Char('\n')), h2.count(QLatin1Char('\n')));
}

TEST_F(Lessons, AreListedLastInTheirOrderWithoutParameters)
{
    const QList<Sample> &samples = all();
    ASSERT_GE(samples.size(), 7);
    // Rows stand in the order of the registry. The kernel number is 0 for the H-mode lessons and 1
    // for the X-mode ones.
    const struct
    {
        const char *id, *file;
        int kernel;
        const char *title;
    } rows[] = {{"les_lr1_wg", "LR1_wg.tpl", 0, "Lab 1: waveguide with a dielectric insert"},
                {"les_lr1_horn", "LR1_rupor.tpl", 0, "Lab 1: horn"},
                {"les_lr2_plasma", "LR2_plasma.tpl", 1, "Lab 2: magnetized plasma"},
                {"les_lr2_horn", "LR2_rupor.tpl", 1, "Lab 2: horn, X-mode"},
                {"les_demo_h", "demo_h.tpl", 0, "Demo: parallel-plate waveguide (H)"},
                {"les_demo_x", "demo_x.tpl", 1, "Demo: parallel-plate waveguide (X)"},
                {"les_horn_demo", "horn_demo.tpl", 0, "Planar horn with an absorber frame"}};
    // The seven lessons close the list, so the first one is found by counting from the end; the
    // sample before it is the last of the media family.
    const int first = int(samples.size()) - 7;
    EXPECT_EQ(samples[first - 1].id, "rcs_coated");
    for (int i = 0; i < 7; ++i) {
        const Sample &s = samples[first + i];
        EXPECT_EQ(s.id, rows[i].id);
        EXPECT_EQ(s.category, "lesson");
        EXPECT_EQ(s.kernel, rows[i].kernel);
        EXPECT_EQ(s.title, rows[i].title);
        EXPECT_EQ(s.source, QStringLiteral("UMX Suite, samples/") + rows[i].file);
        EXPECT_TRUE(s.params.isEmpty());
        // The project takes the lesson's kernel mode, not the file header's.
        const Build b = Built(rows[i].id);
        EXPECT_EQ(b.project.kernel, rows[i].kernel) << rows[i].id;
        EXPECT_TRUE(b.companions.isEmpty());
        // A lesson has no parameters, so an unknown key must be ignored: rows, notes and shapes
        // stay as in the build without values.
        const Build other = Built(rows[i].id, {{"anything", 7}});
        EXPECT_EQ(other.rows.size(), b.rows.size());
        EXPECT_EQ(other.notes, b.notes);
        EXPECT_EQ(other.project.shapes.size(), b.project.shapes.size());
    }
    // The list is fetched again through all() below, because the titles and subtitles follow the
    // language in force.
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(all().last().title, "Планарный рупор с рамкой поглотителя");
    EXPECT_EQ(all()[int(all().size()) - 7].subtitle, "Свип по частоте, WR-229, вставка eps = 2");
}

TEST_F(Lessons, BuildTheirStepsShapesAndHeaderDescriptions)
{
    const struct
    {
        const char *id, *name;
        int steps;
        const char *shapesPorts;
        int descriptionLines;
        const char *firstLine;
    } rows[] = {
        {"les_lr1_wg", "LR1_wg", 17, "3 / 2", 7,
         "ЛР1: прямоугольный волновод с диэлектрической вставкой (H-мода, umx_qzh.exe)"},
        {"les_lr1_horn", "LR1_rupor", 1, "7 / 1", 6, "ЛР1: рупор (H-мода, ядро umx_qzh.exe)."},
        {"les_lr2_plasma", "LR2_plasma", 31, "3 / 2", 12,
         "ЛР2: волновод с квадратиком замагниченной плазмы (X-мода, ядро umx_qzx.exe)"},
        {"les_lr2_horn", "LR2_rupor", 1, "7 / 1", 6, "ЛР2: рупор (X-мода, ядро umx_qzx.exe)."},
        {"les_demo_h", "demo_h", 1, "6 / 1", 8, "Self-contained learning template for the H-mode kernel (umx_qzh.exe)."},
        {"les_demo_x", "demo_x", 1, "6 / 1", 10, "Self-contained learning template for the X-mode kernel (umx_qzx.exe)."},
        {"les_horn_demo", "horn_demo", 1, "7 / 1", 12,
         "horn.tpl -- излучающий планарный рупор (ОБЩЕЕ задание для всех вариантов)."},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id);
        const Build b = Built(r.id);
        const tpl::Project &p = b.project;
        EXPECT_EQ(p.name, r.name);
        EXPECT_EQ(p.stepCount(), r.steps);
        // The step count is checked in the project and again in the datasheet row, so the two
        // can't drift apart.
        EXPECT_EQ(RowValue(b, "Calculation steps"), QString::number(r.steps));
        EXPECT_EQ(RowValue(b, "Shapes / ports"), r.shapesPorts);
        const QStringList lines = p.description.split(QLatin1Char('\n'));
        // The lines are those lessonDescription keeps from the file header. Two lessons reach its
        // limit of 12.
        EXPECT_EQ(lines.size(), r.descriptionLines) << p.description.toStdString();
        EXPECT_EQ(lines.first(), r.firstLine);
        ASSERT_GE(b.notes.size(), 1);
        // The first note tells how the task was read. Any reader errors would be further notes
        // with the prefix tested in the loop, so a lesson that loads only in part fails here.
        EXPECT_TRUE(b.notes.first().startsWith("The author's task was read the same way as by \"Open existing\"."));
        for (const QString &note : b.notes)
            EXPECT_FALSE(note.startsWith("Read error: ")) << note.toStdString();
    }
    const tpl::Project wg = Built("les_lr1_wg").project;
    EXPECT_EQ(wg.description.split('\n').last(),
              "Сменить активный порт: поменяйте местами окна и амплитуды портов 7 и 12.");
    // The 17 frequencies account for the 17 steps in the table above, one step each. The size is
    // asserted first because first() and last() need a list that isn't empty.
    ASSERT_EQ(wg.frequencies.size(), 17);
    EXPECT_NEAR(wg.frequencies.first(), 3.3, 1e-9);
    EXPECT_NEAR(wg.frequencies.last(), 4.9, 1e-9);
    EXPECT_EQ(wg.runTime, 115);
    const tpl::Project plasma = Built("les_lr2_plasma").project;
    bool density = false;
    // The density must be switched on as well as have the right value. The tolerance of 1e6 is
    // tiny beside 3.1e17 but far above the spacing of doubles there, which is 64.
    for (const tpl::Shape &s : plasma.shapes)
        density = density || (s.nOn && std::abs(s.nValue - 3.1e17) < 1e6);
    EXPECT_TRUE(density) << "the plasma square carries Ne";
}

TEST_F(Lessons, PatternWindowsTheKernelWouldNotCloseAreMovedAndSaid)
{
    // Both demos ask for a window of 7 to 8 ns in a run of only 3 ns, so the window has to be
    // moved.
    for (const char *id : {"les_demo_h", "les_demo_x"}) {
        SCOPED_TRACE(id);
        const Build b = Built(id);
        const tpl::Project &p = b.project;
        EXPECT_TRUE(p.patternOn);
        EXPECT_EQ(p.runTime, 3);
        // The new window opens for the last quarter of the run: 3 - 0.75 = 2.25. The 3 ns minimum
        // that setRunTime keeps would give 0 here, so the two rules differ.
        EXPECT_DOUBLE_EQ(p.patternFrom, 2.25);
        // The end lies a little before 3 ns, since the window must also pass patternWindowFits.
        EXPECT_NEAR(p.patternTo, 2.96, 0.005);
        EXPECT_TRUE(p.patternWindowFits(p.patternFrom, p.patternTo));
        // The end is formatted with the shortest digits that read back to the same double, and the
        // note must match it character for character.
        EXPECT_EQ(b.notes.last(), QStringLiteral("The kernel would not close the author's radiation pattern window "
                                                 "(7...8 ns): the run lasts until 3 ns. The window has been moved "
                                                 "to 2.25...%1 ns.")
                                      .arg(QString::number(p.patternTo, 'g', QLocale::FloatingPointShortest)));
    }
    // These windows already fit their runs, so they must come through unchanged and without a
    // second note.
    const struct
    {
        const char *id;
        double from, to;
    } kept[] = {{"les_lr1_horn", 40, 50}, {"les_lr2_horn", 40, 50}, {"les_horn_demo", 1.5, 2.5}};
    for (const auto &k : kept) {
        const Build b = Built(k.id);
        EXPECT_TRUE(b.project.patternOn) << k.id;
        EXPECT_EQ(b.project.patternFrom, k.from) << k.id;
        EXPECT_EQ(b.project.patternTo, k.to) << k.id;
        EXPECT_EQ(b.notes.size(), 1) << k.id;
    }
    samplestest::LanguageGuard russian(false);
    // The lesson is built anew after the switch, as the notes are worded during the build.
    EXPECT_TRUE(Built("les_demo_h").notes.last().startsWith("Окно диаграммы направленности автора (7...8 нс)"));
}

TEST_F(Lessons, HeaderDescriptionKeepsTwelveTextLinesBeforeTheFirstDirective)
{
    // In the first case the rulers go, even the one followed by x, as do the lone mark and the
    // blank line; spaces around "one" are trimmed, "two" needs no space after its mark, and
    // #define ends the header before "three". The signature is passed over even when indented or
    // placed between comments, but in small letters it counts as a directive and ends the header.
    const struct
    {
        const char *what;
        QString text;
        QString description;
    } cases[] = {
        {"rulers, lone marks and blanks left out",
         "#UMX_QZ_H\n! =====\n!  one  \n!\n\n! ----- x\n!two\n#define a @ (1)\n! three\n", "one\ntwo"},
        {"first directive ends it", "! a\n#STEP\n! b\n", "a"},
        {"signature passed over anywhere", "! a\n  #UMX_QZ_H\n! b\n#EOF\n", "a\nb"},
        {"no comment", "#UMX_QZ_H\n#STEP\n", ""},
        {"case of the signature counts", "! a\n#umx_qz_h\n! b\n", "a"},
        {"CR LF lines", "! a\r\n! b\r\n", "a\nb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lessonDescription(c.text), c.description) << c.what;
    QString many;
    for (int i = 1; i <= 15; ++i)
        many += QStringLiteral("! line %1\n").arg(i);
    const QStringList lines = lessonDescription(many).split('\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.last(), "line 12");
}

TEST_F(Lessons, AMissingOrUnreadableFileSaysSoInTheNotes)
{
    // The record goes straight to buildLesson without being in the lesson table, which lets the
    // failure be tested without touching the registry.
    const Lesson missing{"les_none", "none.tpl", 0, "", "", "", "", "", ""};
    const Build none = buildLesson(missing);
    EXPECT_EQ(none.notes, QStringList{"Could not read the built-in task none.tpl"});
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_TRUE(none.project.shapes.isEmpty());
    // With nothing read, the run time is that of a default project; only the note tells the user
    // that the file was missing.
    EXPECT_EQ(none.project.runTime, tpl::Project().runTime);

    // A file the reader cannot take must not pass for a lesson read whole.
    const Lesson broken{"les_broken", "broken_lesson.tpl", 1, "", "", "", "", "", ""};
    const Build b = buildLesson(broken);
    // The lesson's kernel mode is set even when the reader reports errors.
    EXPECT_EQ(b.project.kernel, 1);
    // The same bytes are parsed here a second time to learn the expected error text, so the test
    // doesn't depend on the reader's wording.
    const tpl::ReadResult read = tpl::parseTaskText(decodeText(resourceBytes("broken_lesson.tpl")), QString());
    // Asserted because first() below must not be called on an empty list.
    ASSERT_FALSE(read.errors.isEmpty());
    EXPECT_TRUE(b.notes.contains(QStringLiteral("Read error: ") + read.errors.first()))
        << b.notes.join('\n').toStdString();
    // Each reader message and each error becomes exactly one note; none may be merged or dropped.
    EXPECT_EQ(readerNotes(read).size(), read.messages.size() + read.errors.size());
}
