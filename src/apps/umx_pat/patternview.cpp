/*
 * Runs the pattern calculation on a worker thread and draws the result. ReloadGraphics starts the
 * worker and waits behind a modal dialog; the worker loads the document, sizes the curve arrays,
 * fills them and maps them to the screen. Two atomic flags steer this: bCalcPatternsBusy keeps the
 * GUI thread away from data the worker may be writing, and bPatternsReady says the curves match
 * the document. A reload does nothing while either is set, so CurvesChanged has to clear the
 * second one first. The worker uses the view directly and must be joined before the view goes.
 */
#include "patternview.h"

#include "c2darrayconstants.h"
#include "cdc.h"
#include "cwinthread.h"
#include "dialogregistry.h"
#include "messagehook.h"
#include "mfcviewwidget.h"
#include "patterndoc.h"
#include "threadcalcdirpat.h"
#include "threadwait.h"
#include "umxexpression.h"
#include "umxliberror.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Set on the GUI thread before the worker starts, and cleared by the worker when its calculation
// is over, or by ReloadGraphics if no worker could be started.
std::atomic<int> bCalcPatternsBusy{0};

namespace {

const char kWaitText[] = "Please wait ... Data calculate";
const char kThreadError[] = "Error when open thread for optimization All Partitional";
const UINT kFollowTimer = 1;

AxisName Entry(int kind, const char *name)
{
    // The braces zero the whole name, so copying at most one character less than its size leaves a
    // terminator even when a long name is cut.
    AxisName entry{kind, {}};
    std::strncpy(entry.Name, name, sizeof entry.Name - 1);
    return entry;
}

}  // namespace

CPatternView::CPatternView()
{
    // The number is the kind that ComputeCurves switches on, not the place in the list: "Angle
    // degree" stands sixth but is kind 1. Kind -1 closes each list.
    XAxisNames = {Entry(0, "Angle radian"), Entry(5, "Time sec"),  Entry(4, "Time msec"), Entry(3, "Time mksec"),
                  Entry(2, "Time nsec"),    Entry(1, "Angle degree"), Entry(-1, "")};
    YAxisNames = {Entry(0, "Pattern"),    Entry(1, "Pattern dB"), Entry(4, "WSVR"),        Entry(5, "L dB"),
                  Entry(2, "Pattern"),    Entry(3, "Pattern dB"), Entry(6, "Delta Phase"), Entry(-1, "")};
}

CPatternView::~CPatternView()
{
    // The worker holds this view: it must be gone before the view is.
    JoinWorker();
}

CPatternDoc *CPatternView::GetPatternDocument() const
{
    return dynamic_cast<CPatternDoc *>(m_pDocument);
}

CWinThread *CPatternView::StartCalculation()
{
    return AfxBeginThread(&CalcPatternsThreadProc, this, 0, 0, 0, nullptr);
}

// Blocks without a time limit. Does nothing when there is no worker, so it may be called
// repeatedly.
void CPatternView::JoinWorker()
{
    if (!m_worker)
        return;
    WaitForSingleObject(m_worker->m_hThread, INFINITE);
    m_worker.reset();
}

void CPatternView::ReloadGraphics()
{
    if (bPatternsReady.load(std::memory_order_acquire) || bCalcPatternsBusy.load(std::memory_order_acquire))
        return;
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    // An earlier worker may have cleared the busy flag and still be finishing; it has to end
    // before m_worker is replaced.
    JoinWorker();
    m_startFailed = false;
    UpdateWindow();
    CThreadCalcDirPat dialog(nullptr);
    dialog.m_pView = this;
    tCalcStart.store(static_cast<long long>(std::time(nullptr)), std::memory_order_release);
    // Has to come before the start: a fast worker could finish first, and setting the flag after
    // its clearing would leave it at 1 for good.
    bCalcPatternsBusy.store(1, std::memory_order_release);
    m_worker.reset(StartCalculation());
    if (m_worker) {
        dialog.DoModal();
        // The worker has cleared the flag as its last step; its end is near.
        JoinWorker();
        // The plot paints a refused document's reason; the status bar says
        // it too instead of "Ready".
        ReportReadProblems(false);
        return;
    }
    // No worker exists to clear the flag, and left set it would block every later reload.
    bCalcPatternsBusy.store(0, std::memory_order_release);
    const std::string text = FormatText("%s", kThreadError);
    doc->SetError(text.c_str());
    // Painted at once, and told: the view would otherwise keep waiting.
    m_startFailed = true;
    UmxShowMessage(text.c_str());
    ReportReadProblems(false);
    UpdateWindow();
}

