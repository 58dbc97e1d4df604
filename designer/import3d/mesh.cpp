#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace import3d {

double MeshBounds::diagonal() const
{
    if (!valid)
        return 0.0;
    // hypot keeps huge but finite models from overflowing to infinity.
    return std::hypot(maxX - minX, maxY - minY, maxZ - minZ);
}

MeshBody openBody(const Mesh &mesh)
{
    MeshBody body;
    body.firstTriangle = static_cast<int32_t>(mesh.triangles.size());
    return body;
}

MeshBounds meshBounds(const Mesh &mesh)
{
    MeshBounds b;
    if (mesh.vertices.empty())
        return b;
    const Vec3 &first = mesh.vertices.front();
    b.minX = b.maxX = first.x;
    b.minY = b.maxY = first.y;
    b.minZ = b.maxZ = first.z;
    for (const Vec3 &v : mesh.vertices) {
        b.minX = std::min(b.minX, v.x);
        b.minY = std::min(b.minY, v.y);
        b.minZ = std::min(b.minZ, v.z);
        b.maxX = std::max(b.maxX, v.x);
        b.maxY = std::max(b.maxY, v.y);
        b.maxZ = std::max(b.maxZ, v.z);
    }
    b.valid = true;
    return b;
}

void scaleMesh(Mesh &mesh, double factor)
{
    for (Vec3 &v : mesh.vertices) {
        v.x *= factor;
        v.y *= factor;
        v.z *= factor;
    }
}

namespace {

struct CellKey {
    int64_t ix, iy, iz;
    bool operator==(const CellKey &o) const { return ix == o.ix && iy == o.iy && iz == o.iz; }
};

struct CellKeyHash {
    size_t operator()(const CellKey &k) const
    {
        // Wrapping arithmetic: unsigned, so overflow is defined.
        const uint64_t h = (uint64_t(k.ix) * 73856093u) ^ (uint64_t(k.iy) * 19349663u)
                         ^ (uint64_t(k.iz) * 83492791u);
        return size_t(h);
    }
};

// Kept vertices of one cell, as a list threaded through nextInCell so they
// are walked in the order they were added.
struct CellList {
    int32_t first;
    int32_t last;
};

// floor(v / t) as a cell index; coordinates far beyond the tolerance share
// the outermost cells instead of overflowing the key, and the ±1 neighbour
// search still fits in 64 bits.
int64_t cellIndex(double v, double t)
{
    constexpr double kLimit = 4.0e18;
    const double c = std::floor(v / t);
    if (!(c > -kLimit))   // also catches NaN
        return c > 0 ? int64_t(kLimit) : -int64_t(kLimit);
    if (c > kLimit)
        return int64_t(kLimit);
    return int64_t(c);
}

double automaticTolerance(const MeshBounds &b)
{
    double scaled = 1e-7 * b.diagonal();
    if (!std::isfinite(scaled)) {
        // A model spanning most of the double range: an infinite tolerance
        // would merge every vertex, so scale before taking differences.
        const double k = 1e-7;
        scaled = std::hypot(k * b.maxX - k * b.minX, k * b.maxY - k * b.minY, k * b.maxZ - k * b.minZ);
    }
    return std::max(scaled, 1e-12);
}

} // namespace

void weldVertices(Mesh &mesh, double tolerance)
{
    const size_t n = mesh.vertices.size();
    if (n == 0)
        return;

    double t = tolerance;
    if (!(t > 0.0))
        t = automaticTolerance(meshBounds(mesh));
    const double t2 = t * t;

    std::vector<int32_t> remap(n, -1);
    std::vector<Vec3> kept;
    kept.reserve(n);
    std::vector<int32_t> nextInCell;
    nextInCell.reserve(n);
    std::unordered_map<CellKey, CellList, CellKeyHash> cells;
    cells.reserve(n);

    for (size_t i = 0; i < n; ++i) {
        const Vec3 &v = mesh.vertices[i];
        const CellKey cell{cellIndex(v.x, t), cellIndex(v.y, t), cellIndex(v.z, t)};

        int32_t match = -1;
        for (int64_t dx = -1; dx <= 1 && match < 0; ++dx) {
            for (int64_t dy = -1; dy <= 1 && match < 0; ++dy) {
                for (int64_t dz = -1; dz <= 1 && match < 0; ++dz) {
                    const auto it = cells.find({cell.ix + dx, cell.iy + dy, cell.iz + dz});
                    if (it == cells.end())
                        continue;
                    for (int32_t k = it->second.first; k >= 0; k = nextInCell[size_t(k)]) {
                        const Vec3 &p = kept[size_t(k)];
                        const double ex = p.x - v.x, ey = p.y - v.y, ez = p.z - v.z;
                        if (ex * ex + ey * ey + ez * ez <= t2) {
                            match = k;
                            break;
                        }
                    }
                }
            }
        }

        if (match < 0) {
            match = static_cast<int32_t>(kept.size());
            kept.push_back(v);
            nextInCell.push_back(-1);
            auto [it, inserted] = cells.try_emplace(cell, CellList{match, match});
            if (!inserted) {
                nextInCell[size_t(it->second.last)] = match;
                it->second.last = match;
            }
        }
        remap[i] = match;
    }

    std::vector<MeshTriangle> triangles;
    triangles.reserve(mesh.triangles.size());
    for (MeshBody &body : mesh.bodies) {
        const size_t start = triangles.size();
        const size_t from = size_t(std::max(body.firstTriangle, 0));
        const size_t to = std::min(mesh.triangles.size(), from + size_t(std::max(body.triangleCount, 0)));
        for (size_t j = from; j < to; ++j) {
            const MeshTriangle &tri = mesh.triangles[j];
            const MeshTriangle r{remap[size_t(tri.a)], remap[size_t(tri.b)], remap[size_t(tri.c)]};
            if (r.a == r.b || r.b == r.c || r.a == r.c)
                continue;
            triangles.push_back(r);
        }
        body.firstTriangle = static_cast<int32_t>(start);
        body.triangleCount = static_cast<int32_t>(triangles.size() - start);
    }

    mesh.vertices = std::move(kept);
    mesh.triangles = std::move(triangles);
}

} // namespace import3d
