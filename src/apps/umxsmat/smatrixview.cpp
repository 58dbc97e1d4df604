/*
 * Turns the document's frequency samples into plotted S-parameter curves. ComputeCurves scales x
 * by the unit factor, takes y from the stored complex values or from a curve's formula and passes
 * both extents to SettleRanges. MapCurvesToScreen works on those results and so has to run after
 * it. The user axis's factor and name are held in the view: they are loaded from the document,
 * shown in the parameters dialog and, when taken back, stored in view and document alike. Home and
 * End slide the x range without changing its width.
 */
#include "smatrixview.h"

#include "dialogtext.h"
#include "graphcommandids.h"
#include "mfcmessagemap.h"
#include "smatrixdialogdoc.h"
#include "smatrixdialogview.h"
#include "smatrixdoc.h"
#include "smatrixids.h"
#include "umxgrexpression.h"
#include "umxliberror.h"
#include "umxstatustext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const double kDegreesPerRadian = 57.29577951309679;
// Counts the terminating zero, so 99 characters of the name fit, the same as kUserAxisNameLimit.
const int kUserAxisNameSize = 100;

// The user axis's entry is filled from the document.
const AxisName kXAxisNames[] = {{0, "Freq GHz"}, {1, "Freq MHz"}, {2, "Freq KHz"}, {3, "Freq Hz"}, {4, ""}, {-1, ""}};
// Degrees stand before radians.
const AxisName kYAxisNames[] = {{0, "VSWR"},           {1, "L dB"},          {2, "|S|"},
                                {4, "Phase S - grad"}, {3, "Phase S - rad"}, {-1, ""}};

// Points into the given table, so the result is good only until that table is resized; null when
// it has no user entry.
AxisName *UserAxisEntry(std::vector<AxisName> &table)
{
    for (AxisName &entry : table)
        if (entry.Kind == kUserAxisType)
            return &entry;
    return nullptr;
}

// The formula counterpart of SParameterY: the same type numbers must select the same quantities in
// both.
double FormulaY(const CUMXGrExpression &formula, int nYType, bool userAxis, int k)
{
    switch (nYType) {
    case 1: return formula.LossDb(k);
    case 2: return formula.Magnitude(k);
    // On the user axis the phase of each sample stands by itself.
    case 3: return userAxis ? formula.WrappedPhaseRad(k) : formula.PhaseRad(k);
    case 4: return userAxis ? formula.WrappedPhaseDeg(k) : formula.PhaseDeg(k);
    default: return formula.Vswr(k);
    }
}

}  // namespace

// Loss is positive for magnitudes below 1: |S| = 0.1 gives 20 dB. An unknown type falls through to
// the standing wave ratio.
double SParameterY(int nYType, double re, double im)
{
    switch (nYType) {
    case 1: return -20 * std::log10(ComplexAbs(re, im));
    case 2: return ComplexAbs(re, im);
    case 3: return ComplexPhase(re, im);
    case 4: return ComplexPhase(re, im) * kDegreesPerRadian;
    default: {
        const double m = ComplexAbs(re, im);
        // The ratio grows without bound as the magnitude nears 1, so within 0.0001 of it a fixed
        // large value is used. A magnitude of 0.5 gives 1.5 / 0.5 = 3.
        return std::fabs(m - 1) < 0.0001 ? 19999.0000000022 : (1 + m) / (1 - m);
    }
    }
}

// Factors apply to hertz: 2.5e9 Hz times 1e-9 is 2.5 GHz, the default unit.
double SMatrixXUnitFactor(int nXType, double userFactor)
{
    switch (nXType) {
    case 1: return 1e-6;
    case 2: return 0.001;
    case 3: return 1.0;
    case 4: return userFactor;
    default: return 1e-9;
    }
}

CSMatrixView::CSMatrixView()
{
    // Each view has its own copy, because SetUserAxisName writes into the table.
    XAxisNames.assign(std::begin(kXAxisNames), std::end(kXAxisNames));
    YAxisNames.assign(std::begin(kYAxisNames), std::end(kYAxisNames));
}

// Null when there is no document or it is of another class; callers test for that.
CSMatrixDoc *CSMatrixView::GetSMatrixDocument() const
{
    return dynamic_cast<CSMatrixDoc *>(m_pDocument);
}

