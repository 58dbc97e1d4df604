/*
 * Checks how eps formulas of shapes become coloured images and how values are read back from them.
 * The first two tests call the sizing functions directly: the number of formula shapes sets a
 * resolution, and the box proportions turn that into columns and rows. The others build a small
 * project and put it through an EpsImageCache, which hands out one image per shape with its value
 * range, joins the ranges for the colour bar and answers what value lies under a point. Each of
 * these tests makes its own cache, so no image carries over from one test to another.
 */
#include "canvasfixtures.h"
#include "epsimages.h"
#include "palettes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Premultiplied storage rounds a channel by one at most.
void expectColour(const QColor &actual, QColor expected, int alpha)
{
    expected.setAlpha(alpha);
    // Alpha is compared exactly: premultiplying scales the colour channels by it but leaves alpha
    // itself as it was.
    EXPECT_EQ(actual.alpha(), alpha);
    EXPECT_LE(std::abs(actual.red() - expected.red()), 1);
    EXPECT_LE(std::abs(actual.green() - expected.green()), 1);
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), 1);
}

tpl::Project withFormulaShapes(int count, double w = 100, double h = 50)
{
    // The shapes share one box and one formula, so only their number differs between cases.
    tpl::Project p;
    for (int i = 0; i < count; ++i)
        p.shapes << formulaShape(rectShape(i + 1, QString(), 0, 0, w, h), QStringLiteral("2 + x/100"));
    return p;
}

TEST(EpsImages, ResolutionFallsWithTheSquareRootOfFormulaShapes)
{
    // The expected value is 192 / sqrt(n) cut to a whole number and held at 24 or above: 2 shapes
    // give 135.7, so 135, and 100 shapes would give 19.2, so 24. No shapes gives the full 192.
    const struct
    {
        int shapes;
        int resolution;
    } cases[] = {{0, 192}, {1, 192}, {2, 135}, {4, 96}, {64, 24}, {100, 24}};
    for (const auto &c : cases) {
        const tpl::Project p = withFormulaShapes(c.shapes);
        EXPECT_EQ(epsImageResolution(&p), c.resolution) << c.shapes;
    }
    EXPECT_EQ(epsImageResolution(nullptr), 192);
    // Constant eps and file profiles do not count.
    tpl::Project p = withFormulaShapes(4);
    p.shapes[0].epsProfile = false;
    p.shapes[1].epsFromFile = true;
    p.shapes[1].epsFile = QStringLiteral("map.eps");
    // Two of the four shapes still count, which gives the same 135 as a project of two.
    EXPECT_EQ(epsImageResolution(&p), 135);
}

TEST(EpsImages, ImageCellsFollowTheBoxShape)
{
    // The longer side gets the full resolution and the shorter one its share, but at least 2
    // cells: 100 x 50 gives 192 x 96, while 1000 x 1 would give 0.19 rows and gets 2.
    const struct
    {
        double w, h;
        int res;
        int nx, ny;
    } cases[] = {{100, 50, 192, 192, 96}, {10, 1000, 192, 2, 192}, {1000, 1, 192, 192, 2}, {50, 50, 24, 24, 24}};
    for (const auto &c : cases)
        EXPECT_EQ(epsImageSize(c.w, c.h, c.res), QSize(c.nx, c.ny)) << c.w << "x" << c.h;

    tpl::Project p = withFormulaShapes(1);
    EpsImageCache cache;
    const EpsImageEntry *e = cache.image(&p, p.shapes[0], 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->image.size(), QSize(192, 96));
    // Left to right 1.5 .. 2.5 about the box centre.
    EXPECT_NEAR(e->minValue, 2 - 0.5 + 0.5 * 100 / 192 / 100, 1e-12);
    // Values are taken at cell centres, half a cell in from the edges, so the range is about
    // 1.5026 to 2.4974 and not the full 1.5 to 2.5.
    EXPECT_NEAR(e->maxValue, 2 + 0.5 - 0.5 * 100 / 192 / 100, 1e-12);
    // The formula rises with x, so the leftmost column holds the minimum and takes the start of
    // the palette; the row does not matter.
    expectColour(e->image.pixelColor(0, 50), paletteColor(0, 0.0), 190);
}

TEST(EpsImages, ConstantIsMidPaletteUndefinedIsTransparent)
{
    tpl::Project p;
    p.shapes << formulaShape(rectShape(1, "c", 0, 0, 40, 40), QStringLiteral("3"))
             << formulaShape(rectShape(2, "s", 0, 0, 40, 40), QStringLiteral("1 + sqrt(x)"));
    EpsImageCache cache;
    const EpsImageEntry *c = cache.image(&p, p.shapes[0], 2);
    ASSERT_NE(c, nullptr);
    // A constant has equal minimum and maximum, so there is no span to place it in; it takes
    // position 0.5.
    expectColour(c->image.pixelColor(10, 10), paletteColor(2, 0.5), 190);
    const EpsImageEntry *s = cache.image(&p, p.shapes[1], 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->image.pixelColor(5, 50).alpha(), 0);   // x < 0 about the centre
    // Column 120 is right of the middle whether the image is 192 or 135 cells across, so x is
    // positive and the root exists.
    EXPECT_EQ(s->image.pixelColor(120, 50).alpha(), 190);
}

