#include "umxstatusmessagelabel.h"

#include <QPainter>
#include <QStyle>

UmxStatusMessageLabel::UmxStatusMessageLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMessage(text);
}

void UmxStatusMessageLabel::setMessage(const QString &text)
{
    setText(text);
    setToolTip(text);
}

// The pane takes what the others leave; its text never claims more.
QSize UmxStatusMessageLabel::sizeHint() const
{
    return {0, QLabel::sizeHint().height()};
}

QSize UmxStatusMessageLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void UmxStatusMessageLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
