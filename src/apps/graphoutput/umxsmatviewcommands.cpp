// The graph view's commands: range changes stored into the document and
// saved at once, the first update with the profile's view settings, and the
// timer that follows rewritten data files.
#include "umxsmatview.h"

#include "ccmdui.h"
#include "cfontdialog.h"
#include "cwinapp.h"
#include "graphcommandids.h"
#include "mfcmessagemap.h"
#include "umxsmatdoc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The view writes and reads back its settings through this one profile section. Renaming it or one
// of the keys orphans the values users already have stored.
const char kSection[] = "#UMXGROTS";
const char kViewportKey[] = "#INIWNDVIEWPORT";
const char kXFormatKey[] = "#UMXGROTS_X_AXIES_FORMAT";
const char kYFormatKey[] = "#UMXGROTS_Y_AXIES_FORMAT";
const char kPointSizeKey[] = "#UMXGROTS_POINTSIZE";
const UINT kFollowTimer = 1;
const UINT kFollowPeriodMs = 10000;

// The profile hands back a heap string that the caller must free, so the text is copied into a
// std::string first. A null result becomes an empty text, which the callers treat as "no setting
// stored".
std::string ProfileText(const char *key)
{
    char *stored = AfxGetApp()->GetProfileString(kSection, key, "");
    std::string text = stored ? stored : "";
    std::free(stored);
    return text;
}

}  // namespace

// Each handler captures this, so the map must not be used after the view is gone. Handlers that
// call virtual methods, such as OnViewGraphics or ToggleAutoX, reach a derived viewer's override
// without a new entry.
void CUMXSMATView::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[ID_EDIT_EDIT] = [this] { OnEditEdit(); };
    map.commands[ID_VIEW_GRAPHICS] = [this] { OnViewGraphics(); };
    map.commands[ID_VIEW_RESIZECTRLR] = [this] { OnViewResizectrlr(); };
    map.commands[ID_VIEW_RESIZEWINDOW] = [this] { OnViewResizewindow(); };
    map.commands[ID_FILE_SAVE] = [this] {
        if (CUMXSMATDoc *doc = GetDocument())
            doc->Save();
        Recalculate();
    };
    map.commands[ID_FILE_SAVE_AS] = [this] { OnFileSaveAs(); };
    map.commands[ID_EDIT_ADDCHARACTERISTICS] = [this] { OnEditAddcharacteristics(); };
    map.commands[ID_EDIT_GRAPHICSPARAMETERS] = [this] { OnEditGraphicsparameters(); };
    map.commands[ID_EDIT_DOCUMENT] = [this] { OnEditDocument(); };
    map.commands[ID_EDIT_TOSMATRIX] = [this] { OnEditTosmatrix(); };
    map.commands[ID_CONFIG_EDITOR] = [this] { OnConfigEditor(); };
    map.commands[ID_CONFIG_FONT] = [this] { OnConfigFont(); };
    // The pointer to member tells OnConfigColor which of the document's colours to edit, so the
    // four colour commands share one method.
    map.commands[ID_CONFIG_COLORPOINT] = [this] { OnConfigColor(&CUMXSMATDoc::sDrawPointColor); };
    map.commands[ID_CONFIG_COLOR_AXIS] = [this] { OnConfigColor(&CUMXSMATDoc::sDrawAxiesColor); };
    map.commands[ID_CONFIG_COLOR_GRID] = [this] { OnConfigColor(&CUMXSMATDoc::sDrawGridColor); };
    map.commands[ID_CONFIG_COLOR_BACKGROUND] = [this] { OnConfigColor(&CUMXSMATDoc::sDrawBckgrdColor); };
    map.commands[ID_CONFIG_COLOR_GRAPHICS] = [this] { OnConfigColorGraphics(); };
    // A factor below 1 narrows the range and so magnifies the curves. The value 1.0 in the X-only
    // and Y-only variants is the exact mark for "leave this axis alone".
    map.commands[ID_VIEW_ZOOM_ZOOMP] = [this] { ZoomBy(0.5, 0.5); };
    map.commands[ID_VIEW_ZOOM_ZOOMXP] = [this] { ZoomBy(0.5, 1.0); };
    map.commands[ID_VIEW_ZOOM_ZOOMYP] = [this] { ZoomBy(1.0, 0.5); };
    map.commands[ID_VIEW_ZOOM_ZOOM] = [this] { ZoomBy(2.0, 2.0); };
    map.commands[ID_VIEW_ZOOM_ZOOMX] = [this] { ZoomBy(2.0, 1.0); };
    map.commands[ID_VIEW_ZOOM_ZOOMY] = [this] { ZoomBy(1.0, 2.0); };
    map.commands[ID_VIEW_CHANGEXMAXXMIN_DECRIMENT] = [this] { ShiftBy(-0.1, 0.0); };
    map.commands[ID_VIEW_CHANGEXMAXXMIN_INCREMENT] = [this] { ShiftBy(0.1, 0.0); };
    map.commands[ID_VIEW_CHANGEYMAXYMIN_DECREMENT] = [this] { ShiftBy(0.0, -0.1); };
    map.commands[ID_VIEW_CHANGEYMAXYMIN_INCREMENT] = [this] { ShiftBy(0.0, 0.1); };
    map.commands[ID_VIEW_AUTOXSIZE] = [this] { ToggleAutoX(); };
    map.commands[ID_VIEW_AUTOYSIZE] = [this] { ToggleAutoY(); };
    map.commands[ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME] = [this] { OnViewHome(); };
    map.commands[ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END] = [this] { OnViewEnd(); };
    // The shell prints and previews the view itself.
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        map.commands[id] = [] {};
    // The check marks are read from the flags at each menu update, so a zoom or shift that clears
    // a flag needs no menu code of its own.
    map.updateHandlers[ID_VIEW_AUTOXSIZE] = [this](CCmdUI *ui) { ui->SetCheck(nAFlagX != 0); };
    map.updateHandlers[ID_VIEW_AUTOYSIZE] = [this](CCmdUI *ui) { ui->SetCheck(nAFlagY != 0); };
}

