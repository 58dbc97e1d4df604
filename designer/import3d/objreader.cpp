/*
 * Turns OBJ text into a mesh with named, coloured bodies in one pass over the lines, carrying the
 * current group, material and open body along. Positions are gathered as they come and become mesh
 * vertices once a face uses them, so a face can refer only to positions above it. Triangles go to
 * the end of one shared list, and a body is the stretch of that list added between startBody and
 * closeBody. Material libraries are read where they are named, so their colours reach only bodies
 * started later. Unusable vertices and faces are counted and end up as warnings, while a mesh
 * without triangles is an error.
 */
#include "objreader.h"

#include "language.h"
#include "textfiles.h"
#include "textlines.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <optional>

namespace import3d {

namespace {

// Takes the rest of the line rather than the second field, so a name with blanks stays whole: "o
// Left wing" with length 1 gives "Left wing".
QString textAfter(const QByteArray &line, int keywordLength)
{
    return QString::fromUtf8(line.mid(keywordLength).trimmed());
}

// Good for one file: read moves the model out at the end and the other members are not reset.
class ObjReader {
public:
    ObjReader(const QString &baseName, const QString &directory)
        : m_groupName(baseName), m_directory(directory) {}

    LoadedModel read(const QByteArray &data);

private:
    void addPosition(const QList<QByteArray> &fields);
    void addFace(const QList<QByteArray> &fields);
    std::optional<int32_t> resolveCorner(const QByteArray &field);
    void startBody();
    void closeBody();

    LoadedModel m_model;
    // The three vectors below share one index, the position's place in the file, and addPosition
    // extends them together.
    std::vector<Vec3> m_positions;
    // Position -> mesh vertex, -1 until a face uses it; a non-finite
    // position keeps its slot (later indices stay right) but never resolves.
    std::vector<int32_t> m_vertexOf;
    std::vector<bool> m_unusable;
    QString m_groupName;
    QString m_materialName;
    // Filled from the libraries met so far; a material defined again by a later library takes the
    // later colour.
    QMap<QString, uint32_t> m_materials;
    QString m_directory;
    MeshBody m_body;
    bool m_bodyOpen = false;
    int m_skippedFaces = 0;
    int m_skippedVertices = 0;
};

LoadedModel ObjReader::read(const QByteArray &data)
{
    for (const QByteArray &line : trimmedLines(data)) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = blankSeparatedFields(line);
        const QByteArray &key = fields.front();
        if (key == "v" && fields.size() >= 4) {
            addPosition(fields);
        } else if ((key == "o" || key == "g") && fields.size() >= 2) {
            // Both keywords are one letter long. With no body open the name is only remembered,
            // and the first face opens the body under it.
            m_groupName = textAfter(line, 1);
            if (m_bodyOpen)
                startBody();
        } else if (key == "f" && fields.size() >= 4) {
            addFace(fields);
        } else if (key == "mtllib" && fields.size() >= 2 && !m_directory.isEmpty()) {
            const QString name = textAfter(line, 6);
            QString reason;
            const QMap<QString, uint32_t> found = readMtl(QDir(m_directory).filePath(name), &reason);
            // The model still loads, only without the library's colours.
            if (!reason.isEmpty())
                m_model.warnings << tr("библиотека материалов «%1» не прочитана (%2) — её цветов у тел нет",
                                       "material library '%1' could not be read (%2) - the bodies have none "
                                       "of its colours")
                                        .arg(name, reason);
            for (auto it = found.begin(); it != found.end(); ++it)
                m_materials.insert(it.key(), it.value());
        } else if (key == "usemtl" && fields.size() >= 2) {
            m_materialName = textAfter(line, 6);
            // Starts a body even if no face follows; closeBody drops it again if it stays empty.
            startBody();
        }
    }
    // No keyword ends the last body, so the end of the file has to.
    if (m_bodyOpen)
        closeBody();

