#pragma once

// What the field view sends to the GPU for a grid, built without a GPU: node
// coordinates, surface and mesh indices, and the uniform block of a layer.

#include <QMatrix4x4>

#include <array>
#include <cstdint>
#include <vector>

namespace umxflux {

struct FieldScene;
struct SceneLayer;

// Largest node count along an axis that the view draws.
constexpr int kMaxGridNodes = 4096;
// Lines drawn at most each way: under a surface, and for a mesh alone.
constexpr int kCoarseMeshLines = 120;
constexpr int kFineMeshLines = 1000;

bool gridSizeValid(int nx, int ny);
// The layer is drawn: valid grid, shown, a value per node, surface or mesh on.
bool layerDrawn(const FieldScene& scene, const SceneLayer& layer);

// Per node (u, v) = (j / (nx - 1), i / (ny - 1)), node order i * nx + j.
std::vector<float> gridUv(int nx, int ny);
// Two triangles per cell, rows outer.
std::vector<std::uint32_t> gridTriangleIndices(int nx, int ny);
// Every stride-th row and column, the last ones always.
int meshLineStride(int nx, int ny, int limit);
// Index pairs: the row segments first, then the column segments.
std::vector<std::uint32_t> gridLineIndices(int nx, int ny, int limit);

// The 144-byte std140 block of the grid program for one layer, as floats.
using GridBlock = std::array<float, 36>;
GridBlock gridBlock(const FieldScene& scene, const SceneLayer& layer, const QMatrix4x4& mvp,
                    bool mesh);

} // namespace umxflux
