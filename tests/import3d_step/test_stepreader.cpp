/*
 * Checks the STEP reader in this process, on files that the fixtures write into a temporary
 * folder. Most tests write a model, read it with readStepModel() and compare the bodies, colours,
 * units or error text; one goes through loadModelFile() to check the choice by suffix. The last
 * test carries the meshes on through welding, slicing and simplifying to shapes, and compares
 * their areas with the known sections. Texts depend on the current language, so a LanguageGuard is
 * set before the read whose text is compared.
 */
#include "languageguard.h"
#include "meshsection.h"
#include "modelloader.h"
#include "sectionplacement.h"
#include "sectionshapes.h"
#include "sectionsimplify.h"
#include "shapegeometry.h"
#include "stepfilesfixture.h"
#include "stepfixtures.h"
#include "stepreader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace import3d;

namespace {

// The ASSERT leaves only this helper, not the calling test, and keeps the coordinates of invalid
// bounds from being compared. The tolerance takes up rounding from unit conversion and placement.
void expectBounds(const MeshBounds &b, double x0, double y0, double z0, double x1, double y1, double z1)
{
    ASSERT_TRUE(b.valid);
    EXPECT_NEAR(b.minX, x0, 1e-6);
    EXPECT_NEAR(b.minY, y0, 1e-6);
    EXPECT_NEAR(b.minZ, z0, 1e-6);
    EXPECT_NEAR(b.maxX, x1, 1e-6);
    EXPECT_NEAR(b.maxY, y1, 1e-6);
    EXPECT_NEAR(b.maxZ, z1, 1e-6);
}

// Bounds of the vertices one body's triangles use.
MeshBounds bodyBounds(const Mesh &mesh, size_t body)
{
    // A body is a run of triangles, and their indices point into the vertex list of the whole
    // mesh. Copying just the vertices in use keeps the other bodies out of the bounds; a vertex
    // copied more than once does not change them.
    const MeshBody &b = mesh.bodies[body];
    Mesh used;
    for (int32_t t = b.firstTriangle; t < b.firstTriangle + b.triangleCount; ++t) {
        const MeshTriangle &tri = mesh.triangles[size_t(t)];
        for (int32_t i : {tri.a, tri.b, tri.c})
            used.vertices.push_back(mesh.vertices[size_t(i)]);
    }
    return meshBounds(used);
}

// Absolute values make the sum independent of winding: two shapes drawn in opposite directions add
// up instead of cancelling.
double sectionArea(const SectionShapes &shapes)
{
    double sum = 0;
    for (const tpl::Shape &s : shapes.shapes)
        sum += std::abs(tpl::polygonSignedArea(s.vertices));
    return sum;
}

// Weld, cut at the offset, simplify and make shapes as the import dialog does.
SectionShapes cutToShapes(Mesh mesh, tpl::SlicePlane plane, double offset, int material, double eps)
{
    // Welding changes the mesh, which is why it is taken by value: the caller's model stays as
    // read and can be cut again along another plane.
    weldVertices(mesh);
    MeshSection section = sliceMesh(mesh, plane, offset);
    simplifySection(section, simplifyTolerance(0.01));
    // One entry for each body, all with the same material and eps, so the list can be indexed by
    // body.
    const QList<BodyMaterial> materials(int(mesh.bodies.size()), BodyMaterial{true, material, eps});
    return loopsToShapes(mesh, section, materials, SectionPlacement{}, 1);
}

} // namespace

TEST(StepDeflection, FollowsTheModelSizeUnlessOneIsAskedFor)
{
    struct Row {
        double requested;
        bool voidBox;
        double diagonal;
        double deflection;
    };
    // A positive request wins, even for a void box. Zero or a negative value means none was asked
    // for, and the deflection is a thousandth of the diagonal: 50 gives 0.05. It does not go below
    // 1e-4, so 0.05 gives 1e-4 and not 5e-5. A void box or a diagonal that is not a number gives
    // 0.1.
    const Row rows[] = {
        {0, false, 1000, 1.0},   {0, false, 50, 0.05},  {0, false, 0.05, 1e-4}, {0, false, 0, 1e-4},
        {-2, false, 1000, 1.0},  {0, true, 0, 0.1},     {0.3, false, 1000, 0.3}, {0.3, true, 0, 0.3},
        {0, false, NAN, 0.1},
    };
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(stepDeflection(r.requested, r.voidBox, r.diagonal), r.deflection)
            << r.requested << ' ' << r.voidBox << ' ' << r.diagonal;
}

