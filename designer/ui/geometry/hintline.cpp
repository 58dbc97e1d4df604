/*
 * Draws a plain text in at most a set number of lines, inside a widget whose height follows from
 * that number and the font, not from the text. shownLines wraps and cuts the present text at the
 * present width; painting and the tooltip both go through it, so they agree on what is visible.
 * Nothing is cached, so a new width or text needs no update step.
 */
#include "hintline.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

HintLine::HintLine(int lines, QWidget *parent) : QLabel(parent), lineCount(std::max(1, lines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Ignored lets the layout squeeze the label to any width; Fixed ties its height to sizeHint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize HintLine::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().averageCharWidth() * 20 + m.left() + m.right(),
                 fontMetrics().lineSpacing() * lineCount + m.top() + m.bottom());
}

QSize HintLine::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

QStringList HintLine::shownLines() const
{
    const double width = contentsRect().width();
    if (text().isEmpty() || width <= 0)
        return {};
    QString wrapped = text();
    // QTextLayout breaks a line at LineSeparator, not at a plain newline.
    wrapped.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(wrapped, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    // The end of the text closes the list, so each line runs from its start to the next one. With
    // lineCount 2 and starts 0, 12, 25, 30, the first line is 0 to 12 and the rest, 12 to 30, goes
    // into the second.
    starts << int(wrapped.size());
    const auto piece = [&wrapped](int from, int to) {
        QString s = wrapped.mid(from, to - from);
        s.replace(QChar::LineSeparator, QLatin1Char(' '));
        return s.trimmed();
    };
    QStringList lines;
    const int shown = std::min(lineCount, int(starts.size()) - 1);
    for (int i = 0; i + 1 < shown; ++i)
        lines << piece(starts[i], starts[i + 1]);
    // The last line takes what is left, cut where it no longer fits.
    const QString rest = piece(starts[shown - 1], int(wrapped.size()));
    lines << fontMetrics().elidedText(rest, Qt::ElideRight, int(width));
    return lines;
}

bool HintLine::isCut() const
{
    const QStringList lines = shownLines();
    return !lines.isEmpty() && lines.last().endsWith(QChar(0x2026));
}

void HintLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QStringList lines = shownLines();
    const int step = fontMetrics().lineSpacing();
    int top = area.top() + (area.height() - step * int(lines.size())) / 2;
    for (const QString &line : lines) {
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), step),
                              int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, palette(), isEnabled(),
                              line, foregroundRole());
        top += step;
    }
}

bool HintLine::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (isCut())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled here in full, so QLabel's own tooltip does not come up.
        return true;
    }
    return QLabel::event(event);
}
