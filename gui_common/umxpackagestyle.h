#pragma once

#include <QProxyStyle>

namespace theme {

// Fusion with the suite's two departures: menu-bar entries sit without extra
// spacing and accelerator letters are never underlined.
class UmxPackageStyle : public QProxyStyle {
public:
    UmxPackageStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace theme
