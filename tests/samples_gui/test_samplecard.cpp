// The card: the check verdict, the kernel's numbers at the defaults, the
// parameter editor and its pause before the rebuild.
#include "samplespagefixture.h"

#include "designerstylesheet.h"
#include "guitestenvironment.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "registry.h"
#include "usersamples.h"
#include "checkwait.h"
#include "qstringprint.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <optional>
#include <random>

namespace {

// The parameter widget of the card for the key.
QWidget *field(SamplesPage &page, const QString &key)
{
    return page.findChild<QWidget *>("param_" + key);
}

// Moves a parameter one step off its value, as an arrow click does.
void nudge(QWidget *w)
{
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(w))
        spin->stepBy(spin->value() < spin->maximum() ? 1 : -1);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(combo->currentIndex() > 0 ? 0 : 1);
    else if (auto *box = qobject_cast<QCheckBox *>(w))
        box->toggle();
}

// The task's grid and the datasheet of a build, as one text.
QString datasheet(const tpl::samples::Build &b)
{
    QString text = QStringLiteral("%1 %2 %3 %4 %5 %6|")
                       .arg(b.project.xMax)
                       .arg(b.project.yMax)
                       .arg(b.project.delta)
                       .arg(b.project.shapes.size())
                       .arg(b.project.stepCount())
                       .arg(b.project.runTime);
    for (const tpl::samples::InfoRow &row : b.rows)
        text += row.label + '=' + row.value + ';';
    return text;
}

bool waitForRebuild(SamplesPage &page)
{
    auto *debounce = page.findChild<QTimer *>("sampleDebounce");
    return debounce && QTest::qWaitFor([debounce] { return !debounce->isActive(); }, 2000);
}

} // namespace

using SampleCard = SamplesPageTest;

// Every sample the kernel computed: at its defaults the card's grid is the
// grid of that run, and the run's numbers stand under "Computed by kernel".
TEST_F(SampleCard, VerifiedSamplesAtDefaultsShowTheGridAndNumbersOfTheirRun)
{
    const QRegularExpression cardGrid("The task is correct.</b></span> .*, run steps: (\\d+), grid (\\d+) x (\\d+) "
                                      "\\(step ([0-9.]+) mm\\)\\.");
    const QRegularExpression runGrid("^grid (\\d+)x(\\d+), step ([0-9.]+) mm, TIME \\d+ ns, steps (\\d+)$");
    int checked = 0;
    for (const tpl::samples::Sample &s : tpl::samples::all()) {
        const tpl::samples::VerifiedRun *run = tpl::samples::verifiedEntry(s);
        if (!run)
            continue;
        SCOPED_TRACE(s.id.toStdString());
        showSample("b:" + s.id);
        const QRegularExpressionMatch card = cardGrid.match(checkLabel()->text());
        const QRegularExpressionMatch kernel = runGrid.match(run->grid);
        ASSERT_TRUE(card.hasMatch()) << checkLabel()->text().toStdString();
        ASSERT_TRUE(kernel.hasMatch()) << run->grid.toStdString();
        EXPECT_EQ(card.captured(2), kernel.captured(1));
        EXPECT_EQ(card.captured(3), kernel.captured(2));
        EXPECT_EQ(card.captured(4), QString::number(kernel.captured(3).toDouble(), 'g', 4));
        EXPECT_EQ(card.captured(1), kernel.captured(4));
        const tpl::Project &p = page().currentBuild().project;
        EXPECT_EQ(card.captured(2).toLong(), std::lround((p.xMax - p.xMin) / p.delta));

        // Less the word joiners that keep a magnitude such as |S11| on one
        // line: nobody sees them.
        const QString numbers = kernelLabel()->text().remove(QChar(0x2060));
        EXPECT_TRUE(numbers.contains(QStringLiteral("Run %1: %2.").arg(run->date, run->grid)));
        for (const tpl::samples::InfoRow &row : run->rows)
            EXPECT_TRUE(numbers.contains(row.value.toHtmlEscaped())) << row.value.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST_F(SampleCard, ChangedParametersHideTheKernelNumbersUntilDefaultsAreRestored)
{
    const tpl::samples::Sample *sample = nullptr;
    for (const tpl::samples::Sample &s : tpl::samples::all())
        if (tpl::samples::verifiedEntry(s) && !s.params.isEmpty() && s.params.first().kind == 0) {
            sample = &s;
            break;
        }
    ASSERT_NE(sample, nullptr);
    showSample("b:" + sample->id);
    auto *restore = child<QPushButton>("sampleRestore");
    const QString atDefaults = kernelLabel()->text();
    EXPECT_FALSE(restore->isEnabled());

    auto *spin = qobject_cast<QDoubleSpinBox *>(field(page(), sample->params.first().key));
    ASSERT_NE(spin, nullptr);
    const double initial = spin->value();
    nudge(spin);
    ASSERT_TRUE(waitForRebuild(page()));
    EXPECT_TRUE(kernelLabel()->text().contains("Parameters changed — the kernel numbers refer to the defaults."));
    EXPECT_TRUE(restore->isEnabled());

    restore->click();
    EXPECT_EQ(kernelLabel()->text(), atDefaults);
    EXPECT_FALSE(restore->isEnabled());
    spin = qobject_cast<QDoubleSpinBox *>(field(page(), sample->params.first().key));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), initial);
}

