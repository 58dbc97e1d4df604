// The points table of the signal page: typed rows, points taken from a
// waveform, two columns loaded from a file and .sig files opened.
#include "filemakerfixture.h"

#include "cp1251.h"
#include "sigfile.h"
#include "signalpoints.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <sys/stat.h>

namespace {

// Each tone is computed from its index instead of by repeated adding, so rounding errors do not
// pile up: combTones(120, 1, 0.01) ends at 1 + 119 * 0.01 = 2.19. A count of 0 gives an empty
// list.
QList<double> combTones(int count, double first, double step)
{
    QList<double> tones;
    for (int i = 0; i < count; ++i)
        tones.append(first + i * step);
    return tones;
}

// Seventeen significant digits bring a double back unchanged from its text, which lets the tests
// compare the tones read with == against the list written. The line ends in a newline, so sample
// rows can be appended directly.
QByteArray freqLine(const QList<double> &tones)
{
    QByteArray line = "#FREQ";
    for (double f : tones)
        line += ' ' + QByteArray::number(f, 'g', 17);
    return line + '\n';
}

// The widget pointers belong to the dialog that SetUp opens. A test that calls open() again has to
// look its widgets up anew with child(), as OwnTableFileRestoresItsPointsAndTones does.
class PointsTable : public FileMaker
{
protected:
    void SetUp() override
    {
        FileMaker::SetUp();
        // The dialog has to exist before child() can find anything in it.
        open();
        table = child<QTableWidget>("pointsTable");
        info = child<QLabel>("tableInfo");
        warnings = child<QLabel>("sigWarnings");
    }
    // The cell must already hold an item, since item() returns null for one that does not; rows
    // are therefore made with the add button first.
    void setCell(int row, int column, const char *text)
    {
        table->item(row, column)->setText(QString::fromUtf8(text));
    }
    // Goes through the dialog's own reading of the cells, so a test sees the points the signal
    // would get: bad rows dropped and the rest in time order, whatever the cells show.
    QList<QPointF> points() const { return dialog->signalFromControls().table; }

