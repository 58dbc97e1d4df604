// The graph view's commands around its three dialogs: graph parameters,
// the curve list, and the export of signals into an S-matrix file.
#include "umxsmatview.h"

#include "dialogdoc.h"
#include "dialogttos.h"
#include "dialogtext.h"
#include "graphcommandids.h"
#include "mfcmessagemap.h"
#include "umxsmatdialogview.h"
#include "umxsmatdoc.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Unit of the x axis as the export dialog's time window takes it.
struct TimeUnit
{
    // Seconds in one unit of the axis.
    double scale;
    // Points to a string literal, so nobody frees it. An empty name means that the x axis is not a
    // time axis.
    const char *name;
};

// Kinds outside 1 to 5 get an empty name and a scale of 1. OnEditTosmatrix tests that name to
// decide whether the view's range can serve as a time window.
TimeUnit TimeUnitOf(int nXType)
{
    switch (nXType) {
    case 1: return {1e-12, "ps"};
    case 2: return {1e-9, "ns"};
    case 3: return {1e-6, "mks"};
    case 4: return {1e-3, "ms"};
    case 5: return {1.0, "s"};
    default: return {1.0, ""};
    }
}

}  // namespace

// A viewer with its own parameters overrides this to return a derived dialog. The caller owns the
// result and handles it through the base class.
std::unique_ptr<CUMXSMATDIALOGView> CUMXSMATView::NewParametersDialog() const
{
    return std::make_unique<CUMXSMATDIALOGView>();
}

// The counterpart of TakeParametersDialog: a field added to one must be added to the other, or the
// user's entry is lost or a default overwrites the view's value. The file name is for display and
// is not taken back.
void CUMXSMATView::FillParametersDialog(CUMXSMATDIALOGView &dialog) const
{
    const CUMXSMATDoc *doc = GetDocument();
    dialog.nAFlagX = nAFlagX;
    dialog.nAFlagY = nAFlagY;
    dialog.Xmin = Xmin;
    dialog.Xmax = Xmax;
    dialog.Ymin = Ymin;
    dialog.Ymax = Ymax;
    dialog.PointDrawFlag = PointDrawFlag;
    // Goes through a virtual method so that a viewer whose dialog lists its axis kinds differently
    // can translate them; AxisTypesFromDialog must then undo the same translation.
    AxisTypesToDialog(dialog);
    SetOwnedText(dialog.XAxisFormat, XAxisFormat.c_str());
    SetOwnedText(dialog.YAxisFormat, YAxisFormat.c_str());
    dialog.PointSize = PointSize;
    dialog.PointReduceFlag = PointReduceFlag;
    SetOwnedText(dialog.FileName, doc ? doc->m_strPathName.c_str() : "");
}

// Changes the view only. OnEditGraphicsparameters carries the values on into the profile and the
// document.
void CUMXSMATView::TakeParametersDialog(const CUMXSMATDIALOGView &dialog)
{
    nAFlagX = dialog.nAFlagX;
    nAFlagY = dialog.nAFlagY;
    Xmin = dialog.Xmin;
    Xmax = dialog.Xmax;
    Ymin = dialog.Ymin;
    Ymax = dialog.Ymax;
    PointDrawFlag = dialog.PointDrawFlag;
    AxisTypesFromDialog(dialog);
    XAxisFormat = dialog.XAxisFormat;
    YAxisFormat = dialog.YAxisFormat;
    PointSize = dialog.PointSize;
    PointReduceFlag = dialog.PointReduceFlag;
}

std::unique_ptr<CDialogDoc> CUMXSMATView::NewCurveListDialog() const
{
    return std::make_unique<CDialogDoc>();
}

