#include "umxtheme.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace theme {

namespace {

const QString kIconRoot = QStringLiteral(":/umxicons");

QString toolbarBase(const QString& folder, const QString& name)
{
    return kIconRoot + QStringLiteral("/toolbar/") + folder + QLatin1Char('/') + name;
}

// The program's own picture of a command, else the one the programs share.
// The ending is "", "_on" or "_off".
QString toolbarFile(const QString& name, const QString& ending)
{
    for (const QString& folder : {programId(), QStringLiteral("common")}) {
        const QString file = toolbarBase(folder, name) + ending + QStringLiteral(".svg");
        if (QFile::exists(file))
            return file;
    }
    return QString();
}

// Qt's SVG icon engine keeps one file per mode and state whatever size it is
// given, so the small picture would never show; each size is rendered instead.
void addRendered(QIcon& icon, const QString& file, std::initializer_list<int> sizes)
{
    if (!QFile::exists(file))
        return;
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    }
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    const QString base = kIconRoot + QStringLiteral("/app/") + programId();
    addRendered(icon, base + QStringLiteral("_sm.svg"), {16, 24, 32});
    addRendered(icon, base + QStringLiteral(".svg"), {48, 256});
    return icon;
}

QIcon toolbarStateIcon(const QString& name, bool on)
{
    if (programId().isEmpty())
        return QIcon();
    const QString file = toolbarFile(name, on ? QStringLiteral("_on") : QStringLiteral("_off"));
    return file.isEmpty() ? QIcon() : QIcon(file);
}

QIcon toolbarIcon(const QString& name)
{
    if (!programId().isEmpty()) {
        const QString single = toolbarFile(name, QString());
        if (!single.isEmpty())
            return QIcon(single);
        const QString off = toolbarFile(name, QStringLiteral("_off"));
        if (!off.isEmpty()) {
            // A checkable tool button then shows the "_on" picture while checked,
            // enabled or not.
            const QString on = toolbarFile(name, QStringLiteral("_on"));
            QIcon icon;
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                icon.addFile(off, QSize(), mode, QIcon::Off);
                icon.addFile(on, QSize(), mode, QIcon::On);
            }
            return icon;
        }
    }
    const QString dark = QStringLiteral(":/icons/") + name + QStringLiteral("_dark.png");
    if (QFile::exists(dark))
        return QIcon(dark);
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".png"));
}

} // namespace theme
