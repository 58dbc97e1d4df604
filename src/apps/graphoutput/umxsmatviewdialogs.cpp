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
    double scale;
    const char *name;
};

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

void CUMXSMATView::OnEditGraphicsparameters()
{
    CUMXSMATDoc *doc = GetDocument();
    // Each request button closes the dialog, runs its command and comes back
    // to a fresh dialog showing what is now in force.
    for (;;) {
        CUMXSMATDIALOGView dialog;
        dialog.nAFlagX = nAFlagX;
        dialog.nAFlagY = nAFlagY;
        dialog.Xmin = Xmin;
        dialog.Xmax = Xmax;
        dialog.Ymin = Ymin;
        dialog.Ymax = Ymax;
        dialog.PointDrawFlag = PointDrawFlag;
        AxisTypesToDialog(dialog);
        SetOwnedText(dialog.XAxisFormat, XAxisFormat.c_str());
        SetOwnedText(dialog.YAxisFormat, YAxisFormat.c_str());
        dialog.PointSize = PointSize;
        dialog.PointReduceFlag = PointReduceFlag;
        SetOwnedText(dialog.FileName, doc ? doc->m_strPathName.c_str() : "");
        if (dialog.DoModal() != IDOK)
            return;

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

        SaveFormatSettings();
        if (doc) {
            StoreViewParameters();
            doc->PointReduceFlag = PointReduceFlag;
            doc->Save();
        }
        Recalculate();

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
    CDialogDoc dialog;
    SetOwnedText(dialog.DocFileName, doc->m_strPathName.c_str());
    const int shown = std::min(doc->GraphCount, kDialogRows);
    for (int r = 0; r < shown; ++r) {
        const GraphRecord &curve = doc->Graphs[static_cast<size_t>(r)];
        SetOwnedText(dialog.SFileName[r], curve.TFileName.c_str());
        SetOwnedText(dialog.GraphName[r], curve.GraphicsName.c_str());
        dialog.Input[r] = curve.Input1;
        dialog.Mod[r] = curve.Mod1;
        dialog.OutFlag[r] = curve.DrawFlag;
    }
    if (dialog.DoModal() == IDOK) {
        // Curves after the 20th are not shown and stay as they were.
        std::vector<GraphRecord> kept;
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
        // The second selector is not in the dialog: a row shown for a curve
        // keeps that curve's, or OK would change curves nobody edited.
        struct Selector
        {
            int Input2;
            int Mod2;
        };
        std::vector<Selector> selectors;
        for (int r = 0; r < shown; ++r)
            selectors.push_back({doc->Graphs[static_cast<size_t>(r)].Input2, doc->Graphs[static_cast<size_t>(r)].Mod2});
        int rows = 0;
        for (const char *name : dialog.SFileName)
            rows += name[0] != '\0' ? 1 : 0;
        doc->FreeGraphics();
        doc->AllocGraphics(rows + static_cast<int>(kept.size()));
        size_t next = 0;
        for (int r = 0; r < kDialogRows; ++r) {
            if (dialog.SFileName[r][0] == '\0')
                continue;
            GraphRecord &curve = doc->Graphs[next++];
            curve.TFileName = dialog.SFileName[r];
            curve.GraphicsName = dialog.GraphName[r];
            curve.Input1 = dialog.Input[r];
            curve.Mod1 = dialog.Mod[r];
            curve.DrawFlag = dialog.OutFlag[r];
            if (r < shown) {
                curve.Input2 = selectors[static_cast<size_t>(r)].Input2;
                curve.Mod2 = selectors[static_cast<size_t>(r)].Mod2;
            }
        }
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
        CurvesChanged();
        ReloadGraphics();
        Recalculate();
    }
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
        dialog.OutFlag[r] = curve.DrawFlag;
        dialog.XValue[r] = curve.Frequency;
    }
    dialog.DoModal();
}
