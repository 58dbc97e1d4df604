#pragma once

#include "epsfile.h"

#include <QImage>
#include <QList>
#include <QWidget>

// A permittivity map as a picture, one pixel per node, y upwards, from dark
// blue at the smallest value to orange at the largest.
class EpsMapView : public QWidget
{
    Q_OBJECT

public:
    explicit EpsMapView(QWidget *parent = nullptr);

    void setData(const tpl::EpsGrid &grid, const QList<double> &values);
    void clear();

    const tpl::EpsGrid &grid() const { return m_grid; }
    const QList<double> &values() const { return m_values; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }

    // The colour of a value between the smallest and the largest.
    static QRgb colourAt(double value, double min, double max);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    tpl::EpsGrid m_grid;
    QList<double> m_values;
    double m_min = 0;
    double m_max = 0;
    // Made once per map: repaints only scale it.
    QImage m_image;
};
