#pragma once

// Small welded meshes made by hand for the section tests, and printing of
// 2-D points for readable failures.

#include "mesh.h"

#include <QList>
#include <QPointF>

#include <cmath>
#include <ostream>

inline void PrintTo(const QPointF &p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}

// A body of the given triangles over the mesh's own vertices.
inline void addBody(import3d::Mesh &mesh, const std::vector<import3d::MeshTriangle> &triangles, const char *name = "")
{
    import3d::MeshBody body = import3d::openBody(mesh);
    body.name = QString::fromUtf8(name);
    mesh.triangles.insert(mesh.triangles.end(), triangles.begin(), triangles.end());
    body.triangleCount = int32_t(triangles.size());
    mesh.bodies.push_back(body);
}

// Closed prism over a simple outline star-shaped from its first point (the
// caps are fans from it), from z0 to z1, as one body.
inline void addPrism(import3d::Mesh &mesh, const QList<QPointF> &outline, double z0, double z1, const char *name = "")
{
    const int32_t n = int32_t(outline.size());
    const int32_t base = int32_t(mesh.vertices.size());
    for (double z : {z0, z1}) {
        for (const QPointF &p : outline)
            mesh.vertices.push_back({p.x(), p.y(), z});
    }
    std::vector<import3d::MeshTriangle> t;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = (i + 1) % n;
        t.push_back({base + i, base + j, base + n + j});
        t.push_back({base + i, base + n + j, base + n + i});
    }
    for (int32_t i = 1; i + 1 < n; ++i) {
        t.push_back({base, base + i + 1, base + i});
        t.push_back({base + n, base + n + i, base + n + i + 1});
    }
    addBody(mesh, t, name);
}

inline QList<QPointF> regularPolygon(int sides, double radius)
{
    QList<QPointF> points;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * M_PI * i / sides;
        points.append(QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    return points;
}

// Area of a regular polygon of the given circumradius.
inline double regularPolygonArea(int sides, double radius)
{
    return 0.5 * sides * radius * radius * std::sin(2 * M_PI / sides);
}

// A washer from z0 to z1: regular outer and inner walls joined by flat
// rings at top and bottom; a cut across it has an outer and an inner loop.
inline void addRing(import3d::Mesh &mesh, int sides, double outer, double inner, double z0, double z1)
{
    const int32_t base = int32_t(mesh.vertices.size());
    const QList<QPointF> o = regularPolygon(sides, outer);
    const QList<QPointF> in = regularPolygon(sides, inner);
    // Vertex of (wall w: 0 outer, 1 inner; level l: 0 bottom, 1 top; corner i).
    auto v = [&](int w, int l, int i) { return base + int32_t(((w * 2 + l) * sides) + i % sides); };
    for (int w = 0; w < 2; ++w) {
        for (double z : {z0, z1}) {
            for (const QPointF &p : (w == 0 ? o : in))
                mesh.vertices.push_back({p.x(), p.y(), z});
        }
    }
    std::vector<import3d::MeshTriangle> t;
    auto quad = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        t.push_back({a, b, c});
        t.push_back({a, c, d});
    };
    for (int i = 0; i < sides; ++i) {
        quad(v(0, 0, i), v(0, 0, i + 1), v(0, 1, i + 1), v(0, 1, i));
        quad(v(1, 0, i + 1), v(1, 0, i), v(1, 1, i), v(1, 1, i + 1));
        quad(v(1, 1, i), v(0, 1, i), v(0, 1, i + 1), v(1, 1, i + 1));
        quad(v(0, 0, i), v(1, 0, i), v(1, 0, i + 1), v(0, 0, i + 1));
    }
    addBody(mesh, t);
}

inline QList<QPointF> rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// 2 x 1 with a 1 x 1 square on top of its left half.
inline QList<QPointF> lShape()
{
    return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
}