    QTableWidget *table = nullptr;
    QLabel *info = nullptr;
    QLabel *warnings = nullptr;
};

// Of the six rows, 1, 2 and 4 hold two numbers and come out sorted by time as 0, 1.5 and 2. Rows
// 3, 5 and 6 fail on "abc", "nan" and "inf", and the warning counts them from one, not from zero
// as setCell does.
TEST_F(PointsTable, TypedRowsAreReadSortedAndBadCellsNamed)
{
    gallery()->setCurrentKind(11);
    EXPECT_TRUE(info->text().startsWith("No points."));
    auto *add = child<QPushButton>("tableAdd");
    for (int i = 0; i < 6; ++i)
        add->click();
    ASSERT_EQ(table->rowCount(), 6);
    // Each added row becomes the current one, so six clicks append in order and leave the last
    // row, index 5, selected.
    EXPECT_EQ(table->currentRow(), 5);
    EXPECT_EQ(table->item(5, 0)->text(), "0");
    setCell(0, 0, "2");
    setCell(0, 1, "0.5");
    // A decimal comma is read as well as a point: this row gives the time 1.5.
    setCell(1, 0, "1,5");
    setCell(1, 1, "-1");
    setCell(2, 0, " 3 ");
    setCell(2, 1, "abc");
    setCell(3, 0, "0");
    setCell(3, 1, "1e-3");
    // No time or value a number field refuses: a nan time made the points'
    // order undefined.
    setCell(4, 0, "nan");
    setCell(4, 1, "1");
    setCell(5, 0, "4");
    setCell(5, 1, "inf");
    EXPECT_EQ(points(), (QList<QPointF>{{0, 0.001}, {1.5, -1}, {2, 0.5}}));
    // The table keeps what was typed, in the typed order.
    EXPECT_EQ(table->item(0, 0)->text(), "2");
    EXPECT_EQ(table->item(2, 1)->text(), "abc");
    EXPECT_EQ(info->text(),
              "3 points, 0…2 ns. The kernel interpolates linearly between points; the file write "
              "step is computed separately, from the grid step.");
    EXPECT_EQ(warnings->text(), "Table rows that are not two numbers are left out: 3, 5, 6.");

    // An inserted row goes after the current one.
    table->setCurrentCell(0, 0);
    // With row 0 current the new row lands at index 1 and becomes current itself, and the delete
    // that follows brings the count back to six.
    add->click();
    EXPECT_EQ(table->rowCount(), 7);
    EXPECT_EQ(table->currentRow(), 1);
    child<QPushButton>("tableDelete")->click();
    EXPECT_EQ(table->rowCount(), 6);

    child<QPushButton>("tableClear")->click();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(points().isEmpty());
    EXPECT_EQ(warnings->text(), "For a custom table you need to load points.");
}

// Equal times make a step whose height the kernel cannot know.
TEST_F(PointsTable, TimesThatDoNotIncreaseStrictlyAreWarnedAbout)
{
    gallery()->setCurrentKind(11);
    auto *add = child<QPushButton>("tableAdd");
    for (int i = 0; i < 3; ++i)
        add->click();
    // The value cell of this row stays as the add button filled it; the empty warning at the end
    // shows that it reads as a number.
    setCell(0, 0, "0");
    setCell(1, 0, "1");
    setCell(1, 1, "1");
    setCell(2, 0, "1");
    setCell(2, 1, "2");
    EXPECT_EQ(warnings->text(),
              "The times of the points do not increase strictly (point 3, t = 1 ns): at equal or "
              "falling times the wave is undefined.");
    EXPECT_EQ(warnings->styleSheet(), "color:#e3b341");
    // A difference of 1e-6 ns already counts as increasing, and both the text and the colour of
    // the warning go away with it.
    setCell(2, 0, "1.000001");
    EXPECT_EQ(warnings->text(), "");
    EXPECT_EQ(warnings->styleSheet(), "");
}

// The row count is 20 * f2 * dur: 3 GHz over 10 ns is 30 periods and 600 rows, 2 GHz over 10 ns is
// 20 periods and 400 rows. For 10 GHz over 1000 ns it would be 200000, which is cut to 50000 and
// reported. The table holds one row more than that count, because both ends of the span are
// sampled.
TEST_F(PointsTable, TakeFromWaveformSamplesTwentyRowsAPeriodOfTheTopFrequency)
{
    struct Case
    {
        const char *what;
        double f1, f2, dur;
        int rows;
        bool coarsened;
    };
    const Case cases[] = {
        {"3 GHz over 10 ns", 2, 3, 10, 600, false},
        {"at most 20 periods", 1, 2, 10, 400, false},
        {"10 GHz over 1000 ns", 5, 10, 1000, 50000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        // Taking the points switches the gallery to kind 11, so each case has to choose a waveform
        // again before it sets the fields.
        gallery()->setCurrentKind(0);
        child<QDoubleSpinBox>("waveF1")->setValue(c.f1);
        child<QDoubleSpinBox>("waveF2")->setValue(c.f2);
        child<QDoubleSpinBox>("waveDuration")->setValue(c.dur);
        child<QDoubleSpinBox>("waveStart")->setValue(0);
        child<QDoubleSpinBox>("waveTones")->setValue(4);
        // Read before the click: afterwards the controls describe the table, and the waveform to
        // compare with would be gone.
        const tpl::Signal comb = dialog->signalFromControls();
        child<QPushButton>("tableFromShape")->click();

        EXPECT_EQ(gallery()->currentKind(), 11);
        ASSERT_EQ(table->rowCount(), c.rows + 1);
        const QList<QPointF> p = points();
        ASSERT_EQ(p.size(), c.rows + 1);
        EXPECT_EQ(p.first().x(), 0);
        EXPECT_EQ(p.last().x(), c.dur);
        // A row a third of the way in has a time that need not be a round number: row 200 of 600
        // over 10 ns lies at 3.333… ns. The time in the table is rounded, hence the tolerance,
        // while the value must equal the waveform at the unrounded time exactly.
        const int i = c.rows / 3;
        EXPECT_NEAR(p[i].x(), c.dur * i / c.rows, 1e-6);
        EXPECT_EQ(p[i].y(), comb.valueAt(nullptr, c.dur * i / c.rows));
        EXPECT_EQ(table->item(i, 0)->text(), tpl::cFormat(p[i].x(), 'g', 10));
        EXPECT_EQ(dialog->signalFromControls().freqTones, tpl::signalTones(comb));
        if (c.coarsened) {
            // The assertion on the titles stops the test before boxes()[0] is indexed when no box
            // was shown.
            ASSERT_EQ(answers.titles(), QStringList{"Table coarsened"});
            EXPECT_TRUE(answers.boxes()[0].text.startsWith(
                "To reproduce the waveform exactly, 200000 rows would be needed — the table "
                "cannot hold that many, 50000 taken."));
        } else {
            EXPECT_TRUE(answers.boxes().isEmpty());
        }
    }

    // The gallery now stands on the table itself, which is no waveform to sample. The request is
    // refused, and the 50001 rows of the last case stay.
    answers.clear();
    child<QPushButton>("tableFromShape")->click();
    EXPECT_EQ(answers.titles(), QStringList{"Select a waveform"});
    EXPECT_EQ(table->rowCount(), 50001);
}

TEST(WaveformTable, StartsAtZeroAndRoundsTimesToAMillionthOfANanosecond)
{
    tpl::Signal pulse = tpl::defaultSignal(4); // no band top: 400 rows
    pulse.kind = 10;
    pulse.expr = QStringLiteral("t");
    // The span runs from -2 to about -1.67 ns, so all of it lies before zero.
    pulse.start = -2;
    pulse.dur = 1.0 / 3;
    const WaveformTable t = waveformTable(pulse);
    ASSERT_EQ(t.points.size(), 401);
    EXPECT_EQ(t.rowsNeeded, 400);
    // A span that ended before 0 gets 1e-6 ns, and its times collide when
    // rounded: the first half at 0, the rest at 1e-6 ns.
    EXPECT_EQ(t.points.first().x(), 0);
    // Row 199 lies at 199/400 of 1e-6 ns, which is 0.4975e-6 and rounds down to 0; row 200 lies at
    // 0.5e-6 and is the first to round up.
    EXPECT_EQ(t.points[199].x(), 0.0);
    EXPECT_EQ(t.points[200].x(), 1e-6);
    EXPECT_EQ(t.points.last().x(), 1e-6);
}

// The comment line is passed over silently but still counts in the numbering, so the bad line is
// named as 4. The #FREQ line is found even after the samples.
TEST_F(PointsTable, LoadedColumnsFillTheTableAndNameWhatWasLeftOut)
{
    const QList<double> tones = combTones(120, 1, 0.01);
    write(path("points.csv"), "! measured\n0;0\n0.5;1\nnot a number\n1;0\n" + freqLine(tones));
    answers.chooseFile(path("points.csv"));
    child<QPushButton>("tableLoad")->click();
    EXPECT_EQ(gallery()->currentKind(), 11);
    EXPECT_EQ(points(), (QList<QPointF>{{0, 0}, {0.5, 1}, {1, 0}}));
    // All 120 tones stay in the signal; the limit of 99 applies to what is written to a file.
    EXPECT_EQ(dialog->signalFromControls().freqTones, tones);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_TRUE(info->text().endsWith(" Tones in the #FREQ line: 120 — the first 99 go into the file."));
    // The order of the boxes matters here, since the texts below are picked by index.
    ASSERT_EQ(answers.titles(), (QStringList{"More than 99 tones", "Lines skipped"}));
    EXPECT_EQ(answers.boxes()[0].text, tpl::toneLimitWarning(tones));
    EXPECT_EQ(answers.boxes()[1].text, "Lines that are not two numbers were skipped (1): 4.");
    EXPECT_EQ(answers.fileQuestions()[0].caption, "Incident-wave points");
    EXPECT_EQ(answers.fileQuestions()[0].filters,
              (QStringList{"Signal files (*.sig *.txt *.csv *.dat)", "All files (*)"}));
}

// Nothing in the table changes when a file cannot give points.
TEST_F(PointsTable, FilesWithoutPointsHugeFilesAndPipesAreRefusedWithTheirReason)
{
    // A fixed formula gives the same bytes, from 0 to 250, on every run.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    write(path("noise.bin"), noise);
    write(path("one.txt"), "1 2\n");
    {
        // The enclosing block closes the file before the dialog is asked to load it. Its size of
        // 65 * 1024 * 1024 bytes is what the message shows as 65.0 MB.
        QFile huge(path("huge.txt"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(65LL * 1024 * 1024)); // sparse
    }
    struct Case
    {
        const char *file;
        const char *title;
        const char *text; // the start of it
    };
    const Case cases[] = {
        {"noise.bin", "Empty", "The file must have at least two lines of two numbers"},
        {"one.txt", "Empty", "The file must have at least two lines of two numbers"},
        {"huge.txt", "Cannot read", "File huge.txt takes 65.0 MB — too much for a file of this kind"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        answers.clear();
        answers.chooseFile(path(c.file));
        child<QPushButton>("tableLoad")->click();
        ASSERT_EQ(answers.titles(), QStringList{QString::fromUtf8(c.title)});
        EXPECT_TRUE(answers.boxes()[0].text.startsWith(QString::fromUtf8(c.text)));
        // Since the table is empty and the gallery on kind 0 after each refusal, the next case
        // starts from the same state.
        EXPECT_EQ(table->rowCount(), 0);
        EXPECT_EQ(gallery()->currentKind(), 0);
    }
    answers.clear();
    answers.chooseFile(path("noise.bin"));
    child<QPushButton>("tableLoad")->click();
    EXPECT_TRUE(answers.boxes()[0].text.contains("\n\nLines that are not two numbers were skipped"));

    // Named directly, as a caller may: a pipe would block, a missing file
    // has its system reason.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // Both calls run without clearing in between, so box 0 belongs to the pipe and box 1 to the
    // missing file. The second text comes from the system, so it is only required not to be empty.
    answers.clear();
    dialog->openSig(path("pipe"));
    dialog->openSig(path("missing.sig"));
    ASSERT_EQ(answers.titles(), (QStringList{"Cannot read", "Cannot read"}));
    EXPECT_EQ(answers.boxes()[0].text, path("pipe") + ": not a regular file");
    EXPECT_FALSE(answers.boxes()[1].text.isEmpty());
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(PointsTable, ForeignSigFilesGoIntoTheTable)
{
    // The service line below the first sample does not count.
    write(path("late.sig"), "! made elsewhere\n0 0\n! @UXDR-SIG kind=3; amp=2\n0.2 1\n0.4 0\n");
    dialog->openSig(path("late.sig"));
    // Kind 11 and not the 3 of the service line, which stands after a sample and is therefore
    // ignored.
    EXPECT_EQ(gallery()->currentKind(), 11);
    EXPECT_EQ(points(), (QList<QPointF>{{0, 0}, {0.2, 1}, {0.4, 0}}));
    EXPECT_EQ(child<QLineEdit>("sigName")->text(), "late");
    ASSERT_EQ(answers.titles(), QStringList{"Opened"});
    EXPECT_EQ(answers.boxes()[0].text,
              "File late.sig has no service line — so it was not written here. 3 points read; "
              "they are in the table and can be edited row by row.");

    // Too many tones: the warning instead of "Opened", the same on loading.
    answers.clear();
    // One tone over the limit of 99.
    const QList<double> tones = combTones(100, 2, 0.02);
    write(path("comb.txt"), freqLine(tones) + "0 0\n1 1\n");
    dialog->openSig(path("comb.txt"));
    EXPECT_EQ(answers.titles(), QStringList{"More than 99 tones"});
    EXPECT_EQ(dialog->signalFromControls().freqTones, tones);
    answers.clear();
    answers.chooseFile(path("comb.txt"));
    child<QPushButton>("tableLoad")->click();
    EXPECT_EQ(answers.titles(), QStringList{"More than 99 tones"});

    answers.clear();
    write(path("nothing.sig"), "! only comments\n");
    dialog->openSig(path("nothing.sig"));
    EXPECT_EQ(answers.titles(), QStringList{"Nothing to read"});
    // The name field follows the file even when nothing could be read from it.
    EXPECT_EQ(child<QLineEdit>("sigName")->text(), "nothing");
    EXPECT_EQ(points().size(), 2); // the table of comb.txt stays
}

// A round trip: a waveform is sampled into the table, saved, and opened in a new dialog, so what
// is checked there can come only from the file.
TEST_F(PointsTable, OwnTableFileRestoresItsPointsAndTones)
{
    gallery()->setCurrentKind(0);
    child<QDoubleSpinBox>("waveDuration")->setValue(2);
    child<QPushButton>("tableFromShape")->click();
    child<QLineEdit>("sigName")->setText("mine");
    answers.chooseFile(path("mine.sig"));
    dialog->saveSig();
    ASSERT_EQ(answers.titles(), QStringList{"Done"});

    answers.clear();
    open();
    dialog->openSig(path("mine.sig"));
    EXPECT_EQ(gallery()->currentKind(), 11);
    const tpl::Signal s = dialog->signalFromControls();
    // The points are the file's samples, the tones its #FREQ line.
    const QString text = fromCp1251(contents(path("mine.sig")));
    // The file is written with its own step, not row by row from the table, so the points are
    // compared with what readSigTable finds in the saved text and not with the rows from before
    // saving.
    EXPECT_EQ(s.table, tpl::readSigTable(text));
    EXPECT_EQ(s.freqTones, tpl::readSigFreqLine(text));
    EXPECT_EQ(s.freqTones.size(), 10);
    EXPECT_EQ(child<QTableWidget>("pointsTable")->rowCount(), s.table.size());
    ASSERT_EQ(answers.titles(), QStringList{"Opened"});
    // A file with a service line is announced by its waveform, unlike the foreign file above,
    // which is reported as lacking that line.
    EXPECT_TRUE(answers.boxes()[0].text.contains("waveform “Custom table”"));
}

} // namespace
