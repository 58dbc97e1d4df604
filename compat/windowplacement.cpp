#include "windowplacement.h"

#include "placementkeeper.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

void installPlacementKeeper(QWidget *window, const QString &key)
{
    if (!window)
        return;
    window->installEventFilter(new PlacementKeeper(window, key));
}

void installMouseGrabWatchdog(QWidget *window)
{
    if (!window)
        return;
    auto *timer = new QTimer(window);
    timer->setInterval(500);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        // A press whose release was lost leaves the grab behind, and with it
        // a program that ignores every click elsewhere.
        QWidget *grabber = QWidget::mouseGrabber();
        if (grabber && QGuiApplication::mouseButtons() == Qt::NoButton)
            grabber->releaseMouse();
    });
    timer->start();
}