void CUMXSMATView::OnEditGraphicsparameters()
{
    CUMXSMATDoc *doc = GetDocument();
    // Each request button closes the dialog, runs its command and comes back
    // to a fresh dialog showing what is now in force.
    for (;;) {
        const std::unique_ptr<CUMXSMATDIALOGView> owned = NewParametersDialog();
        CUMXSMATDIALOGView &dialog = *owned;
        FillParametersDialog(dialog);
        // Cancel ends the loop but undoes nothing from earlier rounds, which were already stored
        // and saved.
        if (dialog.DoModal() != IDOK)
            return;

        // The view first, so a viewer's own values reach the document too.
        TakeParametersDialog(dialog);
        SaveFormatSettings();
        if (doc) {
            StoreViewParameters();
            // StoreViewParameters does not cover this flag, so it is copied separately and before
            // the save.
            doc->PointReduceFlag = PointReduceFlag;
            doc->Save();
        }
        Recalculate();

        // One request is served per round, the first one set in this order. An OK without a
        // request reaches the last branch and ends the loop.
        if (dialog.FontRequest)
            OnConfigFont();
        else if (dialog.PointRequest)
            OnConfigColor(&CUMXSMATDoc::sDrawPointColor);
        else if (dialog.GridRequest)
            OnConfigColor(&CUMXSMATDoc::sDrawGridColor);
        else if (dialog.AxiesRequest)
            OnConfigColor(&CUMXSMATDoc::sDrawAxiesColor);
        else if (dialog.BackgroundRequest)
            OnConfigColor(&CUMXSMATDoc::sDrawBckgrdColor);
        else if (dialog.GraphicsRequest)
            OnConfigColorGraphics();
        else
            return;
    }
}

void CUMXSMATView::AxisTypesToDialog(CUMXSMATDIALOGView &dialog) const
{
    dialog.nXType = nXType;
    dialog.nYType = nYType;
}

void CUMXSMATView::AxisTypesFromDialog(const CUMXSMATDIALOGView &dialog)
{
    nXType = dialog.nXType;
    nYType = dialog.nYType;
}

// Copies into the document without saving, so callers follow it with Save. Formats, point size and
// the reduce flag are not part of it.
void CUMXSMATView::StoreViewParameters()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    doc->PointDrawFlag = PointDrawFlag;
    doc->nXType = nXType;
    doc->nYType = nYType;
    doc->Xmin = Xmin;
    doc->Xmax = Xmax;
    doc->Ymin = Ymin;
    doc->Ymax = Ymax;
    doc->nAFlagX = nAFlagX;
    doc->nAFlagY = nAFlagY;
}

