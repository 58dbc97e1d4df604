/*
 * Draws a document's curves as a plot with grid, axes, markers and legend, in a window or on a
 * printed page. Data moves in stages: ReloadGraphics has the document load and sizes the buffers,
 * ComputeCurves turns samples into plot values and settles the axis ranges, and MapCurvesToScreen
 * turns those values into logical points for the drawing methods. HasCurves and HasScreenCurves
 * hold back work whose earlier stage has not run. The plot's edges are shared state, so code that
 * moves them must map the curves again before drawing. Logical y grows upward, which is why edges
 * kept as positive distances are drawn negated.
 */
#include "umxsmatview.h"

#include "cclientdc.h"
#include "cdc.h"
#include "cfont.h"
#include "cpen.h"
#include "readproblemtext.h"
#include "umxliberror.h"
#include "umxsmatdoc.h"
#include "umxstatustext.h"

#include <algorithm>
#include <cmath>

namespace {

// At most three significant digits, padded to four characters: 0.5 gives " 0.5" and 1234.5 gives
// "1.23e+03".
const char kDefaultAxisFormat[] = "%4.3lg";

// The entry with Kind -1 is copied too, because AxisNameOf later gets the bare data pointer
// without a length. The source table must end with such an entry, since nothing else stops the
// loop.
std::vector<AxisName> CopyTable(const AxisName *table)
{
    std::vector<AxisName> names;
    for (const AxisName *entry = table;; ++entry) {
        names.push_back(*entry);
        if (entry->Kind == -1)
            break;
    }
    return names;
}

// Truncation toward zero keeps a scaled marker symmetric about its centre: at scale 0.5, offsets 7
// and -7 become 3 and -3, where rounding down would give 3 and -4.
int TruncateScaled(int value, double scale)
{
    return static_cast<int>(std::trunc(value * scale));
}

}  // namespace

CUMXSMATView::CUMXSMATView()
    : XAxisFormat(FormatText("%s", kDefaultAxisFormat)), YAxisFormat(FormatText("%s", kDefaultAxisFormat)),
      XAxisNames(CopyTable(XAxisNameTable())), YAxisNames(CopyTable(YAxisNameTable()))
{
    CursorY = Ymin;
    CursorX = Xmin;
}

CUMXSMATView::~CUMXSMATView() = default;

// Null when no document is attached or it is of another class; callers test for that.
CUMXSMATDoc *CUMXSMATView::GetDocument() const
{
    return dynamic_cast<CUMXSMATDoc *>(m_pDocument);
}

// Null for an index outside the document's curves, which LegendWidth uses as its end condition.
// The pointer refers into the document's vector, so it must not be kept across a reload.
const GraphRecord *CUMXSMATView::Record(int i) const
{
    const CUMXSMATDoc *doc = GetDocument();
    if (!doc || i < 0 || i >= static_cast<int>(doc->Graphs.size()))
        return nullptr;
    return &doc->Graphs[static_cast<size_t>(i)];
}

PlotMapping CUMXSMATView::Mapping() const
{
    PlotMapping m;
    m.Left = PlotLeft;
    m.Right = PlotRight;
    m.Top = PlotTop;
    m.Bottom = PlotBottom;
    m.Xmin = Xmin;
    m.Xmax = Xmax;
    m.Ymin = Ymin;
    m.Ymax = Ymax;
    return m;
}

// The view works on its own copies: SettleRanges may later change the ranges here without touching
// the document. New values show only after ComputeCurves and MapCurvesToScreen have run again.
void CUMXSMATView::TakeDocumentParameters()
{
    const CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    PointDrawFlag = doc->PointDrawFlag;
    nXType = doc->nXType;
    nYType = doc->nYType;
    Xmin = doc->Xmin;
    Xmax = doc->Xmax;
    Ymin = doc->Ymin;
    Ymax = doc->Ymax;
    nAFlagX = doc->nAFlagX;
    nAFlagY = doc->nAFlagY;
    PointReduceFlag = doc->PointReduceFlag;
}

