#pragma once

#include <QColor>
#include <QGradientStops>
#include <QWidget>

#include <functional>

namespace umxcolor {

// A pill-shaped gradient track with a handle: the hue strip and the R, G and
// B strips. It never moves its own handle; the dialog sets `value`.
class GradientSlider : public QWidget {
public:
    GradientSlider(int thickness, QWidget* parent = nullptr);

    std::function<void(double value)> changed;
    int thickness;
    QGradientStops stops;
    double value = 0;
    double step = 1.0 / 255;
    QColor handleColor = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void report(double v);
};

} // namespace umxcolor
