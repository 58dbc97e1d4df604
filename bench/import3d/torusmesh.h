#pragma once

// The curved model of the section benchmarks: a torus of 10 000 triangles,
// major radius 40 mm, tube radius 10 mm, its axis along Z.

#include "mesh.h"

#include <cmath>

namespace benchmodel {

constexpr int kAround = 100;   // segments around the axis
constexpr int kTube = 50;      // segments around the tube
constexpr double kMajor = 40.0;
constexpr double kMinor = 10.0;

inline import3d::Mesh torus()
{
    import3d::Mesh m;
    for (int i = 0; i < kAround; ++i) {
        const double u = 2 * M_PI * i / kAround;
        for (int j = 0; j < kTube; ++j) {
            const double v = 2 * M_PI * j / kTube;
            const double w = kMajor + kMinor * std::cos(v);
            m.vertices.push_back({w * std::cos(u), w * std::sin(u), kMinor * std::sin(v)});
        }
    }
    auto at = [](int i, int j) { return int32_t((i % kAround) * kTube + (j % kTube)); };
    for (int i = 0; i < kAround; ++i) {
        for (int j = 0; j < kTube; ++j) {
            m.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    import3d::MeshBody body;
    body.name = "torus";
    body.triangleCount = int32_t(m.triangles.size());
    m.bodies.push_back(body);
    return m;
}

} // namespace benchmodel
