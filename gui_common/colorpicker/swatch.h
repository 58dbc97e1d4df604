#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

namespace umxcolor {

// A colour tile that grows a little under the mouse and shows a ring when it
// holds the dialog's colour or has focus.
class Swatch : public QAbstractButton {
public:
    Swatch(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    bool selected = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void animateHover(double target);

    QColor color_;
    double hover_ = 0;
    QVariantAnimation hoverAnimation_;
};

} // namespace umxcolor