void CUMXSMATView::OnInitialUpdate()
{
    // MM_HIMETRIC counts 0.01 mm, so the scroll area is 243 by 189 mm. A page step is half of it
    // and a line step a fiftieth: 24300 / 50 = 486 and 18900 / 50 = 378.
    SetScrollSizes(MM_HIMETRIC, SIZE{24300, 18900}, SIZE{12150, 9450}, SIZE{486, 378});
    CUMXSMATDoc *doc = GetDocument();
    if (doc) {
        // The defaults come first so that the parameters read next can replace them. Both calls
        // must precede the reload and the copy into the view, which work from the document.
        doc->LoadDefaultParameters();
        doc->ReadParameters();
    }
    ReloadGraphics();
    TakeDocumentParameters();

    // The profile is read after TakeDocumentParameters, so a stored format or point size wins over
    // what the document supplied.
    const std::string viewport = ProfileText(kViewportKey);
    int right = 0;
    int bottom = 0;
    // Both numbers must parse, or the plot keeps its size and is fitted at the first draw. A
    // stored size switches that fitting off.
    if (!viewport.empty() && std::sscanf(viewport.c_str(), "%d %d", &right, &bottom) == 2) {
        PlotRight = right;
        PlotBottom = bottom;
        FitOnFirstDraw = 0;
    }
    const std::string xFormat = ProfileText(kXFormatKey);
    if (!xFormat.empty())
        XAxisFormat = xFormat;
    const std::string yFormat = ProfileText(kYFormatKey);
    if (!yFormat.empty())
        YAxisFormat = yFormat;
    const std::string pointSize = ProfileText(kPointSizeKey);
    double size = 0.0;
    if (!pointSize.empty() && std::sscanf(pointSize.c_str(), "%lg", &size) == 1)
        PointSize = size;

    // Mapping works on the computed values and their settled ranges, so it has to come second.
    ComputeCurves();
    MapCurvesToScreen();
    SetTimer(kFollowTimer, kFollowPeriodMs);
}

void CUMXSMATView::StopFollowing()
{
    KillTimer(kFollowTimer);
}

// Polling costs only the change check while the files stay the same. After a change the curves are
// read again before the recalculation, which would otherwise use the old samples.
void CUMXSMATView::OnTimer(UINT nIDEvent)
{
    if (nIDEvent != kFollowTimer)
        return;
    CUMXSMATDoc *doc = GetDocument();
    if (doc && doc->CheckFilesChanged()) {
        ReloadGraphics();
        Recalculate();
    }
}

