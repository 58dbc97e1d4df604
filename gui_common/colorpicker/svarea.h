#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace umxcolor {

// The saturation (across) and value (up) field of one hue. It paints what the
// dialog gives it and reports the user's choice through `changed`.
class SvArea : public QWidget {
public:
    explicit SvArea(QWidget* parent = nullptr);

    std::function<void(double saturation, double value)> changed;
    double hue = 0;
    double saturation = 0;
    double value = 0;
    QColor color;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void report(QPointF position);
};

} // namespace umxcolor
