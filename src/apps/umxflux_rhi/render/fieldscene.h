#pragma once

// What a field pane prepares and its view draws. The pane owns these records
// and edits them in place, advancing a stamp with every change; the view
// reads them each frame and sends to the GPU only what a stamp marks as new.

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace umxflux {

// Stamp value meaning "nothing uploaded yet".
constexpr std::uint64_t kNoStamp = ~std::uint64_t(0);

// One coloured layer over the grid.
struct SceneLayer {
    bool shown = false;
    bool surface = true;
    bool mesh = false;
    bool relief3d = false;
    float opacity = 1.0f;
    // One value per node, row after row: node (column j, row i) at i * nx + j.
    std::shared_ptr<std::vector<float>> values;
    std::uint64_t valuesStamp = 0;
    // value * valueScale + valueOffset maps the colour scale onto -1..1.
    float valueScale = 1.0f;
    float valueOffset = 0.0f;
    std::int32_t modulus = 0;
    std::int32_t levels = 0;
    float heightScale = 1.0f;
    // 256 x 1, RGBA8888, straight alpha.
    QImage palette;
    std::uint64_t paletteStamp = 0;
    QColor meshColor = QColor(0, 0, 0);
    float flatZ = 0.0f;
};

// Vertex of the free geometry, in the GPU's format: uploaded as is.
struct ColorVertex {
    float x, y, z;
    float r, g, b, a; // straight alpha
};
static_assert(sizeof(ColorVertex) == 28, "ColorVertex is uploaded as is");

struct FieldScene {
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    // X of the first column, Y of the first row, width and height.
    std::array<float, 4> rect{{0.0f, 0.0f, 1.0f, 1.0f}};
    std::uint64_t gridStamp = 0;
    SceneLayer field;
    SceneLayer eps;
    std::vector<ColorVertex> triangles;
    std::vector<ColorVertex> lines;
    std::uint64_t geometryStamp = 0;
    // Scene box along X and Y, and the largest relief height.
    std::array<float, 3> extent{{2.5f, 2.5f, 1.0f}};
};

// One screen-space image.
struct SpriteItem {
    // RGBA8888 premultiplied, in device pixels, carrying the pixel ratio.
    QImage image;
    // Top-left corner and size in logical widget pixels.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::uint64_t stamp = 0;
    bool visible = false;
};

} // namespace umxflux
