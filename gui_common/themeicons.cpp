#include "umxtheme.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace theme {

namespace {

const QString kIconRoot = QStringLiteral(":/umxicons");

QString toolbarBase(const QString& name)
{
    return kIconRoot + QStringLiteral("/toolbar/") + programId() + QLatin1Char('/') + name;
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
    const QString file = toolbarBase(name) + (on ? QStringLiteral("_on.svg") : QStringLiteral("_off.svg"));
    if (!QFile::exists(file))
        return QIcon();
    return QIcon(file);
}

QIcon toolbarIcon(const QString& name)
{
    if (!programId().isEmpty()) {
        const QString base = toolbarBase(name);
        if (QFile::exists(base + QStringLiteral(".svg")))
            return QIcon(base + QStringLiteral(".svg"));
        const QString off = base + QStringLiteral("_off.svg");
        if (QFile::exists(off)) {
            // A checkable tool button then shows the "_on" picture while checked,
            // enabled or not.
            const QString on = base + QStringLiteral("_on.svg");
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
