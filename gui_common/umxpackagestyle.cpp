/*
 * A Fusion style with two changes, no spacing between menu bar items and no underlined shortcut
 * letters; other metrics and hints are passed on to the proxy base.
 */
#include "umxpackagestyle.h"

#include <QStyleFactory>

namespace theme {

// The proxy takes ownership of the created style.
UmxPackageStyle::UmxPackageStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int UmxPackageStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_MenuBarItemSpacing)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int UmxPackageStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    if (hint == SH_UnderlineShortcut)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace theme
