// How the Check reads the steps of a task with the kernel's reader: a step
// the reader refuses is refused once, and read once more without the
// refused blocks, so that the faults of its other blocks are found too.
#include "extremetasks.h"
#include "kernelsetup.h"
#include "tplproject.h"
#include "umxqzhnodediel_setup.h"
#include "umxsetupstop.h"

#include <gtest/gtest.h>

#include <QHash>

#include <atomic>

namespace {

// The absorber strip too thin for the kernel's band and a quadrilateral
// turned through 72 angles around a pivot at 1e40 mm, after a reference
// step without it: the reader refuses the quadrilateral at every angle.
TEST(KernelSetUpOfSweeps, AnAllRefusedSweepRefusesEachStepOnceAndStillPlacesItsOtherBlocks)
{
    const tpl::Project project = extremetasks::turnedAround(1e40, 72);
    ASSERT_EQ(project.stepCount(), 73);
    const tpl::KernelSetUp setUp = tpl::kernelSetUp(project);

    QHash<int, int> refusals;
    for (const tpl::KernelReadRefusal &refusal : setUp.refusals) {
        EXPECT_EQ(refusal.ownerId, 7) << "step " << refusal.step;
        EXPECT_NE(refusal.reason.indexOf(QLatin1String("abnormal function")), -1) << refusal.reason.toStdString();
        ++refusals[refusal.step];
    }
    EXPECT_EQ(refusals.value(1), 0) << "the reference step holds no turned shape";
    for (int step = 2; step <= 73; ++step)
        EXPECT_EQ(refusals.value(step), 1) << "step " << step;

    // The strip stops every step, the refused ones included, once each.
    QHash<int, int> stripStops;
    for (const tpl::KernelBlockOutcome &outcome : setUp.blocks) {
        if (outcome.ownerId == 5 && outcome.placement != umxsetup::PLACE_OK)
            ++stripStops[outcome.step];
    }
    for (int step = 1; step <= 73; ++step)
        EXPECT_EQ(stripStops.value(step), 1) << "step " << step;
}

// Two turned shapes refused: the second is found in the one more reading of
// each step, after the first.
TEST(KernelSetUpOfSweeps, ASecondRefusedShapeIsFoundInTheRefusedSteps)
{
    tpl::Project project = extremetasks::turnedAround(1e40, 3);
    tpl::Shape other = extremetasks::dielectricQuad();
    other.id = 8;
    other.name = QStringLiteral("other");
    project.shapes << other;
    project.rotatedShapes << other.id;
    const tpl::KernelSetUp setUp = tpl::kernelSetUp(project);
    QHash<int, QList<int>> stepsOf;
    for (const tpl::KernelReadRefusal &refusal : setUp.refusals)
        stepsOf[refusal.ownerId].append(refusal.step);
    EXPECT_EQ(stepsOf.value(7), (QList<int>{2, 3, 4}));
    EXPECT_EQ(stepsOf.value(8), (QList<int>{2, 3, 4}));
}

// A formula check stopped by a newer edit knows nothing: the next Check of
// the same block, on the same grid, must look again and find the fault.
TEST(KernelSetUpOfSweeps, AStoppedFormulaCheckIsNotKeptForTheNextCheck)
{
    tpl::Project project = extremetasks::guide(1, 40, 20, 1, 1, 2, 18);
    tpl::Shape block = extremetasks::absorber(3, 10, 5, 20, 15);
    block.name = QStringLiteral("block");
    block.material = 3;
    block.epsProfile = true;
    block.epsFormula = QStringLiteral("2+sqrt(x-4.5)");
    project.shapes = {block};
    const auto faults = [](const tpl::KernelSetUp &setUp) {
        QStringList errors;
        for (const tpl::KernelBlockOutcome &outcome : setUp.blocks)
            errors << outcome.expressionError;
        errors.removeAll(QString());
        return errors;
    };
    std::atomic<bool> stop{true};
    {
        const umxsetup::CStopScope scope(&stop);
        EXPECT_EQ(faults(tpl::kernelSetUp(project)), QStringList());
    }
    // Another task text, the same grid and block.
    project.frequencies = {11};
    EXPECT_EQ(faults(tpl::kernelSetUp(project)), QStringList{QStringLiteral("argument SQRT < 0 (bad)")});
}

// The last set-up is kept for the task as it was read: a read stopped
// half-way (a newer edit makes its answer useless) is never handed to the
// next Check, and an edit that changes the written text is read again.
TEST(KernelSetUpOfSweeps, AStoppedOrOutdatedReadIsNeverTheNextChecksAnswer)
{
    const tpl::Project refused = extremetasks::turnedAround(1e40, 3);
    tpl::Project near = refused;
    near.pivot.setX(30);
    {
        const std::atomic<bool> stop{true};
        const umxsetup::CStopScope named(&stop);
        tpl::kernelSetUp(refused);
    }
    EXPECT_EQ(tpl::kernelSetUp(refused).refusals.size(), 3);
    EXPECT_TRUE(tpl::kernelSetUp(near).refusals.isEmpty());
    EXPECT_EQ(tpl::kernelSetUp(refused).refusals.size(), 3);
    EXPECT_TRUE(tpl::kernelSetUp(refused, false).blocks.isEmpty()) << "read only: nothing placed";
    EXPECT_FALSE(tpl::kernelSetUp(refused).blocks.isEmpty());
}

} // namespace