// Loads the data and sizes the buffers but computes nothing; ComputeCurves must follow to fill
// Values. GraphCount must not exceed the size of Graphs, as the loop indexes by it.
void CUMXSMATView::ReloadGraphics()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    doc->LoadGraphics();
    Curves.clear();
    CurveCount = doc->GraphCount;
    // A negative count cast to size_t would ask for an enormous vector, hence the floor of zero.
    Curves.resize(static_cast<size_t>(std::max(CurveCount, 0)));
    for (int i = 0; i < CurveCount; ++i) {
        CurveData &curve = Curves[static_cast<size_t>(i)];
        curve.Count = doc->Graphs[static_cast<size_t>(i)].Count;
        // A curve without samples keeps empty buffers, and the later stages skip it by its Count.
        if (curve.Count > 0) {
            curve.Values.resize(static_cast<size_t>(curve.Count));
            curve.Points.resize(static_cast<size_t>(curve.Count));
        }
    }
    HasCurves = true;
    ReportReadProblems();
}

// Compares the document's current read problems with those of the previous call. The status line
// names a newly failing file if there is one, else the first problem; the box can appear only on
// the first call.
void CUMXSMATView::ReportReadProblems(bool boxOnOpening)
{
    const CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    const std::vector<FileProblem> problems = doc->ReadProblems();
    // The first call counts as the opening even when it finds no problem, so a file that fails
    // later is reported in the status line and not in a box.
    const bool opening = !LoadedOnce;
    LoadedOnce = true;
    if (problems.empty()) {
        // "Ready" is written only when an earlier problem has gone, so that an ordinary reload
        // leaves the status message alone.
        if (!ShownProblems.empty())
            PutStatusMessage("Ready");
        ShownProblems.clear();
        return;
    }
    const auto shownBefore = [this](const FileProblem &problem) {
        for (const FileProblem &shown : ShownProblems)
            if (shown.File == problem.File)
                return true;
        return false;
    };
    // First named file that was not failing before. With a.dat shown earlier and a.dat and b.dat
    // failing now, this is b.dat; on opening, or when the same files still fail, it stays null.
    const FileProblem *lost = nullptr;
    for (const FileProblem &problem : problems)
        if (!lost && !opening && !problem.File.empty() && !shownBefore(problem))
            lost = &problem;
    PutStatusMessage((lost ? LostFileText(*lost) : ReadProblemText(problems.front())).c_str());
    ShownProblems = problems;
    // Only a view in a window has a user to stop and tell.
    if (opening && m_pHost && boxOnOpening)
        ShowReadProblems(problems);
}

// Fills each drawn curve's plot values and gathers the extent of all of them together, so that the
// curves share one pair of axes.
void CUMXSMATView::ComputeCurves()
{
    if (!HasCurves)
        return;
    ShowAxisInfo();
    RangeAccumulator xs, ys;
    for (int i = 0; i < CurveCount; ++i) {
        CurveData &curve = Curves[static_cast<size_t>(i)];
        const GraphRecord *record = Record(i);
        if (!record || !record->DrawFlag || curve.Count <= 0)
            continue;
        // The document may have been reloaded since: never read past what it holds.
        const int n = std::min({curve.Count, record->Count, static_cast<int>(record->X.size()),
                                static_cast<int>(record->Values.size()), static_cast<int>(curve.Values.size())});
        PlotValue *values = curve.Values.data();
        // Runs before the loop below because that loop reads the y values and then sets x itself.
        ComputeY(nYType, record->Values.data(), record->X.data(), n, record->Frequency, values);
        const double factor = ::XUnitFactor(nXType);
        // Types 1 to 5 plot against the file's x scaled by the unit factor; any other type plots
        // against the sample number 0, 1, 2 and so on.
        const bool indexed = !(nXType >= 1 && nXType <= 5);
        for (int k = 0; k < n; ++k) {
            const double x = indexed ? k : record->X[static_cast<size_t>(k)] * factor;
            values[k].x = x;
            xs.Take(x);
            // With a fixed x range, only samples inside it shape the automatic y range: for 2 to
            // 4, a peak at x = 5 is not counted. With an automatic x range all samples count,
            // since Xmin and Xmax still hold old values until SettleRanges runs.
            if (nAFlagX || (Xmin <= x && x <= Xmax))
                ys.Take(values[k].y);
        }
    }
    SettleRanges(xs, ys);
}

