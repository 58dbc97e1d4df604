// Tasks at the far ends of what the designer and the kernels take: grid
// steps down to 1e-30 mm, a domain a kilometre tall, coordinates of 1e35 mm.
// Counted in grid steps their lengths run to billions and beyond; the Check
// answers each of them at once.
#pragma once

#include "tplproject.h"

#include <string>

namespace extremetasks {

// A flat ("MAGNETIC") port with its plane where given.
inline tpl::Port flatPort(int id, const char *name, int side, double plane, double from, double to)
{
    tpl::Port port;
    port.id = id;
    port.name = QString::fromUtf8(name);
    port.side = side;
    port.ownPlanePos = true;
    port.planePos = plane;
    port.apertureFrom = from;
    port.apertureTo = to;
    port.active = id == 1;
    port.amp = 1;
    port.waveType = 1;
    return port;
}

inline tpl::Shape absorber(int id, double x1, double y1, double x2, double y2)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("strip");
    s.kind = 0;
    s.material = 2;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// A guide `width` x `height` mm at DELTA `delta` between a left and a right
// flat port over `from`...`to`, run for `runTime` ns at 10 GHz, its topology
// written.
inline tpl::Project guide(int kernel, double width, double height, double delta, double runTime, double from,
                          double to)
{
    tpl::Project p;
    p.name = QStringLiteral("guide");
    p.kernel = kernel;
    p.xMax = width;
    p.yMax = height;
    p.delta = delta;
    p.runTime = runTime;
    p.frequencies = {10};
    p.signalFile = p.sMatrixFile = p.patternFile = p.name;
    p.topology = true;
    p.sMatrixOn = false;
    p.ports = {flatPort(1, "a", 0, 0, from, to), flatPort(2, "b", 1, width, from, to)};
    return p;
}

// The thin absorber strip task: a 60 x 30 mm guide between ports over
// 2...28 mm, run 0.01 ns, with an absorber 2.5 mm thick along its top edge
// (10...50 x 27.5...30 mm), at any DELTA. At 1 mm the kernel stops its step
// on the strip, too thin for its band.
inline tpl::Project absorberStrip(double delta, int kernel = 1)
{
    tpl::Project p = guide(kernel, 60, 30, delta, 0.01, 2, 28);
    p.shapes = {absorber(5, 10, 27.5, 50, 30)};
    return p;
}

// The absorber strip task scaled to any DELTA: a guide 60 x 30 steps between
// ports over its whole height, run for 21 time steps (0.05 ns a mm of DELTA,
// a number short enough for the kernel to read at any scale), with an
// absorber from `bottom` steps up to the top edge, 10...50 steps along X.
// 2 steps thick the kernel stops its step on it; 4 steps thick it runs.
inline tpl::Project scaledStrip(double delta, double bottom, int kernel = 1)
{
    tpl::Project p = guide(kernel, 60 * delta, 30 * delta, delta, 0.05 * delta, 0, 30 * delta);
    p.shapes = {absorber(5, 10 * delta, bottom * delta, 50 * delta, 30 * delta)};
    return p;
}

// A domain 40 x 1,000,000 mm at DELTA 0.001 mm, the finest the designer's
// fields take, between ports over the whole height (or over from...to).
inline tpl::Project tallGuide(double from = 0, double to = 1e6)
{
    return guide(1, 40, 1e6, 0.001, 0.01, from, to);
}

// A dielectric (eps 2) quadrilateral 20...40 x 5...20 mm, block 7.
inline tpl::Shape dielectricQuad()
{
    tpl::Shape quad;
    quad.id = 7;
    quad.name = QStringLiteral("quad");
    quad.kind = 2;
    quad.material = 3;
    quad.eps = 2;
    quad.vertices = {QPointF(20, 5), QPointF(40, 6), QPointF(35, 20), QPointF(22, 18)};
    return quad;
}

// A dielectric ring sector (2...8 mm around 30, 15) and a dielectric
// quadrilateral added: the set-up looks for a node of each in boxes of
// millions of rows at a fine DELTA.
inline tpl::Project withDielectrics(tpl::Project p)
{
    tpl::Shape ring;
    ring.id = 6;
    ring.name = QStringLiteral("ring");
    ring.kind = 1;
    ring.material = 3;
    ring.eps = 2;
    ring.centre = QPointF(30, 15);
    ring.innerRadius = 2;
    ring.outerRadius = 8;
    ring.startAngle = 0;
    ring.endAngle = 6;
    const tpl::Shape quad = dielectricQuad();
    p.shapes << ring << quad;
    return p;
}

// The absorber strip task moved so that every coordinate lies near `at` mm.
inline tpl::Project farAway(double at)
{
    tpl::Project p = absorberStrip(1);
    p.xMin += at;
    p.xMax += at;
    p.yMin += at;
    p.yMax += at;
    for (tpl::Port &port : p.ports) {
        port.planePos += at;
        port.apertureFrom += at;
        port.apertureTo += at;
    }
    for (tpl::Shape &s : p.shapes) {
        s.x1 += at;
        s.x2 += at;
        s.y1 += at;
        s.y2 += at;
    }
    return p;
}

// The absorber strip task with its domain's maximum along X or Y written as
// given; along X its ports are turned to the bottom and top edges, across
// X over 2...58 mm.
inline tpl::Project stripReaching(bool alongX, double maximum, int kernel = 1)
{
    tpl::Project p = absorberStrip(1, kernel);
    if (alongX) {
        p.ports = {flatPort(1, "a", 3, 0, 2, 58), flatPort(2, "b", 2, 30, 2, 58)};
        p.xMax = maximum;
    } else {
        p.yMax = maximum;
    }
    return p;
}

// A guide 40 mm wide along Y from -1,000,000 to 1,000,000 mm at DELTA
// 0.001 mm, the widest and finest the designer's fields take, with ten ports
// (five on each side) whose aperture ends lie half-way between grid lines,
// each a line of its own.
inline tpl::Project tenHalfWayPorts(int kernel = 1)
{
    tpl::Project p = guide(kernel, 40, 1e6, 0.001, 0.01, 0, 1e6);
    p.yMin = -1e6;
    p.ports.clear();
    for (int k = 0; k < 10; ++k) {
        const double inset = 0.0005 + 0.002 * k;
        const std::string name = "p" + std::to_string(k + 1);
        p.ports << flatPort(k + 1, name.c_str(), k < 5 ? 0 : 1, k < 5 ? 0 : 40, -1e6 + inset, 1e6 - inset);
    }
    return p;
}

// Flat ports on a guide 0.04 x 2,000,000 mm at DELTA 0.001 mm (8e10 nodes,
// a grid a 64-bit kernel holds), alternately on the left and the right
// side, port k over -999,999.9995 + 0.002k ... 999,999.9995 - 0.002k mm:
// aperture ends half-way between grid lines, lines of two billion points.
inline tpl::Project thinHalfWayGuide(int ports = 10, int kernel = 1)
{
    tpl::Project p = guide(kernel, 0.04, 1e6, 0.001, 0.01, 0, 1e6);
    p.yMin = -1e6;
    p.ports.clear();
    for (int k = 0; k < ports; ++k) {
        const double inset = 0.0005 + 0.002 * k;
        const bool right = k % 2 == 1;
        const std::string name = "p" + std::to_string(k + 1);
        p.ports << flatPort(k + 1, name.c_str(), right ? 1 : 0, right ? 0.04 : 0, -1e6 + inset, 1e6 - inset);
    }
    return p;
}

// The absorber strip task with a dielectric quadrilateral turned by a
// rotation sweep of `steps` angles around a pivot at (`pivot`, 15) mm.
inline tpl::Project turnedAround(double pivot, int steps, int kernel = 1)
{
    tpl::Project p = absorberStrip(1, kernel);
    const tpl::Shape quad = dielectricQuad();
    p.shapes << quad;
    p.rotationOn = true;
    p.rotatedShapes = {quad.id};
    p.autoPivot = false;
    p.pivot = QPointF(pivot, 15);
    for (int k = 0; k < steps; ++k)
        p.angles << 360.0 * k / steps;
    return p;
}

// A guide 1000 x 1000 mm at DELTA 0.1 mm filled by a dielectric whose eps
// is the formula 1+sin(x/50)*cos(y/70): the Check looks at 10^8 nodes.
inline tpl::Project formulaOverBlock(int kernel = 1)
{
    tpl::Project p = guide(kernel, 1000, 1000, 0.1, 0.01, 0, 1000);
    tpl::Shape s = absorber(1, 0, 0, 1000, 1000);
    s.name = QStringLiteral("medium");
    s.material = 3;
    s.epsProfile = true;
    s.epsFormula = QStringLiteral("1+sin(x/50)*cos(y/70)");
    p.shapes = {s};
    return p;
}

} // namespace extremetasks
