/*
 * Packs a LoadedModel into one block of bytes and unpacks it again, checking the data as it goes.
 * Writer and Reader handle single little-endian values and must be called in the same sequence on
 * both sides: magic, version, unit scale, error, warnings, three counts, then vertices, triangles
 * and bodies. Reader latches the first failure, so later reads return zeros or empty texts. Any
 * change to the layout has to be made in both directions and in the minimum item sizes.
 */
#include "modelhandoff.h"

#include <QtEndian>

#include <cstring>
#include <type_traits>

namespace import3d {

namespace {

constexpr char kMagic[8] = {'U', 'M', 'X', 'M', 'O', 'D', 'E', 'L'};
constexpr quint32 kVersion = 1;

// The least a body takes: two empty texts, the colour flag, the colour and
// its triangle range.
constexpr quint64 kBodyBytes = 4 + 4 + 1 + 4 + 4 + 4;
constexpr quint64 kVertexBytes = 3 * 8;
constexpr quint64 kTriangleBytes = 3 * 4;

class Writer
{
public:
    // Writes exactly sizeof(T) bytes, so the type at the call is part of the format; the casts at
    // the call sites fix that width.
    template <class T>
    void put(T value)
    {
        static_assert(std::is_integral_v<T>);
        const T little = qToLittleEndian(value);
        m_bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
    }
    void putDouble(double value)
    {
        // Copying the bits keeps the exact value, including negative zero and NaN, with no
        // rounding through text.
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits);
    }
    void putText(const QString &text)
    {
        // The length counts UTF-16 units, not characters or bytes, and no terminator follows. A
        // text of four units takes 4 + 8 = 12 bytes.
        put(quint32(text.size()));
        for (const QChar c : text)
            put(quint16(c.unicode()));
    }
    void putRaw(const char *data, int size) { m_bytes.append(data, size); }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Every read fails once the bytes run out; the caller checks ok() once.
class Reader
{
public:
    // Keeps a reference, not a copy: the byte array must outlive the reader.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    quint64 left() const { return quint64(m_bytes.size()) - m_at; }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == quint64(m_bytes.size()); }
    void fail() { m_ok = false; }

