/*
 * Cuts a triangle mesh with an axis-aligned plane and joins the cuts into outlines, body by body.
 * Each triangle with corners on both sides of the plane yields one segment between two crossed
 * mesh edges, and a map holds the section point of each such edge. The segments are then indexed
 * by edge key and walked from key to key; coordinates play no part in the joining. Points are
 * looked up by key only when a walk writes them into its loop.
 */
#include "meshsection.h"

#include "mesh.h"

#include <algorithm>

namespace import3d {

namespace {

double coordinate(const Vec3 &v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Segments meeting at each key, in ascending segment index, stored flat.
struct KeyAdjacency {
    std::vector<EdgeKey> keys;       // in order of first appearance
    std::vector<int> offsets;        // segments of key k: adj[offsets[k] .. offsets[k + 1])
    std::vector<int> adj;
    std::vector<int> segmentKey[2];  // key index of each segment's first and second key
};

// Counts the segments at each key, turns the counts into offsets and then fills the flat list.
// Segments (A,B) and (B,C) give counts 1, 2, 1, offsets 0, 1, 3, 4 and adj 0, 0, 1, 1, so B owns
// entries 1 and 2.
KeyAdjacency buildAdjacency(const std::vector<SectionSegment> &segments)
{
    KeyAdjacency a;
    QHash<EdgeKey, int> index;
    index.reserve(qsizetype(segments.size()) + 1);
    const size_t count = segments.size();
    a.segmentKey[0].resize(count);
    a.segmentKey[1].resize(count);
    std::vector<int> perKey;
    for (size_t s = 0; s < count; ++s) {
        const EdgeKey ends[2] = {segments[s].first, segments[s].second};
        for (int e = 0; e < 2; ++e) {
            auto it = index.constFind(ends[e]);
            int k;
            if (it == index.constEnd()) {
                k = int(a.keys.size());
                index.insert(ends[e], k);
                a.keys.push_back(ends[e]);
                perKey.push_back(0);
            } else {
                k = it.value();
            }
            a.segmentKey[e][s] = k;
            // This count must equal what the fill pass below writes, so both make the same test
            // for equal keys; otherwise one key's entries would run into the next key's.
            if (e == 0 || k != a.segmentKey[0][s])
                ++perKey[size_t(k)];
        }
    }
    a.offsets.assign(a.keys.size() + 1, 0);
    for (size_t k = 0; k < a.keys.size(); ++k)
        a.offsets[k + 1] = a.offsets[k] + perKey[k];
    a.adj.resize(size_t(a.offsets.back()));
    std::vector<int> fill(a.offsets.begin(), a.offsets.end() - 1);
    for (size_t s = 0; s < count; ++s) {
        const int k0 = a.segmentKey[0][s];
        const int k1 = a.segmentKey[1][s];
        a.adj[size_t(fill[size_t(k0)]++)] = int(s);
        if (k1 != k0)   // a segment listed once even if both its keys are equal
            a.adj[size_t(fill[size_t(k1)]++)] = int(s);
    }
    return a;
}

// Follows unvisited segments from startKey until the current key has none left, taking the lowest
// segment index where several are free. The start segment must touch startKey. Marks in visited
// are shared between walks, so a segment ends up in one loop only.
SectionLoop walkChain(const KeyAdjacency &a, const SectionPointMap &points, std::vector<char> &visited,
                      int startSegment, int startKey)
{
    SectionLoop loop;
    loop.points.append(points.value(a.keys[size_t(startKey)]));
    int key = startKey;
    int segment = startSegment;
    for (;;) {
        if (visited[size_t(segment)])
            break;
        visited[size_t(segment)] = 1;
        const int k0 = a.segmentKey[0][size_t(segment)];
        key = k0 == key ? a.segmentKey[1][size_t(segment)] : k0;
        loop.points.append(points.value(a.keys[size_t(key)]));
        int next = -1;
        for (int i = a.offsets[size_t(key)]; i < a.offsets[size_t(key) + 1]; ++i) {
            if (!visited[size_t(a.adj[size_t(i)])]) {
                next = a.adj[size_t(i)];
                break;
            }
        }
        if (next < 0)
            break;
        segment = next;
    }
    // Back at the start with fewer than three different points is no
    // surface outline: it stays open with the repeated point.
    if (key == startKey && loop.points.size() >= 4) {
        // Three segments A-B, B-C, C-A collect A, B, C, A: four points, so the last is dropped and
        // the loop is closed with three. Two segments between the same keys collect A, B, A and
        // stay open.
        loop.points.removeLast();
        loop.closed = true;
    }
    return loop;
}

} // namespace

EdgeKey edgeKey(int32_t a, int32_t b)
{
    // Sorting makes the key independent of direction: (5, 2) and (2, 5) both give 2 in the high
    // half and 5 in the low half.
    const uint32_t lo = uint32_t(std::min(a, b));
    const uint32_t hi = uint32_t(std::max(a, b));
    return (EdgeKey(lo) << 32) | EdgeKey(hi);
}

QList<SectionLoop> chainSegments(const std::vector<SectionSegment> &segments, const SectionPointMap &points)
{
    QList<SectionLoop> loops;
    if (segments.empty())
        return loops;
    const KeyAdjacency a = buildAdjacency(segments);
    std::vector<char> visited(segments.size(), 0);
    for (size_t k = 0; k < a.keys.size(); ++k) {
        // A key with a single segment is the free end of an open chain. Starting there yields the
        // whole chain; starting in its middle would break it into two pieces.
        if (a.offsets[k + 1] - a.offsets[k] != 1)
            continue;
        const int s = a.adj[size_t(a.offsets[k])];
        // The far end of a chain is a single-segment key too, and by then its segment has been
        // walked.
        if (!visited[size_t(s)])
            loops.append(walkChain(a, points, visited, s, int(k)));
    }
    for (size_t s = 0; s < segments.size(); ++s) {
        if (!visited[s])
            loops.append(walkChain(a, points, visited, int(s), a.segmentKey[0][s]));
    }
    return loops;
}

MeshSection sliceMesh(const Mesh &mesh, tpl::SlicePlane plane, double offset)
{
    MeshSection section;
    const PlaneAxes axes = planeAxes(plane);
    const size_t vertexCount = mesh.vertices.size();
    std::vector<double> d(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
        d[i] = coordinate(mesh.vertices[i], axes.n) - offset;
    // Zero counts as positive, so every vertex has one of two sides and a cut triangle has exactly
    // two edges that change side, even when the plane passes through a corner.
    auto positive = [&](int32_t i) { return d[size_t(i)] >= 0.0; };
    auto valid = [&](int32_t i) { return i >= 0 && size_t(i) < vertexCount; };

    const int64_t triangleCount = int64_t(mesh.triangles.size());
    SectionPointMap points;
    std::vector<SectionSegment> segments;
    for (size_t b = 0; b < mesh.bodies.size(); ++b) {
        // Edge keys are vertex indices and carry no body, so points and segments start afresh here
        // to keep the loops of different bodies apart.
        points.clear();
        segments.clear();
        const MeshBody &body = mesh.bodies[b];
        // Ranges are trusted no further than the triangle list reaches.
        const int64_t first = std::clamp<int64_t>(body.firstTriangle, 0, triangleCount);
        // The sum is taken in 64 bits, so it cannot overflow before clamping. With 100 triangles,
        // a range starting at 90 with count 20 becomes 90 to 100.
        const int64_t end = std::clamp<int64_t>(int64_t(body.firstTriangle) + body.triangleCount, first, triangleCount);
        for (int64_t t = first; t < end; ++t) {
            const MeshTriangle &tri = mesh.triangles[size_t(t)];
            if (!valid(tri.a) || !valid(tri.b) || !valid(tri.c))
                continue;
            const bool pa = positive(tri.a);
            if (pa == positive(tri.b) && pa == positive(tri.c))
                continue;
            const int32_t edges[3][2] = {{tri.a, tri.b}, {tri.b, tri.c}, {tri.c, tri.a}};
            EdgeKey crossed[2];
            int found = 0;
            for (const auto &e : edges) {
                if (positive(e[0]) == positive(e[1]))
                    continue;
                const EdgeKey key = edgeKey(e[0], e[1]);
                if (!points.contains(key)) {
                    // Always from the lower index, so both triangles of the
                    // edge see the same bits.
                    const int32_t lo = std::min(e[0], e[1]);
                    const int32_t hi = std::max(e[0], e[1]);
                    // One end is at or above zero and the other below, so finite distances never
                    // give a zero divisor. Distances 1 and -3 give 1 / 4 = 0.25, a quarter of the
                    // way from lo to hi.
                    const double tt = d[size_t(lo)] / (d[size_t(lo)] - d[size_t(hi)]);
                    const Vec3 &vl = mesh.vertices[size_t(lo)];
                    const Vec3 &vh = mesh.vertices[size_t(hi)];
                    const double ul = coordinate(vl, axes.u);
                    const double vvl = coordinate(vl, axes.v);
                    points.insert(key, QPointF(ul + tt * (coordinate(vh, axes.u) - ul),
                                               vvl + tt * (coordinate(vh, axes.v) - vvl)));
                }
                if (found < 2)
                    crossed[found++] = key;
            }
            // A triangle that names one vertex twice crosses the same edge there and back; its
            // equal keys make no segment.
            if (found == 2 && crossed[0] != crossed[1])
                segments.push_back({crossed[0], crossed[1]});
        }
        if (segments.empty())
            continue;
        BodySection cut;
        cut.body = int(b);
        cut.loops = chainSegments(segments, points);
        for (const SectionLoop &loop : cut.loops) {
            if (!loop.closed)
                ++section.openLoops;
        }
        section.bodies.append(cut);
    }
    return section;
}

} // namespace import3d
