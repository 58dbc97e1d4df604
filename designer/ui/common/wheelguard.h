#pragma once

#include <QObject>

// Keeps the wheel from changing a spin box, combo box or slider the user has
// not focused; the surrounding panel scrolls instead.
class WheelGuard : public QObject
{
    Q_OBJECT
public:
    explicit WheelGuard(QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs the one guard on the application; later calls do nothing.
void installWheelGuard();
