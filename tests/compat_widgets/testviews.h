/*
 * A scroll view for tests that draws a known shape and keeps what the framework passed to it. A
 * draw first copies the mapping state of the CDC into public fields, then runs the optional hook,
 * then fills the square. Mouse and timer handlers only append to vectors and do not call the base
 * class. Set total before the initial update, which hands it to SetScrollSizes.
 */
#pragma once

#include "cdc.h"
#include "cscrollview.h"
#include "gditypes.h"

#include <functional>
#include <string>
#include <vector>

// A scroll view that draws one red square and records what reaches it. The
// square spans logical 100..150 in MM_TEXT, 1..2 cm in MM_HIMETRIC and, on
// paper, 2..12 cm from the corner of the printable area.
class SquareView : public CScrollView
{
public:
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        SetScrollSizes(m_nMapMode, total);
    }

    void OnDraw(CDC *pDC) override
    {
        ++draws;
        printing = pDC->IsPrinting();
        windowExt = pDC->m_sizeWinExt;
        viewportExt = pDC->m_sizeVpExt;
        // The recorded fields are already filled here, and a map mode changed by the hook decides
        // which square is drawn below.
        if (onDraw)
            onDraw(pDC);
        // Printing is tested before the map mode, so paper gets its own square even in
        // MM_HIMETRIC. Heights are negative there because y grows upwards.
        if (pDC->IsPrinting())
            pDC->FillSolidRect(2000, -2000, 10000, -10000, RGB(255, 0, 0));
        else if (pDC->GetMapMode() == MM_HIMETRIC)
            pDC->FillSolidRect(1000, -1000, 1000, -1000, RGB(255, 0, 0));
        else
            pDC->FillSolidRect(100, 100, 50, 50, RGB(255, 0, 0));
    }

    void OnLButtonDown(UINT flags, POINT point) override { record("LDown", flags, point); }
    void OnLButtonUp(UINT flags, POINT point) override { record("LUp", flags, point); }
    void OnLButtonDblClk(UINT flags, POINT point) override { record("LDbl", flags, point); }
    void OnRButtonDown(UINT flags, POINT point) override { record("RDown", flags, point); }
    void OnTimer(UINT id) override { timers.push_back(id); }

    struct MouseCall
    {
        std::string what;
        UINT flags;
        long x;
        long y;
    };

    SIZE total = {2000, 2000};
    int initialUpdates = 0;
    int draws = 0;
    BOOL printing = FALSE;
    SIZE windowExt = {0, 0};
    SIZE viewportExt = {0, 0};
    std::function<void(CDC *)> onDraw;
    std::vector<MouseCall> mouse;
    std::vector<UINT> timers;

private:
    void record(const char *what, UINT flags, POINT point) { mouse.push_back({what, flags, point.x, point.y}); }
};
