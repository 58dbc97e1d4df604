/*
 * Takes over the tool tip events of the widgets whose events it filters and shows the text itself;
 * other events, empty tips and rich text go on to their usual handling.
 */
#include "tipfilter.h"

#include "umxi18n.h"

#include <QEvent>
#include <QHelpEvent>
#include <QRect>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace theme {

TipFilter::TipFilter(QObject* parent)
    : QObject(parent)
{
}

bool TipFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString tip = umxi18n::translate(widget->toolTip());
    if (tip.isEmpty() || Qt::mightBeRichText(tip))
        return false;
    // Escaped first, or the break tags added next would show as text.
    QString html = tip.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), QStringLiteral("<nobr>") + html + QStringLiteral("</nobr>"), widget,
                       QRect(), -1);
    return true;
}

} // namespace theme