// An automatic axis takes the gathered extent, a fixed one keeps its limits. Both then pass
// through RepairRange, including a range from an accumulator that took no value.
void CUMXSMATView::SettleRanges(const RangeAccumulator &xs, const RangeAccumulator &ys)
{
    if (nAFlagX) {
        Xmin = xs.lo;
        Xmax = xs.hi;
    }
    if (nAFlagY) {
        Ymin = ys.lo;
        Ymax = ys.hi;
    }
    RepairRange(Xmin, Xmax);
    RepairRange(Ymin, Ymax);
}

// Rebuilds the logical points from the current ranges and plot edges. Curves that are hidden or
// have no samples keep an empty entry, so an index means the same curve here and in the document.
void CUMXSMATView::MapCurvesToScreen()
{
    if (!HasCurves)
        return;
    const PlotMapping mapping = Mapping();
    // The polylines are rebuilt in place: their memory, once touched, stays.
    ScreenCurves.resize(static_cast<size_t>(std::max(CurveCount, 0)));
    for (int i = 0; i < CurveCount; ++i) {
        CurveData &curve = Curves[static_cast<size_t>(i)];
        ScreenCurve &screen = ScreenCurves[static_cast<size_t>(i)];
        const GraphRecord *record = Record(i);
        curve.VisibleCount = 0;
        screen.Count = 0;
        screen.Points.clear();
        if (!record || !record->DrawFlag || curve.Count <= 0)
            continue;
        // Points was sized together with Values in ReloadGraphics, so one count serves both
        // buffers.
        curve.VisibleCount = MapCurve(mapping, curve.Values.data(), static_cast<int>(curve.Values.size()),
                                      curve.Points.data(), screen.Points);
        screen.Count = static_cast<int>(screen.Points.size());
    }
    ScreenCount = CurveCount;
    HasScreenCurves = true;
}

// Mapping must come second, because ComputeCurves may change the ranges it maps with.
void CUMXSMATView::Recalculate()
{
    ComputeCurves();
    MapCurvesToScreen();
    UpdateWindow();
}

void CUMXSMATView::OnViewResizectrlr()
{
    // The context is needed to measure labels and to convert the client size to logical units.
    CClientDC dc(this);
    FitToClient(&dc);
    Recalculate();
}

// Remembers the client size in device pixels, which ClientResized compares with on later draws.
void CUMXSMATView::FitToClient(CDC *pDC)
{
    RECT client;
    GetClientRect(&client);
    FittedClient = SIZE{client.right - client.left, client.bottom - client.top};
    FitPlotTo(pDC, FittedClient.cx, FittedClient.cy);
}

// A stored size of zero by zero means the plot has not been fitted to the window yet; that does
// not count as a resize, so an unfitted plot keeps its edges.
bool CUMXSMATView::ClientResized()
{
    if (FittedClient.cx == 0 && FittedClient.cy == 0)
        return false;
    RECT client;
    GetClientRect(&client);
    return client.right - client.left != FittedClient.cx || client.bottom - client.top != FittedClient.cy;
}

namespace {

// Converts both corners and subtracts, because DPtoLP also applies the origin. Corners landing at
// (100, -50) and (8100, -6050) give 8000 by 6000; the absolute value is needed as y runs upward.
SIZE LogicalSize(CDC *pDC, long deviceWidth, long deviceHeight)
{
    POINT size[2] = {{0, 0}, {deviceWidth, deviceHeight}};
    pDC->DPtoLP(size, 2);
    return SIZE{std::labs(size[1].x - size[0].x), std::labs(size[1].y - size[0].y)};
}

}  // namespace

