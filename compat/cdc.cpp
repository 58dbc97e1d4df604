/*
 * Emulates a GDI device context on top of a QPainter. Logical coordinates are turned into device
 * pixels here, from the window and viewport extents and origins, and the painter is handed the
 * results. Selected pens, brushes and fonts are held as plain pointers and translated to Qt on
 * selection; pen and font are translated again when drawing, since their size depends on the
 * current scale. Colours pass through inkOf on the way to the painter. Without a painter, mapping,
 * text extents and the current position still work.
 */
#include "cdc.h"

#include "cbrush.h"
#include "cfont.h"
#include "cpen.h"
#include "legacycolors.h"
#include "mfccp1251.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Qt tries the families in this order, so the second serves where the first is not installed.
const QStringList &monoFamilies()
{
    static const QStringList families{QStringLiteral("JetBrains Mono"), QStringLiteral("Consolas")};
    return families;
}

const QStringList &uiFamilies()
{
    static const QStringList families{QStringLiteral("Inter"), QStringLiteral("Segoe UI")};
    return families;
}

// Numbers in plots and tables read better in the fixed-pitch face.
bool isNumericText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // At least one digit is required: "-1.5e+3" counts as numeric, while "e-" and "10 dB" do not.
    bool digit = false;
    for (const QChar c : trimmed) {
        if (c.isDigit()) {
            digit = true;
            continue;
        }
        if (c != QLatin1Char(' ') && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.') &&
            c != QLatin1Char('E') && c != QLatin1Char('e'))
            return false;
    }
    return digit;
}

