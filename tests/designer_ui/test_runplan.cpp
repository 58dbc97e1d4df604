/*
 * Checks how a project's variants, excited ports, frequencies and rotation angles turn into run
 * steps, and what the run plan page shows and writes for them. The first tests call plain
 * functions on projects built by hand. The page tests then hand a project to a real RunPlanPage by
 * address, work its widgets by object name and read the outcome from that same project, with
 * signal spies counting the announced edits. The last test draws the page under the designer's
 * style sheet and inspects the pixels.
 */
#include "canvasfixtures.h"
#include "designerstylesheet.h"
#include "language.h"
#include "modelnames.h"
#include "runplanpage.h"
#include "runplantexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The language is a global switch, so TearDown turns English off again, and a test that goes over
// to Russian halfway needs no clean-up of its own.
class RunPlan : public ::testing::Test
{
protected:
    void SetUp() override { setEnglish(true); }
    void TearDown() override { setEnglish(false); }
};

tpl::Port port(int id, const QString &name)
{
    tpl::Port p;
    p.id = id;
    p.name = name;
    return p;
}

// Ids 11 to 13 are not the port numbers: texts number ports by position, so id 12 reads as port 2,
// while excitedPorts stores ids. The expected values depend on both.
tpl::Project threePorts()
{
    tpl::Project p;
    p.ports = {port(11, QStringLiteral("In")), port(12, QStringLiteral("Out")),
               port(13, QStringLiteral("Side"))};
    return p;
}

// A waveguide wall, an absorber and a dielectric cylinder.
tpl::Project wallAbsorberCylinder()
{
    // Ids follow list order, so in the page tests row 0 is shape 1 and row 2 is shape 3.
    tpl::Project p;
    p.shapes.append(rectShape(1, QStringLiteral("Wall"), 0, 0, 100, 5));
    tpl::Shape absorber = rectShape(2, QStringLiteral("Load"), 100, 0, 120, 40);
    absorber.material = 2;
    p.shapes.append(absorber);
    tpl::Shape cylinder = circleShape(3, QStringLiteral("Cylinder"), QPointF(50, 30), 10);
    cylinder.material = 3;
    cylinder.eps = 4;
    p.shapes.append(cylinder);
    p.ports = {port(4, QStringLiteral("Wave"))};
    return p;
}

// With count 0 the field last is not looked at.
struct AngleCase
{
    double from, to, step;
    int count;
    double last;
};

// From 0 to 720 by 0.1 would be 7201 angles; the cap keeps 400, and 399 x 0.1 = 39.9 is the last.
// Equal ends give one angle, while an end below the start gives an empty list, not a descending
// one.
TEST_F(RunPlan, AngleListsStopAtTheEndOrAtFourHundredAndAreRounded)
{
    const AngleCase cases[] = {
        {0, 10, 3, 4, 9},      // the last step would pass the end
        {0, 9, 3, 4, 9},       // the end itself is taken
        {0, 1, 0.1, 11, 1.0},  // repeated 0.1 misses 1.0 but the tolerance lets it in
        {0, 720, 0.1, 400, 39.9},
        {-90, 90, 45, 5, 90},
        {10, 10, 5, 1, 10},
        {10, 0, 5, 0, 0},      // "to" below "from"
    };
    for (const AngleCase &c : cases) {
        const QList<double> angles = sweepAngles(c.from, c.to, c.step);
        ASSERT_EQ(angles.size(), c.count) << c.from << ".." << c.to << " by " << c.step;
        // last() needs a list that is not empty, so the reversed range ends here.
        if (c.count == 0)
            continue;
        EXPECT_EQ(angles.last(), c.last);
        for (const double a : angles)
            EXPECT_EQ(a, std::round(a * 1000) / 1000);
    }
    // Rounded, not merely close: 0.1 added three times is 0.30000000000000004.
    EXPECT_EQ(sweepAngles(0, 1, 0.1).at(3), 0.3);
}

