/*
 * Turns a scene's grid and layer settings into plain arrays for the GPU, with no device calls of
 * its own. Nodes are numbered row after row, node (column j, row i) being i * nx + j; coordinates,
 * indices and the layer's values all rely on that order. gridSizeValid() and layerDrawn() decide
 * what may be built and drawn, and gridBlock() packs the uniforms for one draw of a layer.
 */
#include "gridbuffers.h"

#include "fieldscene.h"

#include <algorithm>
#include <cstring>

namespace umxflux {

// Two nodes each way are the least that form a cell.
bool gridSizeValid(int nx, int ny)
{
    return nx >= 2 && nx <= kMaxGridNodes && ny >= 2 && ny <= kMaxGridNodes;
}

// The count must match exactly, because the view copies the values into a buffer sized for nx *
// ny.
bool layerDrawn(const FieldScene& scene, const SceneLayer& layer)
{
    return gridSizeValid(scene.nx, scene.ny) && layer.shown && layer.values
           && layer.values->size() == std::size_t(scene.nx) * std::size_t(scene.ny)
           && (layer.surface || layer.mesh);
}

// Runs from 0 to 1 both ways. A 3 x 2 grid gives u = 0, 0.5, 1 in each row, with v = 0 and then 1.
std::vector<float> gridUv(int nx, int ny)
{
    std::vector<float> uv;
    if (nx < 1 || ny < 1)
        return uv;
    uv.reserve(std::size_t(nx) * std::size_t(ny) * 2);
    const float du = nx > 1 ? 1.0f / float(nx - 1) : 0.0f;
    const float dv = ny > 1 ? 1.0f / float(ny - 1) : 0.0f;
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j) {
            uv.push_back(float(j) * du);
            uv.push_back(float(i) * dv);
        }
    return uv;
}

std::vector<std::uint32_t> gridTriangleIndices(int nx, int ny)
{
    std::vector<std::uint32_t> indices;
    if (nx < 2 || ny < 2)
        return indices;
    indices.reserve(std::size_t(nx - 1) * std::size_t(ny - 1) * 6);
    const std::uint32_t w = std::uint32_t(nx);
    for (int r = 0; r + 1 < ny; ++r)
        for (int c = 0; c + 1 < nx; ++c) {
            // Corner of the cell with the lowest index. With nx = 3, row 1 and column 0 give a = 3
            // and the triangles 3, 4, 7 and 3, 7, 6, sharing the diagonal 3-7.
            const std::uint32_t a = std::uint32_t(r) * w + std::uint32_t(c);
            indices.insert(indices.end(), {a, a + 1, a + w + 1, a, a + w + 1, a + w});
        }
    return indices;
}

int meshLineStride(int nx, int ny, int limit)
{
    const int most = std::max(nx, ny);
    // Rounds up for a positive limit: 101 nodes with a limit of 40 give 140 / 40 = 3, so lines at
    // 0, 3, ... 99.
    return std::max(1, (most + limit - 1) / std::max(limit, 1));
}

std::vector<std::uint32_t> gridLineIndices(int nx, int ny, int limit)
{
    std::vector<std::uint32_t> indices;
    if (nx < 1 || ny < 1)
        return indices;
    const int s = meshLineStride(nx, ny, limit);
    const std::uint32_t w = std::uint32_t(nx);
    if (nx >= 2)
        for (int i = 0; i < ny; ++i) {
            // The last row is drawn even off the stride, to close the mesh at its border; the
            // columns below do the same.
            if (i % s != 0 && i != ny - 1)
                continue;
            // Lines skip rows, not nodes: a segment joins each pair of neighbours, so the line
            // follows the relief.
            for (int j = 0; j + 1 < nx; ++j) {
                const std::uint32_t a = std::uint32_t(i) * w + std::uint32_t(j);
                indices.insert(indices.end(), {a, a + 1});
            }
        }
    if (ny >= 2)
        for (int j = 0; j < nx; ++j) {
            if (j % s != 0 && j != nx - 1)
                continue;
            for (int d = 0; d + 1 < ny; ++d) {
                const std::uint32_t a = std::uint32_t(d) * w + std::uint32_t(j);
                indices.insert(indices.end(), {a, a + w});
            }
        }
    return indices;
}

GridBlock gridBlock(const FieldScene& scene, const SceneLayer& layer, const QMatrix4x4& mvp,
                    bool mesh)
{
    // The positions are a fixed layout uploaded as is, so a value moved here must also move in the
    // grid shaders.
    GridBlock b{};
    std::memcpy(b.data(), mvp.constData(), 16 * sizeof(float));
    std::copy(scene.rect.begin(), scene.rect.end(), b.begin() + 16);
    b[20] = layer.valueScale;
    b[21] = layer.valueOffset;
    b[22] = float(layer.modulus);
    b[23] = float(layer.levels);

    b[24] = layer.relief3d ? layer.heightScale : 0.0f;
    if (!mesh)
        b[25] = layer.relief3d ? 0.0f : layer.flatZ;
    else if (layer.relief3d)
        // Lifted off the surface so the lines are not buried in it.
        b[25] = layer.heightScale > 0.30f ? layer.heightScale * 0.004f : 0.0012f;
    else
        b[25] = layer.flatZ + 0.01f;
    b[26] = layer.opacity;

    // Under a surface the mesh has its own colour; alone it takes the palette.
    const bool ownColour = mesh && layer.surface;
    // 0 selects the mesh colour stored below; with 1 the colour is plain white.
    b[27] = ownColour ? 0.0f : 1.0f;
    if (ownColour) {
        b[28] = float(layer.meshColor.redF());
        b[29] = float(layer.meshColor.greenF());
        b[30] = float(layer.meshColor.blueF());
        b[31] = float(layer.meshColor.alphaF());
    } else {
        b[28] = b[29] = b[30] = b[31] = 1.0f;
    }
    b[32] = !mesh && layer.relief3d ? 0.35f : 0.0f;
    return b;
}

} // namespace umxflux