void CSMatrixView::SetUserAxisName(const std::string &name)
{
    if (AxisName *entry = UserAxisEntry(XAxisNames)) {
        // Longer names are cut to leave room for the zero, which memcpy does not add.
        const size_t n = std::min<size_t>(name.size(), kUserAxisNameSize - 1);
        std::memcpy(entry->Name, name.data(), n);
        entry->Name[n] = '\0';
    }
}

const char *CSMatrixView::UserAxisName() const
{
    for (const AxisName &entry : XAxisNames)
        if (entry.Kind == kUserAxisType)
            return entry.Name;
    return "";
}

void CSMatrixView::UmxBuildMessageMap(MfcMessageMap &map)
{
    // The base map has to be filled first; otherwise the entries erased below would come back.
    CUMXSMATView::UmxBuildMessageMap(map);
    // No signal export, and Home and End of this viewer under its own ids.
    for (UINT id : {UINT(ID_EDIT_TOSMATRIX), UINT(ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME),
                    UINT(ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END)})
        map.commands.erase(id);
    map.commands[ID_VIEW_TRANSLATE_HOME] = [this] { OnViewHome(); };
    map.commands[ID_VIEW_TRANSLATE_END] = [this] { OnViewEnd(); };
}

void CSMatrixView::TakeDocumentParameters()
{
    CUMXSMATView::TakeDocumentParameters();
    if (const CSMatrixDoc *doc = GetSMatrixDocument()) {
        XUnitFactorUser = doc->dXAxiesUnit;
        SetUserAxisName(doc->dXAxiesName);
    }
}

void CSMatrixView::ComputeCurves()
{
    if (!HasCurves)
        return;
    ShowAxisInfo();
    const CUMXSMATDoc *doc = GetDocument();
    const double factor = XUnitFactor();
    const bool userAxis = nXType == kUserAxisType;
    // Hidden and empty curves are skipped before they reach these, so they do not stretch the
    // ranges.
    RangeAccumulator xs, ys;
    for (int i = 0; doc && i < CurveCount && i < doc->GraphCount; ++i) {
        CurveData &curve = Curves[static_cast<size_t>(i)];
        const GraphRecord &record = doc->Graphs[static_cast<size_t>(i)];
        if (!record.DrawFlag || curve.Count <= 0)
            continue;
        const CUMXGrExpression *formula = record.Expression.get();
        // The document may have been reloaded since: never read past what it holds.
        int n = std::min({curve.Count, static_cast<int>(record.X.size()), static_cast<int>(curve.Values.size())});
        if (!formula)
            n = std::min(n, static_cast<int>(record.Values.size()));
        PlotValue *values = curve.Values.data();
        for (int k = 0; k < n; ++k) {
            const double x = record.X[static_cast<size_t>(k)] * factor;
            values[k].x = x;
            xs.Take(x);
            const SmtComplex *sample = formula ? nullptr : &record.Values[static_cast<size_t>(k)];
            const double y = formula ? FormulaY(*formula, nYType, userAxis, k) : SParameterY(nYType, sample->re, sample->im);
            values[k].y = y;
            // With automatic x every y counts. With a fixed x range only samples inside it do, so
            // the y extent follows the visible part; x is already in display units here, like Xmin
            // and Xmax.
            if (nAFlagX || (Xmin <= x && x <= Xmax))
                ys.Take(y);
        }
    }
    SettleRanges(xs, ys);
}

// Samples outside the x range are not dropped but folded onto a neighbour, which keeps the point
// count equal to the sample count. For a range of 2 to 4 and x values 1, 2, 3, 5, the first point
// takes the place of the second, the last repeats the third, and two points count as inside.
void CSMatrixView::MapCurvesToScreen()
{
    if (!HasCurves)
        return;
    const CUMXSMATDoc *doc = GetDocument();
    const PlotMapping mapping = Mapping();
    ScreenCurves.resize(static_cast<size_t>(std::max(CurveCount, 0)));
    for (int i = 0; doc && i < CurveCount && i < doc->GraphCount; ++i) {
        if (!doc->Graphs[static_cast<size_t>(i)].DrawFlag)
            continue;
        CurveData &curve = Curves[static_cast<size_t>(i)];
        const int n = std::min(curve.Count, static_cast<int>(curve.Values.size()));
        const PlotValue *values = curve.Values.data();
        GraphPoint *points = curve.Points.data();
        int inside = 0;
        for (int j = 0; j < n; ++j) {
            const double x = values[j].x;
            points[j] = GraphPoint{mapping.XToDevice(x), mapping.YToDevice(values[j].y)};
            ++inside;
            if (x < mapping.Xmin) {
                --inside;
                // A later point repeats the one before it. The first has none, so it takes the
                // first sample at or beyond Xmin, or keeps its own position if there is no such
                // sample.
                if (j > 0) {
                    points[j] = points[j - 1];
                } else {
                    for (int k = 0; k < n; ++k) {
                        if (values[k].x >= mapping.Xmin) {
                            points[0] = GraphPoint{mapping.XToDevice(values[k].x), mapping.YToDevice(values[k].y)};
                            break;
                        }
                    }
                }
            } else if (x > mapping.Xmax) {
                --inside;
                // A first sample already beyond Xmax keeps its own mapped position.
                if (j > 0)
                    points[j] = points[j - 1];
            }
        }
        curve.VisibleCount = inside;
        ScreenCurve &screen = ScreenCurves[static_cast<size_t>(i)];
        screen.Points.assign(points, points + std::max(n, 0));
        screen.Count = static_cast<int>(screen.Points.size());
        // Only samples within the range count here, while Count above includes the folded points.
        screen.MarkerBasis = inside;
    }
    ScreenCount = CurveCount;
    HasScreenCurves = true;
}

