// The graph view's mouse: a rubber band zooms to what it spans, a double
// click switches automatic ranges on or refits the plot, a right click opens
// the graph parameters or the curve list.
#include "umxsmatview.h"

#include "cclientdc.h"
#include "graphcommandids.h"
#include "mfcmessagemap.h"
#include "umxsmatdoc.h"

#include <algorithm>
#include <utility>

POINT CUMXSMATView::LogicalPoint(POINT point)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // The host's point counts the scroll position already, which the prepared
    // context adds again.
    const POINT scroll = GetScrollPosition();
    point.x -= scroll.x;
    point.y -= scroll.y;
    dc.DPtoLP(&point);
    return point;
}

// Logical y is negative going down the plot, so it is negated before it is compared with PlotTop
// and PlotBottom. The bounds are strict: a point on the frame counts as outside.
bool CUMXSMATView::InsidePlot(POINT logical) const
{
    return PlotLeft < logical.x && logical.x < PlotRight && PlotTop < -logical.y && -logical.y < PlotBottom;
}

// The corners may come in any order, since a drag can run in any direction. They are sorted after
// the conversion, because the mapping may flip an axis as well.
void CUMXSMATView::InvalidateLogicalRect(const long long rect[4])
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    RECT device{static_cast<long>(rect[0]), static_cast<long>(rect[1]), static_cast<long>(rect[2]),
                static_cast<long>(rect[3])};
    dc.LPtoDP(&device);
    if (device.left > device.right)
        std::swap(device.left, device.right);
    if (device.top > device.bottom)
        std::swap(device.top, device.bottom);
    InvalidateRect(&device, TRUE);
}

void CUMXSMATView::OnLButtonDown(UINT, POINT point)
{
    const POINT p = LogicalPoint(point);
    // Set before the plot test, so that a press outside leaves a band of no size and the release
    // that follows does not reuse the last drag's rectangle.
    ZoomRect[0] = ZoomRect[2] = p.x;
    ZoomRect[1] = ZoomRect[3] = p.y;
    if (!InsidePlot(p))
        return;
    CursorX = XFromDevice(static_cast<int>(p.x));
    CursorY = YFromDevice(static_cast<int>(p.y));
    ShowAxisInfo();
    ShowCursorValues();
    Dragging = 1;
    SetCapture();
}

void CUMXSMATView::OnMouseMove(UINT, POINT point)
{
    if (Dragging != 1)
        return;
    const POINT p = LogicalPoint(point);
    // The old band has to be invalidated before its corner moves, because its extent is lost
    // afterwards.
    InvalidateLogicalRect(ZoomRect);
    ZoomRect[2] = std::clamp<long long>(p.x, PlotLeft, PlotRight);
    // The negated bottom is the lower bound, as std::clamp needs low before high. Only the band is
    // clamped; the cursor values follow the unclamped point.
    ZoomRect[3] = std::clamp<long long>(p.y, -static_cast<long long>(PlotBottom), -static_cast<long long>(PlotTop));
    CursorX = XFromDevice(static_cast<int>(p.x));
    CursorY = YFromDevice(static_cast<int>(p.y));
    ShowAxisInfo();
    ShowCursorValues();
}

void CUMXSMATView::OnLButtonUp(UINT, POINT)
{
    ReleaseCapture();
    Dragging = 0;
    InvalidateLogicalRect(ZoomRect);

    double x1 = XFromDevice(static_cast<int>(ZoomRect[0]));
    double x2 = XFromDevice(static_cast<int>(ZoomRect[2]));
    double y1 = YFromDevice(static_cast<int>(ZoomRect[1]));
    double y2 = YFromDevice(static_cast<int>(ZoomRect[3]));
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // A direction is zoomed only when the band spans a tenth of its current range. With X from 0
    // to 50, dx is 5: a drag from 10 to 13 leaves X alone, one from 10 to 20 sets it.
    const double dx = 0.1 * (Xmax - Xmin);
    const double dy = 0.1 * (Ymax - Ymin);
    if (y2 - y1 >= dy) {
        nAFlagY = 0;
        Ymin = y1;
        Ymax = y2;
    } else {
        // A click or a band too small in both directions changes nothing.
        if (x2 - x1 < dx)
            return;
        // Reached by a band wide in X but flat in Y. A tall narrow band has no counterpart: it
        // leaves nAFlagX, Xmin and Xmax as they were.
        nAFlagY = 1;
    }
    if (x2 - x1 >= dx) {
        nAFlagX = 0;
        Xmin = x1;
        Xmax = x2;
    }
    StoreRangesAndRedraw();
}

void CUMXSMATView::OnLButtonDblClk(UINT, POINT point)
{
    CUMXSMATDoc *doc = GetDocument();
    if (doc && doc->CheckFilesChanged()) {
        CurvesChanged();
        ReloadGraphics();
        Recalculate();
    }
    if (InsidePlot(LogicalPoint(point))) {
        OnViewResizewindow();
    } else {
        OnViewResizectrlr();
        SaveViewSettings();
    }
}

void CUMXSMATView::OnRButtonDown(UINT, POINT point)
{
    DispatchCommand(this, InsidePlot(LogicalPoint(point)) ? ID_EDIT_GRAPHICSPARAMETERS : ID_EDIT_DOCUMENT);
}