// Both time estimates fit about 14 seconds a step: 40 steps take 560 s, or 9.3 min, and one step
// 0.2 min. The separate tasks are variants times excitations, 2 x 2 = 4; frequencies do not add to
// them.
TEST_F(RunPlan, SummaryCountsStepsEstimatesTimeAndWarnsAboveTwoHundred)
{
    tpl::Project p = threePorts();
    p.variants = {tpl::Variant(), tpl::Variant()};
    p.excitedPorts = {11, 12};
    for (int i = 0; i < 10; ++i)
        p.frequencies.append(1.0 + i);
    StyledText s = runPlanSummary(p);
    EXPECT_EQ(s.text, QStringLiteral(
        "Run steps: 2 variants x 2 excitations x 10 frequencies = 40.  Roughly 9.3 min of "
        "computation for a 240x80 grid and a 1 mm step.\nWithout this page the same data would "
        "need 4 separate tasks and 4 launches."));
    EXPECT_EQ(s.style, QStringLiteral("color:#9fb0c8;"));

    // Empty lists of variants, excitations and frequencies count as one each, so an untouched
    // project is one step and the sentence about separate tasks is left out.
    tpl::Project one;
    s = runPlanSummary(one);
    EXPECT_EQ(s.text, QStringLiteral("Run steps: 1 variants x 1 excitations x 1 frequencies = 1.  "
                                     "Roughly 0.2 min of computation for a 240x80 grid and a 1 mm "
                                     "step."));

    tpl::Project many;
    // 1 x 1 x 200 = 200 steps keeps the normal colour, and the 201st turns it amber. Equal
    // frequencies are counted one by one, not merged.
    many.frequencies = QList<double>(200, 1.0);
    EXPECT_EQ(runPlanSummary(many).style, QStringLiteral("color:#9fb0c8;"));
    many.frequencies.append(1.0);
    EXPECT_EQ(runPlanSummary(many).style, QStringLiteral("color:#e3b341;"));

    setEnglish(false);
    EXPECT_TRUE(runPlanSummary(p).text.startsWith(
        QStringLiteral("Шагов расчёта: 2 варианта x 2 возбуждения x 10 частот = 40.")));
}

// In S12 the second digit is the excited port, so exciting one port yields one matrix column: port
// 2 of three gives S12, S22, S32.
TEST_F(RunPlan, PortRowsAndNoteListTheMatrixColumnsTheyYield)
{
    tpl::Project p = threePorts();
    EXPECT_EQ(excitationRowText(p, p.ports.at(1)),
              QStringLiteral("S12, S22, S32   —   excite port 2 \"Out\""));

    p.excitedPorts = {12};
    StyledText note = excitationNote(p);
    EXPECT_EQ(note.text, QStringLiteral("Result: S12, S22, S32. The other columns will stay empty."));
    EXPECT_EQ(note.style, QStringLiteral("color:#e3b341;"));

    // Three excited ports give 3 x 3 = 9 entries, listed column by column, and the note turns from
    // amber to green.
    p.excitedPorts = {11, 12, 13};
    note = excitationNote(p);
    EXPECT_EQ(note.text, QStringLiteral("Result: S11, S21, S31, S12, S22, S32, S13, S23, S33. "
                                        "This is the full matrix."));
    EXPECT_EQ(note.style, QStringLiteral("color:#5ce08a;"));

    // Two-digit port numbers run together.
    tpl::Project wide;
    for (int i = 1; i <= 12; ++i)
        wide.ports.append(port(i, QString::number(i)));
    EXPECT_TRUE(excitationRowText(wide, wide.ports.last()).startsWith(QStringLiteral("S112, S212")));

    setEnglish(false);
    EXPECT_EQ(excitationRowText(p, p.ports.at(0)),
              QStringLiteral("S11, S21, S31   —   возбудить вход 1 «In»"));
}

