/*
 * Checks how a task's frequencies are planned and how its output windows follow the run time. The
 * range functions are tested first on bare numbers; the section's fixture then types into the
 * fields and follows the values into the project, the summary and the task file, including a round
 * trip through a written file. The last tests leave the form out: fitOutputWindows changes a
 * project in place, and fitNotesAfter compares the task before the edit, after it and after the
 * fit to decide which note the user sees.
 */
#include "calculationpage.h"
#include "checkwait.h"
#include "exportfixtures.h"
#include "formtesting.h"
#include "frequencyplan.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "outputwindows.h"
#include "projecttext.h"
#include "projectexport.h"
#include "taskfiles.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "wizardfixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <functional>

namespace {

// The values are compared exactly, not within a tolerance: a value in the list has to be the same
// double that typing the decimal gives, or its rounding error would appear in the texts made from
// it.
TEST(FrequencyRange, EachValueReadsAsTypedAndBadRangesGiveFrom)
{
    // Both ends belong to the range: 2 / 0.1 is 20 steps and therefore 21 values.
    const QList<double> f = frequencyRange(3, 5, 0.1);
    ASSERT_EQ(f.size(), 21);
    EXPECT_EQ(f.last(), 5.0);
    EXPECT_EQ(f.first(), 3.0);
    // Not the sums' 3.3000000000000003 or 12.200000000000003.
    EXPECT_EQ(f.at(3), 3.3);
    const QList<double> band = frequencyRange(8.2, 12.2, 0.2);
    ASSERT_EQ(band.size(), 21);
    // 82 + 2 * i is an exact integer, so the division rounds just once and gives the double
    // nearest to the decimal. Adding 0.2 again and again would collect an error.
    for (int i = 0; i < band.size(); ++i)
        EXPECT_EQ(band.at(i), (82 + 2 * i) / 10.0) << i;
    const struct
    {
        // The rows are an end below the start, a zero step and a negative step. None of them
        // describes a rising range, and the answer is the start value alone instead of an empty
        // list.
        double from, to, step;
    } single[] = {{5, 3, 0.1}, {3, 5, 0}, {3, 5, -1}};
    for (const auto &c : single)
        EXPECT_EQ(frequencyRange(c.from, c.to, c.step), QList<double>{c.from}) << c.from << " " << c.step;
    EXPECT_EQ(frequencyRange(4, 4, 1), QList<double>{4.0});
    // A step too small to move the value gives the one value.
    EXPECT_LE(frequencyRange(1e5, 1e5, 1e-13).size(), 2);
}

// The count has to agree with the list frequencyRange builds, down to 1 for a reversed range, so
// that a caller can judge a range before making it.
TEST(FrequencyRange, CountsWithoutBuilding)
{
    EXPECT_EQ(frequencyRangeCount(3, 5, 0.1), 21);
    EXPECT_EQ(frequencyRangeCount(5, 3, 0.1), 1);
    EXPECT_EQ(frequencyRangeCount(1, 250, 1), 250);
    // About 100,000 / 0.0001 gives one billion values. As doubles they would fill some 8 GB, so
    // this line could hardly pass if the count came from a built list.
    EXPECT_GT(frequencyRangeCount(0.001, 100000, 0.0001), 999'000'000);
}

// The suggested step starts from the range in 98 intervals rounded up to
// whole MHz and gives at most 99 values.
TEST(FrequencyRange, SuggestedStepKeepsTheRangeWithin99Values)
{
    const struct
    {
        // Worked from the first row: 99 / 98 is 1.0102, rounded up to 1.011. From 3 to 5 it is 2 /
        // 98 = 0.0204, so 0.021. A range of no width still gets 0.001, since a zero step would be
        // useless.
        double from, to, step;
    } cases[] = {
        {1, 100, 1.011}, {3, 5, 0.021},   {8.2, 12.4, 0.043}, {10, 30, 0.205},
        {0.5, 99.5, 1.011}, {2, 2, 0.001}, {1, 1.05, 0.001}, {0.001, 100000, 1020.409},
    };
    for (const auto &c : cases) {
        const double s = suggestFrequencyStep(c.from, c.to);
        EXPECT_NEAR(s, c.step, 1e-9) << c.from << ".." << c.to;
        EXPECT_LE(frequencyRange(c.from, c.to, s).size(), kMaxTaskFrequencies) << c.from << ".." << c.to;
    }
    // Where the rounded start still gives 100 values, the next MHz is taken.
    const double s = suggestFrequencyStep(0, 0.099);
    EXPECT_LE(frequencyRange(0, 0.099, s).size(), kMaxTaskFrequencies);
    // One MHz less has to be too small, which shows that the suggestion is not larger than needed.
    // From 0 to 0.099 a step of 0.001 makes 99 intervals and so 100 values.
    EXPECT_GT(frequencyRange(0, 0.099, s - 0.001).size(), kMaxTaskFrequencies);
}

// A list is a range when the fields can give it back: evenly stepped
// upwards to 1 Hz, as frequencyRange makes it.
TEST(FrequencyRange, OnlyEvenlySteppedRisingListsAreRanges)
{
    const struct
    {
        // 1 Hz is 1e-9 GHz, so a middle value off by 1e-10 still counts as even and one off by
        // 1e-8 does not. Falling, repeated, single and empty lists are not ranges.
        QList<double> list;
        bool range;
        // Null leaves the wording unchecked for that row. The row with 0.1 + 0.2 shows that the
        // sum's rounding error does not reach the text, which reads 0.3.
        const char *text;
    } cases[] = {
        {{8, 9, 10}, true, "8; 9; 10"},
        {frequencyRange(8.2, 12.2, 0.2), true, nullptr},
        {{8.2, 8.4 + 1e-10, 8.6}, true, nullptr},
        {{8, 6.3, 10}, false, "8; 6.3; 10"},
        {{8, 8.5, 10}, false, "8; 8.5; 10"},
        {{10, 9, 8}, false, "10; 9; 8"},
        {{8, 8}, false, "8; 8"},
        {{8.2, 8.4 + 1e-8, 8.6}, false, "8.2; 8.40000001; 8.6"},
        {{0.1 + 0.2, 0.5}, true, "0.3; 0.5"},
        {{10}, false, "10"},
        {{}, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(frequencyListText(c.list).toStdString());
        EXPECT_EQ(isFrequencyRange(c.list), c.range);
        if (c.text) {
            EXPECT_EQ(frequencyListText(c.list), QString::fromUtf8(c.text));
        }
    }
}

// Adds to the wizard fixture a folder for written tasks and helpers that read the summary and the
// task files. The tests can then compare what the form shows with what would be written.
class CalculationSection : public WizardTest
{
protected:
    CalculationPage *page() const { return window->calculationPage(); }

    // The task as the user has it after opening it from a file the writer
    // made: the "File read" report is answered.
    void openWritten(const tpl::Project &written)
    {
        // A failed ASSERT in a helper leaves the helper but not the test that called it, so
        // callers check the project again after this.
        ASSERT_TRUE(tpl::exportProject(dir.path(), written, {}).ok);
        // The watch has to exist before the file is opened, because the report appears while the
        // opening call is still running.
        ModalWatch watch([](QDialog *dialog, int) { dialog->accept(); });
        // The file is found by the project's name, so the name given to the written project also
        // has to be a usable file name.
        ASSERT_TRUE(openTaskFileChecked(*window, QDir(dir.path()).filePath(written.name + QStringLiteral(".tpl"))));
    }
    QStringList summaryLines() const { return summary().split(QLatin1Char('\n')); }
    // The frequencies the task file writes for its steps.
    QList<double> writtenFrequencies() const
    {
        // The lists of all the files are joined in order, so a task split into several files would
        // still compare as one list.
        QList<double> f;
        for (const tpl::TaskFile &file : tpl::buildTaskFiles(project()))
            f << file.frequencies;
        return f;
    }

    // The folder and its files are removed together with the fixture, so they stay readable for
    // the whole test.
    QTemporaryDir dir;
};

// A task read from a file shows the frequencies it holds: one frequency in
// its field, a range in From, To and Step, and a list no range describes as
// that list, kept while the user edits anything else. Picking a range puts
// the range in its place; the list comes back with its own button.
TEST_F(CalculationSection, ATaskReadWithAFrequencyListShowsItsListNotARange)
{
    enum Shown { Single, Range, List };
    const struct
    {
        QList<double> frequencies;
        Shown shown;
        // A list fills the range fields too, ready for a switch: its lowest value, its highest and
        // the average step. For 8, 6.3 and 10 that is 6.3, 10 and 3.7 / 2 = 1.85.
        double from, to, step;
        const char *summaryLine;
    } cases[] = {
        {{10}, Single, 0, 0, 0, "FREQUENCY: 10 GHz"},
        {{8, 9, 10}, Range, 8, 10, 1, "FREQUENCIES: 8...10 GHz, 3 points"},
        {frequencyRange(8.2, 12.2, 0.2), Range, 8.2, 12.2, 0.2, "FREQUENCIES: 8.2...12.2 GHz, 21 points"},
        {{8, 6.3, 10}, List, 6.3, 10, 1.85, "FREQUENCIES (list): 8; 6.3; 10 GHz, 3 points"},
        {{8, 8.5, 10, 10.25}, List, 8, 10.25, 0.75, "FREQUENCIES (list): 8; 8.5; 10; 10.25 GHz, 4 points"},
        {{12, 10}, List, 10, 12, 2, "FREQUENCIES (list): 12; 10 GHz, 2 points"},
    };
    window->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(frequencyListText(c.frequencies).toStdString());
        openWritten(fixture::guide("wg", c.frequencies));
        // A hard stop, since the rest of the row describes how this list is shown and would mean
        // nothing if the file had given back another one.
        ASSERT_EQ(project().frequencies, c.frequencies);
        EXPECT_EQ(page()->singleFreqRadio->isChecked(), c.shown == Single);
        EXPECT_EQ(page()->freqRangeRadio->isChecked(), c.shown == Range);
        EXPECT_EQ(page()->freqListRadio->isChecked(), c.shown == List);
        // The button for the list is offered only while the task has one. isVisibleTo asks about
        // the button within its page, whatever is shown around it.
        EXPECT_EQ(page()->freqListRadio->isVisibleTo(page()), c.shown == List);
        EXPECT_EQ(page()->freqSpin->isEnabled(), c.shown == Single);
        // For a list the three fields are filled but locked, so the user sees the span without
        // being able to change the list by accident.
        for (QDoubleSpinBox *spin : {page()->freqStartSpin, page()->freqEndSpin, page()->freqStepSpin})
            EXPECT_EQ(spin->isEnabled(), c.shown == Range);
        if (c.shown == Single) {
            EXPECT_EQ(page()->freqSpin->value(), c.frequencies.first());
        } else {
            EXPECT_EQ(page()->freqStartSpin->value(), c.from);
            EXPECT_EQ(page()->freqEndSpin->value(), c.to);
            EXPECT_NEAR(page()->freqStepSpin->value(), c.step, 1e-9);
        }
        const QString info = page()->freqInfoLabel->text();
        // Comparing the result of contains with the expected kind tests both directions: the
        // sentence must be there for a list and must be absent otherwise.
        EXPECT_EQ(info.contains(QStringLiteral("The task's frequencies are a list: %1 GHz. It stays until you pick "
                                               "a single frequency or a range.")
                                    .arg(frequencyListText(c.frequencies))),
                  c.shown == List)
            << info.toStdString();
        EXPECT_TRUE(summaryLines().contains(QString::fromUtf8(c.summaryLine))) << summary().toStdString();
        // The task file calls its step at each frequency in the list's order.
        qsizetype at = 0;
        // With one frequency the list to search for is empty, so the loop is skipped for that row.
        for (double f : c.frequencies.size() > 1 ? c.frequencies : QList<double>()) {
            // Each search starts where the last match was found, so a step written out of the
            // list's order is not found.
            at = preview().indexOf(QStringLiteral("\n%1step %2; ").arg(project().name, tpl::formatTenths(f)), at);
            EXPECT_GE(at, 0) << f << "\n" << preview().toStdString();
        }

        // Another field edited: the frequencies stay as read.
        typeInto(page()->taskNameEdit, QStringLiteral("renamed"));
        // Shows that the edit got through. Without it the next two lines would also pass if the
        // form had ignored the typing.
        ASSERT_EQ(project().name, QStringLiteral("renamed"));
        EXPECT_EQ(project().frequencies, c.frequencies);
        EXPECT_EQ(writtenFrequencies(), c.frequencies);
        if (c.shown != List)
            continue;

        // A range picked instead replaces the list; the list's own button
        // brings it back.
        QTest::mouseClick(page()->freqRangeRadio, Qt::LeftButton, {}, QPoint(8, page()->freqRangeRadio->height() / 2));
        ASSERT_TRUE(page()->freqRangeRadio->isChecked());
        // The list 8, 6.3, 10 becomes 6.3, 8.15, 10. The step is read from its field, since that
        // is the value the form works with.
        EXPECT_EQ(project().frequencies, frequencyRange(c.from, c.to, page()->freqStepSpin->value()));
        EXPECT_TRUE(page()->freqStepSpin->isEnabled());
        // The average step keeps the number of points, so the summary shows the count of the old
        // list with the wording of a range.
        EXPECT_TRUE(summaryLines().contains(QStringLiteral("FREQUENCIES: %1...%2 GHz, %3 points")
                                                .arg(c.from)
                                                .arg(c.to)
                                                .arg(c.frequencies.size())))
            << summary().toStdString();
        // The click goes near the left edge, onto the round mark. The middle of a wide button may
        // lie beyond its text, where a click has no effect.
        QTest::mouseClick(page()->freqListRadio, Qt::LeftButton, {}, QPoint(8, page()->freqListRadio->height() / 2));
        ASSERT_TRUE(page()->freqListRadio->isChecked());
        // The list was replaced in the project by the range, so the page has to keep its own copy
        // to be able to bring it back.
        EXPECT_EQ(project().frequencies, c.frequencies);
        QTest::mouseClick(page()->singleFreqRadio, Qt::LeftButton, {}, QPoint(8, page()->singleFreqRadio->height() / 2));
        EXPECT_EQ(project().frequencies.size(), 1);
    }
}

// The point counts under the frequency fields take the noun form their
// number asks for, as subject and as object.
TEST_F(CalculationSection, PointCountsTakeTheirNounFormInBothLanguages)
{
    const struct
    {
        bool english;
        // The end picks the count in a range that starts at 3 and steps by 0.1: 3.2 gives 3
        // points, 3.4 gives 5 and 4 gives 11.
        double to;
        // The first text uses the count as subject, the second as object. In these rows the two
        // Russian forms differ just for 21, and 11 takes the plural although it too ends in 1.
        const char *info;
        const char *split;
    } cases[] = {
        {false, 5, "21 точка, шагов расчёта 21.", "Все 21 точку посчитает одно задание за один запуск."},
        {false, 3.2, "3 точки, шагов расчёта 3.", "Все 3 точки посчитает одно задание за один запуск."},
        {false, 3.4, "5 точек, шагов расчёта 5.", "Все 5 точек посчитает одно задание за один запуск."},
        {false, 4, "11 точек, шагов расчёта 11.", "Все 11 точек посчитает одно задание за один запуск."},
        {true, 5, "21 points, 21 run steps.", "All 21 points are computed by one task in a single run."},
        {true, 3.1, "2 points, 2 run steps.", "All 2 points are computed by one task in a single run."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.info);
        // The language is set before the range, because changing the range is what writes both
        // labels anew.
        const LanguageGuard language(c.english);
        setRange(3, c.to, 0.1);
        EXPECT_TRUE(page()->freqInfoLabel->text().startsWith(QString::fromUtf8(c.info)))
            << page()->freqInfoLabel->text().toStdString();
        EXPECT_EQ(page()->splitInfoLabel->text(), QString::fromUtf8(c.split));
    }
}

TEST_F(CalculationSection, TheRangeFieldsBuildTheProjectsList)
{
    setRange(3, 5, 0.1);
    ASSERT_EQ(project().frequencies.size(), 21);
    EXPECT_NEAR(project().frequencies.last(), 5.0, 1e-9);
    EXPECT_FALSE(page()->freqSpin->isEnabled());
    EXPECT_TRUE(page()->freqStepSpin->isEnabled());
    EXPECT_TRUE(page()->freqInfoLabel->text().startsWith(QStringLiteral("21 points, 21 run steps.")));
    EXPECT_EQ(page()->splitInfoLabel->text(),
              QStringLiteral("All 21 points are computed by one task in a single run."));

    // The start is now above the end of 5, so the range shrinks to the start value and the project
    // is not left without a frequency.
    page()->freqStartSpin->setValue(6);
    EXPECT_EQ(project().frequencies, QList<double>{6.0});

    // The single field kept its own 4 GHz while the range was edited, and that value returns. With
    // one frequency there is nothing to split, so the box is locked and its text is empty.
    page()->singleFreqRadio->setChecked(true);
    EXPECT_EQ(project().frequencies, QList<double>{4.0});
    EXPECT_FALSE(page()->splitCheck->isEnabled());
    EXPECT_TRUE(page()->splitInfoLabel->text().isEmpty());
}

// Typed as a user types them: the grid step a/40 of WR-90 and the band of
// the guide reach the task file and the summary as typed.
TEST_F(CalculationSection, TypedGridStepAndBandReachTheTaskAsTyped)
{
    window->setProject(portedTask());
    window->show();
    // The wide side of WR-90 is 22.86 mm, and 22.86 / 40 is 0.5715. The field has to keep all four
    // decimals, or the grid would no longer divide the guide evenly.
    typeInto(page()->deltaSpin, QStringLiteral("0.5715"));
    typeInto(page()->xMaxSpin, QStringLiteral("240.56284"));
    EXPECT_EQ(page()->deltaSpin->text(), QStringLiteral("0.5715 mm"));
    // Compared exactly, since a value rounded by the field would otherwise pass as near enough.
    EXPECT_EQ(project().delta, 0.5715);
    EXPECT_EQ(project().xMax, 240.56284);
    // The range has to be picked before its fields are typed into, because they are locked while a
    // single frequency is chosen.
    QTest::mouseClick(page()->freqRangeRadio, Qt::LeftButton);
    ASSERT_TRUE(page()->freqRangeRadio->isChecked());
    typeInto(page()->freqStartSpin, QStringLiteral("8.2"));
    typeInto(page()->freqEndSpin, QStringLiteral("12.2"));
    typeInto(page()->freqStepSpin, QStringLiteral("0.2"));
    ASSERT_EQ(project().frequencies.size(), 21);
    EXPECT_EQ(project().frequencies.last(), 12.2);

    const QStringList summaryLines = summary().split(QLatin1Char('\n'));
    EXPECT_TRUE(summaryLines.contains(QStringLiteral("Grid step: 0.5715 mm    Run time: 115 ns")));
    EXPECT_TRUE(summaryLines.contains(QStringLiteral("DOMAIN: X 0...240.56284 mm,  Y 0...80 mm")));
    EXPECT_TRUE(summaryLines.contains(QStringLiteral("FREQUENCIES: 8.2...12.2 GHz, 21 points")))
        << summary().toStdString();
    const QString task = preview();
    EXPECT_TRUE(task.contains(QStringLiteral(" DELTA  0.5715;")));
    EXPECT_TRUE(task.contains(QStringLiteral(" X_MAX  240.56284;")));
    // The name of a step is the task's name joined to the word "step", so this finds the last
    // frequency of the range at the start of its line.
    EXPECT_TRUE(task.contains(QStringLiteral("\ntaskstep 12.2; ")));
    // A value padded with zeros would still be the right number, but not what the user typed.
    EXPECT_FALSE(task.contains(QStringLiteral("12.2000")));
}

// Lengths computed from others (three steps of a/40) read as the task file
// writes them.
TEST_F(CalculationSection, SummaryLengthsReadAsTheTaskWritesThem)
{
    tpl::Project p = portedTask();
    p.delta = 0.5715;
    p.ports[0].apertureFrom = 3 * 0.5715;
    p.ports[0].apertureTo = 43 * 0.5715;
    // Guards the point of the test: 3 * 0.5715 is not the same double as 1.7145. If it were, the
    // summary would read well without any rounding.
    ASSERT_NE(p.ports[0].apertureFrom, 1.7145);
    window->setProject(p);
    EXPECT_TRUE(summary().contains(QStringLiteral("aperture 1.7145...24.5745 mm\n"))) << summary().toStdString();
}

TEST_F(CalculationSection, TooManyForOneTaskOffersAStepAndASplit)
{
    setRange(1, 100, 0.1);
    // All 991 values stay in the project. The range is too long for one task but can still be
    // planned, so the form warns and offers two ways out.
    EXPECT_EQ(project().frequencies.size(), 991);
    EXPECT_EQ(page()->freqInfoLabel->styleSheet(), QStringLiteral("color:#ff6b6b;"));
    EXPECT_TRUE(page()->freqInfoLabel->text().contains(QStringLiteral("href=\"step\">Take step 1.011 GHz</a>")));
    EXPECT_TRUE(page()->freqInfoLabel->text().contains(QStringLiteral("href=\"chunk\">split into several tasks</a>")));

    // Calls the slot with the target of the link, which is what a click on the link in the label
    // would pass.
    page()->onFrequencyInfoLink(QStringLiteral("step"));
    EXPECT_NEAR(page()->freqStepSpin->value(), 1.011, 1e-9);
    // 99 values are the most one task takes, so the advice loses its red colour. The step comes
    // from 99 / 98 rounded up to 1.011.
    EXPECT_EQ(project().frequencies.size(), 99);
    EXPECT_TRUE(page()->freqInfoLabel->styleSheet().isEmpty());
}

TEST_F(CalculationSection, TheSplitNamesItsTasksAndFrequenciesPerTask)
{
    setRange(1, 250, 1);
    ASSERT_EQ(project().frequencies.size(), 250);
    // The other way out keeps every frequency and turns on the split instead of widening the step.
    page()->onFrequencyInfoLink(QStringLiteral("chunk"));
    EXPECT_TRUE(project().splitTasks);
    EXPECT_TRUE(page()->perTaskSpin->isEnabled());
    // The count stays at 250, because splitting shares the points out and drops none: 25 tasks
    // with 10 frequencies each.
    EXPECT_TRUE(page()->freqInfoLabel->text().startsWith(QStringLiteral("250 points")));
    EXPECT_TRUE(page()->splitInfoLabel->text().startsWith(
        QStringLiteral("This gives 25 tasks: task_001.tpl and onward, 10 frequencies each,")));
}

TEST_F(CalculationSection, ARangeTooLargeToPlanAnswersAtOnceAndKeepsTheList)
{
    setRange(1, 250, 1);
    page()->freqStartSpin->setValue(0.001);
    // Taken while the range can still be planned: from 0.001 to 250 in steps of 1. This is the
    // list that has to outlast the next two edits.
    const QList<double> planned = project().frequencies;
    // With the step still at 1 this already asks for about 100,000 values. It has to be refused as
    // well, or the comparison below would find a different list.
    page()->freqEndSpin->setValue(100000);
    // 99,999.999 / 0.001 makes 99,999,999 intervals and so the 100,000,000 values named in the
    // message. The list is counted, not built, which lets the form answer at once.
    page()->freqStepSpin->setValue(0.001);
    EXPECT_EQ(project().frequencies, planned);
    EXPECT_EQ(page()->freqInfoLabel->styleSheet(), QStringLiteral("color:#ff6b6b;"));
    EXPECT_TRUE(page()->freqInfoLabel->text().startsWith(QStringLiteral("100000000 frequencies — too many to plan,")))
        << page()->freqInfoLabel->text().toStdString();
    // The offered step has to work from the refused state too. The lower bound below shows that
    // the step is not much coarser than needed.
    page()->onFrequencyInfoLink(QStringLiteral("step"));
    EXPECT_LE(project().frequencies.size(), kMaxTaskFrequencies);
    EXPECT_GT(project().frequencies.size(), 90);
}

TEST_F(CalculationSection, TasksPerPartAreHeldTo1To99)
{
    // A stored 0 is shown as 1, since a task needs a frequency, and 150 as 99, the most one task
    // takes. A value inside the limits is shown as stored.
    for (const auto &[stored, shown] : {std::pair{0, 1}, {150, 99}, {25, 25}}) {
        tpl::Project p;
        p.freqsPerTask = stored;
        window->setProject(p);
        EXPECT_EQ(page()->perTaskSpin->value(), shown) << stored;
    }
}

// Page Up and Page Down on a frequency field, pressed as a hand presses
// them into the clicked field, keep the value's scale: ten steps of a tenth
// of its order, never the field's limit in one key (4 GHz down a page was
// 0.001 GHz). Only the frequencies of the task change.
TEST_F(CalculationSection, PageKeysOnAFrequencyKeepItsScale)
{
    enum Field { Single, From, To };
    const struct
    {
        Field field;
        // A page is ten single steps, and the step shrinks with the value. From 12.2 down, three
        // steps of 1 reach 9.2 and seven of 0.1 reach 8.5; up, ten steps of 1 reach 22.2. The rows
        // at 0.001 and 100000 stop at the limits of the field.
        double start, down, up;
    } rows[] = {
        {Single, 4, 3, 5},          {Single, 1, 0.9, 2},         {Single, 0.5, 0.4, 0.6},
        {Single, 10, 9, 20},        {Single, 2.45, 1.45, 3.45},  {Single, 0.001, 0.001, 0.002},
        {Single, 0.0015, 0.001, 0.0025}, {Single, 100000, 90000, 100000}, {Single, 95000, 85000, 100000},
        {From, 3, 2, 4},            {From, 0.5, 0.4, 0.6},       {To, 5, 4, 6},
        {To, 12.2, 8.5, 22.2},
    };
    window->setProject(portedTask());
    window->show();
    window->activateWindow();
    // Key presses go to the widget with the focus, and a field holds the focus only in an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto &row : rows) {
        for (const bool up : {false, true}) {
            const char *names[] = {"frequency", "From", "To"};
            SCOPED_TRACE(std::string(names[row.field]) + " " + std::to_string(row.start) + (up ? " up" : " down"));
            QDoubleSpinBox *field = row.field == Single ? page()->freqSpin
                                    : row.field == From ? page()->freqStartSpin
                                                        : page()->freqEndSpin;
            // The matching button comes first, because the fields of the other kind are locked and
            // would take no typing.
            QTest::mouseClick(row.field == Single ? page()->singleFreqRadio : page()->freqRangeRadio, Qt::LeftButton);
            if (row.field != Single) {
                // Puts the range back to 3 to 5 by 0.1 for each row, as the row before left one of
                // its ends changed. The expected lists below rely on these numbers.
                typeByHand(page()->freqStartSpin, QStringLiteral("3"), Qt::Key_Return);
                typeByHand(page()->freqEndSpin, QStringLiteral("5"), Qt::Key_Return);
                typeByHand(page()->freqStepSpin, QStringLiteral("0.1"), Qt::Key_Return);
            }
            typeByHand(field, QString::number(row.start), Qt::Key_Return);
            ASSERT_TRUE(field->hasFocus());
            const tpl::Project before = project();
            // The field under test is the first value of the list, or the last one for To.
            // Checking the start value here separates a typing failure from a wrong page step.
            ASSERT_NEAR(row.field == To ? before.frequencies.last() : before.frequencies.first(), row.start, 1e-12);

            // Sent to whatever widget has the focus, as a real keyboard does, so a key caught by
            // another widget would be noticed.
            QTest::keyClick(QApplication::focusWidget(), up ? Qt::Key_PageUp : Qt::Key_PageDown);

            const double expected = up ? row.up : row.down;
            const QList<double> &now = project().frequencies;
            ASSERT_FALSE(now.isEmpty());
            EXPECT_NEAR(row.field == To ? now.last() : now.first(), expected, 1e-9);
            // Nothing else: the whole task is the one before with its new frequencies.
            tpl::Project wanted = before;
            wanted.frequencies = row.field == Single ? QList<double>{expected}
                                 : row.field == From ? frequencyRange(expected, 5, 0.1)
                                                     : frequencyRange(3, expected, 0.1);
            // Comparing the projects as text covers the whole task, so a page key that also moved
            // some other value would be seen.
            EXPECT_EQ(projecttext::projectText(project()), projecttext::projectText(wanted));
        }
    }
}

