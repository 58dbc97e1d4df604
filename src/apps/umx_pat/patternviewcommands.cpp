// The pattern view's angle commands: each stores the new range and
// recomputes the patterns over it; curve-list edits wait for no calculation.
#include "patternview.h"

#include "c2darrayconstants.h"
#include "patterndialogdoc.h"
#include "patterndoc.h"
#include "umxsmatdialogview.h"

// Half a turn in the unit of the angle axis, 180 for nXType 1 and pi otherwise, so a full range
// runs from minus this value to plus it.
double CPatternView::FullTurnHalf() const
{
    return nXType == 1 ? 180.0 : patconst::kPi;
}

void CPatternView::XRangeStored()
{
    RebuildPatternCurves();
}

// Puts both axes back to automatic and the angle range to the full turn. Without a document only
// the view's own fields change, and Recalculate still runs.
void CPatternView::OnViewResizewindow()
{
    nAFlagX = 1;
    nAFlagY = 1;
    Xmin = -FullTurnHalf();
    Xmax = FullTurnHalf();
    if (CUMXSMATDoc *doc = GetDocument()) {
        doc->nAFlagX = 1;
        // The document gets the new range before the curves are rebuilt, and Save comes last so
        // that it follows every changed field.
        doc->Xmin = Xmin;
        doc->Xmax = Xmax;
        RebuildPatternCurves();
        doc->nAFlagY = nAFlagY;
        doc->Save();
    }
    Recalculate();
}

// Switching automatic on replaces the range with the full turn; switching it off keeps the current
// limits as the starting manual range.
void CPatternView::ToggleAutoX()
{
    nAFlagX = nAFlagX ? 0 : 1;
    if (nAFlagX) {
        Xmin = -FullTurnHalf();
        Xmax = FullTurnHalf();
    }
    if (CUMXSMATDoc *doc = GetDocument()) {
        doc->nAFlagX = nAFlagX;
        doc->Xmin = Xmin;
        doc->Xmax = Xmax;
        RebuildPatternCurves();
        doc->Save();
    }
    Recalculate();
}

// Slides the window to start at 0 with its width kept: -30..60 becomes 0..90. An automatic range
// already spans the full turn, so the command then does nothing.
void CPatternView::OnViewHome()
{
    if (nAFlagX)
        return;
    const double width = Xmax - Xmin;
    Xmin = 0;
    Xmax = width;
    if (CUMXSMATDoc *doc = GetDocument()) {
        doc->Xmin = Xmin;
        doc->Xmax = Xmax;
        doc->nAFlagX = 0;
        RebuildPatternCurves();
        doc->Save();
    }
    Recalculate();
}

// The counterpart of OnViewHome: the window ends at half a turn with its width kept, so in degrees
// -30..60 becomes 90..180.
void CPatternView::OnViewEnd()
{
    if (nAFlagX)
        return;
    const double width = Xmax - Xmin;
    Xmax = FullTurnHalf();
    Xmin = Xmax - width;
    if (CUMXSMATDoc *doc = GetDocument()) {
        doc->Xmin = Xmin;
        doc->Xmax = Xmax;
        doc->nAFlagX = 0;
        RebuildPatternCurves();
        doc->Save();
    }
    Recalculate();
}

void CPatternView::OnViewGraphics()
{
    CurvesChanged();
    CUMXSMATView::OnViewGraphics();
}

// Ignored while a calculation runs, like OnEditDocument, so the base command does not start beside
// the worker.
void CPatternView::OnEditAddcharacteristics()
{
    if (bCalcPatternsBusy.load(std::memory_order_acquire))
        return;
    CUMXSMATView::OnEditAddcharacteristics();
}

void CPatternView::OnEditDocument()
{
    // The worker reads the curve list the dialog would rebuild.
    if (bCalcPatternsBusy.load(std::memory_order_acquire))
        return;
    CUMXSMATView::OnEditDocument();
}

std::unique_ptr<CDialogDoc> CPatternView::NewCurveListDialog() const
{
    return std::make_unique<CPatternDialogDoc>();
}

// Splits nYType into a normalisation flag and a type of 0 or 1: 3 is shown as Normirovka 1 with
// type 1. AxisTypesFromDialog puts them together again as 1 + 2 = 3, so values 0 to 3 survive the
// round trip.
void CPatternView::AxisTypesToDialog(CUMXSMATDIALOGView &dialog) const
{
    dialog.nXType = nXType;
    dialog.Normirovka = nYType < 2 ? 0 : 1;
    dialog.nYType = nYType < 2 ? nYType : nYType - 2;
}

void CPatternView::AxisTypesFromDialog(const CUMXSMATDIALOGView &dialog)
{
    nXType = dialog.nXType;
    nYType = dialog.nYType + (dialog.Normirovka ? 2 : 0);
}