// An unknown style falls back to a solid line; PS_NULL alone hides the pen.
Qt::PenStyle qtPenStyle(int style)
{
    switch (style) {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// The objects are shared by all contexts and live until the program ends, so callers must neither
// delete nor alter them. An index not listed gives null.
CGdiObject *stockObject(int index)
{
    static CBrush whiteBrush(RGB(255, 255, 255));
    static CBrush blackBrush(RGB(0, 0, 0));
    static CBrush nullBrush = [] {
        CBrush brush;
        brush.m_bHollow = TRUE;
        return brush;
    }();
    static CPen whitePen(PS_SOLID, 0, RGB(255, 255, 255));
    static CPen blackPen(PS_SOLID, 0, RGB(0, 0, 0));
    static CPen nullPen(PS_NULL, 0, RGB(0, 0, 0));
    switch (index) {
    case WHITE_BRUSH:
        return &whiteBrush;
    case BLACK_BRUSH:
        return &blackBrush;
    case NULL_BRUSH:
        return &nullBrush;
    case WHITE_PEN:
        return &whitePen;
    case BLACK_PEN:
        return &blackPen;
    case NULL_PEN:
        return &nullPen;
    default:
        return nullptr;
    }
}

// Rounds like lround but saturates instead of overflowing.
long roundToLong(double value)
{
    // NaN is the one value unequal to itself; casting it to long would be undefined.
    if (!(value == value))
        return 0;
    const double rounded = std::round(value);
    // The limit lies a little under 2^63 (about 9.223e18), so the cast fits and there is still
    // room to add an origin afterwards.
    if (rounded >= 9.2e18)
        return 9200000000000000000L;
    if (rounded <= -9.2e18)
        return -9200000000000000000L;
    return static_cast<long>(rounded);
}

// Qt's integer rectangles, points and sizes take int, while mapped coordinates are long and may
// lie far outside that range.
int clampToInt(long value)
{
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Paper is white whatever the screen shows.
QColor inkOf(const CDC &dc, COLORREF color, UmxColorUse use)
{
    return dc.IsPrinting() ? UmxPaperColor(color, use) : UmxThemeColor(color, use);
}

// The thinnest line a printed page shows plainly, in inches.
constexpr double kPrintedHairline = 0.15 / 25.4;

// Extent of MM_LOMETRIC (k = 10) or MM_HIMETRIC (k = 100) for a DPI.
long metricExtent(int dpi, double k)
{
    // Used against a window extent of 100000, which keeps the fraction in whole numbers: 96 dpi
    // with k = 100 gives 3779, that is 0.03779 pixel per unit.
    return static_cast<long>(std::trunc(dpi / 25.4 / k * 100000.0));
}

}  // namespace

CDC::CDC() = default;

CDC::~CDC() = default;

// Neither pointer is owned. Attach before SetMapMode, which takes the DPI from the device, and
// before selecting a brush, which reaches the painter only on selection.
void CDC::AttachPainter(QPainter *painter, QPaintDevice *device)
{
    m_pPainter = painter;
    m_pDevice = device;
    if (m_pPainter)
        m_pPainter->setRenderHint(QPainter::Antialiasing, true);
}

int CDC::SetMapMode(int nMapMode)
{
    // A mode other than the three handled below is recorded, but the extents stay as they were.
    const int previous = m_nMapMode;
    m_nMapMode = nMapMode;
    if (nMapMode == MM_TEXT) {
        m_sizeWinExt = {1, 1};
        m_sizeVpExt = {1, 1};
    } else if (nMapMode == MM_LOMETRIC || nMapMode == MM_HIMETRIC) {
        const double k = nMapMode == MM_LOMETRIC ? 10.0 : 100.0;
        // The vertical extent is negative because metric modes count y upwards while device rows
        // run downwards.
        m_sizeWinExt = {100000, 100000};
        m_sizeVpExt = {metricExtent(GetDeviceCaps(LOGPIXELSX), k),
                       static_cast<long>(std::trunc(-(GetDeviceCaps(LOGPIXELSY) / 25.4 / k) * 100000.0))};
    }
    return previous;
}

SIZE CDC::SetWindowExt(int cx, int cy)
{
    const SIZE previous = m_sizeWinExt;
    m_sizeWinExt = {cx, cy};
    return previous;
}

SIZE CDC::SetViewportExt(int cx, int cy)
{
    const SIZE previous = m_sizeVpExt;
    m_sizeVpExt = {cx, cy};
    return previous;
}

POINT CDC::SetViewportOrg(int x, int y)
{
    const POINT previous = m_ptVpOrg;
    m_ptVpOrg = {x, y};
    return previous;
}

// The fallbacks let metric modes be set up with no device, as if on a 96 dpi screen.
int CDC::GetDeviceCaps(int nIndex) const
{
    switch (nIndex) {
    case HORZSIZE:
        return m_pDevice ? m_pDevice->widthMM() : 270;
    case VERTSIZE:
        return m_pDevice ? m_pDevice->heightMM() : 200;
    case HORZRES:
        return m_pDevice ? m_pDevice->width() : 1024;
    case VERTRES:
        return m_pDevice ? m_pDevice->height() : 768;
    case LOGPIXELSX:
        return m_pDevice ? m_pDevice->logicalDpiX() : 96;
    case LOGPIXELSY:
        return m_pDevice ? m_pDevice->logicalDpiY() : 96;
    default:
        return 0;
    }
}

// Pixels per logical unit, with a sign: a negative scale flips the axis. A zero window extent
// counts as scale 1 to avoid a division by zero.
double CDC::ScaleX() const
{
    return m_sizeWinExt.cx == 0 ? 1.0 : static_cast<double>(m_sizeVpExt.cx) / m_sizeWinExt.cx;
}

double CDC::ScaleY() const
{
    return m_sizeWinExt.cy == 0 ? 1.0 : static_cast<double>(m_sizeVpExt.cy) / m_sizeWinExt.cy;
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    if (!lpPoints)
        return;
    const double sx = ScaleX();
    const double sy = ScaleY();
    for (int i = 0; i < nCount; ++i) {
        POINT &p = lpPoints[i];
        // Subtracting in double avoids overflow. With a scale of -0.03779, a window origin of 0
        // and a viewport origin of 500, y = 1000 gives -38 + 500 = 462.
        p.x = roundToLong(sx * (static_cast<double>(p.x) - m_ptWinOrg.x)) + m_ptVpOrg.x;
        p.y = roundToLong(sy * (static_cast<double>(p.y) - m_ptWinOrg.y)) + m_ptVpOrg.y;
    }
}

// The inverse of LPtoDP, but not an exact one: at 0.03779 pixel per unit a pixel spans about 26
// units, so logical 10 maps to pixel 0 and comes back as 0.
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    if (!lpPoints)
        return;
    const double sx = ScaleX();
    const double sy = ScaleY();
    for (int i = 0; i < nCount; ++i) {
        POINT &p = lpPoints[i];
        // A zero viewport extent has no inverse; the coordinate becomes 0 and the window origin is
        // not added.
        p.x = sx == 0.0 ? 0 : roundToLong((static_cast<double>(p.x) - m_ptVpOrg.x) / sx) + m_ptWinOrg.x;
        p.y = sy == 0.0 ? 0 : roundToLong((static_cast<double>(p.y) - m_ptVpOrg.y) / sy) + m_ptWinOrg.y;
    }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    // The corners are mapped as they stand, so a flipped axis can leave top greater than bottom.
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    LPtoDP(corners, 2);
    *lpRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    DPtoLP(corners, 2);
    *lpRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Runs again before each line and rectangle, because the pen's pixel width follows the scale,
// which may have changed since the selection.
void CDC::ApplyPen()
{
    if (!m_pPainter)
        return;
    if (!m_pPen) {
        m_pPainter->setPen(QPen(inkOf(*this, RGB(0, 0, 0), UmxColorUse::Line)));
        return;
    }
    const QColor color = inkOf(*this, m_pPen->m_crColor, UmxColorUse::Line);
    QPen pen(color);
    pen.setStyle(qtPenStyle(m_pPen->m_nStyle));
    // Pen widths are logical: at 0.03779, 50 units make 1.89 pixels and are drawn as 2, while 20
    // units make 0.76 and count as thin.
    const double width = std::fabs(ScaleX()) * m_pPen->m_nWidth;
    // At 600 dpi this comes to about 3.5 pixels.
    const double printedHairline = GetDeviceCaps(LOGPIXELSX) * kPrintedHairline;
    if (m_bPrinting && width < printedHairline) {
        // A printer's device pixel is too fine to see.
        pen.setWidthF(printedHairline);
    } else if (width < 1.0) {
        // A hairline in a saturated colour all but vanishes on the dark
        // background, so coloured thin pens get a little body.
        if (color.hsvSaturation() > 60)
            pen.setWidthF(1.7);
        else
            pen.setWidth(0);
    } else {
        pen.setWidth(clampToInt(roundToLong(width)));
    }
    m_pPainter->setPen(pen);
}

void CDC::ApplyBrush()
{
    if (!m_pPainter)
        return;
    // With no brush selected, shapes are outlined only, as with a hollow one.
    if (!m_pBrush || m_pBrush->m_bHollow)
        m_pPainter->setBrush(Qt::NoBrush);
    else
        m_pPainter->setBrush(inkOf(*this, m_pBrush->m_crColor, UmxColorUse::Fill));
}

void CDC::ApplyFont()
{
    if (!m_pPainter || !m_pFont)
        return;
    m_pPainter->setFont(SelectedFont());
}

QFont CDC::SelectedFont() const
{
    if (!m_pFont)
        return m_pPainter ? m_pPainter->font() : QFont();
    const LOGFONT &lf = m_pFont->m_logFont;
    QFont font;
    // A name that fills the whole array need not end in a zero, so the search is bounded.
    const size_t faceLength = strnlen(lf.lfFaceName, LF_FACESIZE);
    if (faceLength > 0) {
        // The name only chooses between two family lists: one starting with "courier", in any
        // case, gets the fixed-pitch list. An empty name keeps Qt's default family.
        const QString face = QString::fromLatin1(lf.lfFaceName, static_cast<qsizetype>(faceLength));
        font.setFamilies(face.toLower().startsWith(QLatin1String("courier")) ? monoFamilies() : uiFamilies());
    }
    // The sign of lfHeight is dropped. At 0.03779, a height of 423 gives 15.99 * 0.9 = 14.4, so 14
    // pixels.
    const double pixels = std::fabs(ScaleY()) * std::fabs(static_cast<double>(lf.lfHeight)) * 0.9;
    // Qt rejects a pixel size of zero, so below one pixel the default size stays.
    if (pixels >= 1.0)
        font.setPixelSize(clampToInt(roundToLong(pixels)));
    font.setWeight(lf.lfWeight < FW_BOLD ? QFont::Normal : QFont::Bold);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

QFont CDC::TextFont(const QString &text) const
{
    QFont font = SelectedFont();
    if (isNumericText(text)) {
        font.setFamilies(monoFamilies());
        // pixelSize() is -1 for a font sized in points, which is left alone. Otherwise 14 becomes
        // 11, and 9 would become 7 but is held at 8.
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(8, static_cast<int>(font.pixelSize() * 0.78 + 0.5)));
    }
    return font;
}

// The pointer is kept, not the pen's contents, so the pen must outlive its selection. Hand the
// returned pointer back to restore the earlier pen; the brush and font overloads follow the same
// pattern.
CPen *CDC::SelectObject(CPen *pPen)
{
    CPen *previous = m_pPen;
    m_pPen = pPen;
    ApplyPen();
    return previous;
}

CBrush *CDC::SelectObject(CBrush *pBrush)
{
    CBrush *previous = m_pBrush;
    m_pBrush = pBrush;
    ApplyBrush();
    return previous;
}

CFont *CDC::SelectObject(CFont *pFont)
{
    CFont *previous = m_pFont;
    m_pFont = pFont;
    ApplyFont();
    return previous;
}

// The cast is checked, so an object whose kind does not match its class is refused. Null can also
// mean that nothing was selected before, so it is no proof of failure.
CGdiObject *CDC::SelectObject(CGdiObject *pObject)
{
    if (!pObject)
        return nullptr;
    switch (pObject->GetObjectKind()) {
    case CGdiObject::KindPen:
        if (auto *pen = dynamic_cast<CPen *>(pObject))
            return SelectObject(pen);
        break;
    case CGdiObject::KindBrush:
        if (auto *brush = dynamic_cast<CBrush *>(pObject))
            return SelectObject(brush);
        break;
    case CGdiObject::KindFont:
        if (auto *font = dynamic_cast<CFont *>(pObject))
            return SelectObject(font);
        break;
    default:
        break;
    }
    return nullptr;
}

CGdiObject *CDC::SelectStockObject(int nIndex)
{
    CGdiObject *object = stockObject(nIndex);
    return object ? SelectObject(object) : nullptr;
}

// The text and background colours are only stored; TextOut converts them when it draws.
COLORREF CDC::SetTextColor(COLORREF crColor)
{
    const COLORREF previous = m_crText;
    m_crText = crColor;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    const COLORREF previous = m_crBk;
    m_crBk = crColor;
    return previous;
}

// The position is kept in logical units, so a mapping change before LineTo moves the start of the
// line too.
POINT CDC::MoveTo(int x, int y)
{
    const POINT previous = m_ptCurrent;
    m_ptCurrent = {x, y};
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    if (m_pPainter) {
        ApplyPen();
        POINT ends[2] = {m_ptCurrent, {x, y}};
        LPtoDP(ends, 2);
        m_pPainter->drawLine(QPointF(ends[0].x, ends[0].y), QPointF(ends[1].x, ends[1].y));
    }
    // The position advances even without a painter, so a chain of lines keeps its place.
    m_ptCurrent = {x, y};
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!m_pPainter)
        return FALSE;
    ApplyPen();
    POINT corners[2] = {{x1, y1}, {x2, y2}};
    LPtoDP(corners, 2);
    // With y up the mapped corners arrive in swapped order, hence the normalising.
    m_pPainter->drawRect(QRectF(QPointF(corners[0].x, corners[0].y), QPointF(corners[1].x, corners[1].y)).normalized());
    return TRUE;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor)
{
    if (!m_pPainter)
        return;
    // Widened to long before adding, so that x + cx cannot overflow int.
    POINT corners[2] = {{x, y}, {static_cast<long>(x) + cx, static_cast<long>(y) + cy}};
    LPtoDP(corners, 2);
    const int left = clampToInt(std::min(corners[0].x, corners[1].x));
    const int right = clampToInt(std::max(corners[0].x, corners[1].x));
    const int top = clampToInt(std::min(corners[0].y, corners[1].y));
    const int bottom = clampToInt(std::max(corners[0].y, corners[1].y));
    // A QRect built from two points includes both: corners at 10 and 20 cover 11 pixels.
    m_pPainter->fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), inkOf(*this, crColor, UmxColorUse::Fill));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor)
{
    if (!lpRect)
        return;
    FillSolidRect(clampToInt(lpRect->left), clampToInt(lpRect->top), clampToInt(lpRect->right - lpRect->left),
                  clampToInt(lpRect->bottom - lpRect->top), crColor);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!lpszString)
        return FALSE;
    if (!m_pPainter)
        return TRUE;
    ApplyFont();
    // A negative count means the string runs to its terminating zero.
    const size_t length = nCount < 0 ? std::strlen(lpszString) : static_cast<size_t>(nCount);
    const QString text = Cp1251ToQString(lpszString, length);
    // The face depends on the text itself, so this must come before the metrics are taken.
    m_pPainter->setFont(TextFont(text));
    POINT origin = {x, y};
    LPtoDP(&origin);
    const QFontMetrics metrics(m_pPainter->font());
    const int left = clampToInt(origin.x);
    const int top = clampToInt(origin.y);
    if (m_nBkMode == OPAQUE)
        m_pPainter->fillRect(QRect(left, top, metrics.horizontalAdvance(text), metrics.height()),
                             inkOf(*this, m_crBk, UmxColorUse::Fill));
    m_pPainter->setPen(QPen(inkOf(*this, m_crText, UmxColorUse::Text)));
    // drawText expects the baseline while y marks the top of the text, so the ascent is added.
    m_pPainter->drawText(QPoint(left, top + metrics.ascent()), text);
    // Puts back the selected pen, which the text colour replaced.
    ApplyPen();
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const std::string &str)
{
    // Passing the length keeps any embedded zeros; it is capped because the count is an int.
    return TextOut(x, y, str.c_str(), static_cast<int>(std::min<size_t>(str.size(), INT_MAX)));
}