    if (m_skippedVertices > 0)
        m_model.warnings << tr("пропущено %1 вершин с нечисловыми координатами",
                               "skipped %1 vertices with non-numeric coordinates").arg(m_skippedVertices);
    if (m_skippedFaces > 0)
        m_model.warnings << tr("пропущено %1 граней со ссылками мимо вершин",
                               "skipped %1 faces referring to missing vertices").arg(m_skippedFaces);
    if (m_model.mesh.triangles.empty())
        m_model.error = tr("в файле нет ни одной грани (строк f)", "the file contains no faces (f lines)");
    // The model is a member, not a local, so without the move the whole mesh would be copied.
    return std::move(m_model);
}

void ObjReader::addPosition(const QList<QByteArray> &fields)
{
    Vec3 p;
    parseNumber(fields[1], p.x);
    parseNumber(fields[2], p.y);
    parseNumber(fields[3], p.z);
    // "nan", "inf" and 1e999 parse; such a point would poison bounds and welding.
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (!finite)
        ++m_skippedVertices;
    m_positions.push_back(p);
    m_vertexOf.push_back(-1);
    m_unusable.push_back(!finite);
}

void ObjReader::addFace(const QList<QByteArray> &fields)
{
    // Faces may come before any usemtl line; they then get a body named after the last group or,
    // without one, the file's base name.
    if (!m_bodyOpen)
        startBody();
    std::vector<int32_t> corners;
    corners.reserve(size_t(fields.size() - 1));
    for (int i = 1; i < fields.size(); ++i) {
        // All corners are resolved before any triangle is added, so one bad corner drops the whole
        // face rather than leaving a part of it. Vertices added for its earlier corners stay in
        // the mesh.
        const std::optional<int32_t> corner = resolveCorner(fields[i]);
        if (!corner) {
            ++m_skippedFaces;
            return;
        }
        corners.push_back(*corner);
    }
    // A fan around the first corner: corners 0 1 2 3 give the triangles 0 1 2 and 0 2 3. read
    // passes on only lines with three corners or more, so at least one triangle results.
    Mesh &mesh = m_model.mesh;
    for (size_t k = 2; k < corners.size(); ++k)
        mesh.triangles.push_back({corners[0], corners[k - 1], corners[k]});
}

// Uses the part before the first slash, so "7/2/5" means position 7. Indices count from 1, or back
// from the latest position when negative. With 10 positions read, 1 gives slot 0 and both 10 and
// -1 give slot 9, while 0, 11 and -11 fall outside and are refused.
std::optional<int32_t> ObjReader::resolveCorner(const QByteArray &field)
{
    const int slash = field.indexOf('/');
    bool ok = false;
    // 64 bits, so adding the position count to a huge negative index cannot wrap.
    const qint64 n = (slash < 0 ? field : field.left(slash)).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    const qint64 count = qint64(m_positions.size());
    const qint64 index = n >= 1 ? n - 1 : n + count;
    if (index < 0 || index >= count || m_unusable[size_t(index)])
        return std::nullopt;
    // A reference, so the new number is stored for the next face: triangles that use the same
    // position share one vertex.
    int32_t &vertex = m_vertexOf[size_t(index)];
    if (vertex < 0) {
        vertex = static_cast<int32_t>(m_model.mesh.vertices.size());
        m_model.mesh.vertices.push_back(m_positions[size_t(index)]);
    }
    return vertex;
}

// Name, material and colour are fixed here from the current state, so a change of group or
// material needs a new body to take effect.
void ObjReader::startBody()
{
    if (m_bodyOpen)
        closeBody();
    m_body = openBody(m_model.mesh);
    // Group "Hull" with material "Steel" gives "Hull / Steel"; with no material, or one of the
    // same name, the group name stands alone.
    if (m_materialName.isEmpty() || m_materialName == m_groupName)
        m_body.name = m_groupName;
    else
        m_body.name = QStringLiteral("%1 / %2").arg(m_groupName, m_materialName);
    m_body.material = m_materialName.isEmpty() ? m_groupName : m_materialName;
    // An empty material name finds nothing, because readMtl stores no colour under an empty name.
    const auto colour = m_materials.constFind(m_materialName);
    if (colour != m_materials.constEnd()) {
        m_body.hasColor = true;
        m_body.color = colour.value();
    }
    m_bodyOpen = true;
}

void ObjReader::closeBody()
{
    // The body owns what was added since it was opened: first triangle 12 and 20 triangles now
    // make a count of 8. An empty body is dropped, so two usemtl lines in a row leave no trace of
    // the first.
    m_body.triangleCount = static_cast<int32_t>(m_model.mesh.triangles.size()) - m_body.firstTriangle;
    if (m_body.triangleCount >= 1)
        m_model.mesh.bodies.push_back(m_body);
    m_bodyOpen = false;
}

} // namespace

LoadedModel readObj(const QByteArray &data, const QString &baseName, const QString &directory)
{
    return ObjReader(baseName, directory).read(data);
}

QMap<QString, uint32_t> readMtl(const QString &path, QString *reason)
{
    QMap<QString, uint32_t> colours;
    QByteArray bytes;
    QString why;
    if (!readUserFile(path, &bytes, &why)) {
        // Falls back to the path so that the reason is not left empty: read tells a failed library
        // from one without colours by this text alone.
        if (reason)
            *reason = why.isEmpty() ? path : why;
        return colours;
    }
    QString name;
    for (const QByteArray &line : trimmedLines(bytes)) {
        // A Kd line belongs to the latest newmtl above it, and one before the first newmtl is
        // ignored. A second Kd for the same material replaces the first.
        if (line.startsWith("newmtl")) {
            name = textAfter(line, 6);
        } else if (line.startsWith("Kd") && !name.isEmpty()) {
            const QList<QByteArray> f = blankSeparatedFields(line);
            if (f.size() < 4)
                continue;
            double rgb[3];
            for (int i = 0; i < 3; ++i)
                parseNumber(f[i + 1], rgb[i]);
            colours.insert(name, packColor(rgb[0], rgb[1], rgb[2]));
        }
    }
    return colours;
}

} // namespace import3d
