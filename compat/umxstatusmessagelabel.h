// A pane of an MFC-style main window's status bar: a text of any length (a
// long error) is cut at the pane's edge with an ellipsis instead of pushing
// the other panes out of the window; text() keeps the whole text, and the
// tool tip shows it.
#pragma once

#include <QLabel>

class UmxStatusMessageLabel : public QLabel
{
    Q_OBJECT
public:
    // What the pane asks of the status bar: the room the others leave (the
    // message pane), or its text's width, given up when the window is narrow.
    enum class Room
    {
        TheRest,
        ItsText,
    };

    explicit UmxStatusMessageLabel(const QString &text, QWidget *parent = nullptr, Room room = Room::TheRest);

    // The whole text, shown cut to the pane and in full as the tool tip.
    void setMessage(const QString &text);
    // A pane whose text changes as it counts asks for the room of this
    // sample as well, so that the panes stand still meanwhile.
    void setReserve(const QString &sample);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Room m_room;
    QString m_reserve;
};