// Windows of the Output section against the run time, by the rule and the
// model's own pattern-window fit.
TEST(OutputWindows, FollowTheRunTime)
{
    const struct
    {
        double runTime;
        bool pattern;
        // At 50 ns the last quarter is 12.5 ns, so the windows start at 37.5. At 2 ns a quarter is
        // 0.5 ns, the minimum of 3 ns is longer than the run, and the start is held at 0.
        double sFrom, sTo, pFrom;
    } cases[] = {
        {115, true, 100, 110, 100},   // fits as it is
        {1000, true, 100, 110, 100},  // a long run keeps the windows
        {50, true, 37.5, 50, 37.5},
        {2, true, 0, 2, 0},
        {2, false, 0, 2, 0},
    };
    for (const auto &c : cases) {
        tpl::Project p;
        p.frequencies = {4.0};
        p.runTime = c.runTime;
        p.patternOn = c.pattern;
        fitOutputWindows(p);
        EXPECT_DOUBLE_EQ(p.sMatrixFrom, c.sFrom) << c.runTime;
        EXPECT_DOUBLE_EQ(p.sMatrixTo, c.sTo) << c.runTime;
        EXPECT_DOUBLE_EQ(p.patternFrom, c.pFrom) << c.runTime;
        // The model is asked on a copy, so p stays as fitOutputWindows left it.
        tpl::Project model = p;
        // The expected end is the earlier of the run's end and 110 ns. With the pattern on, the
        // project's own fit then adjusts it; with the pattern off it stays as it is.
        const double end = c.pattern ? model.fitPatternWindow(c.pFrom, std::min(c.runTime, 110.0))
                                     : std::min(c.runTime, 110.0);
        EXPECT_DOUBLE_EQ(p.patternTo, end) << c.runTime;
        if (c.pattern) {
            EXPECT_TRUE(p.patternWindowFits(p.patternFrom, p.patternTo)) << c.runTime;
        }
    }
    // The figures the rule gives for 4 GHz.
    tpl::Project p;
    p.frequencies = {4.0};
    p.patternOn = true;
    p.runTime = 50;
    fitOutputWindows(p);
    EXPECT_NEAR(p.patternTo, 49.74, 1e-9);
    // The same project is fitted a second time, from a window already moved for 50 ns, so the rule
    // must also work on its own earlier result.
    p.runTime = 2;
    fitOutputWindows(p);
    EXPECT_NEAR(p.patternTo, 1.74, 1e-9);

    // An empty window becomes the last quarter, at least the last 3 ns.
    tpl::Project empty;
    // 60 lies well inside the run of 115 ns, so it is the missing width that calls for a fit. The
    // last quarter is 28.75 ns, which gives 86.25 to 115.
    empty.sMatrixFrom = 60;
    empty.sMatrixTo = 60;
    fitOutputWindows(empty);
    EXPECT_DOUBLE_EQ(empty.sMatrixFrom, 115 - 28.75);
    EXPECT_DOUBLE_EQ(empty.sMatrixTo, 115);
}