// A field of each kind reaches the built task, once, after the pause.
TEST_F(SampleCard, EditsRebuildOnceAfterThePause)
{
    for (int kind = 0; kind < 4; ++kind) {
        const tpl::samples::Sample *sample = nullptr;
        QString key;
        for (const tpl::samples::Sample &s : tpl::samples::all())
            for (const tpl::samples::Param &p : s.params)
                if (!sample && p.kind == kind) {
                    sample = &s;
                    key = p.key;
                }
        ASSERT_NE(sample, nullptr) << kind;
        SCOPED_TRACE((sample->id + " " + key).toStdString());
        showSample("b:" + sample->id);
        const QString before = datasheet(page().currentBuild());
        QWidget *w = field(page(), key);
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < 5; ++i)
            nudge(w);
        // Five quick changes: the card still shows the defaults' build.
        EXPECT_TRUE(page().findChild<QTimer *>("sampleDebounce")->isActive());
        EXPECT_EQ(datasheet(page().currentBuild()), before);
        ASSERT_TRUE(waitForRebuild(page()));
        EXPECT_FALSE(tpl::samples::isDefault(*sample, page().currentValues()));
        EXPECT_EQ(datasheet(page().currentBuild()),
                  datasheet(tpl::samples::build(*sample, page().currentValues())));
    }
}

TEST_F(SampleCard, OwnSampleHasNoParametersAndOffersDelete)
{
    const tpl::samples::Sample *wg = tpl::samples::find("wg_section");
    ASSERT_NE(wg, nullptr);
    tpl::Project project = tpl::samples::build(*wg, {}).project;
    project.description = "First line\nsecond <line>";
    QString folder;
    ASSERT_TRUE(tpl::samples::saveAsSample("Mine", "My summary", project, {}, &folder).ok);
    page().reload();
    sections()->setCurrentRow(sectionRow("user"));
    ASSERT_EQ(galleryKeys(), QStringList{"u:" + folder});

    bool parametersShown = false;
    for (QGroupBox *group : page().findChildren<QGroupBox *>())
        if (group->title() == "Parameters")
            parametersShown = !group->isHidden();
    EXPECT_FALSE(parametersShown);
    EXPECT_FALSE(child<QPushButton>("sampleDelete")->isHidden());
    EXPECT_FALSE(child<QPushButton>("sampleRestore")->isEnabled());
    EXPECT_EQ(child<QLabel>("sampleTitle")->text(), "Mine");
    EXPECT_TRUE(kernelLabel()->text().contains("does not compute your own samples"));
    QString setup;
    for (QGroupBox *group : page().findChildren<QGroupBox *>())
        if (group->title() == "Problem setup")
            setup = group->findChild<QLabel *>()->text();
    EXPECT_TRUE(setup.endsWith("<p style='margin:0;'>First line<br>second &lt;line&gt;</p>")) << setup.toStdString();
}

