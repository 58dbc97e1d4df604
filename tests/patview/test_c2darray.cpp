// The emitter array: reading and writing emitter files, the pattern table and
// its figures, the refusals of bad files, and two threads at once.
#include "c2darray.h"
#include "pattesthelpers.h"
#include "specialfiles.h"
#include "umxemitterfile.h"
#include "umxexpression.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

// Drops every carriage return, so the comparisons below hold whether a writer ends its lines with
// CR LF or LF alone. A file that can't be opened gives an empty string, which then fails at the
// caller's check of size or text.
std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string out;
    for (char c : text.str())
        if (c != '\r')
            out += c;
    return out;
}

// Splits at line feeds and keeps blank lines inside the text, but a line feed at the very end adds
// no empty last line: "a\n\nb\n" gives three lines. The line counts and the back() checks in the
// tests rely on this.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Googletest builds a new fixture for each test, so each starts in an empty directory. Two tests
// may both write ring.DAT without one finding the rows or stamp the other left beside it.
class PatternArrayTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with file names in
    // a directory that was never made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Returns the full path, which the tests also extend into the names of output and cache files.
    // A file of the same name is overwritten.
    std::string Write(const std::string &name, const std::string &text)
    {
        const std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a reader.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Deletes the directory and all that was written into it when the fixture goes, so arrays and
    // streams using it must be done by then.
    QTemporaryDir m_dir;
};

// One isotropic emitter radiates the same power everywhere: P is constant,
// so KND = 2 pi P / (M step P) = 1; the uniform array is the same, so
// Kip = 1; the table is normalised by 1.001 times the peak.
TEST_F(PatternArrayTest, OneIsotropicEmitterGivesUnitFiguresInThePartsOrder)
{
    const std::string input = Write("one.DAT", EmitterFile(3, {Emitter(1, 0, 0, 2.5, 0)}));
    const std::string base = m_dir.filePath("one~~tempDia").toStdString();
    c2DArray array;
    array.CalcToFile(input.c_str(), base.c_str());
    ASSERT_FALSE(array.IsError()) << array.GetError();
    EXPECT_NEAR(array.GetKND(), 1.0, 1e-12);
    EXPECT_NEAR(array.GetKip(), 1.0, 1e-12);
    // The norm carries the emitter's amplitude, 2.5 * 1.001 = 2.5025, while the table is free of
    // it: 2.5 / 2.5025 = 1 / 1.001 at each angle.
    EXPECT_NEAR(array.GetNorm(), 2.5 * 1.001, 1e-12);
    for (int i = 0; i < array.GetAngleCount(); ++i)
        ASSERT_NEAR(array.GetAmplitude(i), 1 / 1.001, 1e-12) << i;

    const std::vector<std::string> lines = Lines(ReadText(base + "1"));
    // Four lines repeat the emitter file (frequency, count, expression, one emitter), then come a
    // blank line, four lines of figures, two headings and 400 rows, 411 in all.
    ASSERT_EQ(lines.size(), 4u + 1 + 4 + 2 + 400);
    EXPECT_EQ(lines[0], "Frequence = 3 Ghz;");
    EXPECT_EQ(lines[1], "N = 1;");
    EXPECT_EQ(lines[2], "1.");
    EXPECT_EQ(lines[3], Emitter(1, 0, 0, 2.5, 0));
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "KND = 1;");
    double db = 1;
    // Parsed as a number, not compared as text: a KND that is 1 only to within rounding has a
    // logarithm that is tiny but need not print as a plain 0.
    ASSERT_EQ(std::sscanf(lines[6].c_str(), "KND = %lg dB;", &db), 1) << lines[6];
    EXPECT_LT(std::fabs(db), 1e-9);
    EXPECT_EQ(lines[7], "Kip = 1;");
    ASSERT_EQ(std::sscanf(lines[8].c_str(), "Kip = %lg dB;", &db), 1) << lines[8];
    EXPECT_LT(std::fabs(db), 1e-9);
    EXPECT_EQ(lines[9], "DiagrNapr");
    EXPECT_EQ(lines[10], "AngleDegree\tAmplitue\tFazaDegree");
    // The spelling of the column names is part of the file format checked here; correcting it in
    // the writer alone fails this test.
    EXPECT_EQ(lines[11], "0\t0.999001\t0");
    // 1 / 1.001 printed to six digits is 0.999001. A table of a small array runs from 0 to 180
    // degrees, both ends included.
    EXPECT_EQ(lines.back(), "180\t0.999001\t0");
}

