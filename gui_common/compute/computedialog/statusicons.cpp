/*
 * Paints a round mark for each check status and hands it out as an icon or as an inline HTML
 * image. Both forms come from statusPixmap, which takes its colour from statusColor, so they
 * match. The HTML form is encoded on first use of a status and then served from a static cache;
 * checkLineHtml builds its lines on it.
 */
#include "statusicons.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace umxcompute {

namespace {

QColor statusColor(CheckStatus status)
{
    switch (status) {
    case CheckStatus::Passed: return QColor(0x5c, 0xe0, 0x8a);
    case CheckStatus::Failed: return QColor(0xff, 0x6b, 0x6b);
    case CheckStatus::Running: return QColor(0x34, 0xe3, 0xc4);
    case CheckStatus::NotApplicable: break;
    }
    return QColor(0x6c, 0x7d, 0x97);
}

QPixmap statusPixmap(CheckStatus status)
{
    // The bitmap has 32 by 32 pixels, but ratio 2 makes it 16 by 16 in drawing units, so the
    // shapes below centre on 8.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = statusColor(status);
    // Running goes without the ring and shows only the dot drawn below; NotApplicable keeps the
    // ring but with a fully transparent fill.
    if (status != CheckStatus::Running) {
        QPen ring(colour, 1.3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        QColor fill = colour;
        fill.setAlphaF(status == CheckStatus::NotApplicable ? 0.0f : 0.18f);
        painter.setPen(ring);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    }
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (status) {
    case CheckStatus::Passed: {
        const QPointF mark[] = {{4.8, 8.2}, {7.0, 10.4}, {11.2, 5.8}};
        painter.drawPolyline(mark, 3);
        break;
    }
    case CheckStatus::Failed:
        painter.drawLine(QPointF(5.6, 5.6), QPointF(10.4, 10.4));
        painter.drawLine(QPointF(10.4, 5.6), QPointF(5.6, 10.4));
        break;
    case CheckStatus::Running:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    case CheckStatus::NotApplicable:
        painter.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        break;
    }
    // Painting has to end before the pixmap is handed to the caller.
    painter.end();
    return pixmap;
}

} // namespace

QIcon statusIcon(CheckStatus status)
{
    return QIcon(statusPixmap(status));
}

QString statusIconHtml(CheckStatus status)
{
    // GUI thread only.
    static QHash<int, QString> cache;
    const int key = static_cast<int>(status);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    // QBuffer writes into png, so the array holds the complete image once save returns and no file
    // on disk is needed.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    statusPixmap(status).save(&buffer, "PNG");
    const QString html = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"14\" height=\"14\" "
                                        "style=\"vertical-align:middle\">")
                             .arg(QString::fromLatin1(png.toBase64()));
    cache.insert(key, html);
    return html;
}

// The text goes in unescaped: markup in it takes effect, and a literal < or & must arrive already
// escaped.
QString checkLineHtml(bool ok, const QString& text)
{
    return statusIconHtml(ok ? CheckStatus::Passed : CheckStatus::Failed)
        + QStringLiteral("&nbsp;&nbsp;%1<br>").arg(text);
}

} // namespace umxcompute