// 0 to 180 degrees by 5 gives 180 / 5 + 1 = 37 angles, and the reference step makes 38. Shape 2 is
// left out because its material makes it an absorber.
TEST_F(RunPlan, FirstSwitchOnTurnsEveryShapeButAbsorbersByThirtySevenAngles)
{
    tpl::Project p = wallAbsorberCylinder();
    applyFirstSweepDefaults(p);
    EXPECT_EQ(p.rotatedShapes, QList<int>({1, 3}));
    ASSERT_EQ(p.angles.size(), 37);
    EXPECT_EQ(p.angles.last(), 180.0);
    EXPECT_TRUE(p.referenceStep && p.autoPivot && p.rotationOn);
    EXPECT_EQ(p.stepCount(), 38);

    StyledText status = rotationStatus(p);
    EXPECT_EQ(status.text, QStringLiteral(
        "Rotating: «Wall», «Cylinder». There will be 38 step(s): 37 angles + reference step "
        "without the object. Geometry variants are disabled for this time."));
    EXPECT_EQ(status.style, QStringLiteral("color:#5ce08a;"));

    // A sweep wants one excited port and one frequency, so these lists bring two complaints.
    // Entries are counted as they stand: id 5 names no port of this project, yet the text says 2.
    p.excitedPorts = {4, 5};
    p.frequencies = {1, 2, 3};
    status = rotationStatus(p);
    EXPECT_TRUE(status.text.endsWith(QStringLiteral(
        "\nTo save the task: in \"Port excitation\" on the left leave one port ticked (now 2); on "
        "the \"Run\" tab leave one frequency (now 3).")));
    EXPECT_EQ(status.style, QStringLiteral("color:#e3b341;"));
    EXPECT_EQ(excitationNote(p).text, QStringLiteral("Object rotation: leave ONE port ticked (now 2)."));
    EXPECT_TRUE(runPlanSummary(p).text.startsWith(
        QStringLiteral("Run steps: 38 (object rotation: 37 angles + reference step).")));

    // Nothing to turn and no angles: no prefix, both problems, the plain count.
    p.rotatedShapes.clear();
    p.angles.clear();
    // Empty port and frequency lists bring no complaint; the two problems reported come from the
    // missing shapes and angles.
    p.excitedPorts.clear();
    p.frequencies.clear();
    status = rotationStatus(p);
    EXPECT_EQ(status.text, QStringLiteral(
        "There will be 1 step(s): 0 angles + reference step without the object. Geometry variants "
        "are disabled for this time.\nTo save the task: tick the shapes that rotate in the list "
        "above; the \"to\" angle must not be less than the \"from\" angle."));
}

TEST_F(RunPlan, VariantRowsNameTheMissingShapesAndFlagAnEmptyOne)
{
    tpl::Project p = wallAbsorberCylinder();
    tpl::Variant v;
    v.name = QStringLiteral("Empty");
    v.suffix = QStringLiteral("wg");
    // Starts as true, so the false checked below must have been written by variantRowText.
    bool empty = true;
    EXPECT_EQ(variantRowText(p, v, &empty), QStringLiteral("Empty  [wg]\nall geometry"));
    EXPECT_FALSE(empty);
    v.disabledShapes = {3, 99};  // 99 names no shape and plays no part
    EXPECT_EQ(variantRowText(p, v, &empty), QStringLiteral("Empty  [wg]\nwithout: Cylinder"));
    // These are all the ids in the project, so the row reports an empty variant instead of listing
    // names.
    v.disabledShapes = {1, 2, 3};
    EXPECT_EQ(variantRowText(p, v, &empty), QStringLiteral("Empty  [wg]\nEMPTY: no shapes at all"));
    EXPECT_TRUE(empty);
}

// The real page, driven through its widgets.
class RunPlanPageTest : public RunPlan
{
protected:
    // Object names are the link between the page and these tests, so renaming a widget there means
    // renaming it here. EXPECT_NE stands in for ASSERT_NE, which cannot be used in a function that
    // returns a value.
    template <typename T>
    T *child(const char *name)
    {
        T *w = page.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Changing the check state in code raises the same item signal as a click, so the page's own
    // handler runs.
    void tick(const char *list, int row, bool on)
    {
        child<QListWidget>(list)->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // Members are built before SetUp runs, so the page exists before English is switched on; its
    // texts are read after setProject has filled them.
    RunPlanPage page;
    tpl::Project project = wallAbsorberCylinder();
};

// With no project to write to, the handlers have to return before they announce an edit; -1 stands
// for no current variant.
TEST_F(RunPlanPageTest, WithoutAProjectNothingHappens)
{
    QSignalSpy before(&page, &RunPlanPage::aboutToEdit);
    child<QPushButton>("addVariant")->click();
    child<QPushButton>("variantPreset")->click();
    child<QCheckBox>("sweepOn")->setChecked(true);
    page.refresh();
    EXPECT_EQ(before.count(), 0);
    EXPECT_EQ(page.currentVariant(), -1);
    EXPECT_EQ(child<QListWidget>("variantList")->count(), 0);
}

TEST_F(RunPlanPageTest, TickingPortsWritesTheExcitationAroundOneSnapshot)
{
    project.ports = threePorts().ports;
    project.frequencies = {1, 2};
    page.setProject(&project);
    auto *list = child<QListWidget>("excitationList");
    ASSERT_EQ(list->count(), 3);
    // Each row carries its port id, and that id, not the row number, goes into excitedPorts.
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), 13);

