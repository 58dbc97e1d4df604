/*
 * Registers the GUI environment for the theme tests and offers them two image helpers, one that
 * compares pictures and one that draws an SVG file.
 */
#include "themeenvironment.h"

#include "guitestenvironment.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Initialised before main runs, so the environment is registered before the tests start;
// GoogleTest takes ownership of it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("test_theme"));

} // namespace

bool sameImage(const QImage& a, const QImage& b)
{
    // QImage's comparison also looks at the format, so both sides are brought to the same one
    // first.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QImage renderSvg(const QString& file, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and those the SVG does not cover would keep them.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(file);
    // A missing or broken file gives a null image, which differs from any real picture.
    if (!renderer.isValid())
        return QImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}
