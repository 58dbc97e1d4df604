#pragma once

#include "sliceplane.h"

#include <QHash>
#include <QList>
#include <QPointF>

#include <cstdint>
#include <vector>

namespace import3d {

struct Mesh;

// Names one mesh edge whichever triangle reaches it: the smaller vertex
// index in the high 32 bits, the larger in the low ones.
using EdgeKey = uint64_t;
EdgeKey edgeKey(int32_t a, int32_t b);

// The piece of the section inside one triangle, between its two crossed edges.
struct SectionSegment {
    EdgeKey first = 0;
    EdgeKey second = 0;
};

// Each crossed edge of one body with its section point.
using SectionPointMap = QHash<EdgeKey, QPointF>;

// A closed loop has at least three points and does not repeat its first
// point; its direction is whatever the walk gave.
struct SectionLoop {
    QList<QPointF> points;
    bool closed = false;
};

struct BodySection {
    int body = 0;   // index into Mesh::bodies
    QList<SectionLoop> loops;
};

struct MeshSection {
    QList<BodySection> bodies;   // ascending body index, cut bodies only
    int openLoops = 0;
};

// Exact cut along mesh edges: loops are joined by edge identity, never by
// distance, so the mesh must be welded first. Offset in the mesh's units
// along the plane's normal; a vertex in the plane counts as above it.
MeshSection sliceMesh(const Mesh &mesh, tpl::SlicePlane plane, double offset);

// Joins one body's segments into loops: open chains from their ends first,
// then closed loops, each from its lowest unvisited segment.
QList<SectionLoop> chainSegments(const std::vector<SectionSegment> &segments, const SectionPointMap &points);

} // namespace import3d
