#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWheelEvent;
class QWidget;

// Keeps the wheel from changing a spin box, combo box or slider the user has
// not clicked into: one that got the focus by Tab or from the program passes
// the wheel on like one without focus, and the surrounding panel scrolls.
// While a panel is scrolling, the turns that follow keep scrolling it
// whatever field passes under the pointer.
class WheelGuard : public QObject
{
    Q_OBJECT
public:
    explicit WheelGuard(QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Turns closer together than this, in milliseconds of the events' own
    // time, belong to one scroll.
    static constexpr quint64 kScrollPause = 500;

private:
    bool holdsWheel(QWidget *widget, const QWheelEvent *wheel);
    bool insideScroll(const QWidget *widget, const QWheelEvent *wheel) const;
    void noteScroll(QWidget *widget, const QWheelEvent *wheel);

    // The field the user clicked into, while it keeps the focus.
    QPointer<QWidget> clicked;
    // The panel the last turn scrolled, and when.
    QPointer<QAbstractScrollArea> scrolling;
    quint64 scrolledAt = 0;
};

// Installs the one guard on the application; later calls do nothing.
void installWheelGuard();