TEST_F(PatternArrayTest, BadFilesAndZeroPatternsGiveTheirTexts)
{
    // Only three emitter lines, put under a header that claims 400. The count is to be refused by
    // comparing it with the file size, before a missing fourth line is met.
    const std::string lines400 = [] {
        std::string text;
        for (int i = 0; i < 3; ++i)
            text += Emitter(i + 1, i, 0, 1, 0) + "\n";
        return text;
    }();
    // Each case breaks one thing and expects the message for that step alone. A value such as
    // 1e999 has the right form but exceeds any double, so it gets its own text, apart from that of
    // a line that can't be read. Emitters are numbered from 1 in the messages.
    const struct
    {
        const char *what;
        std::string text;
        const char *message;  // %s stands for the file name
    } cases[] = {
        {"only the header", "Frequence = 3 Ghz;\nN = 2;\n",
         "Error when read Expression for Directional pattern of one emitter from input data file %s"},
        {"no emitters", "Frequence = 3 Ghz;\nN = 0;\n1.\n",
         "Error when read Number of emitter = 0 < 1 from input data file %s"},
        {"more emitters than the file can hold", "Frequence = 3 Ghz;\nN = 400;\n1.\n" + lines400,
         "Number of emitter N = 400 does not match the size of input data file %s"},
        {"no frequency", "N = 1;\n", "Error when read Frequence from input data file %s"},
        {"a short emitter line", EmitterFile(3, {"1   X = 0 mm; Y = 0 mm;"}),
         "Error when read emitter N 1 from input data file %s"},
        {"a value out of range", EmitterFile(3, {"1   X = 1e999 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;"}),
         "Emitter N 1 in input data file %s: value is not a finite number"},
        {"all amplitudes zero", EmitterFile(3, {Emitter(1, 0, 0, 0, 0), Emitter(2, 10, 0, 0, 0)}),
         "Directional pattern is identically zero or not a finite number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string input = Write("bad.DAT", c.text);
        // A new array for each case, so an error from the case before can't pass for this one's.
        c2DArray array;
        array.CalcToFile(input.c_str(), (input + "~~tempDia").c_str());
        ASSERT_TRUE(array.IsError());
        char expected[2000];
        // The message serves as the format. The text on the zero pattern has no %s, and printf
        // functions ignore an argument left over.
        std::snprintf(expected, sizeof expected, c.message, input.c_str());
        EXPECT_EQ(std::string(array.GetError()), expected);
    }
}

// Short lines radiate over the full circle with the amplitude alone; a
// formula is cut at its first blank; sectors are kept only when asked.
TEST_F(PatternArrayTest, EmitterLinesInBothFormsReadBackAndWriteAgain)
{
    const std::string input = Write(
        "mix.DAT", EmitterFile(2.5,
                               {Emitter(1, 10, -5, 0.5, 30, "cos(f)", -90, 90),
                                "2   X = 3 mm; Y = 4 mm; Amplitude = 1.5; Faza = -45 degree;",
                                "3   X = 0 mm; Y = 7 mm; Amplitude = 2; Faza = 0 degree; FiMin = 0 degree; FiMax = 90 "
                                "degree; sin(f) tail"}));
    c2DArray array;
    array.Load(input.c_str());
    ASSERT_FALSE(array.IsError()) << array.GetError();
    ASSERT_EQ(array.GetEmitterCount(), 3);
    EXPECT_DOUBLE_EQ(array.GetFrequencyGHz(), 2.5);
    // What Load must make of the three lines, in degrees and millimetres as typed. The second line
    // has no formula, so its text is empty and its kind is the constant one; the third loses "
    // tail" and still counts as a plain sine.
    const struct
    {
        double x, y, amplitude, faza;
        const char *formula;
        int kind;
    } expected[] = {{10, -5, 0.5, 30, "cos(f)", cIzl::kFormulaCos},
                    {3, 4, 1.5, -45, "", cIzl::kFormulaConstant},
                    {0, 7, 2, 0, "sin(f)", cIzl::kFormulaSin}};
    for (int i = 0; i < 3; ++i) {
        double x, y, amplitude, faza;
        array.GetEmitter(i, &x, &y, &amplitude, &faza);
        EXPECT_NEAR(x, expected[i].x, 1e-12);
        EXPECT_NEAR(y, expected[i].y, 1e-12);
        EXPECT_DOUBLE_EQ(amplitude, expected[i].amplitude);
        EXPECT_NEAR(faza, expected[i].faza, 1e-9);
        EXPECT_EQ(array.GetEmitterRecord(i)->GetFormula(), expected[i].formula);
        EXPECT_EQ(array.GetEmitterRecord(i)->GetFormulaKind(), expected[i].kind);
    }
    // The records hold sector limits in radians: -90 degrees becomes -pi/2, and the short line,
    // which names no sector, ends at pi. The shortened pi written here is off by about 8e-13, so
    // the tolerance of 1e-12 accepts it as well as the full value.
    EXPECT_NEAR(array.GetEmitterRecord(0)->dFiMin, -3.141592653589 / 2, 1e-12);
    EXPECT_NEAR(array.GetEmitterRecord(1)->dFiMax, 3.141592653589, 1e-12);

    // Writing and loading again must lose nothing. The comparison is between records, not file
    // texts, since a short line need not be written back in its short form.
    const std::string copy = m_dir.filePath("copy.DAT").toStdString();
    array.WriteEmitterFile(copy.c_str());
    ASSERT_FALSE(array.IsError()) << array.GetError();
    c2DArray again;
    again.Load(copy.c_str());
    ASSERT_FALSE(again.IsError()) << again.GetError();
    ASSERT_EQ(again.GetEmitterCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const cIzl *a = array.GetEmitterRecord(i);
        const cIzl *b = again.GetEmitterRecord(i);
        EXPECT_NEAR(a->GetX(), b->GetX(), 1e-12);
        EXPECT_NEAR(a->GetY(), b->GetY(), 1e-12);
        EXPECT_DOUBLE_EQ(a->dAmplitude, b->dAmplitude);
        EXPECT_NEAR(a->dFaza, b->dFaza, 1e-9);
        EXPECT_NEAR(a->dFiMin, b->dFiMin, 1e-9);
        EXPECT_NEAR(a->dFiMax, b->dFiMax, 1e-9);
        // Formula texts are not compared, only kinds: an emitter without a formula may be written
        // with some constant in its place, as long as it reads back as constant.
        EXPECT_EQ(b->GetFormulaKind(), a->GetFormula().empty() ? cIzl::kFormulaConstant : a->GetFormulaKind());
    }

    c2DArray whole;
    // Set before Load, because the sector limits are looked at straight after it: the first
    // emitter's -90 to 90 degrees must come out as the full circle.
    whole.SetUseSectors(0);
    whole.Load(input.c_str());
    ASSERT_FALSE(whole.IsError()) << whole.GetError();
    EXPECT_NEAR(whole.GetEmitterRecord(0)->dFiMin, -3.141592653589, 1e-12);
    EXPECT_NEAR(whole.GetEmitterRecord(0)->dFiMax, 3.141592653589, 1e-12);
}

// A copied emitter used to share the other array's formula text.
TEST_F(PatternArrayTest, CopiedEmittersOwnTheirFormula)
{
    const std::string input = Write("f.DAT", EmitterFile(1, {Emitter(1, 0, 0, 1, 0, "cos(f)*2", -10, 10)}));
    // Declared outside the block so that it outlives the array it copies from. Formula text still
    // owned by the other array would be gone when the checks below read it.
    c2DArray copy;
    {
        c2DArray original;
        original.Load(input.c_str());
        ASSERT_FALSE(original.IsError()) << original.GetError();
        copy.AllocEmitters(1);
        copy.CopyEmitters(&original, 0);
        ASSERT_FALSE(copy.IsError()) << copy.GetError();
    }
    EXPECT_EQ(copy.GetEmitterRecord(0)->GetFormula(), "cos(f)*2");
    // The factor 2 makes the difference: a bare cos(f) has a kind of its own, while cos(f)*2 has
    // to go through the evaluator.
    EXPECT_EQ(copy.GetEmitterRecord(0)->GetFormulaKind(), cIzl::kFormulaEvaluated);
    // The array has one emitter, so index 3 doesn't exist. The call must leave an error naming the
    // index.
    copy.CopyEmitters(&copy, 3);
    EXPECT_STREQ(copy.GetError(), "Error when copy emitter 3");
}

// A large array reads with a 1000-point full circle and reports the emitted
// power; an array of exactly 400 keeps its table.
TEST_F(PatternArrayTest, LargeArrayGetsAFullCircleTableAndTheEmittedPower)
{
    // The two counts on either side of the limit: 400 is still a small array, 401 the first large
    // one.
    for (const int count : {400, 401}) {
        SCOPED_TRACE(count);
        std::vector<std::string> lines;
        // Steps of 0.0157 rad on a circle of 15 mm: index 400 lies at 6.28 rad, just short of the
        // full turn of 6.283, so no two emitters coincide.
        for (int i = 0; i < count; ++i)
            lines.push_back(Emitter(i + 1, 15.0 * std::cos(i * 0.0157), 15.0 * std::sin(i * 0.0157), 1, 0));
        const std::string input = Write("big.DAT", EmitterFile(10, lines));
        const std::string base = input + "~~tempDia";
        c2DArray array;
        array.CalcToFile(input.c_str(), base.c_str());
        ASSERT_FALSE(array.IsError()) << array.GetError();
        const std::vector<std::string> text = Lines(ReadText(base + "1"));
        if (count == 400) {
            EXPECT_EQ(array.GetAngleCount(), 400);
            // After three header lines and the emitters come a blank line and two KND lines, which
            // puts the first Kip line at index 3 + count + 3. A large array has its emitted power
            // in that place.
            EXPECT_EQ(text[3 + count + 3].rfind("Kip = ", 0), 0u);
            continue;
        }
        ASSERT_EQ(array.GetAngleCount(), 1000);
        EXPECT_NEAR(array.GetAngle(0), -3.141592653589, 1e-12);
        EXPECT_NEAR(array.GetAngle(999), 3.141592653589, 1e-12);
        EXPECT_EQ(text[3 + count + 3].rfind("Emitted Power = ", 0), 0u) << text[3 + count + 3];
        EXPECT_EQ(text.back().rfind("180\t", 0), 0u) << text.back();
        // The last 1000 lines are the rows, so this is the first row; with the check above it
        // shows that both ends of the full circle are in the file.
        EXPECT_EQ(text[text.size() - 1000].rfind("-180\t", 0), 0u);
    }
}

// What the progress display is told, in order.
class RecordedProgress : public PatternProgress
{
public:
    // Passes the call on first, so that Read() gives the total in force for this very report.
    // Keeping each total lets the test see one that changes during the run.
    void SetDone(int done) override
    {
        PatternProgress::SetDone(done);
        reports.push_back({done, Read().total});
    }
    struct Report
    {
        int done;
        int total;
    };
    std::vector<Report> reports;
};

// The statistics over the full turn take far longer than the table of a
// wide or large array: the display must follow them, not sit at 100 % once
// the table is done.
TEST_F(PatternArrayTest, ProgressRunsThroughTheStatisticsNotOnlyTheTable)
{
    const struct
    {
        const char *what;
        int count;
        double radiusMm;
    } cases[] = {{"wide small array, two rounds of statistics", 3, 500}, {"large array", 401, 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        for (int i = 0; i < c.count; ++i)
            lines.push_back(Emitter(i + 1, c.radiusMm * std::cos(i * 0.0157), c.radiusMm * std::sin(i * 0.0157), 1, 0));
        const std::string input = Write(std::to_string(c.count) + ".DAT", EmitterFile(10, lines));
        c2DArray array;
        RecordedProgress progress;
        array.SetProgress(&progress);
        array.CalcToFile(input.c_str(), (input + "~~tempDia").c_str());
        ASSERT_FALSE(array.IsError()) << array.GetError();
        ASSERT_FALSE(progress.reports.empty());
        const int total = progress.reports.front().total;
        const int table = array.GetAngleCount();
        // For a table of 1000 rows the total must exceed 5000; a total that counted the table
        // alone would equal the row count.
        EXPECT_GT(total, 5 * table) << "the statistics are not counted";
        // The loop checks that the total stays fixed and the count never falls. It also notes the
        // first report that equals the table size exactly, so progress may not jump over that
        // point, and counts the reports strictly between table and end.
        int last = 0, tableDoneAt = -1, betweenTableAndEnd = 0;
        for (const RecordedProgress::Report &report : progress.reports) {
            ASSERT_EQ(report.total, total);
            ASSERT_GE(report.done, last) << "the progress went back";
            last = report.done;
            if (report.done == table && tableDoneAt < 0)
                tableDoneAt = static_cast<int>(&report - progress.reports.data());
            betweenTableAndEnd += report.done > table && report.done < total;
        }
        EXPECT_EQ(last, total) << "the pattern ended short of 100 %";
        EXPECT_GE(tableDoneAt, 0);
        EXPECT_GT(betweenTableAndEnd, 1000) << "nothing was told while the statistics ran";

        // Once the statistics are known, a new angle range is its table only.
        progress.reports.clear();
        // The range is in radians. For a small array the statistics are kept from the first run,
        // so the total shrinks to the number of rows; a large one computes nothing and reports
        // nothing.
        array.CalcForDocument(-1, 1);
        if (c.count > 400) {
            EXPECT_TRUE(progress.reports.empty()) << "a large array keeps its table";
            continue;
        }
        ASSERT_FALSE(progress.reports.empty());
        EXPECT_EQ(progress.reports.back().total, table);
        EXPECT_EQ(progress.reports.back().done, table);
    }
}

// Each thread has its own evaluator context, so the variable f of one
// never reaches the formulas of the other.
TEST_F(PatternArrayTest, TwoThreadsGiveTheTablesOfOneAfterTheOther)
{
    const std::string input =
        Write("t.DAT", EmitterFile(6, {Emitter(1, 0, 0, 1, 0, "1+0.5*cos(2*f)", -180, 180),
                                       Emitter(2, 30, 10, 0.7, 40, "sin(f)*sin(f)+0.1", -180, 180)},
                                   "1+0*f"));
    // One complete run, used both alone and inside a thread. The context is set up before the
    // formulas are loaded and cleared at the end by the same thread, while it still exists; being
    // declared before the array, it also outlives it.
    const auto table = [&input](std::vector<double> &out, double from, double to) {
        sVariableContext context;
        InitVariableContext(&context);
        c2DArray array;
        array.Load(input.c_str());
        // The start of the range goes into the output name, so the two threads, which share the
        // emitter file, write to different files.
        array.SetOutputAndWrite((input + "~~" + std::to_string(from)).c_str());
        array.CalcForDocument(from, to);
        out.clear();
        for (int i = 0; i < array.GetAngleCount(); ++i)
            out.push_back(array.GetAmplitude(i));
        // KND and the error flag are appended so that one vector comparison covers them too. The
        // flag comes last, which is why back() must be 0 for a good run.
        out.push_back(array.GetKND());
        out.push_back(array.IsError());
        ClearVariableContext();
    };
    std::vector<double> firstAlone, secondAlone, first, second;
    table(firstAlone, -1, 1);
    table(secondAlone, 0.5, 2.5);
    ASSERT_EQ(firstAlone.back(), 0) << "the calculation failed";
    std::thread one([&] { table(first, -1, 1); });
    std::thread two([&] { table(second, 0.5, 2.5); });
    one.join();
    two.join();
    // Exact equality is right here, as the same arithmetic is done in both runs; any difference
    // means that one thread disturbed the other.
    EXPECT_EQ(first, firstAlone);
    EXPECT_EQ(second, secondAlone);
    // If both ranges gave the same values, mixed-up threads would go unnoticed by the two checks
    // above.
    EXPECT_NE(firstAlone, secondAlone);
}


// Amplitude and phase grow around the ring, from 1 and 0 degrees to 1.4 and 1200 degrees at index
// 400, so that symmetry can't make the tables of two angle ranges agree.
std::string Ring(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(Emitter(i + 1, 15.0 * std::cos(i * 0.0157), 15.0 * std::sin(i * 0.0157), 1 + 0.001 * i, 3 * i));
    return EmitterFile(10, lines);
}

// Amplitudes only, in row order; the angles are checked separately where they matter.
std::vector<double> Table(const c2DArray &array)
{
    std::vector<double> table;
    for (int i = 0; i < array.GetAngleCount(); ++i)
        table.push_back(array.GetAmplitude(i));
    return table;
}

// A large array keeps its rows beside the emitter file with a stamp of the
// file; a later array takes its table from there while the stamp matches.
TEST_F(PatternArrayTest, LargeArrayTableComesFromItsCacheUntilTheFileChanges)
{
    const std::string input = Write("ring.DAT", Ring(401));
    const std::string rows = input + "_Temp1";
    {
        c2DArray array;
        array.CalcToFile(input.c_str(), (input + "~~tempDia").c_str());
        ASSERT_FALSE(array.IsError()) << array.GetError();
    }
    struct stat st;
    ASSERT_EQ(stat(input.c_str(), &st), 0);
    char stamp[200];
    // The stamp names size, time in whole seconds, emitter count and frequency in Hz, so 10 GHz
    // reads 10000000000. Printing through double with %.0f avoids depending on the widths of off_t
    // and time_t.
    std::snprintf(stamp, sizeof stamp, "UMX_PAT cache v1; size %.0f; mtime %.0f; N 401; F 10000000000;\n",
                  static_cast<double>(st.st_size), static_cast<double>(st.st_mtime));
    EXPECT_EQ(ReadText(rows + ".chk"), stamp);
    std::vector<std::string> rowLines = Lines(ReadText(rows));
    ASSERT_EQ(rowLines.size(), 1000u);

    // Rows of one flat amplitude stand for a cache the array really reads.
    std::string flat;
    // The angles run from -180 at i = 0 to 180 at i = 999. The third column is the amplitude the
    // table must show; the 5 before it must not turn up there.
    for (int i = 0; i < 1000; ++i)
        flat += std::to_string(i * 360.0 / 999 - 180) + "\t5\t1\t0\n";
    // Only the rows are replaced. The stamp describes the emitter file, which is untouched, so it
    // still matches and the altered rows must be accepted.
    std::ofstream(rows, std::ios::binary) << flat;
    {
        c2DArray array;
        array.CalcToFile(input.c_str(), (input + "~~tempDia").c_str());
        ASSERT_FALSE(array.IsError()) << array.GetError();
        const std::vector<double> table = Table(array);
        EXPECT_EQ(std::count(table.begin(), table.end(), 1.0), 1000) << "the table was computed, not read";
    }

    // A newer emitter file: the stamp no longer matches.
    timeval times[2] = {{st.st_mtime + 100, 0}, {st.st_mtime + 100, 0}};
    // 100 seconds are well above the stamp's resolution of one second. The rows get the same new
    // time, so they are not older than the emitter file and only the stamp can give them away.
    ASSERT_EQ(utimes(input.c_str(), times), 0);
    ASSERT_EQ(utimes(rows.c_str(), times), 0);
    {
        c2DArray array;
        array.CalcToFile(input.c_str(), (input + "~~tempDia").c_str());
        ASSERT_FALSE(array.IsError()) << array.GetError();
        const std::vector<double> table = Table(array);
        // The flat rows would give 1000 exact ones; a few are allowed because a computed value may
        // happen to be 1.
        EXPECT_LT(std::count(table.begin(), table.end(), 1.0), 10) << "the old cache was used";
    }
    // The size is unchanged but the time is new, so the array that computed the table anew must
    // also have written a new stamp.
    ASSERT_EQ(stat(input.c_str(), &st), 0);
    std::snprintf(stamp, sizeof stamp, "UMX_PAT cache v1; size %.0f; mtime %.0f; N 401; F 10000000000;\n",
                  static_cast<double>(st.st_size), static_cast<double>(st.st_mtime));
    EXPECT_EQ(ReadText(rows + ".chk"), stamp);
}

// The stamp was written from 400 emitters on, the cache used only above 400:
// an array of exactly 400 took every later table from its first one.
TEST_F(PatternArrayTest, ArrayOfFourHundredComputesEveryAngleRangeAnew)
{
    const std::string input = Write("ring.DAT", Ring(400));
    c2DArray array;
    array.CalcToFile(input.c_str(), (input + "~~tempDia").c_str());
    ASSERT_FALSE(array.IsError()) << array.GetError();
    const std::vector<double> first = Table(array);
    array.CalcForDocument(0.3, 1.1);
    ASSERT_FALSE(array.IsError()) << array.GetError();
    EXPECT_NE(Table(array), first);
    EXPECT_NEAR(array.GetAngle(0), 0.3, 1e-12);
    // The stream is good only if the file could be opened, so this fails when a stamp exists.
    EXPECT_FALSE(std::ifstream(input + "_Temp1.chk").good()) << "a stamp for a small array";

    // Starts with whatever the first array left beside the same emitter file. Its table for the
    // range must equal the first array's, so those files may not influence it.
    c2DArray again;
    again.CalcToFile(input.c_str(), (input + "~~tempDia2").c_str());
    again.CalcForDocument(0.3, 1.1);
    ASSERT_FALSE(again.IsError()) << again.GetError();
    EXPECT_EQ(Table(again), Table(array));
}

TEST_F(PatternArrayTest, RequiredPatternAndDeviationTable)
{
    // The "!" line, the heading and the "x" hold no pair of numbers and are passed over, which
    // leaves three points.
    const std::string required = Write("need.opt", "! required\nangle amplitude\n-30 0.5\n0 1\nx\n30 0.5\n");
    c2DArray array;
    array.ReadRequiredPattern(required.c_str(), 2);
    ASSERT_FALSE(array.IsError()) << array.GetError();
    ASSERT_EQ(array.GetAngleCount(), 3);
    // The tolerance is tighter than elsewhere: with the full pi the result would differ by about
    // 1.3e-13, so the conversion must use the same shortened constant.
    EXPECT_NEAR(array.GetAngle(0), -30 * 3.141592653589 / 180, 1e-15);
    EXPECT_EQ(array.GetRequired(2), 0.5);
    array.SetFrequencyGHz(10);
    array.SetExpression("1.");
    // Two equal emitters 15 mm apart, half a wavelength at 10 GHz. At 0 degrees their waves arrive
    // in step and give the peak, 1 / 1.001 after normalising; at 30 degrees the paths differ by
    // 7.5 mm, a quarter wave.
    array.SetEmitter(0, 0, -7.5, 1, 0);
    array.SetEmitter(1, 0, 7.5, 1, 0);
    const std::string deviation = m_dir.filePath("need.dev").toStdString();
    array.WriteDeviationFile(deviation.c_str());
    ASSERT_FALSE(array.IsError()) << array.GetError();
    const std::vector<std::string> lines = Lines(ReadText(deviation));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "!Degree\tAmplitudeDirectPatternRequired\tAmplitudeDirectPattern");
    EXPECT_EQ(lines[1].rfind("-30\t0.5\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "0\t1\t0.999001") << "two in-phase emitters peak broadside";

    // A single valid point is fewer than the 2 passed, and the message must give both numbers.
    const std::string few = Write("few.opt", "10 1\n");
    c2DArray refused;
    refused.ReadRequiredPattern(few.c_str(), 2);
    EXPECT_EQ(std::string(refused.GetError()), "Error in optimization file " + few + ". Number Angles points  = 1 < 2");
}


// A required pattern or an emitter file that is a FIFO hung the viewer; a
// link to /dev/zero read without end. Each is refused at once.
TEST_F(PatternArrayTest, SpecialFilesAreRefusedAtOnceWithTheirName)
{
    // Both readers must refuse each kind with the same text, built from the path alone. A plain
    // open of a FIFO without a writer blocks, so a reader that opens before checking would hang
    // this test instead of failing it.
    for (const bool required : {true, false}) {
        for (const specialfiles::Special &special : specialfiles::kAll) {
            SCOPED_TRACE(std::string(required ? "required pattern, " : "emitter file, ") + special.label);
            const std::string path = m_dir.filePath(required ? "need.opt" : "f10000MHz.DAT").toStdString();
            ASSERT_TRUE(specialfiles::make(special.kind, path));
            c2DArray array;
            if (required)
                array.ReadRequiredPattern(path.c_str(), 2);
            else
                array.CalcToFile(path.c_str(), (path + "~~tempDia2").c_str());
            ASSERT_TRUE(array.IsError());
            EXPECT_EQ(std::string(array.GetError()), specialfiles::refusal(path));
        }
    }
}

// Taken in int, 2 * rand() overflowed and the division by RAND_MAX gave
// only -1, 0 or 1 (and negative overflow below a - b).
TEST(RandomInRange, DrawsSpreadInsideTheRange)
{
    // A fixed seed makes the draws, and so both counts, repeatable with a given C library.
    std::srand(7);
    int inside = 0, whole = 0;
    for (int i = 0; i < 1000; ++i) {
        const double value = RandomInRange(10, 2);
        // Centre 10 and half width 2 give the range 8 to 12. This count alone is not enough: draws
        // of only 8, 10 and 12 would all be inside, but all whole, which the second count catches.
        inside += value >= 8 && value <= 12;
        whole += value == std::floor(value);
    }
    EXPECT_EQ(inside, 1000);
    EXPECT_LT(whole, 5);
}

}  // namespace
