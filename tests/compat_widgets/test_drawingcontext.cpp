/*
 * Drives a CDC over a QPainter on a QImage and checks what reaches the painter and the pixels:
 * mapped coordinates, colours by use, pens, fonts, text boxes and stock objects. The usual path is
 * to build a Canvas with a chosen DPI, set the map mode, select objects, draw, read back the
 * painter's pen or font, and read pixels last, because the first pixel read ends the painter.
 * Several expectations rest on one scale: at 96 DPI a unit of 0.01 mm is 3779/100000 of a pixel.
 * Contexts without a painter and client contexts of a view are checked for their defaults, return
 * values and extents.
 */
#include "cbrush.h"
#include "cclientdc.h"
#include "cdc.h"
#include "cfont.h"
#include "cpaintdc.h"
#include "cpen.h"
#include "legacycolors.h"
#include "mfccp1251.h"
#include "mfcviewwidget.h"
#include "testviews.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A pixel still equal to this was not drawn on, so the tests find the edges of a box or line by
// exact comparison with it.
const QColor kMarker(255, 0, 255);

// An image of a fixed DPI with a CDC on it; the image starts in a colour no
// legacy colour maps to.
class Canvas
{
public:
    // The resolution is set before the painter begins and the context is attached, so both meet an
    // image that already has its final DPI.
    Canvas(int width, int height, int dpi)
        : image(width, height, QImage::Format_RGB32)
    {
        // QImage keeps dots per metre, not DPI: 96 / 0.0254 = 3779.5 is rounded to 3780, which Qt
        // turns back into 96; 600 gives 23622.
        const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(kMarker);
        painter.begin(&image);
        dc.AttachPainter(&painter, &image);
    }

