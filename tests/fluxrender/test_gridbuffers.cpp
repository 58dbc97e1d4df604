/*
 * Checks the data built on the CPU for drawing a field grid: line and triangle indices, texture
 * coordinates, the conditions for drawing a layer and the packed uniform block. It also checks the
 * frame rate counter. Nodes are numbered row after row, so column i of row j is j * nx + i, and
 * the index tests rely on that to tell rows from columns. The block tests share the scene, layer
 * and matrix of one fixture, change the layer and pack it again, because a block holds the values
 * of the moment it was packed.
 */
#include "fieldscene.h"
#include "framerate.h"
#include "gridbuffers.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace umxflux;

namespace {

// Counts are in segments, and a segment takes two indices, hence the factor 2 in the test. For 240
// x 2 at stride 2, rows 0 and 1 give 2 x 239 and columns 0, 2, .. 238 and 239 give 121 x 1,
// together 599.
struct LineCase {
    int nx, ny;
    int coarseStride, fineStride;
    std::size_t coarseSegments, fineSegments;
};

class GridLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(GridLines, StridesAndSegmentCounts)
{
    const LineCase c = GetParam();
    EXPECT_EQ(meshLineStride(c.nx, c.ny, kCoarseMeshLines), c.coarseStride);
    EXPECT_EQ(meshLineStride(c.nx, c.ny, kFineMeshLines), c.fineStride);
    EXPECT_EQ(gridLineIndices(c.nx, c.ny, kCoarseMeshLines).size(), 2 * c.coarseSegments);
    EXPECT_EQ(gridLineIndices(c.nx, c.ny, kFineMeshLines).size(), 2 * c.fineSegments);
}

// 3000 x 10, stride 25: rows 0 and 9 (2 x 2999), columns 0, 25, .. 2975 and 2999 (121 x 9).
// Stride 3: rows 0, 3, 6, 9 (4 x 2999), columns 0, 3, .. 2997 and 2999 (1001 x 9).
INSTANTIATE_TEST_SUITE_P(Cases, GridLines,
                         ::testing::Values(LineCase{2, 2, 1, 1, 4, 4},
                                           LineCase{240, 2, 2, 1, 599, 718},
                                           LineCase{3000, 10, 25, 3, 2 * 2999 + 121 * 9,
                                                    4 * 2999 + 1001 * 9},
                                           LineCase{121, 121, 2, 1, 61 * 120 * 2,
                                                    121 * 120 * 2}));

TEST(GridLines, SegmentsJoinNeighboursAndKeepTheLastRowAndColumn)
{
    const int nx = 7, ny = 5;
    // The last argument is the limit from which the stride is derived, not the stride itself; for
    // this grid both are 3.
    const std::vector<std::uint32_t> idx = gridLineIndices(nx, ny, 3); // stride 3
    std::set<int> rows, columns;
    for (std::size_t k = 0; k < idx.size(); k += 2) {
        const int a = int(idx[k]), b = int(idx[k + 1]);
        ASSERT_LT(b, nx * ny);
        // A step of 1 is horizontal and a step of nx = 7 is vertical. Nodes 6 and 7 also differ by
        // 1 but lie on rows 0 and 1, which the division by nx catches.
        if (b == a + 1) {
            ASSERT_EQ(a / nx, b / nx) << "a row segment wraps";
            rows.insert(a / nx);
        } else {
            ASSERT_EQ(b, a + nx);
            columns.insert(a % nx);
        }
    }
    // Row 4 is off the stride and is added to close the grid. Column 6 is 2 x 3, so it is on the
    // stride already.
    EXPECT_EQ(rows, (std::set<int>{0, 3, 4}));
    EXPECT_EQ(columns, (std::set<int>{0, 3, 6}));
    // Rows come first.
    EXPECT_EQ(idx[1], idx[0] + 1);
    EXPECT_EQ(idx[idx.size() - 1], idx[idx.size() - 2] + std::uint32_t(nx));
}

TEST(GridTriangles, TwoTrianglesPerCellInRowOrder)
{
    // Both triangles start at the cell's first node a and share the diagonal to a + nx + 1.
    EXPECT_EQ(gridTriangleIndices(2, 2), (std::vector<std::uint32_t>{0, 1, 3, 0, 3, 2}));
    const std::vector<std::uint32_t> idx = gridTriangleIndices(4, 3);
    // 3 x 2 cells of 6 indices. The cell checked next is number 1 * 3 + 1 = 4, so its indices
    // start at 4 * 6 = 24.
    ASSERT_EQ(idx.size(), 3u * 2u * 6u);
    // Second cell of the second row: a = 1 * 4 + 1.
    EXPECT_EQ(std::vector<std::uint32_t>(idx.begin() + 24, idx.begin() + 30),
              (std::vector<std::uint32_t>{5, 6, 10, 5, 10, 9}));
    // A single column has no cells, so the list is empty instead of wrapping below zero.
    EXPECT_TRUE(gridTriangleIndices(1, 5).empty());
}

TEST(GridUv, CornersSpanTheUnitSquareRowAfterRow)
{
    // Pairs of u and v; u is i / (nx - 1), so the middle one of three columns gets 1 / 2.
    const std::vector<float> uv = gridUv(3, 2);
    EXPECT_EQ(uv, (std::vector<float>{0, 0, 0.5f, 0, 1, 0, 0, 1, 0.5f, 1, 1, 1}));
}

TEST(GridValidity, DrawnLayersNeedAValidGridAndAValuePerNode)
{
    FieldScene scene;
    scene.nx = 3;
    scene.ny = 2;
    scene.field.shown = true;
    scene.field.values = std::make_shared<std::vector<float>>(6, 0.0f);
    EXPECT_TRUE(layerDrawn(scene, scene.field));

    // The count must match nx * ny = 6 exactly; a longer array is refused as well, since it
    // belongs to another grid size.
    scene.field.values->push_back(0);
    EXPECT_FALSE(layerDrawn(scene, scene.field)) << "one value too many";
    scene.field.values->pop_back();
    // With neither surface nor mesh there is nothing to draw, even though the layer is shown and
    // its data fits.
    scene.field.surface = scene.field.mesh = false;
    EXPECT_FALSE(layerDrawn(scene, scene.field));
    scene.field.mesh = true;
    EXPECT_TRUE(layerDrawn(scene, scene.field));
    scene.field.shown = false;
    EXPECT_FALSE(layerDrawn(scene, scene.field));

    EXPECT_TRUE(gridSizeValid(4096, 2));
    EXPECT_FALSE(gridSizeValid(4097, 2));
    EXPECT_FALSE(gridSizeValid(2, 4097));
    EXPECT_FALSE(gridSizeValid(1, 2));
}

// Offsets of the std140 block: mvp 0, rect 16, map 20, misc 24, color 28, extra 32 (floats).
class LayerBlock : public ::testing::Test {
protected:
    LayerBlock()
    {
        scene.rect = {{-1.0f, -2.0f, 3.0f, 4.0f}};
        layer.valueScale = 0.5f;
        layer.valueOffset = 0.25f;
        layer.modulus = 1;
        layer.levels = 20;
        layer.opacity = 0.75f;
        layer.flatZ = -0.5f;
        layer.meshColor = QColor(255, 0, 51, 102);
        mvp.translate(1, 2, 3);
    }
    FieldScene scene;
    SceneLayer layer;
    QMatrix4x4 mvp;
};

TEST_F(LayerBlock, MatrixRectAndMappingAreSharedByBothBlocks)
{
    for (bool mesh : {false, true}) {
        const GridBlock b = gridBlock(scene, layer, mvp, mesh);
        EXPECT_EQ(b[12], 1.0f) << "column-major translation";
        EXPECT_EQ(b[14], 3.0f);
        // Floats 16 to 19 are the rectangle, 20 to 23 the value scale, offset, modulus and level
        // count.
        EXPECT_EQ((std::vector<float>(b.begin() + 16, b.begin() + 24)),
                  (std::vector<float>{-1, -2, 3, 4, 0.5f, 0.25f, 1, 20}));
        EXPECT_EQ(b[26], 0.75f);
    }
}

struct HeightCase {
    bool relief;
    float heightScale;
    float surfaceZ, meshZ, reliefFactor, shading;
};

class LayerHeights : public LayerBlock, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(LayerHeights, ReliefAndFlatPlacement)
{
    const HeightCase c = GetParam();
    layer.relief3d = c.relief;
    layer.heightScale = c.heightScale;
    const GridBlock surface = gridBlock(scene, layer, mvp, false);
    const GridBlock mesh = gridBlock(scene, layer, mvp, true);
    EXPECT_EQ(surface[24], c.reliefFactor);
    EXPECT_EQ(mesh[24], c.reliefFactor);
    EXPECT_FLOAT_EQ(surface[25], c.surfaceZ);
    EXPECT_FLOAT_EQ(mesh[25], c.meshZ);
    EXPECT_EQ(surface[32], c.shading);
    EXPECT_EQ(mesh[32], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerHeights,
                         ::testing::Values(HeightCase{true, 2.0f, 0.0f, 0.008f, 2.0f, 0.35f},
                                           HeightCase{true, 0.3f, 0.0f, 0.0012f, 0.3f, 0.35f},
                                           HeightCase{false, 2.0f, -0.5f, -0.49f, 0.0f, 0.0f}));

TEST_F(LayerBlock, MeshUnderASurfaceTakesItsOwnColourAloneThePalette)
{
    const GridBlock surface = gridBlock(scene, layer, mvp, false);
    EXPECT_EQ(surface[27], 1.0f);
    EXPECT_EQ((std::vector<float>(surface.begin() + 28, surface.begin() + 32)),
              (std::vector<float>{1, 1, 1, 1}));

    // Float 27 switches the palette on. Over a surface the mesh turns it off and uses meshColor,
    // whose channels are divided by 255: 51 gives 0.2 and 102 gives 0.4.
    layer.surface = layer.mesh = true;
    GridBlock mesh = gridBlock(scene, layer, mvp, true);
    EXPECT_EQ(mesh[27], 0.0f);
    EXPECT_FLOAT_EQ(mesh[28], 1.0f);
    EXPECT_FLOAT_EQ(mesh[29], 0.0f);
    EXPECT_FLOAT_EQ(mesh[30], 0.2f);
    EXPECT_FLOAT_EQ(mesh[31], 0.4f);

    layer.surface = false;
    mesh = gridBlock(scene, layer, mvp, true);
    EXPECT_EQ(mesh[27], 1.0f);
    EXPECT_EQ(mesh[28], 1.0f);
}

TEST(FrameRateWindow, MeasuresOnlyWholeWindows)
{
    FrameRate rate;
    rate.start(0);
    for (int k = 1; k <= 20; ++k)
        rate.count(k * 999 / 20);
    EXPECT_EQ(rate.fps, 0.0) << "20 frames over 999 ms close no window";
    // Frame 45 closes the window at 1500 ms. The rate uses the time that really passed, 45 / 1.5 s
    // = 30, and the count and start time are then reset for the next window.
    for (int k = 21; k <= 45; ++k)
        rate.count(k == 45 ? 1500 : 999);
    EXPECT_DOUBLE_EQ(rate.fps, 30.0);
    EXPECT_EQ(rate.frames, 0);
    EXPECT_EQ(rate.windowStartMs, 1500);
}

} // namespace