    QSignalSpy before(&page, &RunPlanPage::aboutToEdit);
    QSignalSpy after(&page, &RunPlanPage::edited);
    tick("excitationList", 2, true);
    tick("excitationList", 0, true);
    EXPECT_EQ(project.excitedPorts, QList<int>({11, 13}));  // row order, not tick order
    // One pair of signals per tick, so a listener that takes a snapshot on aboutToEdit gets one
    // for each change.
    EXPECT_EQ(before.count(), 2);
    EXPECT_EQ(after.count(), 2);
    EXPECT_EQ(child<QLabel>("excitationNote")->text(),
              QStringLiteral("Result: S11, S21, S31, S13, S23, S33. The other columns will stay empty."));
    EXPECT_TRUE(child<QLabel>("runSummary")->text().startsWith(
        QStringLiteral("Run steps: 1 variants x 2 excitations x 2 frequencies = 4.")));

    // A refresh writes the ticks back without reaching the handler.
    page.refresh();
    EXPECT_EQ(before.count(), 2);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
}

// The blocks build on each other: each starts from the variants and the current row the one before
// left behind.
TEST_F(RunPlanPageTest, VariantsAreAddedRenamedTickedDeletedAndPreset)
{
    page.setProject(&project);
    EXPECT_FALSE(child<QPushButton>("deleteVariant")->isEnabled());
    EXPECT_EQ(child<QLabel>("variantNote")->text(),
              QStringLiteral("No variants: the task will be computed once, with all the drawn geometry."));

    child<QPushButton>("addVariant")->click();
    child<QPushButton>("addVariant")->click();
    ASSERT_EQ(project.variants.size(), 2);
    EXPECT_EQ(project.variants.at(1).name, QStringLiteral("Variant 2"));
    EXPECT_EQ(project.variants.at(1).suffix, QStringLiteral("v2"));
    EXPECT_EQ(page.currentVariant(), 1);
    auto *shapes = child<QListWidget>("variantShapes");
    ASSERT_EQ(shapes->count(), 3);
    EXPECT_EQ(shapes->item(2)->text(), tpl::materialName(3) + QStringLiteral(" — Cylinder"));

    // A tick means the shape belongs to the variant, so unticking adds its id to disabledShapes of
    // the current variant.
    tick("variantShapes", 2, false);
    EXPECT_EQ(project.variants.at(1).disabledShapes, QList<int>({3}));

    // Return without a change still makes one undo snapshot.
    QSignalSpy before(&page, &RunPlanPage::aboutToEdit);
    auto *name = child<QLineEdit>("variantName");
    // setText does not raise editingFinished, so the test emits it as Return would. The first
    // emission stores the name, the second finds it unchanged.
    name->setText(QStringLiteral("Bare"));
    emit name->editingFinished();
    emit name->editingFinished();
    EXPECT_EQ(before.count(), 2);
    EXPECT_EQ(project.variants.at(1).name, QStringLiteral("Bare"));
    EXPECT_EQ(child<QListWidget>("variantList")->item(1)->text(),
              QStringLiteral("Bare  [v2]\nwithout: Cylinder"));
    EXPECT_EQ(page.currentVariant(), 1);

    // Deleting the last row makes row 0 current.
    child<QPushButton>("deleteVariant")->click();
    ASSERT_EQ(project.variants.size(), 1);
    EXPECT_EQ(page.currentVariant(), 0);
    EXPECT_EQ(name->text(), QStringLiteral("Variant 1"));

    // The preset replaces the list instead of adding to it: "Variant 1" gives way to one variant
    // without the dielectric cylinder and one with all shapes. The absorber stays in both.
    child<QPushButton>("variantPreset")->click();
    ASSERT_EQ(project.variants.size(), 2);
    EXPECT_EQ(project.variants.at(0).suffix, QStringLiteral("wg"));
    EXPECT_EQ(project.variants.at(0).disabledShapes, QList<int>({3}));
    EXPECT_EQ(project.variants.at(1).name, QStringLiteral("Filled"));
    EXPECT_TRUE(project.variants.at(1).disabledShapes.isEmpty());
    EXPECT_EQ(page.currentVariant(), 0);
    EXPECT_EQ(shapes->item(2)->checkState(), Qt::Unchecked);
}