    // Ends the painter on the first read, so the drawing is complete in the image. Nothing can be
    // drawn on this canvas afterwards, and the painter's pen and font have to be taken before the
    // first call.
    QColor pixel(int x, int y)
    {
        if (painter.isActive())
            painter.end();
        return image.pixelColor(x, y);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // context goes before the painter it points to, and the painter before the image it draws on.
    QImage image;
    QPainter painter;
    CDC dc;
};

// Compares channel by channel with the bound included, and ignores alpha: with tolerance 3, (13,
// 14, 22) matches (10, 14, 22) and (14, 14, 22) does not.
bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

LOGFONT logFont(long height, const char *face, long weight = FW_NORMAL)
{
    LOGFONT lf;
    // The fields not set below stay zero, so the font is upright unless a test sets lfItalic
    // itself.
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // At most LF_FACESIZE - 1 characters are copied; the last byte keeps its zero from the memset,
    // so a long name is cut but still terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

struct MapModeCase
{
    int mode;
    int dpi;
    SIZE windowExt;
    SIZE viewportExt;
    // The distance is a centimetre only in MM_HIMETRIC; in MM_LOMETRIC the same 1000 units are ten
    // centimetres, hence 378 pixels instead of 38.
    POINT oneCentimetre; // device point of logical (1000, 1000)
};

TEST(DrawingContext, MetricMapModesScaleByTheDeviceDpiWithYUp)
{
    // The viewport extent is the number of pixels in 100000 units, cut to an integer: 96 / 25.4 /
    // 100 * 100000 = 3779.5 gives 3779. The point then maps to 1000 * 3779 / 100000 = 37.79,
    // rounded to 38, and y gets the opposite sign.
    const MapModeCase cases[] = {
        {MM_HIMETRIC, 96, {100000, 100000}, {3779, -3779}, {38, -38}},
        {MM_LOMETRIC, 96, {100000, 100000}, {37795, -37795}, {378, -378}},
        {MM_HIMETRIC, 600, {100000, 100000}, {23622, -23622}, {236, -236}},
        {MM_TEXT, 96, {1, 1}, {1, 1}, {1000, 1000}},
    };
    for (const MapModeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.dpi << " DPI");
        Canvas canvas(8, 8, c.dpi);
        // Starting from a metric mode makes the MM_TEXT row meaningful: it has to put the extents
        // back to 1 : 1, not just find them so.
        canvas.dc.SetMapMode(MM_HIMETRIC);
        canvas.dc.SetMapMode(c.mode);
        EXPECT_EQ(canvas.dc.m_sizeWinExt.cx, c.windowExt.cx);
        EXPECT_EQ(canvas.dc.m_sizeWinExt.cy, c.windowExt.cy);
        EXPECT_EQ(canvas.dc.m_sizeVpExt.cx, c.viewportExt.cx);
        EXPECT_EQ(canvas.dc.m_sizeVpExt.cy, c.viewportExt.cy);
        POINT p = {1000, 1000};
        canvas.dc.LPtoDP(&p);
        EXPECT_EQ(p.x, c.oneCentimetre.x);
        EXPECT_EQ(p.y, c.oneCentimetre.y);
    }
}

// SetMapMode returns the mode that was set before, also when the new mode is one it has no extents
// for. MM_ANISOTROPIC is remembered as the mode while the scale of MM_HIMETRIC stays in force.
TEST(DrawingContext, OtherMapModesAreOnlyStoredAndTheOldModeIsReturned)
{
    Canvas canvas(8, 8, 96);
    EXPECT_EQ(canvas.dc.SetMapMode(MM_HIMETRIC), MM_TEXT);
    EXPECT_EQ(canvas.dc.SetMapMode(MM_ANISOTROPIC), MM_HIMETRIC);
    EXPECT_EQ(canvas.dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(canvas.dc.m_sizeVpExt.cx, 3779) << "an unknown mode must keep the extents";
    EXPECT_EQ(canvas.dc.m_sizeVpExt.cy, -3779);
}

TEST(DrawingContext, DeviceWithoutPainterUsesScreenLikeDefaults)
{
    CDC dc;
    // The last row asks for an index other than the six named ones and expects 0.
    const int expected[][2] = {{HORZSIZE, 270}, {VERTSIZE, 200}, {HORZRES, 1024}, {VERTRES, 768},
                               {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {12, 0}};
    for (const auto &row : expected)
        EXPECT_EQ(dc.GetDeviceCaps(row[0]), row[1]) << "index " << row[0];
    // With a painter attached the answers come from the image: its width in pixels and its own
    // DPI.
    Canvas canvas(300, 200, 600);
    EXPECT_EQ(canvas.dc.GetDeviceCaps(HORZRES), 300);
    EXPECT_EQ(canvas.dc.GetDeviceCaps(LOGPIXELSY), 600);
}

struct ConversionCase
{
    const char *name;
    SIZE windowExt;
    SIZE viewportExt;
    POINT viewportOrg;
    // A logical point and the device point it must become; the test then takes the device point
    // back again.
    POINT logical;
    POINT device;
};

TEST(DrawingContext, LogicalAndDevicePointsConvertBothWays)
{
    // Device = logical * viewport extent / window extent + viewport origin. The shifted case is
    // 100 - 40 = 60 and 100 - 25 = 75; with y up, 2000 * 3779 / 100000 = 75.58 becomes 76. A zero
    // window extent counts as scale one, even with a viewport extent of 5. Halves go outwards:
    // -2.5 becomes -3 and 2.5 becomes 3.
    const ConversionCase cases[] = {
        {"identity", {1, 1}, {1, 1}, {0, 0}, {7, -3}, {7, -3}},
        {"viewport origin shifts", {1, 1}, {1, 1}, {-40, -25}, {100, 100}, {60, 75}},
        {"zero window extent scales by one", {0, 0}, {5, 5}, {0, 0}, {12, 34}, {12, 34}},
        {"halves round away from zero", {2, 2}, {1, 1}, {0, 0}, {-5, 5}, {-3, 3}},
        {"y up", {100000, 100000}, {3779, -3779}, {0, 0}, {2000, -2000}, {76, 76}},
    };
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(c.name);
        CDC dc;
        dc.SetWindowExt(static_cast<int>(c.windowExt.cx), static_cast<int>(c.windowExt.cy));
        dc.SetViewportExt(static_cast<int>(c.viewportExt.cx), static_cast<int>(c.viewportExt.cy));
        dc.SetViewportOrg(static_cast<int>(c.viewportOrg.x), static_cast<int>(c.viewportOrg.y));
        POINT p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p.x, c.device.x);
        EXPECT_EQ(p.y, c.device.y);
        // Both corners are the same point, so after the conversion the rectangle must still be
        // empty: left equals right and top equals bottom.
        RECT r = {c.device.x, c.device.y, c.device.x, c.device.y};
        dc.DPtoLP(&r);
        // Back to logical within one device pixel's worth of units.
        const double sx = c.windowExt.cx ? std::fabs(double(c.viewportExt.cx) / c.windowExt.cx) : 1.0;
        // Rounding to a device pixel loses up to half a pixel, so the way back is compared in
        // pixels. In the halves case -3 returns as -6 instead of -5: one unit, times the scale
        // 0.5, is within the bound.
        EXPECT_LE(std::fabs(double(r.left - c.logical.x)) * sx, 1.0);
        EXPECT_EQ(r.left, r.right);
        EXPECT_EQ(r.top, r.bottom);
    }
}

// Going from device to logical divides by the viewport extent. With an extent of zero both
// coordinates have to come out as 0, whatever the point was.
TEST(DrawingContext, ZeroViewportExtentGivesLogicalZeroInsteadOfDividingByZero)
{
    CDC dc;
    dc.SetViewportExt(0, 0);
    POINT p = {50, 60};
    dc.DPtoLP(&p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

// One legacy colour and what it turns into for one use; shared by the table for the screen and the
// one for paper.
struct ThemeColorCase
{
    COLORREF legacy;
    UmxColorUse use;
    QColor shown;
};

TEST(DrawingContext, LegacyColoursTakeTheDarkThemeByUse)
{
    // The same COLORREF gives different colours by use: black is the dark background as a fill, a
    // grey-blue as a line and nearly white as text. The match is exact: (255, 0, 0) is replaced,
    // while (250, 0, 0) and (1, 2, 3) pass through unchanged.
    const ThemeColorCase cases[] = {
        {RGB(0, 0, 0), UmxColorUse::Fill, QColor(10, 14, 22)},
        {RGB(0, 0, 0), UmxColorUse::Line, QColor(159, 176, 200)},
        {RGB(0, 0, 0), UmxColorUse::Text, QColor(231, 238, 247)},
        {RGB(255, 255, 255), UmxColorUse::Fill, QColor(10, 14, 22)},
        {RGB(255, 255, 255), UmxColorUse::Line, QColor(231, 238, 247)},
        {RGB(192, 192, 192), UmxColorUse::Fill, QColor(19, 26, 40)},
        {RGB(192, 192, 192), UmxColorUse::Text, QColor(108, 125, 151)},
        {RGB(128, 128, 128), UmxColorUse::Fill, QColor(26, 35, 53)},
        {RGB(128, 128, 128), UmxColorUse::Line, QColor(58, 74, 102)},
        {RGB(255, 0, 0), UmxColorUse::Line, QColor(255, 107, 107)},
        {RGB(0, 0, 255), UmxColorUse::Text, QColor(52, 227, 196)},
        {RGB(0, 128, 128), UmxColorUse::Fill, QColor(26, 154, 131)},
        {RGB(0, 0, 128), UmxColorUse::Fill, QColor(26, 154, 131)},
        {RGB(128, 128, 0), UmxColorUse::Line, QColor(201, 160, 62)},
        {RGB(1, 2, 3), UmxColorUse::Fill, QColor(1, 2, 3)},
        {RGB(250, 0, 0), UmxColorUse::Line, QColor(250, 0, 0)},
    };
    for (const ThemeColorCase &c : cases) {
        const QColor shown = UmxThemeColor(c.legacy, c.use);
        EXPECT_EQ(shown, c.shown) << "COLORREF 0x" << std::hex << c.legacy << " use " << static_cast<int>(c.use);
        EXPECT_EQ(shown.alpha(), 255);
    }
}

// Relative luminance from 0 for black to 1 for white, with a plain power of 2.2 in place of the
// piecewise sRGB curve.
double Luminance(const QColor &c)
{
    return 0.2126 * std::pow(c.redF(), 2.2) + 0.7152 * std::pow(c.greenF(), 2.2) + 0.0722 * std::pow(c.blueF(), 2.2);
}

TEST(DrawingContext, OnPaperFillsKeepTheirColourAndPaleInkIsDarkened)
{
    // Fills keep their colour, white included, but white text or lines would vanish on paper and
    // become black. The last row sets a bit in the top byte of the COLORREF, which must not affect
    // the result.
    const ThemeColorCase cases[] = {
        {RGB(255, 255, 255), UmxColorUse::Fill, QColor(255, 255, 255)},
        {RGB(255, 255, 255), UmxColorUse::Text, QColor(0, 0, 0)},
        {RGB(255, 255, 255), UmxColorUse::Line, QColor(0, 0, 0)},
        {RGB(0, 0, 0), UmxColorUse::Text, QColor(0, 0, 0)},
        {RGB(0, 0, 0), UmxColorUse::Fill, QColor(0, 0, 0)},
        {RGB(255, 0, 0), UmxColorUse::Line, QColor(255, 0, 0)},
        {RGB(0, 0, 255), UmxColorUse::Line, QColor(0, 0, 255)},
        {RGB(128, 0, 128), UmxColorUse::Text, QColor(128, 0, 128)},
        {RGB(255, 255, 0), UmxColorUse::Fill, QColor(255, 255, 0)},
        {RGB(255, 255, 0) | 0x01000000u, UmxColorUse::Fill, QColor(255, 255, 0)},
    };
    for (const ThemeColorCase &c : cases) {
        const QColor shown = UmxPaperColor(c.legacy, c.use);
        EXPECT_EQ(shown, c.shown) << "COLORREF 0x" << std::hex << c.legacy << " use " << static_cast<int>(c.use);
        EXPECT_EQ(shown.alpha(), 255);
    }
    // Every ink reads on white (a contrast of at least 3 : 1) and keeps its hue.
    const COLORREF inks[] = {RGB(255, 255, 0), RGB(0, 255, 255), RGB(0, 255, 0),   RGB(255, 0, 255),
                             RGB(192, 192, 192), RGB(200, 200, 255), RGB(0, 200, 200), RGB(0xC8, 0xC8, 0),
                             RGB(128, 128, 128), RGB(255, 128, 64)};
    for (const COLORREF ink : inks) {
        for (const UmxColorUse use : {UmxColorUse::Line, UmxColorUse::Text}) {
            const QColor shown = UmxPaperColor(ink, use);
            const QColor plain(GetRValue(ink), GetGValue(ink), GetBValue(ink));
            // The contrast with white is 1.05 / (L + 0.05), so a luminance of 0.3 gives exactly 3
            // : 1.
            EXPECT_LE(Luminance(shown), 0.3 + 1e-9) << "0x" << std::hex << ink;
            // Ink that is dark enough must not be touched: grey 128 has a luminance of about 0.22
            // and stays. Yellow has about 0.93 and has to land between 0.25 and 0.3, dark enough
            // but no darker than needed.
            if (Luminance(plain) <= 0.3)
                EXPECT_EQ(shown, plain) << "0x" << std::hex << ink << " reads on white as it is";
            else
                EXPECT_GT(Luminance(shown), 0.25) << "0x" << std::hex << ink << " darker than it needs";
            // For greys hueF gives -1, so a darkened grey passes only if it is still a pure grey.
            EXPECT_NEAR(shown.hueF(), plain.hueF(), 0.01) << "0x" << std::hex << ink;
        }
    }
}

TEST(DrawingContext, PrintingContextWritesDarkTextOnWhiteWithVisibleHairlines)
{
    Canvas canvas(200, 60, 600);
    // Set before anything is selected or drawn, so the colours and pen widths below are those for
    // paper.
    canvas.dc.m_bPrinting = TRUE;
    canvas.dc.SetMapMode(MM_HIMETRIC);
    CFont font;
    // 300 units of 0.01 mm are about 71 pixels at 600 DPI, so the text is tall enough for the 40
    // rows counted below.
    const LOGFONT lf = logFont(300, "Arial");
    font.CreateFontIndirect(&lf);
    canvas.dc.SelectObject(&font);
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    EXPECT_TRUE(canvas.dc.TextOut(0, 0, "WW", -1));
    CPen hairline(PS_DOT, 1, RGB(0, 0, 0));
    canvas.dc.SelectObject(&hairline);
    const QPen pen = canvas.painter.pen();
    // One unit would be 0.24 of a pixel at this DPI. The pen gets 0.15 mm instead, which is 600 *
    // 0.15 / 25.4 = 3.54 pixels.
    EXPECT_NEAR(pen.widthF(), 600 * 0.15 / 25.4, 1e-9) << "a printer pixel is too fine to see";
    EXPECT_EQ(pen.color(), QColor(0, 0, 0));
    int white = 0, dark = 0, themed = 0;
    // Each comparison adds 0 or 1 to its counter. The small tolerance for the themed colour leaves
    // out black and all greys, since no grey is within 3 of both 10 and 22; smoothed glyph edges
    // therefore do not count as screen background.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor c = canvas.pixel(x, y);
            white += c == QColor(255, 255, 255);
            dark += c.lightness() < 60;
            themed += near(c, QColor(10, 14, 22), 3);
        }
    EXPECT_GT(white, 300) << "the text box is the paper";
    EXPECT_GT(dark, 50) << "the glyphs are dark";
    EXPECT_EQ(themed, 0) << "the screen's dark text box reached the paper";
}

TEST(DrawingContext, TextExtentIsTheBoxTextOutFillsInLogicalUnits)
{
    for (const int mapMode : {MM_TEXT, MM_HIMETRIC}) {
        SCOPED_TRACE(mapMode);
        Canvas canvas(400, 100, 96);
        canvas.dc.SetMapMode(mapMode);
        CFont font;
        // 582 units of 0.01 mm are 21.99 pixels at 96 DPI, so both map modes ask for the same
        // height of 22 pixels.
        const LOGFONT lf = logFont(mapMode == MM_TEXT ? 22 : 582, "Arial");
        font.CreateFontIndirect(&lf);
        canvas.dc.SelectObject(&font);
        for (const char *text : {"Kip = 0.5;", "1.25", ""}) {
            const SIZE extent = canvas.dc.GetTextExtent(text, -1);
            canvas.dc.TextOut(0, 0, text, -1);
            // Taken after TextOut, because a number such as "1.25" is drawn in another face than
            // the selected one; the extent has to agree with the font really used.
            const QFontMetrics metrics(canvas.painter.font());
            // Pixels per logical unit: an inch has 2540 units of 0.01 mm and 96 pixels.
            const double scale = mapMode == MM_TEXT ? 1.0 : 96 / 2540.0;
            EXPECT_NEAR(extent.cx * scale, metrics.horizontalAdvance(QString::fromLatin1(text)), 1.0) << text;
            EXPECT_NEAR(extent.cy * scale, metrics.height(), 1.0) << text;
        }
        // A null text has no width, even when a count of characters is passed with it.
        EXPECT_EQ(canvas.dc.GetTextExtent(nullptr, 3).cx, 0);
    }
    // A context without painter measures as the screen would draw.
    CClientDC plain(nullptr);
    CFont font;
    const LOGFONT lf = logFont(22, "Arial");
    font.CreateFontIndirect(&lf);
    plain.SelectObject(&font);
    EXPECT_GT(plain.GetTextExtent(std::string("Angle degree")).cx, plain.GetTextExtent(std::string("Angle")).cx);
}

struct PenCase
{
    const char *name;
    int mapMode;
    int style;
    int width;
    COLORREF color;
    // Expected width in device pixels; 0 stands for a cosmetic pen, which Qt draws one pixel wide
    // under any transform.
    qreal qtWidth;
    Qt::PenStyle qtStyle;
    QColor qtColor;
};

TEST(DrawingContext, PensThinnerThanAPixelAreCosmeticUnlessSaturated)
{
    // At 96 DPI a width of 1 in MM_HIMETRIC is 0.04 of a pixel. Black and white then become
    // cosmetic pens, while red and grey are widened to 1.7. A width of 100 is 3.78 pixels and is
    // rounded to 4.
    const PenCase cases[] = {
        {"black hairline", MM_HIMETRIC, PS_SOLID, 1, RGB(0, 0, 0), 0.0, Qt::SolidLine, QColor(159, 176, 200)},
        {"white hairline", MM_HIMETRIC, PS_SOLID, 1, RGB(255, 255, 255), 0.0, Qt::SolidLine,
         QColor(231, 238, 247)},
        {"red hairline gets body", MM_HIMETRIC, PS_SOLID, 1, RGB(255, 0, 0), 1.7, Qt::SolidLine,
         QColor(255, 107, 107)},
        {"grey hairline gets body", MM_HIMETRIC, PS_SOLID, 1, RGB(128, 128, 128), 1.7, Qt::SolidLine,
         QColor(58, 74, 102)},
        {"wide pen scales by x", MM_HIMETRIC, PS_SOLID, 100, RGB(255, 0, 0), 4.0, Qt::SolidLine,
         QColor(255, 107, 107)},
        {"pixels in MM_TEXT", MM_TEXT, PS_DASH, 3, RGB(0, 0, 0), 3.0, Qt::DashLine, QColor(159, 176, 200)},
        {"dot", MM_TEXT, PS_DOT, 2, RGB(1, 2, 3), 2.0, Qt::DotLine, QColor(1, 2, 3)},
        {"dash-dot-dot", MM_TEXT, PS_DASHDOTDOT, 2, RGB(1, 2, 3), 2.0, Qt::DashDotDotLine, QColor(1, 2, 3)},
        {"null pen", MM_TEXT, PS_NULL, 2, RGB(1, 2, 3), 2.0, Qt::NoPen, QColor(1, 2, 3)},
        {"unknown style is solid", MM_TEXT, 9, 2, RGB(1, 2, 3), 2.0, Qt::SolidLine, QColor(1, 2, 3)},
    };
    for (const PenCase &c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 8, 96);
        canvas.dc.SetMapMode(c.mapMode);
        CPen pen(c.style, c.width, c.color);
        canvas.dc.SelectObject(&pen);
        canvas.dc.MoveTo(0, 0);
        // Text is written between selecting the pen and drawing the line, so the pen read below
        // has to be the line's even if the text changed the painter's.
        canvas.dc.TextOut(0, 0, "x");
        canvas.dc.LineTo(1, 1);
        const QPen applied = canvas.painter.pen();
        EXPECT_DOUBLE_EQ(applied.widthF(), c.qtWidth);
        EXPECT_EQ(applied.isCosmetic(), c.qtWidth == 0.0);
        EXPECT_EQ(applied.style(), c.qtStyle);
        EXPECT_EQ(applied.color(), c.qtColor);
    }
}

TEST(DrawingContext, WithoutSelectedPenLinesUseTheThemedBlackAtQtDefaultWidth)
{
    Canvas canvas(8, 8, 96);
    CPen pen(PS_SOLID, 6, RGB(255, 0, 0));
    canvas.dc.SelectObject(&pen);
    // Selecting a null pen returns the one selected so far and goes back to the default, so
    // neither the red nor the width of 6 may show in the next line.
    EXPECT_EQ(canvas.dc.SelectObject(static_cast<CPen *>(nullptr)), &pen);
    canvas.dc.LineTo(2, 2);
    EXPECT_EQ(canvas.painter.pen().color(), QColor(159, 176, 200));
    EXPECT_DOUBLE_EQ(canvas.painter.pen().widthF(), QPen(Qt::black).widthF());
}

// Rows at x = 50 that a horizontal line at y = 40 covers.
int paintedRows(Canvas &canvas, const QColor &color)
{
    int rows = 0;
    // Looks ten rows to either side of the line. The wide tolerance also counts rows the line
    // covers in part: half line and half marker is about (207, 88, 228), within 120 of (159, 176,
    // 200) in each channel.
    for (int y = 30; y <= 50; ++y)
        if (canvas.pixel(50, y) != kMarker && near(canvas.pixel(50, y), color, 120))
            ++rows;
    return rows;
}

TEST(DrawingContext, WidePenCoversItsWidthWhileHairlineStaysThin)
{
    Canvas wide(100, 80, 96);
    CPen widePen(PS_SOLID, 6, RGB(255, 0, 0));
    wide.dc.SelectObject(&widePen);
    wide.dc.MoveTo(10, 40);
    wide.dc.LineTo(90, 40);
    // Six pixels centred on y = 40 reach about three rows up and down: 38 and 41 lie inside, 34
    // and 46 well outside.
    EXPECT_TRUE(near(wide.pixel(50, 38), QColor(255, 107, 107)));
    EXPECT_TRUE(near(wide.pixel(50, 41), QColor(255, 107, 107)));
    EXPECT_EQ(wide.pixel(50, 34), kMarker);
    EXPECT_EQ(wide.pixel(50, 46), kMarker);

    Canvas thin(100, 80, 96);
    thin.dc.SetMapMode(MM_HIMETRIC);
    CPen hairline(PS_SOLID, 1, RGB(0, 0, 0));
    thin.dc.SelectObject(&hairline);
    // The same line in units of 0.01 mm: 260 and 2381 map to x = 10 and 90, and -1058 to y = 40,
    // the row around which the painted rows are counted.
    thin.dc.MoveTo(260, -1058);
    thin.dc.LineTo(2381, -1058);
    EXPECT_LE(paintedRows(thin, QColor(159, 176, 200)), 2) << "a cosmetic pen must stay about one pixel";
    EXPECT_GE(paintedRows(thin, QColor(159, 176, 200)), 1);
}

TEST(DrawingContext, FillSolidRectIncludesBothCornersAndMapsTheColour)
{
    Canvas canvas(40, 40, 96);
    // A negative size extends to the left and up from (20, 20). Both corners belong to the fill,
    // so it covers 10 to 20, eleven pixels a side, and leaves 9 and 21 alone.
    canvas.dc.FillSolidRect(20, 20, -10, -10, RGB(255, 255, 255));
    EXPECT_EQ(canvas.pixel(10, 10), QColor(10, 14, 22));
    EXPECT_EQ(canvas.pixel(20, 20), QColor(10, 14, 22));
    EXPECT_EQ(canvas.pixel(21, 20), kMarker);
    EXPECT_EQ(canvas.pixel(9, 10), kMarker);
    // Nothing is compared here: the call only has to return when given no rectangle.
    canvas.dc.FillSolidRect(nullptr, RGB(0, 0, 0));
}

struct TextCase
{
    const char *name;
    int mapMode;
    // Where the text is placed, and the device pixel at which the top left corner of its box has
    // to appear.
    POINT logical;
    POINT device;
};

TEST(DrawingContext, TextOutPutsTheTextsTopLeftCornerAtThePoint)
{
    const TextCase cases[] = {
        {"pixels", MM_TEXT, {10, 20}, {10, 20}},
        {"0.01 mm with y up", MM_HIMETRIC, {1000, -1000}, {38, 38}},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(160, 100, 96);
        canvas.dc.SetMapMode(c.mapMode);
        CFont font;
        const LOGFONT lf = logFont(c.mapMode == MM_TEXT ? 22 : 582, "Arial");
        font.CreateFontIndirect(&lf);
        canvas.dc.SelectObject(&font);
        // Text and background are both set to white, yet stay readable: as text white becomes
        // (231, 238, 247), as a fill it becomes (10, 14, 22).
        canvas.dc.SetTextColor(RGB(255, 255, 255));
        canvas.dc.SetBkColor(RGB(255, 255, 255));
        EXPECT_TRUE(canvas.dc.TextOut(static_cast<int>(c.logical.x), static_cast<int>(c.logical.y), "HW", -1));
        // Metrics come from the font TextOut left in the painter, and are taken before the first
        // pixel is read, which ends the painter.
        const QFontMetrics metrics(canvas.painter.font());
        const int width = metrics.horizontalAdvance(QStringLiteral("HW"));
        const int height = metrics.height();
        const int x0 = static_cast<int>(c.device.x);
        const int y0 = static_cast<int>(c.device.y);

        EXPECT_EQ(canvas.pixel(x0, y0), QColor(10, 14, 22)) << "the box starts at the point";
        EXPECT_EQ(canvas.pixel(x0 - 1, y0), kMarker);
        EXPECT_EQ(canvas.pixel(x0, y0 - 1), kMarker);
        // The box covers width x height pixels, so its last one is at width - 1 and height - 1,
        // and the next one diagonally is still untouched.
        EXPECT_EQ(canvas.pixel(x0 + width - 1, y0 + height - 1), QColor(10, 14, 22));
        EXPECT_EQ(canvas.pixel(x0 + width, y0 + height), kMarker);
        bool textSeen = false;
        bool textOutsideBox = false;
        // Scans the whole image for glyph pixels, with a tolerance of 40 so that partly smoothed
        // ones count too. A baseline placed at the point, instead of the top edge, would put them
        // above y0.
        for (int y = 0; y < canvas.image.height(); ++y)
            for (int x = 0; x < canvas.image.width(); ++x)
                if (near(canvas.pixel(x, y), QColor(231, 238, 247), 40)) {
                    textSeen = true;
                    if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height)
                        textOutsideBox = true;
                }
        EXPECT_TRUE(textSeen) << "white text is drawn in the theme's light text colour";
        EXPECT_FALSE(textOutsideBox) << "the text hangs below its point, inside its box";
    }
}

