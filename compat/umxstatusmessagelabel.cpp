#include "umxstatusmessagelabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

UmxStatusMessageLabel::UmxStatusMessageLabel(const QString &text, QWidget *parent, Room room)
    : QLabel(parent), m_room(room)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMessage(text);
}

void UmxStatusMessageLabel::setMessage(const QString &text)
{
    setText(text);
    setToolTip(text);
}

void UmxStatusMessageLabel::setReserve(const QString &sample)
{
    if (sample == m_reserve)
        return;
    m_reserve = sample;
    updateGeometry();
}

// The message pane takes what the others leave; its text never claims more.
QSize UmxStatusMessageLabel::sizeHint() const
{
    const QSize whole = QLabel::sizeHint();
    if (m_room == Room::TheRest)
        return {0, whole.height()};
    const QMargins margins = contentsMargins();
    const int reserve = m_reserve.isEmpty() ? 0
                                            : fontMetrics().horizontalAdvance(m_reserve) + margins.left()
                                                  + margins.right() + 2 * margin();
    return {std::max(whole.width(), reserve), whole.height()};
}

// Narrowed, a pane keeps a short text whole and the start of a long one,
// enough to know it; the message pane keeps room for a few words.
QSize UmxStatusMessageLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    const QString start =
        m_room == Room::TheRest ? QStringLiteral("Xxxxxxxxxxxx…") : QStringLiteral("Xxxxxxxxxxxxxxxx…");
    const int room = fontMetrics().horizontalAdvance(start) + margins.left() + margins.right();
    return {m_room == Room::TheRest ? room : std::min(whole.width(), room), whole.height()};
}

void UmxStatusMessageLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
