// Command pictures: the shipped drawings, and the painted ones at their
// device sizes, their letters and their faded disabled form.
#include "commandicons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using umxflux::commandIcon;
using umxflux::paintedIconPixmap;

// Compares command icons pixel by pixel, whether they come from an SVG resource or are painted in
// code. commandIcon gives the icon for a command id and paintedIconPixmap gives one painted
// picture for a chosen state and pixel ratio. Both are turned into images of one format by
// image(), so that alpha and colour can be read or compared. letters() redraws the two-letter
// picture independently as a reference. These 35 distinct ids are the expected content of the
// resource folder.
const char *const kDrawnIds[] = {
    "ID_FILE_OPEN", "ID_FILE_PRINT", "ID_APP_ABOUT", "ID_VIEW_ZOOM_P", "ID_VIEW_ZOOM_PX", "ID_VIEW_ZOOM_PY",
    "ID_VIEW_ZOOM_M", "ID_VIEW_ZOOM_MX", "ID_VIEW_ZOOM_MY", "ID_FLAGDRAWLINE", "ID_FLAGDRAWLINEEPS",
    "ID_FLAGDRAWLINETOP", "ID_FLAGDRAWSURFACE", "ID_FLAGDRAWSURFACEEPS", "ID_FLAGDRAWSURFACETOP",
    "ID_DIMENSION23SWITCH", "ID_DIMENSION23SWITCHEPS", "ID_DIMENSION23SWITCHTOP", "ID_VIEW_FIELD_SIZE",
    "ID_VIEW_EPS_SIZE", "ID_VIEW_TOPOLOGY_SIZE_BLOCK", "ID_VIEW_TOPOLOGY_SIZE_LINKLIST",
    "ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANXAXIES", "ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANYAXIES",
    "ID_VIEW_TOPOLOGY_BOUNDARY_EPS", "ID_VIEW_TOPOLOGY_BOUNDARY_METAL", "ID_VIEW_TOPOLOGY_BOUNDARY_MAGNETIC",
    "ID_VIEW_TOPOLOGY_BOUNDARY_ABSORBER", "ID_VIEW_TOPOLOGY_BOUNDARY_INPUT", "ID_EPS_TYPE_EPS", "ID_EPS_TYPE_N",
    "ID_EPS_TYPE_Y", "ID_EPS_TYPE_B", "ID_VIEW_PROPORTIONALLY", "ID_VIEW_DEFAULT12"};

// One common format lets two pictures be compared like for like, whatever format each pixmap had.
QImage image(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// A pixel counts as soon as its alpha is above zero, so faint antialiased edges are included.
int opaquePixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

// Two letters as a painted picture shows them, in the design grid.
QImage letters(const QString &text)
{
    // The painter settings have to match those of the painted icon, because the images are
    // compared for equality. The design grid is 24 units wide and is scaled to 20 pixels, so a
    // length of 12 units becomes 10 pixels.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(20.0 / 24.0, 20.0 / 24.0);
    umxflux::drawIconText(p, text, QColor(0xE7, 0xEE, 0xF7), 10, QRectF(0, 0, 24, 24));
    // Painting is ended before the pixmap is read.
    p.end();
    return image(pixmap);
}

TEST(CommandIcons, TheShippedDrawingsAreExactlyThe35AndAllRender)
{
    const QStringList shipped = QDir(QStringLiteral(":/toolbar")).entryList(QDir::Files);
    // The count and the existence checks below work together: 35 files, and each of the 35
    // distinct ids found, leave no room for an extra drawing.
    EXPECT_EQ(shipped.size(), 35) << shipped.join(' ').toStdString();
    for (const char *id : kDrawnIds) {
        SCOPED_TRACE(id);
        const QString file = QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(id));
        ASSERT_TRUE(QFile::exists(file));
        QSvgRenderer renderer(file);
        EXPECT_TRUE(renderer.isValid());
        const QImage shown = image(commandIcon(QLatin1String(id)).pixmap(QSize(24, 24)));
        // The limit is 24 * 24 / 2 = 288 pixels. A drawing that has lost its background tile and
        // keeps just thin strokes would fall below it.
        EXPECT_GT(opaquePixels(shown), 24 * 24 / 2) << "the tile is missing";
    }
}

TEST(CommandIcons, ASecondCallGivesTheCachedIcon)
{
    for (const char *id : {"ID_FILE_OPEN", "ID_ANIM_PLAY", "ID_FILE_CLOSE"}) {
        SCOPED_TRACE(id);
        // Equal cache keys mean that both calls handed out the same icon data, not two icons that
        // merely look alike.
        EXPECT_EQ(commandIcon(QLatin1String(id)).cacheKey(), commandIcon(QLatin1String(id)).cacheKey());
    }
    // Two ids must not share a cache entry, or the checks above could pass with one icon for
    // everything.
    EXPECT_NE(commandIcon(QStringLiteral("ID_ANIM_PLAY")).cacheKey(),
              commandIcon(QStringLiteral("ID_ANIM_PAUSE")).cacheKey());
}