TEST_F(SampleCard, BuiltInSampleShowsNoDeleteAndItsKernelInTheSummary)
{
    for (const tpl::samples::Sample &s : tpl::samples::all()) {
        showSample("b:" + s.id);
        EXPECT_TRUE(child<QPushButton>("sampleDelete")->isHidden());
        QString category;
        for (const tpl::samples::Category &c : tpl::samples::categories())
            if (c.id == s.category)
                category = c.title;
        const QString kernel = s.kernel == 1 ? "kernel plavex_x (X-mode)" : "kernel plavex_h (H-mode)";
        const QLabel *summary = nullptr;
        for (QLabel *label : page().findChildren<QLabel *>())
            if (label->property("mute").toBool() && label->text().contains("  ·  "))
                summary = label;
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->text(), QStringLiteral("%1  ·  %2  ·  %3").arg(category, kernel, s.source));
    }
}

TEST_F(SampleCard, TaskWithErrorsCannotBeSavedAndListsEachError)
{
    const tpl::samples::Sample *wg = tpl::samples::find("wg_section");
    ASSERT_NE(wg, nullptr);
    tpl::Project project = tpl::samples::build(*wg, {}).project;
    project.sMatrixTo = project.runTime + 50;
    QString folder;
    ASSERT_TRUE(tpl::samples::saveAsSample("Broken", "", project, {}, &folder).ok);
    page().reload();
    sections()->setCurrentRow(sectionRow("user"));
    ASSERT_EQ(galleryKeys(), QStringList{"u:" + folder});

    const tpl::Issues issues = tpl::checkProject(page().currentBuild().project);
    ASSERT_FALSE(issues.errors.isEmpty());
    ASSERT_TRUE(waitForCheck(page().cardCheck()));
    EXPECT_FALSE(child<QPushButton>("sampleSave")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("sampleOpen")->isEnabled());
    QString expected = "<span style='color:#ff6b6b;'><b>The kernel will not accept this task:</b></span><br>";
    for (const QString &e : issues.errors)
        expected += "• " + e.toHtmlEscaped() + "<br>";
    EXPECT_TRUE(checkLabel()->text().startsWith(expected)) << checkLabel()->text().toStdString();
    EXPECT_EQ(checkLabel()->text().contains("Good to know:"), !issues.warnings.isEmpty());
}

// A parameter changed while the Check of the card's task is held: the card
// keeps the verdict it showed, marked as being checked again, the next
// change is taken at once, and what it shows at last is what a fresh card
// shows for the parameters as they are then, not the verdict of the values
// on the way (each length gives its own grid).
TEST_F(SampleCard, AChangeDuringAHeldCheckKeepsTheLastVerdictMarkedThenShowsWhatAFreshCardShowsForTheLastParameters)
{
    const tpl::samples::Sample *wg = tpl::samples::find("wg_section");
    ASSERT_NE(wg, nullptr);
    ASSERT_FALSE(wg->params.isEmpty());
    showSample("b:" + wg->id);
    ASSERT_TRUE(waitForCheck(page().cardCheck()));
    const QString atStart = checkLabel()->text();
    QWidget *w = field(page(), wg->params.first().key);
    ASSERT_NE(w, nullptr);

    CheckHold hold;
    nudge(w);
    ASSERT_TRUE(waitForRebuild(page()));
    ASSERT_TRUE(hold.waitHeld());
    const QString held = child<QLabel>("sampleCheck")->text();
    EXPECT_TRUE(held.startsWith(QStringLiteral("<span style='color:#9fb0c8;'><b>Checking…</b></span>")))
        << held.toStdString();
    EXPECT_FALSE(held.contains(QStringLiteral("The task is correct."))) << held.toStdString();
    // The grid of the verdict on show stays readable, in grey.
    const QRegularExpression grid(QStringLiteral("grid \\d+ x \\d+"));
    ASSERT_TRUE(grid.match(atStart).hasMatch()) << atStart.toStdString();
    EXPECT_TRUE(held.contains(grid.match(atStart).captured())) << held.toStdString();
    const tpl::samples::Values first = page().currentValues();
    nudge(w);
    ASSERT_TRUE(waitForRebuild(page()));
    EXPECT_NE(page().currentValues(), first) << "the change waited for the Check";
    EXPECT_TRUE(QTest::qWaitFor([&] { return hold.stopped() >= 1; }, 10000));
    EXPECT_EQ(child<QLabel>("sampleCheck")->text(), held) << "the same verdict stays marked";

    hold.release();
    const QString shown = checkLabel()->text();
    SamplesPage fresh;
    fresh.resize(page().size());
    fresh.showView(page().view());
    ASSERT_EQ(fresh.currentValues(), page().currentValues());
    ASSERT_TRUE(waitForCheck(fresh.cardCheck()));
    EXPECT_EQ(shown, fresh.findChild<QLabel *>(QStringLiteral("sampleCheck"))->text());
    EXPECT_NE(shown, atStart);
}