// Moves only the right and bottom edges and puts the legend back at its screen position. The
// caller must map the curves afterwards.
void CUMXSMATView::FitPlotTo(CDC *pDC, long deviceWidth, long deviceHeight)
{
    const SIZE area = LogicalSize(pDC, deviceWidth, deviceHeight);
    const PlotFit fit =
        FitPlot(area.cx, area.cy, LegendWidth(pDC), LabelWidth(pDC, AxisNameOf(XAxisNames.data(), nXType)));
    PlotRight = fit.Right;
    PlotBottom = fit.Bottom;
    LegendTop = 0;
}

// The page layout works from a row height and a number of rows instead of the legend's width.
// Hidden curves are counted too, since DrawLegendEntry places a row by curve index.
void CUMXSMATView::FitPlotToPage(CDC *pDC, long deviceWidth, long deviceHeight)
{
    const SIZE area = LogicalSize(pDC, deviceWidth, deviceHeight);
    const PageFit fit = FitPrintedPlot(area.cx, area.cy, LabelWidth(pDC, AxisNameOf(XAxisNames.data(), nXType)),
                                       LabelExtent(pDC, "0").cy, std::max(CurveCount, 0));
    PlotRight = fit.Right;
    PlotBottom = fit.Bottom;
    LegendTop = fit.LegendTop;
}

// Measured with the label font selected, because GetTextExtent uses whatever font the context
// holds at that moment.
SIZE CUMXSMATView::LabelExtent(CDC *pDC, const char *text)
{
    SIZE extent{0, 0};
    WithLabelFont(pDC, [&] { extent = pDC->GetTextExtent(text, -1); });
    return extent;
}

long CUMXSMATView::LabelWidth(CDC *pDC, const char *text)
{
    return LabelExtent(pDC, text).cx;
}

// Runs until Record returns null; the result is 0 when no curve is drawn.
long CUMXSMATView::LegendWidth(CDC *pDC)
{
    long widest = 0;
    for (int i = 0; const GraphRecord *record = Record(i); ++i) {
        if (record->DrawFlag)
            widest = std::max(widest, LabelWidth(pDC, LegendText(i).c_str()));
    }
    return widest;
}

// ---------------------------------------------------------------- drawing

void CUMXSMATView::OnPrepareDC(CDC *pDC, CPrintInfo *pInfo)
{
    // The document's background colour is set for the screen only; a printing context keeps its
    // own.
    const CUMXSMATDoc *doc = GetDocument();
    if (pDC && doc && !pDC->IsPrinting())
        pDC->SetBkColor(static_cast<COLORREF>(doc->sDrawBckgrdColor));
    CScrollView::OnPrepareDC(pDC, pInfo);
}

void CUMXSMATView::OnDraw(CDC *pDC)
{
    if (!pDC)
        return;
    if (pDC->IsPrinting()) {
        PrintPage(pDC);
        return;
    }
    // A fitted plot follows its window as it grows or shrinks.
    if (m_pHost && (FitOnFirstDraw == 1 || ClientResized())) {
        // Cleared before the work, so that a draw started from within Recalculate does not fit
        // again; FitToClient likewise stores the new size first.
        FitOnFirstDraw = 0;
        FitToClient(pDC);
        Recalculate();
    }
    DrawPage(pDC);
}

