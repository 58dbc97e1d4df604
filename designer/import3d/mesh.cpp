#include "mesh.h"

#include <algorithm>
#include <cmath>

namespace import3d {

double MeshBounds::diagonal() const
{
    if (!valid)
        return 0.0;
    // hypot keeps huge but finite models from overflowing to infinity.
    return std::hypot(maxX - minX, maxY - minY, maxZ - minZ);
}

namespace {

uint32_t colorComponent(double c)
{
    if (c > 1.0)
        return 255;
    if (!(c >= 0.0))   // negative, or not a number at all
        return 0;
    return uint32_t(c * 255.0 + 0.5);
}

} // namespace

uint32_t packColor(double red, double green, double blue)
{
    return colorComponent(red) << 16 | colorComponent(green) << 8 | colorComponent(blue);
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
    int64_t ix = 0, iy = 0, iz = 0;
    bool operator==(const CellKey &o) const { return ix == o.ix && iy == o.iy && iz == o.iz; }
};

// Kept vertices of one cell, as a list threaded through nextInCell so they
// are walked in the order they were added.
struct CellList {
    int32_t first = -1;
    int32_t last = -1;
};

// Open addressing keyed by cell: a node-based map costs an allocation per
// cell, which dominates welding a million-triangle model. Most of the 27
// lookups per vertex are for empty cells; a small bit map of the hashes in
// use answers those without touching the table.
class CellTable {
public:
    explicit CellTable(size_t vertexCount)
    {
        size_t bits = 1024;
        while (bits < 4 * vertexCount)
            bits *= 2;
        m_used.assign(bits / 64, 0);
        m_usedMask = bits - 1;
        resize(1024);
    }

    const CellList *find(const CellKey &key) const
    {
        const uint64_t h = hash(key);
        if (!(m_used[(h & m_usedMask) / 64] & (uint64_t(1) << (h & 63))))
            return nullptr;
        for (size_t i = slot(h);; i = (i + 1) & m_mask) {
            const Slot &s = m_slots[i];
            if (s.list.first < 0)
                return nullptr;
            if (s.key == key)
                return &s.list;
        }
    }

    // The cell's list, empty (first < 0) when the cell is new.
    CellList &findOrAdd(const CellKey &key)
    {
        if (2 * (m_count + 1) > m_slots.size())
            resize(2 * m_slots.size());
        const uint64_t h = hash(key);
        m_used[(h & m_usedMask) / 64] |= uint64_t(1) << (h & 63);
        for (size_t i = slot(h);; i = (i + 1) & m_mask) {
            Slot &s = m_slots[i];
            if (s.list.first < 0) {
                s.key = key;
                ++m_count;
                return s.list;
            }
            if (s.key == key)
                return s.list;
        }
    }

private:
    struct Slot {
        CellKey key;
        CellList list;
    };

    static uint64_t hash(const CellKey &k)
    {
        // Wrapping arithmetic: unsigned, so overflow is defined.
        return (uint64_t(k.ix) * 73856093u) ^ (uint64_t(k.iy) * 19349663u) ^ (uint64_t(k.iz) * 83492791u);
    }

    // The table's own mixing, so nearby cells spread over the slots.
    size_t slot(uint64_t h) const { return size_t((h * 0x9E3779B97F4A7C15ull) >> 20) & m_mask; }

    // Called before a new cell is added; lists being filled are not moved
    // while a caller holds one.
    void resize(size_t capacity)
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
        for (const Slot &s : old) {
            if (s.list.first < 0)
                continue;
            size_t i = slot(hash(s.key));
            while (m_slots[i].list.first >= 0)
                i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
    std::vector<uint64_t> m_used;
    size_t m_usedMask = 0;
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
    CellTable cells(n);

    for (size_t i = 0; i < n; ++i) {
        const Vec3 &v = mesh.vertices[i];
        const CellKey cell{cellIndex(v.x, t), cellIndex(v.y, t), cellIndex(v.z, t)};

        int32_t match = -1;
        for (int64_t dx = -1; dx <= 1 && match < 0; ++dx) {
            for (int64_t dy = -1; dy <= 1 && match < 0; ++dy) {
                for (int64_t dz = -1; dz <= 1 && match < 0; ++dz) {
                    const CellList *list = cells.find({cell.ix + dx, cell.iy + dy, cell.iz + dz});
                    if (!list)
                        continue;
                    for (int32_t k = list->first; k >= 0; k = nextInCell[size_t(k)]) {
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
            CellList &list = cells.findOrAdd(cell);
            if (list.first < 0)
                list.first = match;
            else
                nextInCell[size_t(list.last)] = match;
            list.last = match;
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
