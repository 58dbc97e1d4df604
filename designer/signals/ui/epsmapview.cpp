/*
 * Turns a grid of permittivity samples into a picture once per data change and stretches that
 * picture on each repaint. setData and clear replace the values, their range and the image
 * together and then request a repaint, so painting depends on the image and the grid size alone. A
 * null image means there is nothing to draw, and a hint text appears instead.
 */
#include "epsmapview.h"

#include "language.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

EpsMapView::EpsMapView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(240);
}

QRgb EpsMapView::colourAt(double value, double min, double max)
{
    double range = max - min;
    // A constant map has no range to divide by; a range of 1 gives e = 0, so the whole map takes
    // the colour of the minimum, (40, 60, 150).
    if (range <= 1e-12)
        range = 1;
    const double e = (value - min) / range;
    const auto channel = [](double v) { return int(std::clamp(v, 0.0, 255.0)); };
    return qRgb(channel(215 * e + 40), channel((1 - 0.4 * e) * 140 * e + 60),
                channel(30 + 120 * (1 - e)));
}

void EpsMapView::setData(const tpl::EpsGrid &grid, const QList<double> &values)
{
    m_grid = grid;
    m_values = values;
    m_min = 0;
    m_max = 0;
    if (!values.isEmpty()) {
        const auto [lo, hi] = std::minmax_element(values.cbegin(), values.cend());
        m_min = *lo;
        m_max = *hi;
    }
    m_image = QImage();
    // The loop below walks raw row pointers, so the value count has to match the grid first; a
    // mismatch leaves the image null.
    if (!m_values.isEmpty() && m_grid.step > 0 && m_grid.nX > 1 && m_grid.nY > 1
        && tpl::epsNodeCount(m_grid) == m_values.size()) {
        m_image = QImage(m_grid.nX, m_grid.nY, QImage::Format_RGB32);
        for (int iy = 0; iy < m_grid.nY; ++iy) {
            auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(m_grid.nY - 1 - iy));
            const double *row = m_values.constData() + qsizetype(iy) * m_grid.nX;
            for (int ix = 0; ix < m_grid.nX; ++ix)
                line[ix] = colourAt(row[ix], m_min, m_max);
        }
    }
    update();
}

void EpsMapView::clear()
{
    m_values.clear();
    m_min = 0;
    m_max = 0;
    m_image = QImage();
    update();
}

void EpsMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(rect(), QColor(0x0d, 0x11, 0x1a));
    if (m_image.isNull()) {
        painter.setPen(QColor(0x6c, 0x7d, 0x97));
        painter.drawText(rect(), Qt::AlignCenter,
                         ::tr("Введите формулу — здесь появится карта среды",
                              "Enter a formula — the medium map will appear here"));
        return;
    }
    // One scale for both axes keeps nodes square, and 2 pixels are left for the outline: 200 by
    // 100 nodes in a 402 by 302 widget give min(3, 2) = 2.
    const double s = std::min(double(height() - 2) / m_grid.nY, double(width() - 2) / m_grid.nX);
    const int w = std::max(1, int(std::floor(m_grid.nX * s)));
    const int h = std::max(1, int(std::floor(m_grid.nY * s)));
    const QRect target((width() - w) / 2, (height() - h) / 2, w, h);
    painter.drawImage(target, m_image);
    painter.setPen(QPen(QColor(0x28, 0x34, 0x48), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);
}