TEST_F(StepFiles, NamedRedBoxIsOneBodyWithItsNameColourAndSizeInMillimetres)
{
    ASSERT_TRUE(stepfixtures::redBox(path("box.step"), "Red box", 10, 20, 30));
    const LoadedModel m = readStepModel(path("box.step"));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    EXPECT_TRUE(m.warnings.isEmpty());
    EXPECT_EQ(m.unitScale, 1.0);
    ASSERT_EQ(m.mesh.bodies.size(), 1u);
    const MeshBody &b = m.mesh.bodies[0];
    EXPECT_EQ(b.name, "Red box");
    // With no material in the file, the body's name takes its place.
    EXPECT_EQ(b.material, "Red box");
    EXPECT_TRUE(b.hasColor);
    EXPECT_EQ(b.color, 0xFF0000u);
    EXPECT_EQ(b.firstTriangle, 0);
    // The only body must own the whole triangle list.
    EXPECT_EQ(size_t(b.triangleCount), m.mesh.triangles.size());
    // Six faces need at least two triangles each; the mesher is free to make more.
    EXPECT_GE(b.triangleCount, 12);
    expectBounds(meshBounds(m.mesh), 0, 0, 0, 10, 20, 30);
}

TEST_F(StepFiles, FileInMetresArrivesInMillimetres)
{
    ASSERT_TRUE(stepfixtures::boxInMetres(path("metric.stp"), 4, 5, 6));
    // Makes sure the file really is in metres; otherwise the bounds below would pass without any
    // conversion. Its 0.004 m has to arrive as 4.
    EXPECT_TRUE(contents("metric.stp").contains("SI_UNIT($,.METRE.)"));
    const LoadedModel m = readStepModel(path("metric.stp"));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    expectBounds(meshBounds(m.mesh), 0, 0, 0, 4, 5, 6);
}

TEST_F(StepFiles, FileColourIsReadAsSrgb)
{
    ASSERT_TRUE(stepfixtures::halfGreyBox(path("grey.step")));
    // The file has to hold 0.5 itself: 0.5 * 255 = 127.5, rounded to 128, is the 0x80 expected in
    // each channel.
    EXPECT_TRUE(contents("grey.step").contains("COLOUR_RGB('',0.50000000")) << contents("grey.step").toStdString();
    const LoadedModel m = readStepModel(path("grey.step"));
    ASSERT_EQ(m.mesh.bodies.size(), 1u);
    EXPECT_TRUE(m.mesh.bodies[0].hasColor);
    // Read as linear RGB it would come out as 0x373737.
    EXPECT_EQ(m.mesh.bodies[0].color, 0x808080u);
}

TEST_F(StepFiles, PartUsedThreeTimesGivesThreePlacedBodiesNamedAfterThePart)
{
    ASSERT_TRUE(stepfixtures::rackOfBolts(path("rack.step")));
    const LoadedModel m = readStepModel(path("rack.step"));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    ASSERT_EQ(m.mesh.bodies.size(), 3u);
    // Only the middle instance has a colour of its own; the outer two show the part's grey.
    const uint32_t colours[] = {0x808080, 0x00FF00, 0x808080};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MeshBody &b = m.mesh.bodies[i];
        EXPECT_EQ(b.name, "Bolt");
        EXPECT_TRUE(b.hasColor);
        // The colour on the instance wins over the part's.
        EXPECT_EQ(b.color, colours[i]);
        // The bolt measures 1 x 2 x 5 and the instances stand 10 apart, so the third spans x
        // 20..21. This also fixes the order of the bodies.
        expectBounds(bodyBounds(m.mesh, i), 10.0 * double(i), 0, 0, 10.0 * double(i) + 1, 2, 5);
    }
}

TEST_F(StepFiles, PartsTakeColourAndMaterialOfTheEnclosingLevelUnlessTheyHaveTheirOwn)
{
    ASSERT_TRUE(stepfixtures::colouredAssembly(path("case.step")));
    const LoadedModel m = readStepModel(path("case.step"));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    ASSERT_EQ(m.mesh.bodies.size(), 2u);
    EXPECT_EQ(m.mesh.bodies[0].name, "Plain");
    EXPECT_EQ(m.mesh.bodies[0].color, 0x0000FFu);
    EXPECT_EQ(m.mesh.bodies[1].name, "Board");
    EXPECT_EQ(m.mesh.bodies[1].color, 0xFF0000u);
    // Plain has no material of its own: it takes its assembly's.
    EXPECT_EQ(m.mesh.bodies[0].material, "Steel");
    EXPECT_EQ(m.mesh.bodies[1].material, "FR-4");
}

