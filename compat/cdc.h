// The drawing context of MFC-style views and of printing: a QPainter seen
// through a Windows map mode. Logical coordinates are converted to device
// pixels here, so the painter itself never carries a transform; selected
// pens, brushes and fonts are applied to it as Qt state, every colour
// passing through the dark-theme mapping first, or the paper mapping when
// the context prints.
#pragma once

#include "gditypes.h"

#include <string>

class CBrush;
class CFont;
class CGdiObject;
class CPen;
class QFont;
class QPaintDevice;
class QPainter;
class QString;

class CDC
{
public:
    CDC();
    virtual ~CDC();

    // Returns the previous mode. MM_TEXT resets both extents to (1, 1);
    // MM_LOMETRIC and MM_HIMETRIC derive them from this context's DPI with y
    // pointing up; other modes are only stored.
    virtual int SetMapMode(int nMapMode);

    // Neither is owned. A painter gets antialiasing.
    void AttachPainter(QPainter *painter, QPaintDevice *device);

    int GetMapMode() const { return m_nMapMode; }
    BOOL IsPrinting() const { return m_bPrinting; }

    SIZE SetWindowExt(int cx, int cy);
    SIZE SetViewportExt(int cx, int cy);
    POINT SetViewportOrg(int x, int y);

    // From the painted device; fixed screen-like values without one.
    int GetDeviceCaps(int nIndex) const;

    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void DPtoLP(LPRECT lpRect) const;

    // Each returns the object of that kind selected before.
    CPen *SelectObject(CPen *pPen);
    CBrush *SelectObject(CBrush *pBrush);
    CFont *SelectObject(CFont *pFont);
    CGdiObject *SelectObject(CGdiObject *pObject);
    // Null, selecting nothing, for an index that is not a stock object.
    CGdiObject *SelectStockObject(int nIndex);

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);

    POINT MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    // Both corners are filled.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor);
    void FillSolidRect(LPCRECT lpRect, COLORREF crColor);
    // (x, y) is the top-left corner of the text. A negative count takes the
    // text up to its NUL.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const std::string &str);
    // The size TextOut gives the text with the selected font, in logical
    // units; works without a painter too.
    SIZE GetTextExtent(LPCTSTR lpszString, int nCount) const;
    SIZE GetTextExtent(const std::string &str) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;

    QPainter *m_pPainter = nullptr;
    QPaintDevice *m_pDevice = nullptr;
    int m_nMapMode = MM_TEXT;
    SIZE m_sizeWinExt = {1, 1};
    SIZE m_sizeVpExt = {1, 1};
    POINT m_ptWinOrg = {0, 0};
    POINT m_ptVpOrg = {0, 0};
    POINT m_ptCurrent = {0, 0};
    CPen *m_pPen = nullptr;
    CBrush *m_pBrush = nullptr;
    CFont *m_pFont = nullptr;
    COLORREF m_crText = 0;
    COLORREF m_crBk = 0xFFFFFF;
    int m_nBkMode = OPAQUE;
    BOOL m_bPrinting = FALSE;

protected:
    double ScaleX() const;
    double ScaleY() const;
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    // The selected font as this context draws it, and the face a text is
    // drawn in (numbers in the fixed-pitch face).
    QFont SelectedFont() const;
    QFont TextFont(const QString &text) const;
};

// The primary screen's values (device handle ignored); the same fixed values
// as a CDC without device when there is no screen.
int GetDeviceCaps(HDC hDC, int nIndex);