struct NumericTextCase
{
    const char *text;
    bool mono;
    int pixelSize;
};

// The selected font is the same in all cases; the text alone decides. Signs, exponents and
// surrounding spaces are accepted in a number, but a lone sign, a lone "E", a decimal comma or a
// leading letter is not. Numbers get 16 pixels where other text gets 20.
TEST(DrawingContext, NumbersAreDrawnSmallerInTheFixedPitchFace)
{
    const NumericTextCase cases[] = {
        {"1.5E-3", true, 16}, {" +42 ", true, 16}, {"-", false, 20},
        {"E", false, 20},     {"1,5", false, 20},  {"x1", false, 20},
    };
    for (const NumericTextCase &c : cases) {
        SCOPED_TRACE(c.text);
        Canvas canvas(120, 40, 96);
        CFont font;
        const LOGFONT lf = logFont(22, "Arial");
        font.CreateFontIndirect(&lf);
        canvas.dc.SelectObject(&font);
        canvas.dc.TextOut(0, 0, std::string(c.text));
        const QFont drawn = canvas.painter.font();
        EXPECT_EQ(drawn.families().value(0), c.mono ? QStringLiteral("JetBrains Mono") : QStringLiteral("Inter"));
        EXPECT_EQ(drawn.pixelSize(), c.pixelSize);
    }
}

