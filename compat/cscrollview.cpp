/*
 * Ties a view's logical extent to the pixel scrolling of its host. SetScrollSizes remembers the
 * logical sizes and hands the host their pixel equivalents. OnPrepareDC shifts the drawing context
 * by the host's scroll position, so drawing code can keep to document coordinates.
 */
#include "cscrollview.h"

#include "cdc.h"
#include "mfcqthost.h"

#include <cmath>

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() = default;

void CScrollView::OnPrepareDC(CDC *pDC, CPrintInfo *)
{
    if (!pDC)
        return;
    pDC->SetMapMode(m_nMapMode);
    const POINT position = GetScrollPosition();
    // With the host scrolled down by 100 pixels the origin becomes y = -100, which moves the
    // content up.
    pDC->SetViewportOrg(static_cast<int>(-position.x), static_cast<int>(-position.y));
}

void CScrollView::OnHScroll()
{
}

void CScrollView::OnVScroll()
{
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE &sizePage, const SIZE &sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_pageLog = sizePage;
    m_lineLog = sizeLine;
    // Without a host there is no DPI to convert with, so the sizes are only stored.
    if (!m_pHost)
        return;
    double kx = 1.0;
    double ky = 1.0;
    if (nMapMode == MM_HIMETRIC) {
        // A unit is 0.01 mm: at 96 DPI it covers about 0.0378 pixels, so 21000 units (210 mm)
        // become 794.
        kx = m_pHost->logicalDpiX() / 25.4 / 100.0;
        ky = m_pHost->logicalDpiY() / 25.4 / 100.0;
    }
    const auto toPixels = [kx, ky](const SIZE &size) {
        return SIZE{std::lround(size.cx * kx), std::lround(size.cy * ky)};
    };
    const SIZE total = toPixels(sizeTotal);
    const SIZE page = toPixels(sizePage);
    const SIZE line = toPixels(sizeLine);
    m_pHost->setScrollSizes(&total, &page, &line);
}

POINT CScrollView::GetScrollPosition() const
{
    return m_pHost ? m_pHost->scrollPosition() : POINT{0, 0};
}
