// A view with a scrollable extent. Sizes are given in logical units of the
// view's map mode; the host gets them in pixels.
#pragma once

#include "cview.h"

class CScrollView : public CView
{
public:
    CScrollView();
    ~CScrollView() override;

    // Map mode and the scroll origin of the host.
    void OnPrepareDC(CDC *pDC, CPrintInfo *pInfo = nullptr) override;
    virtual void OnHScroll();
    virtual void OnVScroll();

    // Only MM_HIMETRIC sizes are converted; every other mode's sizes are
    // taken as pixels.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE &sizePage = SIZE{0, 0},
                        const SIZE &sizeLine = SIZE{0, 0});
    // (0, 0) without a host.
    POINT GetScrollPosition() const;

    int m_nMapMode = MM_TEXT;
    SIZE m_totalLog = {0, 0};
    SIZE m_pageLog = {0, 0};
    SIZE m_lineLog = {0, 0};
};