void CUMXSMATView::SaveViewSettings()
{
    char viewport[300];
    // Only the right and bottom edges are kept, in the order in which OnInitialUpdate scans them.
    std::snprintf(viewport, sizeof viewport, "%d %d", PlotRight, PlotBottom);
    AfxGetApp()->WriteProfileString(kSection, kViewportKey, viewport);
    SaveFormatSettings();
    ShowAxisInfo();
}

void CUMXSMATView::SaveFormatSettings()
{
    AfxGetApp()->WriteProfileString(kSection, kXFormatKey, XAxisFormat.c_str());
    AfxGetApp()->WriteProfileString(kSection, kYFormatKey, YAxisFormat.c_str());
    char pointSize[64];
    // %lg keeps six significant digits, so a size of 1.2345678 comes back as 1.23457.
    std::snprintf(pointSize, sizeof pointSize, "%lg", PointSize);
    AfxGetApp()->WriteProfileString(kSection, kPointSizeKey, pointSize);
}

// The common end of the zoom, shift, automatic, home and end commands: they change the view's
// members and leave storing, saving and redrawing to this method.
void CUMXSMATView::StoreRangesAndRedraw()
{
    if (CUMXSMATDoc *doc = GetDocument()) {
        // The comparison must come before StoreViewParameters, which makes document and view
        // equal. XRangeStored follows the save, so an override finds the new x range already in
        // the file.
        const bool xChanged = doc->Xmin != Xmin || doc->Xmax != Xmax || doc->nAFlagX != nAFlagX;
        StoreViewParameters();
        doc->Save();
        if (xChanged)
            XRangeStored();
    }
    Recalculate();
}

// A factor of 0.5 halves the range about its centre, 2 doubles it; 1 leaves
// that axis and its automatic flag alone.
void CUMXSMATView::ZoomBy(double xFactor, double yFactor)
{
    if (xFactor != 1.0) {
        // With a range of 2 to 10 and a factor of 0.5, the centre is 6 and the half width 2,
        // giving 4 to 8. Centre and half width are both taken before Xmin changes.
        const double centre = (Xmin + Xmax) / 2;
        const double half = (Xmax - Xmin) * xFactor / 2;
        Xmin = centre - half;
        Xmax = centre + half;
        // The automatic flag has to go, or the next recalculation would replace the zoomed range
        // with the extents of the curves.
        nAFlagX = 0;
    }
    if (yFactor != 1.0) {
        const double centre = (Ymin + Ymax) / 2;
        const double half = (Ymax - Ymin) * yFactor / 2;
        Ymin = centre - half;
        Ymax = centre + half;
        nAFlagY = 0;
    }
    StoreRangesAndRedraw();
}

void CUMXSMATView::ShiftBy(double xFraction, double yFraction)
{
    if (xFraction != 0.0) {
        // The step is a fraction of the visible width, so 2 to 10 shifted by 0.1 becomes 2.8 to
        // 10.8 and the width stays. It is computed once, before either limit moves.
        const double step = xFraction * (Xmax - Xmin);
        Xmin += step;
        Xmax += step;
        nAFlagX = 0;
    }
    if (yFraction != 0.0) {
        const double step = yFraction * (Ymax - Ymin);
        Ymin += step;
        Ymax += step;
        nAFlagY = 0;
    }
    StoreRangesAndRedraw();
}

void CUMXSMATView::ToggleAutoX()
{
    // Switching the flag off leaves Xmin and Xmax alone, so the range last found automatically
    // becomes the fixed one.
    nAFlagX = nAFlagX ? 0 : 1;
    StoreRangesAndRedraw();
}

void CUMXSMATView::ToggleAutoY()
{
    nAFlagY = nAFlagY ? 0 : 1;
    StoreRangesAndRedraw();
}

// Changes the ranges and not the window: both axes return to automatic.
void CUMXSMATView::OnViewResizewindow()
{
    nAFlagX = 1;
    nAFlagY = 1;
    StoreRangesAndRedraw();
}

void CUMXSMATView::OnViewGraphics()
{
    ReloadGraphics();
    Recalculate();
}