// A seeded walk of parameter steps, held and released Checks and waits of
// every length: after each step the card shows either the verdict of the
// task it holds (its grid) or, while that task's Check runs, the last
// verdict marked as being checked again, at no less than its height.
TEST_F(SampleCard, TheCheckLabelShowsTheCurrentGridOrTheLastVerdictMarkedAtItsHeight)
{
    page().show();
    showSample(QStringLiteral("b:wg_section"));
    ASSERT_TRUE(waitForCheck(page().cardCheck()));
    auto *length = qobject_cast<QDoubleSpinBox *>(field(page(), QStringLiteral("len")));
    ASSERT_NE(length, nullptr);
    QLabel *label = child<QLabel>("sampleCheck");
    const QString marker = QStringLiteral("<span style='color:#9fb0c8;'><b>Checking…</b></span>");
    std::mt19937 random(20261218);
    std::optional<CheckHold> hold;
    int verdictHeight = label->height();
    int marked = 0;
    int verdicts = 0;
    for (int step = 0; step < 40; ++step) {
        switch (random() % 5) {
        case 0:
            length->stepBy(random() % 2 ? 1 : -1);
            ASSERT_TRUE(waitForRebuild(page()));
            break;
        case 1:
            if (!hold)
                hold.emplace();
            break;
        case 2:
            hold.reset();
            break;
        case 3:
            QTest::qWait(int(random() % 200));
            break;
        default:
            if (!hold) {
                ASSERT_TRUE(waitForCheck(page().cardCheck()));
            }
            break;
        }
        QApplication::processEvents();
        const QString shown = label->text();
        if (page().cardCheck()->verdict()) {
            ++verdicts;
            const tpl::Project &p = page().currentBuild().project;
            const QString grid = QStringLiteral("grid %1 x %2")
                                     .arg(std::lround((p.xMax - p.xMin) / p.delta))
                                     .arg(std::lround((p.yMax - p.yMin) / p.delta));
            ASSERT_TRUE(shown.contains(grid)) << "step " << step << ": " << shown.toStdString();
            ASSERT_FALSE(shown.startsWith(marker)) << "step " << step;
            verdictHeight = label->height();
        } else {
            ++marked;
            ASSERT_TRUE(shown.startsWith(marker)) << "step " << step << ": " << shown.toStdString();
            ASSERT_GE(label->height(), verdictHeight) << "step " << step;
        }
    }
    hold.reset();
    EXPECT_GT(marked, 3);
    EXPECT_GT(verdicts, 3);
}

// The card scrolled to its bottom, a parameter stepped with its arrow while
// the Check is held: nothing moves under the pointer, neither while the
// Check runs nor when its verdict (of the same height) comes.
class SamplesPageInLanguage : public SamplesPageTest, public ::testing::WithParamInterface<bool>
{
protected:
    SamplesPageInLanguage() : SamplesPageTest(GetParam()) {}
};
using CardInPlace = SamplesPageInLanguage;

