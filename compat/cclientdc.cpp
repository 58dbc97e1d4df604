/*
 * Takes both extents straight from the host's DPI, so points convert with no painter: 96 dpi gives
 * 3779 and -3779 per 100000 units.
 */
#include "cclientdc.h"

#include "cview.h"
#include "mfcqthost.h"

#include <cmath>

CClientDC::CClientDC(CView *pView)
{
    if (!pView || !pView->m_pHost)
        return;
    const int dpiX = pView->m_pHost->logicalDpiX();
    const int dpiY = pView->m_pHost->logicalDpiY();
    m_sizeWinExt = {100000, 100000};
    m_sizeVpExt = {static_cast<long>(std::trunc(dpiX / 25.4 / 100.0 * 100000.0)),
                   static_cast<long>(std::trunc(-(dpiY / 25.4 / 100.0) * 100000.0))};
}

CClientDC::~CClientDC() = default;
