/*
 * Tells whether a program is running by looking its name up in a set of executable file names read
 * from /proc. The set is shared by the calls and read anew when it is over a second old, so an
 * answer can lag by that much.
 */
#include "umxtheme.h"

#include <QDateTime>
#include <QDir>
#include <QSet>

#include <climits>
#include <unistd.h>

namespace theme {

namespace {

struct ProcessTable {
    QSet<QString> names; // lower-case executable file names
    qint64 scannedAt = 0;
};

ProcessTable& table()
{
    static ProcessTable s;
    return s;
}

bool isProcessId(const QString& entry)
{
    if (entry.isEmpty())
        return false;
    for (const QChar c : entry) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // The digits may still make a number too large for an unsigned int; toUInt then fails.
    bool ok = false;
    entry.toUInt(&ok);
    return ok;
}

QString executableName(const QString& pid)
{
    const QByteArray link = QByteArrayLiteral("/proc/") + pid.toLatin1() + QByteArrayLiteral("/exe");
    char target[PATH_MAX];
    // readlink adds no terminating null, so the length n marks the end of the path.
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    if (n <= 0)
        return QString(); // another user's process, or it has ended
    const QString path = QString::fromLocal8Bit(target, static_cast<qsizetype>(n));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toLower();
}

void rescan(ProcessTable& t, qint64 now)
{
    t.scannedAt = now;
    t.names.clear();
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        if (!isProcessId(entry))
            continue;
        const QString name = executableName(entry);
        if (!name.isEmpty())
            t.names.insert(name);
    }
}

} // namespace

bool countRunningPrograms(const QString& name)
{
    ProcessTable& t = table();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - t.scannedAt > 1000)
        rescan(t, now);
    // Brought to the form of the stored names: "Viewer.EXE" becomes "viewer.exe", then "viewer".
    QString key = name.toLower();
    if (key.endsWith(QLatin1String(".exe")))
        key.chop(4);
    return t.names.contains(key);
}

} // namespace theme