void CSMatrixView::ShowAxisInfo()
{
    PutStatusData(AxisNameOf(YAxisNames.data(), nYType));
}

// Gives, for example, "- Name - 2 1 1 1"; an index outside the document's graphs gives an empty
// text.
std::string CSMatrixView::LegendText(int i) const
{
    const CUMXSMATDoc *doc = GetDocument();
    if (!doc || i < 0 || i >= doc->GraphCount)
        return std::string();
    const GraphRecord &record = doc->Graphs[static_cast<size_t>(i)];
    return FormatText("- %s - %d %d %d %d", record.GraphicsName.c_str(), record.Input1, record.Mod1, record.Input2,
                      record.Mod2);
}

void CSMatrixView::OnViewHome()
{
    double first = 0.0;
    // Does nothing under automatic x scaling or when no first x can be found.
    if (nAFlagX != 0 || !FirstDrawnX(first))
        return;
    const double width = Xmax - Xmin;
    // The sample is in hertz and the range in display units. With a GHz range of 2 to 5 and a
    // first sample at 1e9 Hz, the range becomes 1 to 4.
    Xmin = XUnitFactor() * first;
    Xmax = Xmin + width;
    StoreRangesAndRedraw();
}

void CSMatrixView::OnViewEnd()
{
    double last = 0.0;
    if (nAFlagX != 0 || !LastDrawnX(last))
        return;
    const double width = Xmax - Xmin;
    // Anchors the right edge instead: 2 to 5 GHz with a last sample at 1e10 Hz becomes 7 to 10.
    Xmax = XUnitFactor() * last;
    Xmin = Xmax - width;
    StoreRangesAndRedraw();
}

std::unique_ptr<CUMXSMATDIALOGView> CSMatrixView::NewParametersDialog() const
{
    // The fill and take methods below recognise this class by dynamic_cast; for another dialog
    // they handle only the shared fields.
    return std::make_unique<CSMatrixDialogView>();
}

void CSMatrixView::FillParametersDialog(CUMXSMATDIALOGView &dialog) const
{
    CUMXSMATView::FillParametersDialog(dialog);
    if (auto *own = dynamic_cast<CSMatrixDialogView *>(&dialog)) {
        own->XUserUnit = XUnitFactorUser;
        SetOwnedText(own->XUserAxisName, UserAxisName());
    }
}

void CSMatrixView::TakeParametersDialog(const CUMXSMATDIALOGView &dialog)
{
    CUMXSMATView::TakeParametersDialog(dialog);
    const auto *own = dynamic_cast<const CSMatrixDialogView *>(&dialog);
    if (!own)
        return;
    XUnitFactorUser = own->XUserUnit;
    SetUserAxisName(own->XUserAxisName ? own->XUserAxisName : "");
    if (CSMatrixDoc *doc = GetSMatrixDocument()) {
        doc->dXAxiesUnit = XUnitFactorUser;
        // Read back from the view, so the document stores the name as cut to fit and not as typed.
        doc->dXAxiesName = UserAxisName();
    }
}

std::unique_ptr<CDialogDoc> CSMatrixView::NewCurveListDialog() const
{
    // Its rows carry the four selector numbers, which the shared dialog class leaves to its
    // ExchangeSelectors, SetRow and GetRow overrides.
    return std::make_unique<CSMatrixDialogDoc>();
}