// The smallest or largest of one value over the drawn curves that have samples
// and x values; false without such a curve.
namespace {

template <class Value, class Better>
bool OverDrawnCurves(const CUMXSMATDoc &doc, Value value, Better better, double &result)
{
    bool found = false;
    for (const GraphRecord &curve : doc.Graphs) {
        // The sample checks protect the callers' lambdas, which index X at 0 and at Count - 1.
        if (curve.DrawFlag == 0 || curve.Count < 1 || curve.X.empty())
            continue;
        const double v = value(curve);
        // The first usable curve is taken without a comparison, so result needs no starting value.
        // It stays untouched when the method returns false.
        if (!found || better(v, result))
            result = v;
        found = true;
    }
    return found;
}

}  // namespace

bool CUMXSMATView::FirstDrawnX(double &x) const
{
    const CUMXSMATDoc *doc = GetDocument();
    // Looks at the first sample of each curve only, which is that curve's smallest x just when its
    // x values ascend.
    return doc && OverDrawnCurves(
                      *doc, [](const GraphRecord &curve) { return curve.X[0]; },
                      [](double a, double b) { return a < b; }, x);
}

bool CUMXSMATView::LastDrawnX(double &x) const
{
    const CUMXSMATDoc *doc = GetDocument();
    return doc && OverDrawnCurves(
                      *doc, [](const GraphRecord &curve) { return curve.X[static_cast<size_t>(curve.Count - 1)]; },
                      [](double a, double b) { return a > b; }, x);
}

void CUMXSMATView::OnViewHome()
{
    const CUMXSMATDoc *doc = GetDocument();
    // Under an automatic x range the move would be lost at the next recalculation, so the command
    // does nothing.
    if (nAFlagX != 0 || !doc)
        return;
    // The width is saved before Xmin moves, so the view slides without zooming: with x kind 0, a
    // range of 20 to 30 becomes 0 to 10.
    const double width = Xmax - Xmin;
    if (nXType == 0) {
        Xmin = 0.0;
    } else {
        double start = 0.0;
        if (!FirstDrawnX(start))
            return;
        // The samples hold x as stored while the range is in axis units, hence the factor.
        Xmin = start * XUnitFactor();
    }
    Xmax = Xmin + width;
    StoreRangesAndRedraw();
}

void CUMXSMATView::OnViewEnd()
{
    const CUMXSMATDoc *doc = GetDocument();
    if (nAFlagX != 0 || !doc)
        return;
    const double width = Xmax - Xmin;
    double end = 0.0;
    if (nXType == 0) {
        // Kind 0 takes the sample number as x, counted from 0, so the end is the last index of the
        // longest drawn curve: 4 for five samples.
        if (!OverDrawnCurves(
                *doc, [](const GraphRecord &curve) { return curve.Count - 1.0; },
                [](double a, double b) { return a > b; }, end))
            return;
    } else if (!LastDrawnX(end)) {
        return;
    }
    // The end becomes the right limit and the width is laid off to its left: an end of 50 in axis
    // units and a width of 10 show 40 to 50.
    Xmax = end * XUnitFactor();
    Xmin = Xmax - width;
    StoreRangesAndRedraw();
}

void CUMXSMATView::OnConfigFont()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    // The dialog works on a copy, so Cancel leaves the document's font as it was.
    LOGFONT font = doc->sDrawTextFont;
    CFontDialog dialog(&font, 0x101, nullptr, nullptr);
    dialog.m_color = static_cast<COLORREF>(doc->sDrawTextColor);
    if (dialog.DoModal() != IDOK)
        return;
    doc->sDrawTextColor = dialog.GetColor();
    // The chosen font itself goes back too, or the command would change nothing.
    LOGFONT &kept = doc->sDrawTextFont;
    // Only these four fields are taken over; the other LOGFONT fields keep the document's values.
    std::memcpy(kept.lfFaceName, dialog.m_lf.lfFaceName, sizeof kept.lfFaceName);
    kept.lfHeight = dialog.m_lf.lfHeight;
    kept.lfWeight = dialog.m_lf.lfWeight;
    kept.lfItalic = dialog.m_lf.lfItalic;
    doc->Save();
    Recalculate();
}