TEST_F(StepFiles, UnnamedPartsAreCalledBody)
{
    ASSERT_TRUE(stepfixtures::unnamedParts(path("unnamed.step")));
    // The same file is read in both languages: the substitute name is chosen during the read and
    // is not stored in the file.
    for (bool english : {true, false}) {
        LanguageGuard language(english);
        const LoadedModel m = readStepModel(path("unnamed.step"));
        ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
        ASSERT_EQ(m.mesh.bodies.size(), 2u);
        for (const MeshBody &b : m.mesh.bodies) {
            EXPECT_EQ(b.name, english ? "body" : "тело");
            // The material falls back to the name, which is itself a substitute here.
            EXPECT_EQ(b.material, b.name);
            EXPECT_FALSE(b.hasColor);
            // The colour field holds the default even when hasColor is false.
            EXPECT_EQ(b.color, kDefaultBodyColor);
        }
    }
}

TEST_F(StepFiles, WireOnlyFileHasNoSurfaces)
{
    ASSERT_TRUE(stepfixtures::wireOnly(path("wire.step")));
    for (bool english : {true, false}) {
        LanguageGuard language(english);
        const LoadedModel m = readStepModel(path("wire.step"));
        // A readable file without faces gets a message of its own, apart from the one for damaged
        // files.
        EXPECT_EQ(m.error, english ? "the STEP file has no surfaces: only curves or points"
                                   : "в файле STEP нет поверхностей: только кривые или точки");
        EXPECT_TRUE(m.mesh.bodies.empty());
    }
}

TEST_F(StepFiles, FilesThatAreNotStepAreRefusedWithoutACrash)
{
    ASSERT_TRUE(stepfixtures::redBox(path("whole.step"), "Box", 1, 1, 1));
    const QByteArray whole = contents("whole.step");
    write("text.step", "solid cube\nfacet normal 0 0 1\nendsolid\n");
    write("empty.stp", "");
    // The cut file starts as valid STEP and breaks off midway, so a check of its opening alone
    // would let it through.
    write("cut.step", whole.left(whole.size() / 2));
    // The length is passed because the bytes begin with a zero, where a C string would end. The
    // block carries the STEP opening word among binary bytes, and 50 times 17 makes 850 bytes.
    write("binary.step", QByteArray("\x00\xff\x10ISO-10303-21;\x00\x01", 17).repeated(50));
    for (bool english : {true, false}) {
        LanguageGuard language(english);
        // missing.step is not written: an absent file gives the same text as a damaged one.
        for (const char *name : {"text.step", "empty.stp", "cut.step", "binary.step", "missing.step"}) {
            SCOPED_TRACE(name);
            const LoadedModel m = readStepModel(path(name));
            EXPECT_EQ(m.error, english ? "STEP file not read: it is damaged or is not STEP"
                                       : "файл STEP не прочитан: он повреждён или это не STEP");
        }
    }
}

TEST_F(StepFiles, EveryReadClosesItsDocument)
{
    ASSERT_TRUE(stepfixtures::rackOfBolts(path("rack.step")));
    ASSERT_TRUE(stepfixtures::wireOnly(path("wire.step")));
    write("text.step", "not a model");
    // Counted after the fixtures are written, so that only documents left by the reads below can
    // change it.
    const int before = stepfixtures::openDocuments();
    // Twenty loads, failing and succeeding, keep nothing behind.
    for (int i = 0; i < 20; ++i) {
        // Three ways for a read to end: a model, a file without surfaces, and text that is not
        // STEP.
        for (const char *name : {"rack.step", "wire.step", "text.step"})
            readStepModel(path(name));
        // Checked after each round, so the first one that leaves a document open is named.
        ASSERT_EQ(stepfixtures::openDocuments(), before) << "after round " << i;
    }
}