TEST_F(RunPlanPageTest, SweepSwitchOnFillsDefaultsAndTheFieldsRebuildTheAngles)
{
    // This variant has to survive the sweep: its group is disabled and the step count ignores it,
    // but it stays in the project.
    project.variants = {tpl::Variant()};
    page.setProject(&project);
    EXPECT_EQ(child<QLabel>("sweepStatus")->text(), QStringLiteral("Off: the object stays in place."));
    EXPECT_FALSE(child<QListWidget>("sweepShapes")->isEnabled());

    QSignalSpy before(&page, &RunPlanPage::aboutToEdit);
    child<QCheckBox>("sweepOn")->setChecked(true);
    // Shapes, angles and flags change together under a single announcement, so a listener sees one
    // edit.
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(project.rotatedShapes, QList<int>({1, 3}));
    EXPECT_EQ(project.stepCount(), 38);
    EXPECT_FALSE(child<QGroupBox>("variantsGroup")->isEnabled());
    EXPECT_EQ(project.variants.size(), 1);
    EXPECT_FALSE(child<QDoubleSpinBox>("sweepPivotX")->isEnabled());
    EXPECT_EQ(child<QLabel>("sweepStatus")->styleSheet(), QStringLiteral("color:#5ce08a;"));
    EXPECT_TRUE(child<QLabel>("runSummary")->text().startsWith(
        QStringLiteral("Run steps: 38 (object rotation: 37 angles + reference step).")));

    // Unticking auto pivot keeps the axis at the object's centre.
    const QPointF centre = project.rotationPivot();
    child<QCheckBox>("sweepAutoPivot")->setChecked(false);
    EXPECT_FALSE(project.autoPivot);
    EXPECT_EQ(project.pivot, centre);
    EXPECT_TRUE(child<QDoubleSpinBox>("sweepPivotX")->isEnabled());
    child<QDoubleSpinBox>("sweepPivotX")->setValue(7.5);
    EXPECT_EQ(project.pivot, QPointF(7.5, centre.y()));

    child<QDoubleSpinBox>("sweepStep")->setValue(0.1);
    child<QDoubleSpinBox>("sweepTo")->setValue(720);
    EXPECT_EQ(project.angles.size(), 400);
    child<QDoubleSpinBox>("sweepTo")->setValue(1);
    EXPECT_EQ(project.angles.size(), 11);

    // "to" below "from": no angles, the sweep stops counting, amber status.
    child<QDoubleSpinBox>("sweepFrom")->setValue(5);
    EXPECT_TRUE(project.angles.isEmpty());
    EXPECT_EQ(project.stepCount(), 1);
    EXPECT_EQ(child<QLabel>("sweepStatus")->styleSheet(), QStringLiteral("color:#e3b341;"));

    // Without angles the fields show 0, 180 and 5 again. Switching off keeps
    // the set-up; switching on again restores it.
    EXPECT_EQ(child<QDoubleSpinBox>("sweepFrom")->value(), 0.0);
    EXPECT_EQ(child<QDoubleSpinBox>("sweepStep")->value(), 5.0);
    // 0 to 45 by 5 gives 10 angles. Finding 10 again after off and on, not 37, shows that the
    // first-time defaults are not applied over an existing sweep.
    child<QDoubleSpinBox>("sweepTo")->setValue(45);
    child<QCheckBox>("sweepOn")->setChecked(false);
    EXPECT_TRUE(child<QGroupBox>("variantsGroup")->isEnabled());
    EXPECT_EQ(project.rotatedShapes, QList<int>({1, 3}));
    child<QCheckBox>("sweepOn")->setChecked(true);
    EXPECT_EQ(project.angles.size(), 10);
    EXPECT_EQ(project.angles.last(), 45.0);
}

