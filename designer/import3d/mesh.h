#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace import3d {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Corners index Mesh::vertices, in the corner order of the file.
struct MeshTriangle {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

constexpr uint32_t kDefaultBodyColor = 0xA0A8B8;

// Components 0..1 as 0xRRGGBB: each rounded to 0..255, clamped, and a
// component that is not a number gives 0.
uint32_t packColor(double red, double green, double blue);

struct MeshBody {
    QString name;
    QString material;
    bool hasColor = false;
    uint32_t color = kDefaultBodyColor;   // 0xRRGGBB
    int32_t firstTriangle = 0;
    int32_t triangleCount = 0;
};

// Bodies own consecutive, non-overlapping triangle ranges covering every
// triangle; vertices no triangle uses may exist.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<MeshTriangle> triangles;
    std::vector<MeshBody> bodies;
};

struct LoadedModel {
    Mesh mesh;
    QString error;          // empty on success
    QStringList warnings;
    double unitScale = 0.0; // 0: the user picks the unit; > 0: already millimetres
};

struct MeshBounds {
    double minX = 0.0, minY = 0.0, minZ = 0.0;
    double maxX = 0.0, maxY = 0.0, maxZ = 0.0;
    bool valid = false;

    double diagonal() const;
    // Along axis 0 = X, 1 = Y, 2 = Z.
    double lower(int axis) const { return axis == 0 ? minX : axis == 1 ? minY : minZ; }
    double upper(int axis) const { return axis == 0 ? maxX : axis == 1 ? maxY : maxZ; }
};

// A body as a reader opens it: nothing named yet, starting at the next triangle.
MeshBody openBody(const Mesh &mesh);

MeshBounds meshBounds(const Mesh &mesh);
void scaleMesh(Mesh &mesh, double factor);
// Merges vertices within the tolerance of an earlier kept vertex and drops
// the triangles that collapse; tolerance <= 0 picks one from the model's size.
void weldVertices(Mesh &mesh, double tolerance = 0.0);

} // namespace import3d
