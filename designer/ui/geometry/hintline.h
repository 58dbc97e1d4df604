#pragma once

#include <QLabel>
#include <QStringList>

// A text under the canvas (what the tool does, where the pointer is). It
// keeps the height of a fixed number of lines whatever it says, so that a
// new text never moves the canvas under the pointer: a text that does not
// fit ends in an ellipsis and shows whole in the tooltip. The label's
// horizontal alignment places each line.
class HintLine : public QLabel
{
    Q_OBJECT
public:
    explicit HintLine(int lines, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The lines as shown at the present width.
    QStringList shownLines() const;
    bool isCut() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int lineCount;
};
