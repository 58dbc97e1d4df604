// The message pane of an MFC-style main window's status bar: a text of any
// length (a long error) is cut at the pane's edge with an ellipsis instead of
// pushing the other panes out of the window; text() keeps the whole text,
// and the tool tip shows it.
#pragma once

#include <QLabel>

class UmxStatusMessageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit UmxStatusMessageLabel(const QString &text, QWidget *parent = nullptr);

    // The whole text, shown cut to the pane and in full as the tool tip.
    void setMessage(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