TEST(CommandIcons, PaintedPixmapsHaveTheirDeviceSizeAtEachRatio)
{
    // The side is 20 times the ratio with the fraction dropped: 1.33 gives 26.6 and so 26 pixels,
    // not 27.
    const struct
    {
        double ratio;
        int side;
    } cases[] = {{1.0, 20}, {1.5, 30}, {2.0, 40}, {1.25, 25}, {1.33, 26}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ratio);
        for (bool disabled : {false, true}) {
            const QPixmap pixmap = paintedIconPixmap(QStringLiteral("ID_VIEW_PARAMETERS"), disabled, c.ratio);
            // size() counts device pixels; the ratio set on the pixmap keeps the logical size near
            // 20.
            EXPECT_EQ(pixmap.size(), QSize(c.side, c.side));
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), c.ratio);
        }
    }
    // The painted icon offers all three ratios, normal and disabled.
    const QIcon icon = commandIcon(QStringLiteral("ID_FIELD_VALUE"));
    // A logical size of 20 at ratio 2 must come back as 40 device pixels in both modes.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
        EXPECT_EQ(icon.pixmap(QSize(20, 20), 2.0, mode).size(), QSize(40, 40));
}

TEST(CommandIcons, AnIdWithoutADesignShowsTwoLettersOfItsLastWord)
{
    // The letters are the first two after the last underscore: ID_WINDOW_TILE_HORZ gives HO. An id
    // without an underscore uses its own beginning, so NOUNDERSCORE gives NO.
    const struct
    {
        const char *id;
        const char *text;
    } cases[] = {{"ID_FILE_CLOSE", "CL"},   {"ID_APP_EXIT", "EX"},     {"ID_ROTATE_LEFT", "LE"},
                 {"ID_TRANSLATE_XT", "XT"}, {"ID_STRELKUP", "ST"},     {"ID_WINDOW_TILE_HORZ", "HO"},
                 {"NOUNDERSCORE", "NO"},    {"ID_VIEW_REREAD", "RE"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const QImage painted = image(paintedIconPixmap(QLatin1String(c.id), false, 1.0));
        EXPECT_EQ(painted, letters(QLatin1String(c.text)));
        // Two blank images would also be equal, so some ink is required as well.
        EXPECT_GT(opaquePixels(painted), 10);
    }
    // Other letters must give another image, which proves that the comparison can tell texts
    // apart.
    EXPECT_NE(image(paintedIconPixmap(QStringLiteral("ID_FILE_CLOSE"), false, 1.0)), letters(QStringLiteral("CO")));
}

TEST(CommandIcons, TheDisabledImageIsTheSameDrawingAtAThirdOpacity)
{
    // Drawings whose strokes do not overlap: there each pixel fades alone.
    for (const char *id : {"ID_ANIM_PLAY", "ID_ANIM_PAUSE", "ID_FILE_CLOSE"}) {
        SCOPED_TRACE(id);
        const QImage normal = image(paintedIconPixmap(QLatin1String(id), false, 2.0));
        const QImage faded = image(paintedIconPixmap(QLatin1String(id), true, 2.0));
        int strongest = 0, strongestFaded = 0, worst = 0;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x) {
                const int a = qAlpha(normal.pixel(x, y));
                const int b = qAlpha(faded.pixel(x, y));
                strongest = std::max(strongest, a);
                strongestFaded = std::max(strongestFaded, b);
                // Each faded pixel is compared with 0.32 of its normal alpha, rounded: 255 gives
                // 81.6 and so 82. The largest difference is kept and may be at most 2, which
                // leaves room for rounding while drawing.
                worst = std::max(worst, std::abs(b - int(a * 0.32 + 0.5)));
            }
        }
        // Some pixel has to be fully opaque, otherwise an empty drawing would satisfy the fade
        // check.
        EXPECT_EQ(strongest, 255);
        EXPECT_NEAR(strongestFaded, 82, 1);
        EXPECT_LE(worst, 2);
    }
}

TEST(CommandIcons, ThePlasmaBoundaryIsPaintedAndTheMetalBoundaryShipped)
{
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/toolbar/ID_VIEW_TOPOLOGY_BOUNDARY_PLASMA.svg")));
    // The amber badge: its centre below the letter is amber at alpha 0.55.
    const QImage plasma = image(commandIcon(QStringLiteral("ID_VIEW_TOPOLOGY_BOUNDARY_PLASMA"))
                                    .pixmap(QSize(20, 20), 1.0));
    // An alpha of 0.55 is 0.55 * 255, about 140. The tolerance of 12 and the loose red against
    // blue test allow for blending at this pixel.
    const QRgb corner = plasma.pixel(5, 5);
    EXPECT_GT(qRed(corner), qBlue(corner) + 60) << "not amber";
    EXPECT_NEAR(qAlpha(corner), 140, 12);
    EXPECT_FALSE(umxflux::appIcon().isNull());
}

}  // namespace