TEST(DrawingContext, FontsFollowTheirLogFont)
{
    struct Case
    {
        int mapMode;
        LOGFONT lf;
        QString family;
        int pixelSize;
        QFont::Weight weight;
    };
    // A negative height must work as well as a positive one.
    LOGFONT italic = logFont(-13, "Courier New", 700);
    italic.lfItalic = 1;
    // The expected sizes are nine tenths of the height in device pixels, rounded: 22 gives 19.8
    // and so 20, 13 gives 11.7 and so 12, and 500 units are 18.9 pixels, which gives 17. Weight
    // 700 is bold, and 699 is still normal.
    const Case cases[] = {
        {MM_TEXT, logFont(22, "Arial"), QStringLiteral("Inter"), 20, QFont::Normal},
        {MM_TEXT, italic, QStringLiteral("JetBrains Mono"), 12, QFont::Bold},
        {MM_HIMETRIC, logFont(500, "Times New Roman", 699), QStringLiteral("Inter"), 17, QFont::Normal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lf.lfFaceName);
        Canvas canvas(8, 8, 96);
        canvas.dc.SetMapMode(c.mapMode);
        CFont font;
        font.CreateFontIndirect(&c.lf);
        canvas.dc.SelectObject(&font);
        const QFont applied = canvas.painter.font();
        EXPECT_EQ(applied.families().value(0), c.family);
        EXPECT_EQ(applied.pixelSize(), c.pixelSize);
        EXPECT_EQ(applied.weight(), c.weight);
        EXPECT_EQ(applied.italic(), c.lf.lfItalic != 0);
    }
}

