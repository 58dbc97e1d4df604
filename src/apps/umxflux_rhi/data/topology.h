// The task's blocks and material grids as a kernel wrote them beside its
// field files (".tt").
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace umxflux {

enum BoundaryKind {
    KindDielectric = 0,
    KindAbsorber = 100,
    KindMetal = 101,
    KindInputFirst = 102,
    KindInputLast = 105,
    KindMagneticWall = 107,
    KindPlasma = 1000,  // the viewer's own, given by buildOutlines
};

struct TopologyBlock
{
    std::array<QString, 5> text;  // text[0] starts with the keyword and its blank
    double x0 = 0, y0 = 0;
    double max1 = 0, min1 = 0;
    double max2 = 0, min2 = 0;
    int number = 0;
    int memory = 0;
    int kind = 0;
    int vertexCount = 0;
    std::vector<double> vx, vy;  // relative to (x0, y0)

    bool typeIs(const char *keyword) const;
};

class Topology
{
public:
    // Starts from the defaults; what was read before a failure stays.
    bool readTopologyFile(const QString &path, QString *error);
    // 0 permittivity, 1 N, 2 Y, 3 B; permittivity without plasma maps.
    const std::vector<double> &mapForType(int type) const;

    std::vector<TopologyBlock> blocks;
    int nT = 0;
    double time = 0.0;
    double Delta = 1.0;
    double Xmin = 0.0, Ymin = 0.0;
    int nX = 0, nY = 0;
    std::vector<double> epsMap, nMap, yMap, bMap;  // row r, column c at r * nX + c
    bool hasPlasmaMaps = false;
};

}  // namespace umxflux