    template <class T>
    T get()
    {
        static_assert(std::is_integral_v<T>);
        T value{};
        if (!take(sizeof value))
            return T{};
        // take() has already moved the position past the value, hence the step back by its size.
        std::memcpy(&value, m_bytes.constData() + m_at - sizeof value, sizeof value);
        return qFromLittleEndian(value);
    }
    double getDouble()
    {
        const quint64 bits = get<quint64>();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString getText()
    {
        const quint64 units = get<quint32>();
        // Checked before the string is allocated, so a false length cannot ask for more memory
        // than the data justifies. Dividing what is left avoids the overflow that doubling units
        // could risk.
        if (!m_ok || units > left() / 2) {
            fail();
            return QString();
        }
        QString text(qsizetype(units), Qt::Uninitialized);
        for (quint64 i = 0; i < units; ++i)
            text[qsizetype(i)] = QChar(get<quint16>());
        return text;
    }
    bool matches(const char *data, quint64 size)
    {
        if (!take(size))
            return false;
        return std::memcmp(m_bytes.constData() + m_at - size, data, size) == 0;
    }
    // A count of items of at least itemBytes each that the bytes left can hold.
    quint64 count(quint64 itemBytes)
    {
        const quint64 n = get<quint64>();
        if (n > left() / itemBytes)
            fail();
        return m_ok ? n : 0;
    }

private:
    bool take(quint64 size)
    {
        // Comparing with left() before moving keeps m_at from passing the end, which left() relies
        // on for its unsigned subtraction.
        if (!m_ok || size > left()) {
            m_ok = false;
            return false;
        }
        m_at += size;
        return true;
    }

    const QByteArray &m_bytes;
    quint64 m_at = 0;
    bool m_ok = true;
};

bool decodeInto(Reader &in, LoadedModel &model)
{
    if (!in.matches(kMagic, sizeof kMagic) || in.get<quint32>() != kVersion)
        return false;
    model.unitScale = in.getDouble();
    model.error = in.getText();
    const quint32 warnings = in.get<quint32>();
    // Each warning takes at least the 4 bytes of its length, which bounds the count.
    if (!in.ok() || warnings > in.left() / 4)
        return false;
    for (quint32 i = 0; i < warnings && in.ok(); ++i)
        model.warnings.append(in.getText());

    // All three counts come first, so the arrays are checked together
    // against what is left before any of them is allocated.
    const quint64 vertices = in.get<quint64>();
    const quint64 triangles = in.get<quint64>();
    const quint64 bodies = in.get<quint64>();
    // The single limits come first: each product is then no larger than what is left, so the sum
    // cannot wrap around. One vertex, one triangle and one body need at least 24 + 12 + 21 = 57
    // bytes. Triangles must also fit the 32-bit ranges of the bodies.
    if (!in.ok() || vertices > in.left() / kVertexBytes || triangles > in.left() / kTriangleBytes
        || bodies > in.left() / kBodyBytes
        || vertices * kVertexBytes + triangles * kTriangleBytes + bodies * kBodyBytes > in.left()
        || triangles > quint64(INT32_MAX))
        return false;

    Mesh &mesh = model.mesh;
    mesh.vertices.resize(size_t(vertices));
    for (Vec3 &v : mesh.vertices) {
        v.x = in.getDouble();
        v.y = in.getDouble();
        v.z = in.getDouble();
    }
    mesh.triangles.resize(size_t(triangles));
    for (MeshTriangle &t : mesh.triangles) {
        t.a = in.get<qint32>();
        t.b = in.get<qint32>();
        t.c = in.get<qint32>();
        // The sign is tested first, since a negative corner would turn into a huge number in the
        // unsigned comparison.
        for (const qint32 corner : {t.a, t.b, t.c})
            if (corner < 0 || quint64(corner) >= vertices)
                return false;
    }
    mesh.bodies.resize(size_t(bodies));
    for (MeshBody &b : mesh.bodies) {
        b.name = in.getText();
        b.material = in.getText();
        const quint8 hasColor = in.get<quint8>();
        if (hasColor > 1)
            return false;
        b.hasColor = hasColor == 1;
        b.color = in.get<quint32>();
        b.firstTriangle = in.get<qint32>();
        b.triangleCount = in.get<qint32>();
        // Added in 64 bits: a start of 2147483647 with count 1 would overflow 32 bits instead of
        // failing the test.
        if (b.firstTriangle < 0 || b.triangleCount < 0
            || qint64(b.firstTriangle) + b.triangleCount > qint64(triangles))
            return false;
    }
    // Bytes left over after the last body also make the decoding fail.
    return in.ok() && in.atEnd();
}

} // namespace

// An empty model takes 52 bytes: 8 magic, 4 version, 8 unit scale, 4 for the empty error, 4 for
// the warning count and 24 for the three counts.
QByteArray encodeModelHandoff(const LoadedModel &model)
{
    Writer out;
    out.putRaw(kMagic, sizeof kMagic);
    out.put(kVersion);
    out.putDouble(model.unitScale);
    out.putText(model.error);
    out.put(quint32(model.warnings.size()));
    for (const QString &warning : model.warnings)
        out.putText(warning);
    const Mesh &mesh = model.mesh;
    out.put(quint64(mesh.vertices.size()));
    out.put(quint64(mesh.triangles.size()));
    out.put(quint64(mesh.bodies.size()));
    for (const Vec3 &v : mesh.vertices) {
        out.putDouble(v.x);
        out.putDouble(v.y);
        out.putDouble(v.z);
    }
    for (const MeshTriangle &t : mesh.triangles) {
        out.put(qint32(t.a));
        out.put(qint32(t.b));
        out.put(qint32(t.c));
    }
    for (const MeshBody &b : mesh.bodies) {
        out.putText(b.name);
        out.putText(b.material);
        out.put(quint8(b.hasColor ? 1 : 0));
        out.put(quint32(b.color));
        out.put(qint32(b.firstTriangle));
        out.put(qint32(b.triangleCount));
    }
    return out.bytes();
}

// Decodes into a local model, so the caller never sees a half-filled one. On failure the target is
// reset, and its error is then empty as on success, so only the return value tells the two apart.
// A null model just checks the bytes.
bool decodeModelHandoff(const QByteArray &bytes, LoadedModel *model)
{
    Reader in(bytes);
    LoadedModel decoded;
    if (!decodeInto(in, decoded)) {
        if (model)
            *model = LoadedModel();
        return false;
    }
    if (model)
        *model = std::move(decoded);
    return true;
}

} // namespace import3d