// The note on a window after a change, from the change alone: a fit gives
// one told against the window the user last set, a run time or a window
// set without a fit takes it away, any other change keeps it.
TEST(OutputWindows, ANoteLastsWhileItsFitIsTheWindowsLastChange)
{
    const auto task = [](double runTime, double from, double to) {
        tpl::Project p;
        p.frequencies = {4.0};
        p.runTime = runTime;
        p.sMatrixFrom = from;
        p.sMatrixTo = to;
        return p;
    };
    const WindowFitNote none;
    // The fields are whether the note is shown, the user's own window and the run time it was
    // fitted to: here 100 to 110 ns, moved because the run was cut to 50.
    const WindowFitNote of50{true, 100, 110, 50};
    const struct
    {
        const char *what;
        // A note that is already shown keeps the user's window through a second fit: after 50 and
        // then 20 ns it still tells of 100 to 110. Once the note is gone, the window that stands
        // counts as the user's, so the last row tells of 37.5 to 50.
        WindowFitNote before;
        tpl::Project last;
        std::function<void(tpl::Project &)> change;
        WindowFitNote after;
    } cases[] = {
        {"run time 115 to 50", none, task(115, 100, 110), [](tpl::Project &p) { p.runTime = 50; }, of50},
        {"then 20: fitted again", of50, task(50, 37.5, 50), [](tpl::Project &p) { p.runTime = 20; },
         {true, 100, 110, 20}},
        {"then 150: no fit", of50, task(50, 37.5, 50), [](tpl::Project &p) { p.runTime = 150; }, none},
        {"then 115 back", of50, task(50, 37.5, 50), [](tpl::Project &p) { p.runTime = 115; }, none},
        {"a start typed inside", of50, task(50, 37.5, 50), [](tpl::Project &p) { p.sMatrixFrom = 40; }, none},
        {"a start typed past the end", of50, task(50, 37.5, 50), [](tpl::Project &p) { p.sMatrixFrom = 90; },
         {true, 90, 50, 50}},
        {"the name", of50, task(50, 37.5, 50), [](tpl::Project &p) { p.name = QStringLiteral("iris"); }, of50},
        {"a fit after a note that went", none, task(50, 37.5, 50),
         [](tpl::Project &p) { p.runTime = 20; }, {true, 37.5, 50, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Three states are kept apart: the last task, the task as edited and the task after the
        // fit. Fitting the edited one in place would hide which change was the user's.
        tpl::Project edited = c.last;
        c.change(edited);
        tpl::Project fitted = edited;
        const OutputWindowsFit fit = fitOutputWindows(fitted);
        // The call takes a note for each of the two windows. Both start from the same note here,
        // and just the S-matrix one is judged, as the pattern is not part of these cases.
        const WindowFitNote note = fitNotesAfter({c.before, c.before}, c.last, edited, fitted, fit).sMatrix;
        EXPECT_EQ(note.shown, c.after.shown);
        // The figures of a note that is not shown carry no meaning, so they are compared only when
        // both sides have one.
        if (note.shown && c.after.shown) {
            EXPECT_DOUBLE_EQ(note.userFrom, c.after.userFrom);
            EXPECT_DOUBLE_EQ(note.userTo, c.after.userTo);
            EXPECT_DOUBLE_EQ(note.runTime, c.after.runTime);
        }
    }
}

} // namespace