// Borrows the view's plot edges for the page. The axis ranges stay as they are, so mapping again
// is enough and the values need no new computation.
void CUMXSMATView::PrintPage(CDC *pDC)
{
    const int right = PlotRight;
    const int bottom = PlotBottom;
    const int legendTop = LegendTop;
    FitPlotToPage(pDC, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    MapCurvesToScreen();
    DrawPage(pDC);
    PlotRight = right;
    PlotBottom = bottom;
    LegendTop = legendTop;
    // The points still have page coordinates here; without this mapping the next window draw would
    // use them with the restored edges.
    MapCurvesToScreen();
}

void CUMXSMATView::DrawPage(CDC *pDC)
{
    BeforeDraw(pDC);
    const CUMXSMATDoc *doc = GetDocument();
    // A document error replaces the whole plot: only its text is drawn, and AfterDraw is not
    // called.
    if (doc && !doc->ErrorText.empty()) {
        DrawLabel(pDC, 10, 0, FormatText("Error : %s", doc->ErrorText.c_str()).c_str());
        return;
    }
    DrawZoomRect(pDC);
    DrawGrid(pDC);
    DrawAxes(pDC);
    DrawCurves(pDC);
    AfterDraw(pDC);
}

void CUMXSMATView::DrawZoomRect(CDC *pDC)
{
    if (Dragging != 1)
        return;
    CPen pen(PS_DASHDOTDOT, 0, 0xC8C800);
    CPen *oldPen = pDC->SelectObject(&pen);
    // Stock object 2 does not exist: the brush stays as it is, an outline.
    pDC->SelectStockObject(2);
    pDC->Rectangle(static_cast<int>(ZoomRect[0]), static_cast<int>(ZoomRect[1]), static_cast<int>(ZoomRect[2]),
                   static_cast<int>(ZoomRect[3]));
    // The old pen goes back before the local one is destroyed, as a GDI object must not be deleted
    // while selected. The other drawing methods follow the same pattern.
    pDC->SelectObject(oldPen);
}

// Draws eleven lines each way for ten divisions. Labels are all formatted and measured first,
// because their sizes decide which ones are shown.
void CUMXSMATView::DrawGrid(CDC *pDC)
{
    const CUMXSMATDoc *doc = GetDocument();
    CPen pen(PS_DOT, 1, doc ? static_cast<COLORREF>(doc->sDrawGridColor) : 0);
    CPen *oldPen = pDC->SelectObject(&pen);
    const std::string xFormat = CheckAxisFormat(XAxisFormat.c_str());
    const std::string yFormat = CheckAxisFormat(YAxisFormat.c_str());
    const int sx = (PlotRight - PlotLeft) / 10;
    const double du = (Xmax - Xmin) / 10;
    const int sy = (PlotBottom - PlotTop) / 10;
    const double dw = (Ymax - Ymin) / 10;
    std::string xLabels[11], yLabels[11];
    // The y values start at Ymax because the rows are drawn from the top down: for 1 to 1.2 they
    // run 1.2, 1.18 and so on to 1.
    double u = Xmin, w = Ymax;
    for (int i = 0; i <= 10; ++i, u += du, w -= dw) {
        xLabels[i] = FormatText(xFormat.c_str(), TickValue(u, du));
        yLabels[i] = FormatText(yFormat.c_str(), TickValue(w, dw));
    }
    // Where the labels would run into each other, only every second, fifth
    // or tenth line keeps its label; the grid stays whole.
    long widest = 0, height = 0, last = 0;
    // After the loop, last holds the width of the eleventh label, the one that may have to move.
    WithLabelFont(pDC, [&] {
        for (const std::string &label : xLabels) {
            const SIZE extent = pDC->GetTextExtent(label);
            widest = std::max(widest, extent.cx);
            height = std::max(height, extent.cy);
            last = extent.cx;
        }
    });
    // The last label ends before the x axis's arrow head (900 beyond the
    // plot's edge), moved left as far as it must.
    const long gap = height / 2;
    // With PlotLeft 1000, sx 800, label width 1500, gap 100 and PlotRight 9000, the label would
    // end at 10600 against a limit of 9900, so it moves 700 left.
    const long lastShift = std::max(0L, PlotLeft + 10L * sx + last + gap - (PlotRight + 900L));
    // The shift is added to the width because the moved label comes that much closer to its left
    // neighbour.
    const int xStride = LabelStride(sx, widest + lastShift, gap);
    const int yStride = LabelStride(sy, height, height / 4);
    for (int i = 0; i <= 10; ++i) {
        const int x = PlotLeft + i * sx;
        pDC->MoveTo(x, -PlotTop);
        pDC->LineTo(x, -PlotBottom);
        if (LabelShown(i, xStride))
            DrawLabel(pDC, i == 10 ? static_cast<int>(x - lastShift) : x, -PlotBottom, xLabels[i].c_str());
    }
    for (int j = 0; j <= 10; ++j) {
        const int y = -PlotTop - j * sy;
        pDC->MoveTo(100, y);
        pDC->LineTo(PlotRight, y);
        if (LabelShown(j, yStride))
            DrawLabel(pDC, 100, y + 500, yLabels[j].c_str());
    }
    pDC->SelectObject(oldPen);
}

// Both axes run past the plot, 1200 to the right and 1000 upward, to make room for the arrow
// heads. Each stroke of a head starts at the tip.
void CUMXSMATView::DrawAxes(CDC *pDC)
{
    const CUMXSMATDoc *doc = GetDocument();
    CPen pen(PS_SOLID, 50, doc ? static_cast<COLORREF>(doc->sDrawAxiesColor) : 0);
    CPen *oldPen = pDC->SelectObject(&pen);
    const int L = PlotLeft, R = PlotRight, T = PlotTop, B = PlotBottom;
    pDC->MoveTo(L, -B);
    pDC->LineTo(R + 1200, -B);
    pDC->MoveTo(R + 1200, -B);
    pDC->LineTo(R + 900, -B - 200);
    pDC->MoveTo(R + 1200, -B);
    pDC->LineTo(R + 900, -B + 200);
    DrawLabel(pDC, R + 1200, 700 - B, FormatText("%s", AxisNameOf(XAxisNames.data(), nXType)).c_str());
    pDC->MoveTo(L, -B);
    pDC->LineTo(L, 1000 - T);
    pDC->MoveTo(L, 1000 - T);
    pDC->LineTo(L - 200, 500 - T);
    pDC->MoveTo(L, 1000 - T);
    pDC->LineTo(L + 200, 500 - T);
    DrawLabel(pDC, L + 500, 1000 - T, FormatText("%s", AxisNameOf(YAxisNames.data(), nYType)).c_str());
    pDC->SelectObject(oldPen);
}

// Separate passes put the markers of all curves above all the lines, and the legend on top of
// both.
void CUMXSMATView::DrawCurves(CDC *pDC)
{
    if (!HasCurves || ScreenCount <= 0)
        return;
    for (int i = 0; i < ScreenCount; ++i)
        DrawCurveLine(pDC, i);
    for (int i = 0; i < ScreenCount; ++i)
        DrawCurveMarkers(pDC, i);
    for (int i = 0; i < ScreenCount; ++i)
        DrawLegendEntry(pDC, i);
}

void CUMXSMATView::DrawCurveLine(CDC *pDC, int i)
{
    const GraphRecord *record = Record(i);
    if (!record || !record->DrawFlag || !HasScreenCurves || i >= static_cast<int>(ScreenCurves.size()))
        return;
    const std::vector<GraphPoint> &points = ScreenCurves[static_cast<size_t>(i)].Points;
    if (points.empty())
        return;
    // One pen for the whole polyline, and per device pixel column only the
    // points that shape it (entry, lowest, highest, exit): a long signal
    // then costs a few lines a column, and looks the same.
    CPen pen(record->PenStyle, record->PenStyle == PS_SOLID ? record->Width : 1,
             static_cast<COLORREF>(record->Color));
    CPen *oldPen = pDC->SelectObject(&pen);
    // The device column of a logical x, as the context's own conversion
    // rounds it; logical y orders points within a column just as well.
    const double scale = pDC->m_sizeWinExt.cx == 0 ? 1.0
                                                    : static_cast<double>(pDC->m_sizeVpExt.cx) / pDC->m_sizeWinExt.cx;
    const long winX = pDC->m_ptWinOrg.x;
    auto columnOf = [scale, winX](int x) { return std::lround(scale * (static_cast<double>(x) - winX)); };
    pDC->MoveTo(points[0].x, points[0].y);
    pDC->LineTo(points[0].x, points[0].y);
    // Indexes into points for the current column: its entry, lowest and highest point, all
    // starting at the entry.
    size_t first = 0, low = 0, high = 0;
    int lastX = points[0].x;
    long column = columnOf(lastX);
    // Sorting the indexes keeps the strokes in curve order. For entry 4, lowest 7, highest 5 and
    // exit 9 it draws to 5, 7 and 9; an index that repeats or equals the entry is skipped.
    auto flush = [&](size_t last) {
        size_t order[3] = {low, high, last};
        std::sort(order, order + 3);
        size_t drawn = first;
        for (size_t k : order) {
            if (k <= drawn)
                continue;
            pDC->LineTo(points[k].x, points[k].y);
            drawn = k;
        }
    };
    for (size_t k = 1; k < points.size(); ++k) {
        const GraphPoint &p = points[k];
        // Equal x means equal column, which saves the conversion for runs of points at the same x.
        if (p.x == lastX || columnOf(p.x) == column) {
            lastX = p.x;
            if (p.y < points[low].y)
                low = k;
            if (p.y > points[high].y)
                high = k;
            continue;
        }
        // The finished column is left at its real exit point, so the line into the next column
        // keeps its true slope.
        flush(k - 1);
        pDC->LineTo(p.x, p.y);
        first = low = high = k;
        lastX = p.x;
        column = columnOf(p.x);
    }
    // No later point closes the last column, so it is flushed here.
    flush(points.size() - 1);
    pDC->SelectObject(oldPen);
}

// Draws from the context's current position, which the caller must have set with MoveTo; selecting
// a pen does not change it.
void CUMXSMATView::CurveLineTo(CDC *pDC, int i, int x, int y)
{
    const GraphRecord *record = Record(i);
    if (!record || !HasScreenCurves)
        return;
    // The record's width applies to solid pens only, because GDI draws the dashed and dotted
    // styles only at width 1 or less.
    CPen pen(record->PenStyle, record->PenStyle == PS_SOLID ? record->Width : 1,
             static_cast<COLORREF>(record->Color));
    CPen *oldPen = pDC->SelectObject(&pen);
    pDC->LineTo(x, y);
    pDC->SelectObject(oldPen);
}

void CUMXSMATView::DrawCurveMarkers(CDC *pDC, int i)
{
    const GraphRecord *record = Record(i);
    if (!record || !record->DrawFlag || !HasScreenCurves || i >= static_cast<int>(ScreenCurves.size()))
        return;
    const std::vector<GraphPoint> &points = ScreenCurves[static_cast<size_t>(i)].Points;
    const int n = static_cast<int>(points.size());
    if (n < 1)
        return;
    const int basis = ScreenCurves[static_cast<size_t>(i)].MarkerBasis;
    // Thins the markers to about twenty: 100 points give step 6 and 17 markers, while fewer than
    // 20 give step 1. A MarkerBasis of zero or more replaces the point count in this sum.
    const int step = PointReduceFlag ? (basis >= 0 ? basis : n) / 20 + 1 : 1;
    for (int k = 0; k < n; k += step)
        DrawMarker(pDC, i, points[static_cast<size_t>(k)].x, points[static_cast<size_t>(k)].y);
}

// Traces the record's marker outline around the point, scaled by PointSize. With PointDrawFlag off
// nothing is drawn, which also removes the markers from the legend.
void CUMXSMATView::DrawMarker(CDC *pDC, int i, int x, int y)
{
    const GraphRecord *record = Record(i);
    const CUMXSMATDoc *doc = GetDocument();
    if (!record || !doc || !HasScreenCurves || !PointDrawFlag)
        return;
    CPen pen(record->MarkerPenStyle, record->MarkerPenWidth, static_cast<COLORREF>(doc->sDrawPointColor));
    CPen *oldPen = pDC->SelectObject(&pen);
    const GraphPoint *marker = record->Marker;
    pDC->MoveTo(x + TruncateScaled(marker[0].x, PointSize), y + TruncateScaled(marker[0].y, PointSize));
    for (int k = 0; k < kMarkerPoints; ++k)
        pDC->LineTo(x + TruncateScaled(marker[k].x, PointSize), y + TruncateScaled(marker[k].y, PointSize));
    pDC->SelectObject(oldPen);
}

// The row follows from the curve's index, so a hidden curve leaves its row empty and the others
// keep their places.
void CUMXSMATView::DrawLegendEntry(CDC *pDC, int i)
{
    const GraphRecord *record = Record(i);
    if (!record || !record->DrawFlag)
        return;
    const LegendPlace place = LegendRowPlace(PlotLeft, PlotRight, LegendTop, i);
    pDC->MoveTo(place.LineFrom, place.LineY);
    CurveLineTo(pDC, i, place.LineTo, place.LineY);
    DrawMarker(pDC, i, place.LineFrom, place.LineY);
    DrawMarker(pDC, i, place.LineTo, place.LineY);
    DrawLabel(pDC, place.TextX, place.TextY, LegendText(i).c_str());
}

// LegendWidth measures this same text, so a change of wording also changes the room reserved
// beside the plot.
std::string CUMXSMATView::LegendText(int i) const
{
    const GraphRecord *record = Record(i);
    if (!record)
        return std::string();
    return record->Mod1 ? FormatText("- %s - %d scattering", record->GraphicsName.c_str(), record->Input1)
                        : FormatText("- %s - %d falling", record->GraphicsName.c_str(), record->Input1);
}

// Runs the callback with the document's label font selected, or with the context's current font
// when there is no document. Calls must not be nested: the stored height is enlarged during the
// callback, and an inner call would enlarge it again.
void CUMXSMATView::WithLabelFont(CDC *pDC, const std::function<void()> &use)
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc) {
        use();
        return;
    }
    // A height of 0 is replaced by one derived from the context's font, and that value stays in
    // the document: a text height of 250 gives 12, is used as 240 and is stored as 12.
    long h = doc->sDrawTextFont.lfHeight;
    if (h == 0) {
        TEXTMETRIC metrics{};
        pDC->GetTextMetrics(&metrics);
        h = metrics.tmHeight / 20;
    }
    doc->sDrawTextFont.lfHeight = 20 * h;
    CFont font;
    font.CreateFontIndirect(&doc->sDrawTextFont);
    CFont *oldFont = pDC->SelectObject(&font);
    use();
    pDC->SelectObject(oldFont);
    doc->sDrawTextFont.lfHeight /= 20;
}