TEST_F(RunPlanPageTest, AnUnevenAngleListIsShownThenRebuiltOnTheNextChange)
{
    project.rotationOn = true;
    project.rotatedShapes = {3};
    // The step field takes the first gap, 15, although the second is 30. The next edit, even one
    // of the shapes, rebuilds the angles from the fields 0, 45 and 15, which brings in 30.
    project.angles = {0, 15, 45};
    page.setProject(&project);
    EXPECT_EQ(child<QDoubleSpinBox>("sweepFrom")->value(), 0.0);
    EXPECT_EQ(child<QDoubleSpinBox>("sweepTo")->value(), 45.0);
    EXPECT_EQ(child<QDoubleSpinBox>("sweepStep")->value(), 15.0);
    tick("sweepShapes", 0, true);
    EXPECT_EQ(project.rotatedShapes, QList<int>({1, 3}));
    EXPECT_EQ(project.angles, QList<double>({0, 15, 30, 45}));
}

} // namespace

// The check boxes of the port, shape and variant lists under the designer's
// style sheet: an unticked box shows its border, a ticked one is filled, and
// neither covers the row's text.
TEST_F(RunPlan, CheckListsShowTheirBoxesBesideTheText)
{
    qApp->setStyleSheet(designerStyleSheet());
    tpl::Project p = threePorts();
    p.excitedPorts = {12};
    RunPlanPage page;
    page.setProject(&p);
    page.resize(900, 700);
    page.show();
    // Lets the show and layout events through before row positions and pixels are read.
    QCoreApplication::processEvents();
    for (const char *name : {"excitationList", "sweepShapes", "variantShapes"}) {
        auto *list = page.findChild<QListWidget *>(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->property("checks").toBool(), true) << name;
    }
    auto *list = page.findChild<QListWidget *>(QStringLiteral("excitationList"));
    ASSERT_EQ(list->count(), 3);
    // visualItemRect gives viewport coordinates, so the viewport is grabbed without the list's
    // frame. Cutting the row to the image keeps pixelColor within bounds.
    const QImage image = list->viewport()->grab().toImage();
    const QColor border(0x24, 0x30, 0x49);
    const QColor ticked(0x34, 0xe3, 0xc4);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRect r = list->visualItemRect(list->item(row)) & image.rect();
        if (r.height() < 10)
            continue; // scrolled out of the view
        const bool on = list->item(row)->checkState() == Qt::Checked;
        EXPECT_EQ(on, row == 1);
        // The box: pixels of its border or its fill; the text: light pixels.
        int boxPixels = 0, boxRight = -1, textLeft = image.width();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The colour must match exactly and lie in the row's first 40 pixels to count as
                // box. The ticked fill has a lightness of (227 + 52) / 2 = 139, below the limit of
                // 170, so it is not taken for text.
                if (c == (on ? ticked : border) && x < r.left() + 40) {
                    ++boxPixels;
                    boxRight = std::max(boxRight, x);
                } else if (c.lightness() > 170) {
                    textLeft = std::min(textLeft, x);
                }
            }
        }
        // With no box boxRight stays -1, and with no text textLeft stays at the image width. The
        // last comparison would then pass by itself, so these two checks have to come first.
        EXPECT_GT(boxPixels, 20);
        EXPECT_LT(textLeft, image.width()) << "no text";
        EXPECT_GT(textLeft, boxRight) << "text drawn under the box";
    }
    // The style sheet belongs to the application and would otherwise stay on for later tests in
    // the same process.
    qApp->setStyleSheet(QString());
}
