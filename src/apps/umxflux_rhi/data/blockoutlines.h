// Drawable outlines of the topology's blocks (edges as thin quads, dimension
// lines, input numbers) and their selection for a visible window.
#pragma once

#include "topology.h"

#include <array>
#include <vector>

namespace umxflux {

struct OutlineQuad
{
    int kind = 0;
    double x1 = 0, x2 = 0, x3 = 0, x4 = 0;
    double y1 = 0, y2 = 0, y3 = 0, y4 = 0;
};

struct SizeLine
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double length = 0;
};

struct InputLabel
{
    int inputNumber = 0;
    double x = 0, y = 0;
};

struct BlockOutline
{
    int kind = 0;
    int number = 0;
    int inputNumber = 0;  // 1, 2, ... for inputs in block order
    std::vector<OutlineQuad> quads;
    std::vector<SizeLine> sizeLines;
    SizeLine linkX, linkY;  // the link position measured from the origin
};

// Which outline kinds are shown, in this order.
struct OutlineSwitches
{
    bool dielectric = true;
    bool input = true;
    bool absorber = true;
    bool metal = true;
    bool magnetic = true;
    bool plasma = true;
};

// Circle arcs are split into at most this many boxes.
constexpr int kMaxArcSegments = 10000;

std::vector<BlockOutline> buildOutlines(const std::vector<TopologyBlock> &blocks, bool withPlasma, double lineWidth);

void selectOutlineQuads(const std::vector<BlockOutline> &outlines, const OutlineSwitches &switches,
                        std::vector<OutlineQuad> &quadsOut, std::vector<InputLabel> &labelsOut, double xMin,
                        double xMax, double yMin, double yMax, double delta);

std::vector<SizeLine> selectSizeLines(const std::vector<BlockOutline> &outlines, bool blockSizes, bool linkSizes,
                                      double xMin, double xMax, double yMin, double yMax, double delta);

}  // namespace umxflux