// The text colour is set and put back inside the callback, so a label leaves the context's colour
// and font as they were.
void CUMXSMATView::DrawLabel(CDC *pDC, int x, int y, const char *text)
{
    WithLabelFont(pDC, [&] {
        const CUMXSMATDoc *doc = GetDocument();
        const COLORREF oldColor = doc ? pDC->SetTextColor(static_cast<COLORREF>(doc->sDrawTextColor)) : 0;
        pDC->TextOut(x, y, text, -1);
        if (doc)
            pDC->SetTextColor(oldColor);
    });
}

// Uses the same axis names as the plot, with the cursor position in axis units.
void CUMXSMATView::ShowCursorValues()
{
    const std::string x = FormatText("%s=%lg", AxisNameOf(XAxisNames.data(), nXType), CursorX);
    const std::string y = FormatText("%s=%lg", AxisNameOf(YAxisNames.data(), nYType), CursorY);
    PutStatusMessage(FormatText("%s; %s", x.c_str(), y.c_str()).c_str());
}

// Without a document the frequency falls back to 1e10, shown as 10 GHz. The text goes through
// PutStatusData, apart from the PutStatusMessage calls that report read problems.
void CUMXSMATView::ShowAxisInfo()
{
    const CUMXSMATDoc *doc = GetDocument();
    const double frequency = doc ? doc->Frequency : 1e10;
    PutStatusData(
        FormatText("%s; Freq=%lg GHz", AxisNameOf(YAxisNames.data(), nYType), frequency / 1e9).c_str());
}