TEST(DrawingContext, TextMetricsAreInLogicalUnits)
{
    Canvas canvas(8, 8, 96);
    canvas.dc.SetMapMode(MM_HIMETRIC);
    CFont font;
    const LOGFONT lf = logFont(500, "Arial", 700);
    font.CreateFontIndirect(&lf);
    canvas.dc.SelectObject(&font);
    TEXTMETRIC tm;
    ASSERT_TRUE(canvas.dc.GetTextMetrics(&tm));
    const QFontMetrics metrics(canvas.painter.font());
    // The height is reported in units of 0.01 mm, so it is scaled to pixels before it is compared
    // with Qt's.
    EXPECT_NEAR(tm.tmHeight * 3779.0 / 100000.0, metrics.height(), 1.0);
    // Guards against a height returned in pixels, which would be far smaller.
    EXPECT_GT(tm.tmHeight, 300);
    EXPECT_EQ(tm.tmWeight, 700);
    EXPECT_EQ(tm.tmInternalLeading, 0);

    // With no font selected the weight is the normal 400; a null pointer is refused with FALSE.
    Canvas plain(8, 8, 96);
    ASSERT_TRUE(plain.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmWeight, 400);
    EXPECT_FALSE(plain.dc.GetTextMetrics(nullptr));
}

