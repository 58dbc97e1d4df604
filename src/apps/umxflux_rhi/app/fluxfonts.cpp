/*
 * Builds both typefaces through one helper that sizes them in pixels, so text does not grow or
 * shrink with the screen's dots per inch.
 */
#include "fluxfonts.h"

#include "umxtheme.h"

namespace umxflux {

namespace {

QFont pixelFont(const QString &family, int pixelSize, int weight)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

}  // namespace

QFont uiFont(int pixelSize, int weight)
{
    return pixelFont(theme::uiFontFamily(), pixelSize, weight);
}

QFont monoFont(int pixelSize, int weight)
{
    return pixelFont(theme::monoFontFamily(), pixelSize, weight);
}

}  // namespace umxflux