SIZE CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    if (!lpszString)
        return SIZE{0, 0};
    const size_t length = nCount < 0 ? std::strlen(lpszString) : static_cast<size_t>(nCount);
    const QString text = Cp1251ToQString(lpszString, length);
    // As TextOut measures its box.
    const QFontMetrics metrics(TextFont(text));
    // Sizes must stay positive although the y scale is negative in metric modes.
    const double ax = ScaleX() == 0.0 ? 1.0 : std::fabs(ScaleX());
    const double ay = ScaleY() == 0.0 ? 1.0 : std::fabs(ScaleY());
    // Rounded up so the box is not smaller than the text: 30 pixels at 0.03779 give 794 units.
    return SIZE{static_cast<long>(std::ceil(metrics.horizontalAdvance(text) / ax)),
                static_cast<long>(std::ceil(metrics.height() / ay))};
}

SIZE CDC::GetTextExtent(const std::string &str) const
{
    return GetTextExtent(str.c_str(), static_cast<int>(std::min<size_t>(str.size(), INT_MAX)));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    if (!lpMetrics || !m_pPainter)
        return FALSE;
    // Measures the font last set on the painter, whereas GetTextExtent picks the font by the text.
    const QFontMetrics metrics(m_pPainter->font());
    const double ax = ScaleX() == 0.0 ? 1.0 : std::fabs(ScaleX());
    const double ay = ScaleY() == 0.0 ? 1.0 : std::fabs(ScaleY());
    // Fields not filled in below read as zero.
    std::memset(lpMetrics, 0, sizeof *lpMetrics);
    lpMetrics->tmHeight = static_cast<long>(metrics.height() / ay);
    lpMetrics->tmAscent = static_cast<long>(metrics.ascent() / ay);
    lpMetrics->tmDescent = static_cast<long>(metrics.descent() / ay);
    lpMetrics->tmExternalLeading = static_cast<long>(metrics.leading() / ay);
    lpMetrics->tmInternalLeading = 0;
    lpMetrics->tmAveCharWidth = static_cast<long>(metrics.averageCharWidth() / ax);
    lpMetrics->tmMaxCharWidth = static_cast<long>(metrics.maxWidth() / ax);
    lpMetrics->tmWeight = (m_pFont && m_pFont->m_logFont.lfWeight != 0) ? m_pFont->m_logFont.lfWeight : FW_NORMAL;
    return TRUE;
}

// The handle is ignored: the primary screen answers, or the member function's fallback figures
// when there is no GUI application or screen.
int GetDeviceCaps(HDC, int nIndex)
{
    QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    switch (nIndex) {
    case HORZSIZE:
        return screen ? static_cast<int>(screen->physicalSize().width()) : 270;
    case VERTSIZE:
        return screen ? static_cast<int>(screen->physicalSize().height()) : 200;
    case HORZRES:
        return screen ? screen->geometry().width() : 1024;
    case VERTRES:
        return screen ? screen->geometry().height() : 768;
    case LOGPIXELSX:
        return screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
    case LOGPIXELSY:
        return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
    default:
        return 0;
    }
}