TEST(DrawingContext, Cp1251BytesBecomeTheirCharacters)
{
    // Includes both ends of the main Cyrillic letter range, letters and signs placed elsewhere,
    // and 0x98, which has no character in the code page and keeps its own value.
    const struct
    {
        const char *bytes;
        char16_t expected;
    } cases[] = {
        {"\xC0", 0x0410}, {"\xFF", 0x044F}, {"\xA8", 0x0401}, {"\xB9", 0x2116}, {"\x98", 0x0098}, {"A", u'A'},
    };
    for (const auto &c : cases) {
        const QString text = Cp1251ToQString(c.bytes);
        // Stops the test here if the size is wrong, since at(0) needs a character to read.
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text.at(0).unicode(), c.expected);
    }
    EXPECT_TRUE(Cp1251ToQString(nullptr).isEmpty());
    // The count limits the conversion: three bytes are given, and only the first two become
    // characters.
    EXPECT_EQ(Cp1251ToQString("\xCF\xF0\xE8", 2), QString::fromUtf8("Пр"));
}

TEST(DrawingContext, WithoutPainterDrawingDoesNothingButTheCurrentPositionMoves)
{
    CDC dc;
    EXPECT_FALSE(dc.Rectangle(0, 0, 10, 10));
    // LineTo reports success and moves the current position although nothing is drawn; MoveTo then
    // returns that position, (5, 6), which proves it.
    EXPECT_TRUE(dc.LineTo(5, 6));
    const POINT previous = dc.MoveTo(1, 1);
    EXPECT_EQ(previous.x, 5);
    EXPECT_EQ(previous.y, 6);
    // The return value depends on the text here, not on the painter: a text is accepted, and a
    // null pointer is refused even with a count.
    EXPECT_TRUE(dc.TextOut(0, 0, "text", -1));
    EXPECT_FALSE(dc.TextOut(0, 0, nullptr, 3));
    TEXTMETRIC tm;
    EXPECT_FALSE(dc.GetTextMetrics(&tm));
    dc.FillSolidRect(0, 0, 5, 5, 0);

    CPaintDC paintDc(nullptr);
    EXPECT_FALSE(paintDc.Rectangle(0, 0, 1, 1));
}

