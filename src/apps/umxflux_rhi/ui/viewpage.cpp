/*
 * Paints a caption band and, below it, the pane's picture, scaled to fit and centred across the
 * page.
 */
#include "viewpage.h"

#include "fieldpane.h"
#include "fluxfonts.h"

#include <QImage>
#include <QPainter>

namespace umxflux {

bool paintViewPage(QPaintDevice *device, FieldPane *pane)
{
    const QImage image = pane->grabImage();
    if (image.isNull())
        return false;
    const QString caption = pane->fileName() + QStringLiteral("    ") + pane->timeText;
    QPainter painter(device);
    const QRect page = painter.viewport();
    // The point size keeps the caption's physical height the same at different device resolutions.
    QFont font = uiFont(11, 400);
    font.setPointSize(10);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const int band = 2 * painter.fontMetrics().height();
    painter.drawText(QRect(page.x(), page.y(), page.width(), band), Qt::AlignLeft | Qt::AlignVCenter, caption);
    // With a 1000x632 page, a band of 32 and a 1600x1000 image, the target is 960x600 and left is
    // 20.
    const QSize target = image.size().scaled(page.width(), page.height() - band, Qt::KeepAspectRatio);
    const int left = page.x() + (page.width() - target.width()) / 2;
    painter.drawImage(QRect(QPoint(left, page.y() + band), target), image);
    return true;
}

}  // namespace umxflux
