// Whether a dielectric ring sector or polygon covers a node of the grid, as
// the placement the designer's check asks decides it (looking for one node,
// coarse lattices of the box first), against the count the set-up builds its
// node set from: seeded random shapes from inside one cell to many cells,
// across the domain's edges.
#include "umxblockplacement.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// A 50 x 30 mm domain at DELTA 1 mm, in metres as the reader holds it.
CUmxQZH_IndanParam Grid()
{
    CUmxQZH_IndanParam param;
    param.SetStepValues(0.001, 1e9, 0, 1e-9, 0, 0.05, 0, 0.03);
    CUmxLibError status;
    param.Check(status);
    EXPECT_FALSE(status.IsError()) << status.GetError();
    return param;
}

// Nodes the set-up counts for the block linked at (x0, y0), or -1 when its
// box is not made.
long CountedNodes(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, int shape, double x0, double y0)
{
    umxshape::sShapeBox box;
    if (umxshape::ComputeShapeBox(shape, block, param, x0, y0, box) != umxshape::BOX_OK)
        return -1;
    const std::vector<double> rowY = umxshape::BoxRowYs(box, param, y0);
    if (shape == 1) {
        return static_cast<long>(umxshape::CountShapeNodes(box, param, x0, rowY, [&box](double x, double y) {
            return umxshape::InRingSector(x, y, box.rMin2, box.rMax2, box.fiMin, box.fiMax);
        }));
    }
    return static_cast<long>(umxshape::CountShapeNodes(box, param, x0, rowY, [&box](double x, double y) {
        return umxshape::InPolygonFan(box.px, box.py, box.count, x, y);
    }));
}

TEST(ShapeNodes, PlacementFindsANodeExactlyWhereTheSetUpCountsOne)
{
    const CUmxQZH_IndanParam param = Grid();
    for (const unsigned seed : {7u, 8u, 9u}) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        int empty = 0;
        int covered = 0;
        for (int n = 0; n < 400; ++n) {
            // Sizes from a tenth of a cell to twenty cells, mostly small.
            const double size = unit(random) < 0.7 ? 0.1 + unit(random) * 1.5 : 1 + unit(random) * 20;
            const double x0 = -3 + unit(random) * 56;
            const double y0 = -3 + unit(random) * 36;
            const int shape = unit(random) < 0.5 ? 1 : 2;
            char text[512];
            if (shape == 1) {
                const double inner = unit(random) < 0.5 ? 0 : unit(random) * size;
                const double from = unit(random) * 6;
                const double to = unit(random) < 0.3 ? 6.283185307179586 : from + unit(random) * (6.28 - from);
                std::snprintf(text, sizeof text, "BLOCK 1;\nCIRCLE_STAT 2; %.17g; %.17g; %.17g; %.17g;\n", inner,
                              size, from, to);
            } else {
                std::string lines = "BLOCK 1;\nPOLYGON_STAT 2;\n";
                const int corners = 3 + static_cast<int>(unit(random) * 3);
                for (int k = 0; k < corners; ++k) {
                    // A convex fan: corners in turn around the link point.
                    const double angle = 6.283185307179586 * (k + unit(random) * 0.8) / corners;
                    char line[96];
                    std::snprintf(line, sizeof line, "L %.17g; %.17g;\n", size * std::cos(angle),
                                  size * unit(random) * std::sin(angle));
                    lines += line;
                }
                std::snprintf(text, sizeof text, "%s", lines.c_str());
            }
            SCOPED_TRACE(testing::Message() << "seed " << seed << " shape " << n << " at " << x0 << ", " << y0
                                            << ":\n" << text);
            CUmxQZH_BlockList chain;
            CUmxLibError status;
            chain.AddBlock(text, status, &param);
            chain.Link(1, x0 * 0.001, y0 * 0.001, status);
            ASSERT_FALSE(status.IsError()) << status.GetError();
            const CUmxQZH_BlockList &block = *chain.Find(1);
            const long counted = CountedNodes(block, param, shape, block.GetX0(), block.GetY0());
            if (counted < 0)
                continue;
            const umxsetup::ePlacement placed = umxsetup::PlaceBlock(block, param).result;
            EXPECT_EQ(placed == umxsetup::PLACE_NO_NODES, counted == 0) << counted << " nodes counted";
            (counted == 0 ? empty : covered) += 1;
        }
        // Both answers are reached.
        EXPECT_GT(empty, 20) << "seed " << seed;
        EXPECT_GT(covered, 20) << "seed " << seed;
    }
}

}  // namespace
