#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace umxcolor {

// The colour the picker opened with beside the one being edited; a click on
// the first half asks to go back to it.
class ComparePreview : public QWidget {
public:
    explicit ComparePreview(QWidget* parent = nullptr);

    std::function<void()> restoreClicked;
    QColor before;
    QColor after;
    bool hover = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF beforeHalf() const;
};

} // namespace umxcolor