UINT CalcPatternsThreadProc(LPVOID param)
{
    auto *view = static_cast<CPatternView *>(param);
    // What the worker says belongs to its own document, whichever one the
    // user has switched to by the time it arrives.
    const MfcViewWidget::Speaking speaking(dynamic_cast<MfcViewWidget *>(view->m_pHost));
    // The variable f of element formulas lives in this thread's own context.
    sVariableContext context;
    InitVariableContext(&context);
    view->CalcAllPatterns();
    // The context is a local of this function, so it is detached before the function ends.
    ClearVariableContext();
    bCalcPatternsBusy.store(0, std::memory_order_release);
    // The repaint asked for inside CalcAllPatterns can meet the busy flag and draw only the
    // waiting text; this one comes after it is cleared. The view is still in use here, so a clear
    // flag alone does not mean it may be destroyed.
    view->UpdateWindow();
    return 0;
}

// The order matters: loading sets the point counts, the arrays are sized from them, and the ready
// flag must be up before the last steps, as ComputeCurves and MapCurvesToScreen return at once
// without it.
void CPatternView::CalcAllPatterns()
{
    if (CUMXSMATDoc *doc = GetDocument())
        doc->LoadGraphics();
    RebuildCurveArrays();
    bPatternsReady.store(1, std::memory_order_release);
    ComputeCurves();
    MapCurvesToScreen();
    UpdateWindow();
}

// Only makes room: the points stay blank until ComputeCurves fills them. A curve with count 0
// keeps its place, so indexes still match the document's graphs.
void CPatternView::RebuildCurveArrays()
{
    const CUMXSMATDoc *doc = GetDocument();
    Curves.clear();
    CurveCount = doc ? doc->GraphCount : 0;
    Curves.resize(static_cast<size_t>(std::max(CurveCount, 0)));
    for (int i = 0; i < CurveCount; ++i) {
        CurveData &curve = Curves[static_cast<size_t>(i)];
        curve.Count = doc->Graphs[static_cast<size_t>(i)].Count;
        if (curve.Count > 0) {
            curve.Values.resize(static_cast<size_t>(curve.Count));
            curve.Points.resize(static_cast<size_t>(curve.Count));
        }
    }
    HasCurves = true;
}

// Converts each drawn curve from radians and raw amplitude to the chosen axis kinds, and gathers
// the ranges on the way for SettleRanges.
void CPatternView::ComputeCurves()
{
    const CPatternDoc *doc = GetPatternDocument();
    if (!bPatternsReady.load(std::memory_order_acquire) || !HasCurves || !doc)
        return;
    ShowAxisInfo();
    RangeAccumulator xs, ys;
    for (int j = 0; j < CurveCount && j < doc->GraphCount; ++j) {
        CurveData &curve = Curves[static_cast<size_t>(j)];
        const GraphRecord &record = doc->Graphs[static_cast<size_t>(j)];
        // The smallest of the four sizes keeps each index below in bounds; if any of them is 0,
        // the curve is skipped.
        const int n = std::min({curve.Count, record.Count, static_cast<int>(record.X.size()),
                                static_cast<int>(curve.Values.size())});
        if (!record.DrawFlag || n <= 0)
            continue;
        const bool formula = record.Expression != nullptr;
        if (!formula && static_cast<int>(record.Values.size()) < n)
            continue;
        const c2DArray *array = doc->Array(j);
        const double norm = array ? array->GetNorm() : 1.0;
        std::vector<PlotValue> extremum;
        // These two kinds are worked out over the whole curve in one call, so it is done once
        // before the point loop.
        if (!formula && (nYType == 4 || nYType == 5)) {
            extremum.resize(static_cast<size_t>(n));
            ComputeY(nYType, record.Values.data(), record.X.data(), n, record.Frequency, extremum.data());
        }
        for (int i = 0; i < n; ++i) {
            const double angle = record.X[static_cast<size_t>(i)];
            double x;
            switch (nXType) {
            case 0: x = angle; break;
            // An angle of pi/2 gives 90.
            case 1: x = angle * 180 / patconst::kPi; break;
            case 2: x = angle * 1e9; break;
            case 3: x = angle * 1e6; break;
            case 4: x = angle * 1e3; break;
            case 5: x = angle; break;
            default: x = i; break;
            }
            double y;
            if (formula) {
                y = (nYType == 4 || nYType == 5) ? record.Expression->LossDb(i) : record.Expression->Vswr(i);
            } else {
                const double a = record.Values[static_cast<size_t>(i)].re;
                // With norm 2 and amplitude 0.5, kind 0 gives 1, kind 1 gives 0 dB, kind 2 gives
                // 0.5 and kind 3 about -6.02 dB.
                switch (nYType) {
                case 1: y = 20 * std::log10(norm * a); break;
                case 2: y = a; break;
                case 3: y = 20 * std::log10(a); break;
                case 4:
                case 5: y = extremum[static_cast<size_t>(i)].y; break;
                default: y = norm * a; break;
                }
            }
            curve.Values[static_cast<size_t>(i)] = PlotValue{x, y};
            xs.Take(x);
            // With a fixed x range of -10 to 10, a peak at 40 does not stretch the y range; with
            // automatic x, each point counts.
            if (nAFlagX || (Xmin <= x && x <= Xmax))
                ys.Take(y);
        }
    }
    SettleRanges(xs, ys);
}

