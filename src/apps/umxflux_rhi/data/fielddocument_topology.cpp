// The topology file beside the field file: found by the field file's base
// name, read again only when it or the grid step changed, and refused for
// drawing when it belongs to another calculation.
#include "fielddocument.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace umxflux {

namespace {

// Strips ".frames" first and then the last extension, so "run.dat.frames" becomes "run.dat" and
// then "run.tt". A name left without an extension gives an empty path, which loadTopology treats
// like a missing file.
QString topologyPathFor(QString name)
{
    if (name.endsWith(QLatin1String(".frames"), Qt::CaseInsensitive))
        name.chop(7);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    // A dot before the last separator belongs to a directory: in "a.b/run" the dot is at 1 and the
    // slash at 3.
    if (dot < 0 || dot < separator)
        return QString();
    const QString base = name.left(dot);
    // The spellings matter where file names are case-sensitive; the first that exists wins. If
    // none does, the ".tt" path is still returned so that the error text can name it.
    for (const char *suffix : {".tt", ".TT", ".Tt", ".tT"}) {
        if (QFileInfo::exists(base + QLatin1String(suffix)))
            return base + QLatin1String(suffix);
    }
    return base + QLatin1String(".tt");
}

QString number(double value)
{
    return QString::asprintf("%g", value);
}

}  // namespace

// With force the file is read and listeners are told in every case; without it, as for each
// followed frame, an unchanged file and grid step cost only a look at the file time.
void FieldDocument::loadTopology(bool force)
{
    m_topologyPath = topologyPathFor(m_path);
    const QFileInfo info(m_topologyPath);
    if (m_topologyPath.isEmpty() || !info.exists()) {
        const bool wasLoaded = m_topologyLoaded;
        m_topology = Topology();
        m_topologyLoaded = false;
        m_outlines.clear();
        m_topologyError = QStringLiteral("нет файла топологии %1").arg(info.fileName());
        if (force || wasLoaded)
            emit topologyChanged();
        return;
    }
    // -1 stands for "no frames yet"; the outlines then use the step of the topology file itself.
    const double d0 = m_entries.empty() ? -1.0 : m_entries.front().header.Delta;
    // The outlines are built with the frame's step, so a changed Delta needs a new read even when
    // the file is the same.
    if (!force && info.lastModified() == m_topologyTime && d0 == m_topologyDelta)
        return;
    m_topologyTime = info.lastModified();
    Topology read;
    QString error;
    if (read.readTopologyFile(m_topologyPath, &error)) {
        m_topology = std::move(read);
        m_topologyLoaded = true;
        m_topologyError.clear();
        m_outlines = buildOutlines(m_topology.blocks, true, d0 > 0 ? d0 : m_topology.Delta);
        m_topologyDelta = d0;
    } else {
        m_topology = Topology();
        m_topologyLoaded = false;
        m_outlines.clear();
        m_topologyError = error;
    }
    emit topologyChanged();
}

// An empty result means either agreement or nothing to compare. Only the first frame is checked,
// and the differences found are joined into one message.
QString FieldDocument::topologyMismatch() const
{
    if (!m_topologyLoaded || m_entries.empty())
        return QString();
    const Topology &t = m_topology;
    const FrameHeader &f = m_entries.front().header;
    QStringList differences;
    if (t.nX != f.nX || t.nY != f.nY)
        differences << QStringLiteral("сетка %1×%2 вместо %3×%4").arg(t.nX).arg(t.nY).arg(f.nX).arg(f.nY);
    // A millionth of the larger grid step, so 1e-9 for a Delta of 0.001. The origin is measured
    // against it too, because a tolerance relative to Xmin would vanish at zero.
    const double tolerance = 1e-6 * std::max(std::fabs(t.Delta), std::fabs(f.Delta));
    // Written as "within", so that NaN counts as a difference.
    auto within = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    if (!within(t.Delta, f.Delta))
        differences << QStringLiteral("Delta %1 вместо %2").arg(number(t.Delta), number(f.Delta));
    if (!(within(t.Xmin, f.Xmin) && within(t.Ymin, f.Ymin)))
        differences << QStringLiteral("начало сетки (%1; %2) вместо (%3; %4)")
                           .arg(number(t.Xmin), number(t.Ymin), number(f.Xmin), number(f.Ymin));
    if (differences.isEmpty())
        return QString();
    return QStringLiteral("файл топологии %1 от другого расчёта: %2 — не используется")
        .arg(QFileInfo(m_topologyPath).fileName(), differences.join(QStringLiteral(", ")));
}

}  // namespace umxflux