TEST(EpsImages, NoImageForBadFormulasEmptyBoxesAndFiles)
{
    // Each shape fails for a different reason: a syntax error, a box of no height, a formula with
    // no real value at any x, no formula, and a profile read from a file.
    tpl::Project p;
    p.shapes << formulaShape(rectShape(1, "bad", 0, 0, 40, 40), QStringLiteral("2 +* x"))
             << formulaShape(rectShape(2, "flat", 0, 0, 40, 0), QStringLiteral("2"))
             << formulaShape(rectShape(3, "nowhere", 0, 0, 40, 40), QStringLiteral("sqrt(-1 - x*x)"))
             << rectShape(4, "plain", 0, 0, 40, 40);
    tpl::Shape file = formulaShape(rectShape(5, "file", 0, 0, 40, 40), QStringLiteral("2"));
    file.epsFromFile = true;
    file.epsFile = QStringLiteral("map.eps");
    p.shapes << file;
    EpsImageCache cache;
    for (const tpl::Shape &s : p.shapes)
        EXPECT_EQ(cache.image(&p, s, 0), nullptr) << s.name.toStdString();
    double lo = 0, hi = 0;
    // With no image to take values from there is no range, and the call reports that by its
    // result.
    EXPECT_FALSE(cache.valueRange(&p, 0, &lo, &hi));
}

TEST(EpsImages, CacheKeepsAnImageUntilFormulaBoxResolutionOrPaletteChange)
{
    tpl::Project p = withFormulaShapes(1);
    EpsImageCache cache;
    // QImage::cacheKey identifies the image contents, so an equal key shows that the image was not
    // drawn anew.
    const qint64 first = cache.image(&p, p.shapes[0], 0)->image.cacheKey();
    EXPECT_EQ(cache.image(&p, p.shapes[0], 0)->image.cacheKey(), first);
    // Doubles near 100 are about 1.4e-14 apart, so this sum rounds to the next one up and x2
    // really changes.
    p.shapes[0].x2 = 100 + 1e-14; // within the relative tolerance
    EXPECT_EQ(cache.image(&p, p.shapes[0], 0)->image.cacheKey(), first);
    p.shapes[0].x2 = 101;
    const qint64 moved = cache.image(&p, p.shapes[0], 0)->image.cacheKey();
    EXPECT_NE(moved, first);
    p.shapes[0].epsFormula = QStringLiteral(" 2 + x/100 "); // trimmed: the same text
    EXPECT_EQ(cache.image(&p, p.shapes[0], 0)->image.cacheKey(), moved);
    EXPECT_NE(cache.image(&p, p.shapes[0], 1)->image.cacheKey(), moved);
}

TEST(EpsImages, ColourBarRangeSpansAllFormulaShapes)
{
    tpl::Project p;
    // Values exactly lo and hi on either half (no cell centre on x = 0).
    p.shapes << formulaShape(rectShape(1, "a", 0, 0, 40, 20), QStringLiteral("2.5 + 1.5*x/abs(x)"))
             << formulaShape(rectShape(2, "b", 50, 0, 90, 20), QStringLiteral("6 + 4*x/abs(x)"));
    EpsImageCache cache;
    double lo = 0, hi = 0;
    ASSERT_TRUE(cache.valueRange(&p, 0, &lo, &hi));
    const std::array<double, 5> labels = colorBarValues(lo, hi);
    // The shapes span 1 to 4 and 2 to 10, so together 1 to 10, and five labels stand (10 - 1) / 4
    // = 2.25 apart.
    const double expected[] = {1, 3.25, 5.5, 7.75, 10};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(QString::asprintf("%.3g", labels[k]), QString::asprintf("%.3g", expected[k]));
}

TEST(EpsImages, ValueUnderAPointComesFromTheTopmostShape)
{
    tpl::Project p;
    p.shapes << formulaShape(rectShape(1, "low", 0, 0, 40, 40), QStringLiteral("2"))
             << formulaShape(rectShape(7, QString(), 20, 0, 60, 40), QStringLiteral("5"))
             << formulaShape(rectShape(8, "undefined", 0, 0, 10, 10), QStringLiteral("sqrt(-1)"));
    EpsImageCache cache;
    double v = 0;
    QString name;
    // x = 30 lies in both "low" (0 to 40) and shape 7 (20 to 60); the later one in the list is on
    // top.
    ASSERT_TRUE(cache.epsAt(&p, QPointF(30, 20), 0, &v, &name));
    EXPECT_EQ(v, 5);
    // A shape without a name is called by its id.
    EXPECT_EQ(name, QStringLiteral("фигура 7"));
    ASSERT_TRUE(cache.epsAt(&p, QPointF(5, 5), 0, &v, &name)); // the shape above gives no number
    EXPECT_EQ(v, 2);
    EXPECT_EQ(name, QStringLiteral("low"));
    EXPECT_FALSE(cache.epsAt(&p, QPointF(100, 20), 0, &v, &name));
}

} // namespace