void CPatternView::MapCurvesToScreen()
{
    if (!bPatternsReady.load(std::memory_order_acquire))
        return;
    CUMXSMATView::MapCurvesToScreen();
}

// Leaves the new points blank, so ComputeCurves has to follow. While a worker runs, nothing is
// changed.
void CPatternView::RebuildPatternCurves()
{
    CPatternDoc *doc = GetPatternDocument();
    if (bCalcPatternsBusy.load(std::memory_order_acquire) || !doc)
        return;
    doc->RecalculatePatterns();
    RebuildCurveArrays();
}

void CPatternView::OnDraw(CDC *pDC)
{
    if (!pDC)
        return;
    const bool busy = bCalcPatternsBusy.load(std::memory_order_acquire) != 0;
    const bool ready = bPatternsReady.load(std::memory_order_acquire) != 0;
    // After a failed start the flags would still mean waiting; m_startFailed lets the base class
    // draw the error instead.
    if (busy || (!ready && !m_startFailed)) {
        // The plot is fitted at the first real drawing: fitting recomputes
        // the curves, which the worker may be writing now.
        DrawLabel(pDC, 10, 0, kWaitText);
        return;
    }
    CUMXSMATView::OnDraw(pDC);
}

void CPatternView::OnTimer(UINT nIDEvent)
{
    if (nIDEvent != kFollowTimer || bCalcPatternsBusy.load(std::memory_order_acquire))
        return;
    CUMXSMATDoc *doc = GetDocument();
    if (doc && doc->CheckFilesChanged()) {
        // Clears the ready flag; without that, ReloadGraphics would return at once and the old
        // curves would stay.
        CurvesChanged();
        ReloadGraphics();
        Recalculate();
    }
}

// The loop opens the progress dialog again if it closes while the calculation still runs. The join
// comes before the base class takes the window down, because the worker still asks the view to
// repaint.
void CPatternView::OnDestroy()
{
    // Without the form no dialog can wait: the join below does.
    while (bCalcPatternsBusy.load(std::memory_order_acquire) && FindDialogLayout(IDD_READDATA_THREAD)) {
        CThreadCalcDirPat dialog(nullptr);
        dialog.m_pView = this;
        dialog.DoModal();
    }
    JoinWorker();
    CUMXSMATView::OnDestroy();
}

std::string CPatternView::LegendText(int i) const
{
    const CPatternDoc *doc = GetPatternDocument();
    if (!doc || i < 0 || i >= doc->GraphCount)
        return std::string();
    const GraphRecord &record = doc->Graphs[static_cast<size_t>(i)];
    // A curve with Mod1 set reads "-name;" and one without it "- name".
    std::string text = record.Mod1 ? FormatText("-%s;", record.GraphicsName.c_str())
                                   : FormatText("- %s", record.GraphicsName.c_str());
    const c2DArray *array = doc->Array(i);
    if (!array || array->IsError())
        return text + " ";
    // Both forms print the same two values and differ only in the second label. 12.34 and 0.85
    // give " Knd =  12.34dB; Kip = 0.85;".
    if (array->IsLargeArray())
        return text + FormatText(" Knd =%7.4lgdB; Emitted Power =%5.2lg;", array->GetKNDdB(), array->GetKip());
    return text + FormatText(" Knd =%7.4lgdB; Kip =%5.2lg;", array->GetKNDdB(), array->GetKip());
}