TEST(DrawingContext, StockObjectsSwapAndUnknownIndexesKeepTheSelection)
{
    Canvas canvas(40, 40, 96);
    // Nothing was selected before, so there is no previous object to return. The next call gives
    // back the black brush selected here.
    EXPECT_EQ(canvas.dc.SelectStockObject(BLACK_BRUSH), nullptr);
    CGdiObject *black = canvas.dc.SelectStockObject(WHITE_BRUSH);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->GetObjectKind(), CGdiObject::KindBrush);
    // An index that is not known returns null and leaves the selected brush in place.
    EXPECT_EQ(canvas.dc.SelectStockObject(1), nullptr);
    EXPECT_EQ(canvas.painter.brush().color(), QColor(10, 14, 22)) << "index 1 must keep the white brush";

    canvas.dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(canvas.painter.brush().style(), Qt::NoBrush);
    canvas.dc.SelectStockObject(NULL_PEN);
    EXPECT_EQ(canvas.painter.pen().style(), Qt::NoPen);
    // Pens and brushes are kept apart: what comes back is the null pen, not the null brush
    // selected before it.
    CGdiObject *nullPen = canvas.dc.SelectStockObject(BLACK_PEN);
    ASSERT_NE(nullPen, nullptr);
    EXPECT_EQ(nullPen->GetObjectKind(), CGdiObject::KindPen);

    CBrush brush(RGB(0, 0, 255));
    EXPECT_NE(canvas.dc.SelectObject(static_cast<CGdiObject *>(&brush)), nullptr);
    // Null without a type names neither pen nor brush, so nothing is deselected. The blue brush
    // still fills the rectangle below, where it shows as (52, 227, 196).
    EXPECT_EQ(canvas.dc.SelectObject(static_cast<CGdiObject *>(nullptr)), nullptr);
    // Without an outline, the pixels checked below can come only from the brush.
    canvas.dc.SelectStockObject(NULL_PEN);
    EXPECT_TRUE(canvas.dc.Rectangle(5, 5, 30, 30));
    EXPECT_EQ(canvas.pixel(15, 15), QColor(52, 227, 196));
    EXPECT_EQ(canvas.pixel(35, 35), kMarker);
}