TEST_P(CardInPlace, TheSteppedFieldAndTheCheckLabelKeepTheirPlaceWhileTheCheckRuns)
{
    const QString previous = qApp->styleSheet();
    qApp->setStyleSheet(designerStyleSheet());
    // Tall enough to show the parameters with the card scrolled to its
    // bottom, which the datasheet groups below keep out of reach.
    page().resize(1300, 1200);
    page().show();
    showSample(QStringLiteral("b:wg_section"));
    auto *spin = qobject_cast<QDoubleSpinBox *>(field(page(), QStringLiteral("len")));
    ASSERT_NE(spin, nullptr);
    // Off the defaults first: the kernel's numbers then give way to their
    // note once, which is no part of the Check.
    nudge(spin);
    ASSERT_TRUE(waitForRebuild(page()));
    ASSERT_TRUE(waitForCheck(page().cardCheck()));
    auto *scroll = page().findChild<QScrollArea *>();
    QWidget *card = scroll->widget();
    ASSERT_TRUE(QTest::qWaitFor([card] { return card->height() == card->heightForWidth(card->width()); }, 2000));
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the card must scroll";
    bar->setValue(bar->maximum());
    QLabel *label = child<QLabel>("sampleCheck");
    const auto place = [&] { return QRect(spin->mapTo(scroll->viewport(), QPoint()), spin->size()); };
    ASSERT_TRUE(scroll->viewport()->rect().contains(place())) << "the field is on show at the bottom";
    const QRect fieldBefore = place();
    const int labelBefore = label->height();
    const QString verdictBefore = label->text();

    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.frame = true;
    const QPoint up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin).center();
    CheckHold hold;
    QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    ASSERT_TRUE(waitForRebuild(page()));
    ASSERT_TRUE(hold.waitHeld());
    QApplication::processEvents();
    EXPECT_EQ(label->height(), labelBefore);
    EXPECT_EQ(place(), fieldBefore);
    EXPECT_EQ(bar->value(), bar->maximum());

    hold.release();
    ASSERT_TRUE(waitForCheck(page().cardCheck()));
    QApplication::processEvents();
    EXPECT_NE(label->text(), verdictBefore) << "a new verdict came";
    EXPECT_EQ(label->height(), labelBefore);
    EXPECT_EQ(place(), fieldBefore);
    page().hide();
    qApp->setStyleSheet(previous);
}

INSTANTIATE_TEST_SUITE_P(Languages, CardInPlace, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "English" : "Russian"; });

// Pictures of the page with a card, for a person to look at.
using SamplesPagePicture = SamplesPageInLanguage;

TEST_P(SamplesPagePicture, PageWithACard)
{
    const QString previous = qApp->styleSheet();
    qApp->setStyleSheet(designerStyleSheet());
    page().show();
    const QString suffix = GetParam() ? "_en.png" : "_ru.png";
    showSample("b:wg_filter");
    while (page().findChild<QTimer *>("sampleThumbnails")->isActive())
        page().renderPendingThumbnails();
    // The scroll area settles the card's height a few turns later.
    QWidget *card = page().findChild<QScrollArea *>()->widget();
    EXPECT_TRUE(QTest::qWaitFor([card] { return card->height() == card->heightForWidth(card->width()); }, 2000));
    saveScreenshot(&page(), "samples_page" + suffix);
    saveScreenshot(card, "samples_card" + suffix);
    search()->setText("zzqx");
    saveScreenshot(&page(), "samples_nothing" + suffix);
    search()->clear();
    sections()->setCurrentRow(sectionRow("user"));
    saveScreenshot(&page(), "samples_mine" + suffix);
    EXPECT_EQ(gallery()->count(), 0);
    page().hide();
    qApp->setStyleSheet(previous);
}

INSTANTIATE_TEST_SUITE_P(Languages, SamplesPagePicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "en" : "ru"; });
