/*
 * Checks how tpl::writeTopology turns a project into the numbered blocks of a task file. Small
 * builders make the shapes, ports and two sample projects; ids() and rotatingIds() then reduce a
 * result to its block numbers, so most tests compare number and order, while the last compares the
 * whole text. Variant, excited port, angle text and reference flag are passed with each call, so
 * one project can serve several calls. The comment language is state outside the project, and the
 * last test sets it and puts it back.
 */
#include "blocktext.h"

#include "language.h"
#include "topologywriter.h"
#include "tplproject.h"

#include <gtest/gtest.h>

namespace {

// Kind 0 comes out as a RECT block. Material 0 is written as METAL and 2 as ABSORBER, while 3 is
// the dielectric that can carry a formula or plasma values. Fields not set here keep the defaults
// of tpl::Shape.
tpl::Shape rect(int id, const char *name, int material, double x1, double y1, double x2, double y2)
{
    tpl::Shape s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.kind = 0;
    s.material = material;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// With one side missing, the writer emits one block per remaining side. The first keeps the
// shape's id and the other two take new numbers: id 2 in a project whose largest id is 7 gives 2,
// 8, 9.
tpl::Shape openBox(int id, const char *name, double x1, double y1, double x2, double y2)
{
    tpl::Shape s = rect(id, name, 0, x1, y1, x2, y2);
    s.sides[2].present = false; // bottom, right and left: three blocks
    return s;
}

// The active flag is only the port's own setting; a port id passed to writeTopology takes
// precedence over it. The aperture 20 to 60 appears unchanged in the INPUT_X line.
tpl::Port port(int id, const char *name, int side, bool active)
{
    tpl::Port p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.side = side;
    p.apertureFrom = 20;
    p.apertureTo = 60;
    p.active = active;
    p.amp = 1;
    return p;
}

QList<int> ids(const QList<tpl::TopologyBlock> &blocks)
{
    QList<int> out;
    for (const tpl::TopologyBlock &b : blocks)
        out.append(b.id);
    return out;
}

// Keeps the order of the blocks, so the result can be compared directly with part of what ids()
// returns.
QList<int> rotatingIds(const QList<tpl::TopologyBlock> &blocks)
{
    QList<int> out;
    for (const tpl::TopologyBlock &b : blocks) {
        if (b.rotates)
            out.append(b.id);
    }
    return out;
}

// Shape ids 1, 2, 7 and port ids 3, 4: extra blocks start after 7.
tpl::Project numberedProject()
{
    tpl::Project project;
    project.shapes = {openBox(2, "a", 0, 0, 10, 4), rect(7, "b", 2, 20, 0, 30, 5),
                      openBox(1, "c", 40, 0, 50, 4)};
    project.ports = {port(4, "in", 0, true), port(3, "out", 1, true)};
    return project;
}

TEST(TopologyWriter, ExtraBlocksAreNumberedFromTheLargestIdOfTheProject)
{
    const tpl::Project project = numberedProject();
    const QList<tpl::TopologyBlock> blocks =
        tpl::writeTopology(project, true, nullptr, -1, {}, QString(), false);
    // Shapes first in list order, then ports in list order, whatever the ids.
    EXPECT_EQ(ids(blocks), QList<int>({2, 8, 9, 7, 1, 10, 11, 4, 3}));
}

TEST(TopologyWriter, DisabledShapeGivesNoBlockButStillCountsForNumbers)
{
    tpl::Project project = numberedProject();
    tpl::Variant variant;
    variant.disabledShapes = {7, 2};
    // The project stores a copy, so changing the local variant further down does not touch it; the
    // last call therefore passes the local object itself.
    project.variants = {variant};
    const QList<tpl::TopologyBlock> blocks =
        tpl::writeTopology(project, true, &project.variants.at(0), -1, {}, QString(), false);
    // Shape 7 gives no block but is still the largest id, so new numbers start at 8. The disabled
    // box 2 reserves none: box 1 gets 8 and 9, not 10 and 11.
    EXPECT_EQ(ids(blocks), QList<int>({1, 8, 9, 4, 3}));

    // A port is never left out, even when a variant names its id.
    variant.disabledShapes = {3, 4};
    EXPECT_EQ(ids(tpl::writeTopology(project, false, &variant, -1, {}, QString(), false)),
              QList<int>({2, 8, 9, 7, 1, 10, 11, 4, 3}));
}

TEST(TopologyWriter, EmptyProjectGivesNoBlock)
{
    EXPECT_TRUE(tpl::writeTopology(tpl::Project(), true, nullptr, -1, {}, QStringLiteral("0"), false)
                    .isEmpty());
}

// Wall 1 stays still while horn 5 and plate 2 rotate about a fixed pivot. The largest id is the
// port's 9, so the horn's two extra blocks become 10 and 11.
tpl::Project rotationProject()
{
    tpl::Project project;
    project.shapes = {rect(1, "wall", 0, 0, 0, 240, 2), openBox(5, "horn", 100, 40, 104, 42),
                      rect(2, "plate", 2, 120, 40, 130, 50)};
    project.ports = {port(9, "in", 0, true)};
    project.rotationOn = true;
    project.rotatedShapes = {5, 2};
    project.angles = {0, 30};
    project.autoPivot = false;
    project.pivot = QPointF(100, 40);
    return project;
}

TEST(TopologyWriter, RotatingShapesFollowTheAngleText)
{
    const tpl::Project project = rotationProject();

    const QList<tpl::TopologyBlock> step =
        tpl::writeTopology(project, true, nullptr, -1, {}, QStringLiteral("30"), false);
    EXPECT_EQ(ids(step), QList<int>({1, 5, 10, 11, 2, 9}));
    // The mark must also reach 10 and 11, which are sides of horn 5 but are not listed in
    // rotatedShapes.
    EXPECT_EQ(rotatingIds(step), QList<int>({5, 10, 11, 2}));

    // The header asks with angle "0" and must find the same numbers.
    const QList<tpl::TopologyBlock> header =
        tpl::writeTopology(project, false, nullptr, -1, {}, QStringLiteral("0"), false);
    EXPECT_EQ(ids(header), ids(step));
    EXPECT_EQ(rotatingIds(header), rotatingIds(step));
    // Index 1 is block 5, the horn's first side: the number is the same, but its lines differ
    // between angles 0 and 30.
    EXPECT_NE(header.at(1).lines, step.at(1).lines);

    // No angle: the rotating object is written in place like any shape.
    const QList<tpl::TopologyBlock> plain =
        tpl::writeTopology(project, false, nullptr, -1, {}, QString(), false);
    EXPECT_EQ(ids(plain), QList<int>({1, 5, 10, 11, 2, 9}));
    // An empty text is not the same as "0": the angle "0" still marks the blocks as rotating.
    EXPECT_TRUE(rotatingIds(plain).isEmpty());
    // Index 4 is the plate. A RECT line holds both x values and then both y values, unlike the
    // corner order taken by rect().
    EXPECT_EQ(plain.at(4).lines, QStringList{"  RECT_STAT ABSORBER; 120.0; 130.0; 40.0; 50.0;"});

    // Reference step: the object is left out.
    EXPECT_EQ(ids(tpl::writeTopology(project, false, nullptr, -1, {}, QStringLiteral("30"), true)),
              QList<int>({1, 9}));
    EXPECT_EQ(ids(tpl::writeTopology(project, false, nullptr, -1, {}, QString(), true)),
              QList<int>({1, 9}));
}

TEST(TopologyWriter, RotationNeedsAnglesAndTheSwitch)
{
    tpl::Project project = rotationProject();
    project.angles.clear();
    EXPECT_TRUE(rotatingIds(tpl::writeTopology(project, false, nullptr, -1, {}, QStringLiteral("30"),
                                               false))
                    .isEmpty());
    // Without angles there is no rotating object, so the reference flag has nothing to leave out
    // and the full list comes back.
    EXPECT_EQ(ids(tpl::writeTopology(project, false, nullptr, -1, {}, QStringLiteral("30"), true)),
              QList<int>({1, 5, 10, 11, 2, 9}));

    // Start again from the full project, so that the switch alone is what turns rotation off.
    project = rotationProject();
    project.rotationOn = false;
    EXPECT_TRUE(rotatingIds(tpl::writeTopology(project, false, nullptr, -1, {}, QStringLiteral("30"),
                                               false))
                    .isEmpty());
}

// One whole step as the task file holds it: walls, a saved profile, plasma,
// a moving dielectric, a moving wall that must not appear, and an excitation
// sweep step.
TEST(TopologyWriter, WholeStepIsWrittenExactly)
{
    tpl::Project project;
    project.shapes.append(rect(1, "floor", 0, 0, 0, 240, 2));
    // The centre is (100, 40). This formula block is written relative to it, as -20 to 20 and -10
    // to 10, and the line "T 2; 100.0; 40.0;" moves it into place.
    tpl::Shape lens = rect(2, "Lens", 3, 80, 30, 120, 50);
    lens.epsProfile = true;
    // Written as (2+x/10.0)-1: the exponent form is expanded and 1 is subtracted from the
    // permittivity.
    lens.epsFormula = QStringLiteral("2+x/1e1");
    lens.epsFile = QStringLiteral("lens");
    project.shapes.append(lens);
    // Density and conductivity together need two blocks over the same rectangle: 3 for the
    // density, then 8, the first number above the largest id 7. The empty name becomes "shape 3"
    // in the comments.
    tpl::Shape plasma = rect(3, "", 3, 150, 30, 160, 40);
    plasma.nOn = true;
    plasma.nValue = 1e17;
    plasma.sigmaOn = true;
    plasma.sigmaFormula = QStringLiteral("x*2e-1");
    project.shapes.append(plasma);
    tpl::Shape drift;
    drift.id = 4;
    drift.name = QStringLiteral("drift");
    drift.kind = 2;
    drift.material = 3;
    // Comes out as 2.0 in POLYGON_MOVE, again the value less 1.
    drift.eps = 3;
    drift.vertices = {{200, 10}, {200, 20}, {210, 10}};
    drift.vx = 0.5;
    project.shapes.append(drift);
    // A moving shape of material 0 is skipped, so the expected text has neither a BLOCK 5 nor a T
    // 5 line.
    tpl::Shape mover = rect(5, "mover", 0, 60, 60, 70, 70);
    mover.vy = 1;
    project.shapes.append(mover);
    // Both ports are flagged active, but the call below names port 7, so port 6 is written as
    // passive with amplitude 0.
    project.ports = {port(6, "in", 0, true), port(7, "out", 1, true)};

    // The writer takes the language from shared state, not from an argument. It is set back right
    // after the call so that later tests do not inherit English.
    setEnglish(true);
    const QString text = blockText(tpl::writeTopology(project, true, nullptr, 7, {2}, QString(), false));
    setEnglish(false);
    // The T lines follow the blocks, one for each and in the same order, which is why T 8 stands
    // between T 3 and T 4.
    EXPECT_EQ(text,
              QString::fromUtf8(" BLOCK 1;   ! floor\n"
                                "  RECT_STAT METAL; 0.0; 240.0; 0.0; 2.0;\n"
                                " END_B\n"
                                " BLOCK 2;! Lens -- eps profile by formula; the result is saved to lens.eps\n"
                                "  RECT_STAT [lens](2+x/10.0)-1; -20.0; 20.0; -10.0; 10.0;\n"
                                " END_B\n"
                                " BLOCK 3;   ! shape 3 -- density N = 100000000000000000 m^-3\n"
                                "  RECT_STAT_N 100000000000000000.0; 150.0; 160.0; 30.0; 40.0;\n"
                                " END_B\n"
                                " BLOCK 8;   ! shape 3 -- conductivity sigma is given by a formula of the coordinates\n"
                                "  RECT_STAT_S x*0.2; 150.0; 160.0; 30.0; 40.0;\n"
                                " END_B\n"
                                " BLOCK 4;   ! drift\n"
                                "  POLYGON_MOVE 2.0;\n"
                                "   0.5; 0.0; 0.0;\n"
                                "   L 200.0; 10.0;\n"
                                "   L 200.0; 20.0;\n"
                                "   L 210.0; 10.0;\n"
                                " END_B\n"
                                " BLOCK 6;   ! in -- passive\n"
                                "  INPUT_X ; 20.0; 60.0; 230; 345; 0; 0;\n"
                                " END_B\n"
                                " BLOCK 7;   ! out -- ACTIVE\n"
                                "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;\n"
                                " END_B\n"
                                " T 1; 0.0; 0.0;\n"
                                " T 2; 100.0; 40.0;\n"
                                " T 3; 0.0; 0.0;\n"
                                " T 8; 0.0; 0.0;\n"
                                " T 4; 0.0; 0.0;\n"
                                " T 6; 0.0; 0.0;\n"
                                " T 7; 240.0; 0.0;\n"));
}

} // namespace