void CUMXSMATView::OnEditDocument()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    const std::unique_ptr<CDialogDoc> owned = NewCurveListDialog();
    CDialogDoc &dialog = *owned;
    SetOwnedText(dialog.DocFileName, doc->m_strPathName.c_str());
    // The dialog has a fixed number of rows, so a longer list is shown only up to kDialogRows.
    const int shown = std::min(doc->GraphCount, kDialogRows);
    for (int r = 0; r < shown; ++r)
        dialog.SetRow(r, doc->Graphs[static_cast<size_t>(r)]);
    if (dialog.DoModal() == IDOK) {
        // Curves after the 20th are not shown and stay as they were.
        std::vector<GraphRecord> kept;
        // These curves must be copied out before FreeGraphics drops the list. Names, selectors and
        // draw flag are enough, because ReloadGraphics reads the samples again.
        for (int i = kDialogRows; i < doc->GraphCount; ++i) {
            const GraphRecord &curve = doc->Graphs[static_cast<size_t>(i)];
            GraphRecord copy;
            copy.TFileName = curve.TFileName.substr(0, kDialogTextLimit);
            copy.GraphicsName = curve.GraphicsName.substr(0, kDialogTextLimit);
            copy.Input1 = curve.Input1;
            copy.Mod1 = curve.Mod1;
            copy.Input2 = curve.Input2;
            copy.Mod2 = curve.Mod2;
            copy.DrawFlag = curve.DrawFlag;
            kept.push_back(std::move(copy));
        }
        // A selector the dialog does not show stays the shown curve's, or
        // OK would change curves nobody edited.
        struct Selector
        {
            int Input1, Mod1, Input2, Mod2;
        };
        std::vector<Selector> selectors;
        for (int r = 0; r < shown; ++r) {
            const GraphRecord &curve = doc->Graphs[static_cast<size_t>(r)];
            selectors.push_back({curve.Input1, curve.Mod1, curve.Input2, curve.Mod2});
        }
        // A row whose file name was cleared removes its curve. With 25 curves, 20 rows shown and
        // two of them cleared, the new list holds 18 + 5 = 23.
        int rows = 0;
        for (const char *name : dialog.SFileName)
            rows += name[0] != '\0' ? 1 : 0;
        doc->FreeGraphics();
        doc->AllocGraphics(rows + static_cast<int>(kept.size()));
        size_t next = 0;
        for (int r = 0; r < kDialogRows; ++r) {
            if (dialog.SFileName[r][0] == '\0')
                continue;
            // The index next advances only for filled rows, so the new list has no gaps although r
            // may skip some.
            GraphRecord &curve = doc->Graphs[next++];
            if (r < shown) {
                // Selectors are found by the row and not by the new position: with row 0 cleared,
                // row 1 fills Graphs[0] but keeps its own selectors.
                const Selector &selector = selectors[static_cast<size_t>(r)];
                curve.Input1 = selector.Input1;
                curve.Mod1 = selector.Mod1;
                curve.Input2 = selector.Input2;
                curve.Mod2 = selector.Mod2;
            }
            // Comes after the selectors, so that what the dialog does show replaces the old
            // values.
            dialog.GetRow(r, curve);
        }
        // The curves beyond the dialog go behind the edited ones, in their former order.
        for (const GraphRecord &copy : kept) {
            GraphRecord &curve = doc->Graphs[next++];
            curve.TFileName = copy.TFileName;
            curve.GraphicsName = copy.GraphicsName;
            curve.Input1 = copy.Input1;
            curve.Mod1 = copy.Mod1;
            curve.Input2 = copy.Input2;
            curve.Mod2 = copy.Mod2;
            curve.DrawFlag = copy.DrawFlag;
        }
        StoreViewParameters();
        doc->Save();
        // Must precede ReloadGraphics, so that a viewer overriding it knows that the list has to
        // be read again.
        CurvesChanged();
        ReloadGraphics();
        Recalculate();
    }
    // Tested outside the OK branch, so edits confirmed with OK are already saved when the file
    // dialog opens. Adding a file dispatches ID_EDIT_DOCUMENT, which enters this method again with
    // a fresh dialog.
    if (dialog.AddRequest)
        OnEditAddcharacteristics();
}

void CUMXSMATView::OnEditTosmatrix()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    CDialogTtoS dialog;
    SetOwnedText(dialog.DocPath, doc->m_strPathName.c_str());
    const TimeUnit unit = TimeUnitOf(nXType);
    dialog.TimeScale = unit.scale;
    SetOwnedText(dialog.TUnit, unit.name);
    // Limits and scale go together: on an axis in ns, an Xmin of 5 with the scale 1e-9 means 5e-9
    // s. Without a time unit the view's range says nothing about time, so the window starts as 0
    // to 1.
    if (unit.name[0] != '\0') {
        dialog.Tmin = Xmin;
        dialog.Tmax = Xmax;
    } else {
        dialog.Tmin = 0.0;
        dialog.Tmax = 1.0;
    }
    const int shown = std::min(doc->GraphCount, kDialogRows);
    for (int r = 0; r < shown; ++r) {
        const GraphRecord &curve = doc->Graphs[static_cast<size_t>(r)];
        SetOwnedText(dialog.TFileName[r], curve.TFileName.c_str());
        // The curves drawn in the graph are the ones preselected for the export.
        dialog.OutFlag[r] = curve.DrawFlag;
        dialog.XValue[r] = curve.Frequency;
    }
    // The result is not looked at, as nothing from this dialog goes back into the view or the
    // document.
    dialog.DoModal();
}
