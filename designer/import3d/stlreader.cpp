/*
 * Reads binary or ASCII STL data into a mesh where each triangle has three vertices of its own.
 * readStl chooses the format by comparing the data size with the triangle count in the binary
 * header; whatever does not match is read as text. Binary data gives one body, text one for each
 * solid with triangles. Unusable triangles are skipped and counted in a warning, while a result
 * without triangles becomes an error.
 */
#include "stlreader.h"

#include "language.h"
#include "textlines.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace import3d {

namespace {

// 80 bytes of free text and a 4-byte triangle count.
constexpr qint64 kHeaderSize = 84;
// Twelve 4-byte floats (normal and three corners) and two attribute bytes.
constexpr qint64 kRecordSize = 50;

float floatAt(const char *p)
{
    // Reading by bytes matters because 50-byte records leave the floats unaligned.
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void appendTriangle(Mesh &mesh, const Vec3 &a, const Vec3 &b, const Vec3 &c)
{
    const auto v = static_cast<int32_t>(mesh.vertices.size());
    mesh.vertices.push_back(a);
    mesh.vertices.push_back(b);
    mesh.vertices.push_back(c);
    mesh.triangles.push_back({v, v + 1, v + 2});
}

// Twelve triangles need exactly 84 + 12 * 50 = 684 bytes. A leading "solid" is not consulted, as
// binary headers may begin with it too.
bool isBinary(const QByteArray &data, quint32 &count)
{
    if (data.size() < kHeaderSize)
        return false;
    count = qFromLittleEndian<quint32>(data.constData() + 80);
    // 64-bit so a huge count cannot wrap around to the file size.
    return qint64(data.size()) == kHeaderSize + kRecordSize * qint64(count);
}

LoadedModel readStlBinary(const QByteArray &data, quint32 count, const QString &baseName)
{
    LoadedModel model;
    Mesh &mesh = model.mesh;
    mesh.vertices.reserve(size_t(count) * 3);
    mesh.triangles.reserve(count);

    int skipped = 0;
    for (quint32 k = 0; k < count; ++k) {
        // The 12 skips the stored normal: the corners of record 1 start at 84 + 50 + 12 = 146.
        const char *p = data.constData() + kHeaderSize + kRecordSize * qint64(k) + 12;
        double c[9];
        bool finite = true;
        for (int i = 0; i < 9; ++i) {
            c[i] = floatAt(p + 4 * i);
            finite = finite && std::isfinite(c[i]);
        }
        // One infinite or NaN coordinate drops the whole triangle.
        if (!finite) {
            ++skipped;
            continue;
        }
        appendTriangle(mesh, {c[0], c[1], c[2]}, {c[3], c[4], c[5]}, {c[6], c[7], c[8]});
    }

    // Opened on an empty mesh so that the body starts at triangle 0, although the triangles are
    // already appended.
    MeshBody body = openBody(Mesh{});
    body.name = baseName;
    body.triangleCount = static_cast<int32_t>(mesh.triangles.size());
    mesh.bodies.push_back(body);
    if (skipped > 0)
        model.warnings << tr("пропущено %1 треугольников с нечисловыми координатами",
                             "skipped %1 triangles with non-numeric coordinates").arg(skipped);
    return model;
}

void setNoTrianglesError(LoadedModel &model)
{
    if (model.error.isEmpty() && model.mesh.triangles.empty())
        model.error = tr("в файле нет ни одного треугольника", "the file contains no triangles");
}

} // namespace

LoadedModel readStl(const QByteArray &data, const QString &baseName)
{
    quint32 count = 0;
    // The condition runs first and fills count before readStlBinary receives it.
    LoadedModel model = isBinary(data, count) ? readStlBinary(data, count, baseName)
                                              : readStlAscii(data, baseName);
    setNoTrianglesError(model);
    return model;
}

LoadedModel readStlAscii(const QByteArray &data, const QString &baseName)
{
    LoadedModel model;
    Mesh &mesh = model.mesh;
    MeshBody body;
    bool inSolid = false;
    std::vector<Vec3> corners;
    int skipped = 0;

    // Solids without triangles leave no body.
    auto closeBody = [&] {
        body.triangleCount = static_cast<int32_t>(mesh.triangles.size()) - body.firstTriangle;
        if (body.triangleCount > 0)
            mesh.bodies.push_back(body);
        inSolid = false;
    };

    for (const QByteArray &line : trimmedLines(data)) {
        if (line.startsWith("solid")) {
            // A new solid also ends one that lacks its endsolid line.
            if (inSolid)
                closeBody();
            body = openBody(mesh);
            const QString name = QString::fromUtf8(line.mid(5).trimmed());
            body.name = name.isEmpty() ? baseName : name;
            body.material = body.name;
            inSolid = true;
        } else if (line.startsWith("endsolid")) {
            if (inSolid)
                closeBody();
        } else if (line.startsWith("vertex")) {
            const QList<QByteArray> f = blankSeparatedFields(line);
            if (f.size() < 4)
                continue;
            Vec3 p;
            // A corner that fails here is not stored, so its loop reaches endloop with too few
            // corners and is skipped there.
            if (parseNumber(f[1], p.x) && parseNumber(f[2], p.y) && parseNumber(f[3], p.z)
                && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                corners.push_back(p);
        } else if (line.startsWith("endloop")) {
            if (corners.size() == 3) {
                // Facets outside any solid still get a body, named after the file.
                if (!inSolid) {
                    body = openBody(mesh);
                    body.name = baseName;
                    inSolid = true;
                }
                appendTriangle(mesh, corners[0], corners[1], corners[2]);
            } else {
                ++skipped;
            }
            corners.clear();
        }
    }
    // Keeps the last body when the data ends without endsolid.
    if (inSolid)
        closeBody();

    if (skipped > 0)
        model.warnings << tr("пропущено %1 граней не из трёх вершин",
                             "skipped %1 faces that do not have three vertices").arg(skipped);
    return model;
}

} // namespace import3d