TEST_F(StepFiles, LoaderOffersAndReadsStepInAnyLetterCase)
{
    EXPECT_TRUE(stepImportAvailable());
    LanguageGuard english(true);
    EXPECT_EQ(modelFileFilter(), "3D models (*.stl *.obj *.step *.stp);;STL (*.stl);;OBJ (*.obj);;"
                                 "STEP (*.step *.stp);;All files (*)");
    ASSERT_TRUE(stepfixtures::redBox(path("Box.STP"), "Caps", 1, 2, 3));
    const LoadedModel m = loadModelFile(path("Box.STP"));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    EXPECT_EQ(m.unitScale, 1.0);
    ASSERT_EQ(m.mesh.bodies.size(), 1u);
    EXPECT_EQ(m.mesh.bodies[0].name, "Caps");
    // A STEP file that cannot be read speaks with the reader's text, not the
    // loader's open failure.
    EXPECT_EQ(loadModelFile(path("absent.Step")).error, "STEP file not read: it is damaged or is not STEP");
    // x.ply does not exist either, but its suffix is not a STEP one, so the loader's own message
    // appears.
    EXPECT_TRUE(loadModelFile(path("x.ply")).error.startsWith("the file could not be opened: "));
}

TEST_F(StepFiles, CutBoxCylinderAndLPrismGiveShapesOfTheirSectionAreas)
{
    LanguageGuard english(true);
    ASSERT_TRUE(stepfixtures::redBox(path("box.step"), "Housing", 10, 20, 30));
    const LoadedModel box = readStepModel(path("box.step"));
    ASSERT_TRUE(box.error.isEmpty());
    // Each plane leaves out one side of the 10 x 20 x 30 box: XY gives 10 * 20 = 200, YZ 20 * 30 =
    // 600 and XZ 10 * 30 = 300. The offsets lie inside the box, away from its faces.
    const SectionShapes boxShapes = cutToShapes(box.mesh, tpl::SlicePlane::XY, 15, 0, 1.0);
    ASSERT_EQ(boxShapes.shapes.size(), 1);
    EXPECT_EQ(boxShapes.shapes[0].name, "Housing");
    EXPECT_NEAR(sectionArea(boxShapes), 200.0, 1e-6);
    EXPECT_NEAR(sectionArea(cutToShapes(box.mesh, tpl::SlicePlane::YZ, 5, 0, 1.0)), 600.0, 1e-6);
    EXPECT_NEAR(sectionArea(cutToShapes(box.mesh, tpl::SlicePlane::XZ, 5, 0, 1.0)), 300.0, 1e-6);
    EXPECT_TRUE(boxShapes.notes.isEmpty());

    // A circle of radius 5 comes back as an inscribed polygon, a little smaller.
    ASSERT_TRUE(stepfixtures::cylinder(path("pin.step"), 5, 10));
    const LoadedModel pin = readStepModel(path("pin.step"));
    ASSERT_TRUE(pin.error.isEmpty()) << pin.error.toStdString();
    const SectionShapes pinShapes = cutToShapes(pin.mesh, tpl::SlicePlane::XY, 4, 3, 2.1);
    ASSERT_EQ(pinShapes.shapes.size(), 1) << pinShapes.notes.join('\n').toStdString();
    EXPECT_EQ(pinShapes.shapes[0].name, "Pin");
    EXPECT_EQ(pinShapes.shapes[0].eps, 2.1);
    // About 78.54. Meshing and simplifying together may lose less than one per cent of it, so the
    // area must stay above about 77.75.
    const double circle = M_PI * 25;
    EXPECT_LT(sectionArea(pinShapes), circle);
    EXPECT_GT(sectionArea(pinShapes), 0.99 * circle);

    ASSERT_TRUE(stepfixtures::lPrism(path("l.step")));
    const LoadedModel l = readStepModel(path("l.step"));
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    const SectionShapes lShapes = cutToShapes(l.mesh, tpl::SlicePlane::XY, 1.5, 3, 4.4);
    // The L comes out as two shapes, numbered in their names and reported in one note. Their areas
    // must add up to the whole section, 3; an overlap or a gap between the parts would change the
    // sum.
    ASSERT_EQ(lShapes.shapes.size(), 2);
    EXPECT_EQ(lShapes.shapes[0].name, "Sub, part 1 of 2");
    EXPECT_NEAR(sectionArea(lShapes), 3.0, 1e-6);
    EXPECT_EQ(lShapes.notes.size(), 1);
}