TEST(DrawingContext, ClientContextOfAHostedViewConvertsPixelsToHundredthsOfAMillimetre)
{
    SquareView view;
    // The view has no widget yet, so the context keeps the extents of 1 : 1. The second context is
    // created after setView and gets the metric ones.
    CClientDC detached(&view);
    EXPECT_EQ(detached.m_sizeVpExt.cx, 1) << "without a host the context is a plain one";

    MfcViewWidget widget;
    widget.setView(&view);
    CClientDC dc(&view);
    // The mode still reads MM_TEXT although the extents are metric, so the mode alone does not
    // tell the scale of such a context.
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    const int dpi = widget.logicalDpiX();
    // The same cut as in MM_HIMETRIC: at 96 DPI 3779.5 becomes 3779.
    EXPECT_EQ(dc.m_sizeVpExt.cx, static_cast<long>(std::trunc(dpi / 25.4 / 100 * 100000)));
    EXPECT_LT(dc.m_sizeVpExt.cy, 0);
    // A square of one inch in pixels. At 96 DPI its right edge is 96 * 100000 / 3779 = 2540.4
    // units; the tolerance of 2 takes up the rounding and the cut extent.
    RECT client = {0, 0, dpi, dpi};
    dc.DPtoLP(&client);
    EXPECT_NEAR(client.right, 2540, 2) << "one inch of pixels is 25.4 mm";
    EXPECT_NEAR(client.bottom, -2540, 2) << "and y points up";
}

}  // namespace
