// The graph view of one graph document: turns its curves into plotted values
// by the x and y kinds, sets the ranges, maps them onto the plot rectangle
// and draws grid, axes, curves, markers and legend in 0.01 mm with y up.
#pragma once

#include "cscrollview.h"
#include "fileproblem.h"
#include "graphplot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CDialogDoc;
class CUMXSMATDIALOGView;
class CUMXSMATDoc;
struct CPrintInfo;

struct CurveData
{
    int Count = 0;
    int VisibleCount = 0;
    std::vector<PlotValue> Values;
    std::vector<GraphPoint> Points;
};

struct ScreenCurve
{
    int Count = 0;
    // What thinned markers count by; -1: the points.
    int MarkerBasis = -1;
    std::vector<GraphPoint> Points;
};

class CUMXSMATView : public CScrollView
{
public:
    CUMXSMATView();
    ~CUMXSMATView() override;
    CUMXSMATView(const CUMXSMATView &) = delete;
    CUMXSMATView &operator=(const CUMXSMATView &) = delete;

    CUMXSMATDoc *GetDocument() const;

    // Reads the document's curves again and says which data files could not
    // be read (ReportReadProblems).
    virtual void ReloadGraphics();
    // The first failure on the status bar, all of them in a message when the
    // document opens in a window (unless boxOnOpening is false); a file that
    // read at the last load and fails now is told as no longer readable.
    void ReportReadProblems(bool boxOnOpening = true);
    virtual void ComputeCurves();
    // The automatic ranges become the extents of the computed values; then
    // every range is repaired.
    void SettleRanges(const RangeAccumulator &xs, const RangeAccumulator &ys);
    virtual void MapCurvesToScreen();
    void Recalculate();
    // Ends the timer that re-reads changed curve files.
    void StopFollowing();
    // Copies the document's kinds, ranges, flags and marker settings.
    virtual void TakeDocumentParameters();
    // The plot to 70 % of the client width and 90 % of its height, drawn in
    // where the legend or the x axis name would leave the window.
    void OnViewResizectrlr();
    // The same for an area of that device size, texts measured in pDC.
    void FitPlotTo(CDC *pDC, long deviceWidth, long deviceHeight);
    // The printed page's layout for an area of that device size: the plot
    // across the page and the legend under it.
    void FitPlotToPage(CDC *pDC, long deviceWidth, long deviceHeight);
    // In logical units of pDC, with the document's label font.
    SIZE LabelExtent(CDC *pDC, const char *text);
    long LabelWidth(CDC *pDC, const char *text);
    long LegendWidth(CDC *pDC);

    int XToDevice(double x) const { return Mapping().XToDevice(x); }
    int YToDevice(double y) const { return Mapping().YToDevice(y); }
    double XFromDevice(int x) const { return Mapping().XFromDevice(x); }
    double YFromDevice(int y) const { return Mapping().YFromDevice(y); }
    double XUnitFactor() const { return ::XUnitFactor(nXType); }
    PlotMapping Mapping() const;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void OnInitialUpdate() override;
    void OnTimer(UINT nIDEvent) override;
    void SaveViewSettings();
    // The tick formats and the marker size into the profile.
    void SaveFormatSettings();
    // The view's ranges and automatic flags into the document, saved, redrawn.
    void StoreRangesAndRedraw();
    // The x range or its automatic flag has just been stored and saved.
    virtual void XRangeStored() {}
    // New ranges from the current ones (see umxsmatviewcommands.cpp).
    void ZoomBy(double xFactor, double yFactor);
    void ShiftBy(double xFraction, double yFraction);
    virtual void ToggleAutoX();
    void ToggleAutoY();
    virtual void OnViewResizewindow();
    virtual void OnViewGraphics();
    virtual void OnViewHome();
    virtual void OnViewEnd();
    // The smallest first x (largest last x) of the drawn curves that have
    // samples, as stored; false without such a curve.
    bool FirstDrawnX(double &x) const;
    bool LastDrawnX(double &x) const;
    // Stores face, height, weight and italic of the chosen font.
    void OnConfigFont();
    virtual void OnConfigColorGraphics();
    // One of the document's four colours, chosen in the colour dialog.
    void OnConfigColor(long long CUMXSMATDoc::*color);
    void OnConfigEditor();
    // Starts the user's editor on the document; when it cannot be started,
    // says so and offers the editor choice (as the kernels do).
    void OnEditEdit();
    void OnFileSaveAs();
    virtual void OnEditAddcharacteristics();
    // The file mask, filter and title of the add dialog of a viewer's data files.
    struct AddFileTexts
    {
        const char *mask;
        const char *filter;
        const char *title;
    };
    virtual AddFileTexts AddDataFileTexts() const { return {"*.t", "Ulmix Qz-Signal", "Add *.t characteristics"}; }
    // The curve list changed: the next ReloadGraphics must read it again.
    virtual void CurvesChanged() {}
    // The dialogs of the view (see umxsmatviewdialogs.cpp).
    void OnEditGraphicsparameters();
    // The axis kinds as the graph-parameters dialog shows them, and back.
    virtual void AxisTypesToDialog(CUMXSMATDIALOGView &dialog) const;
    virtual void AxisTypesFromDialog(const CUMXSMATDIALOGView &dialog);
    virtual void OnEditDocument();
    // The dialogs of a viewer and what goes into and comes out of them
    // beyond what every viewer exchanges.
    virtual std::unique_ptr<CUMXSMATDIALOGView> NewParametersDialog() const;
    virtual void FillParametersDialog(CUMXSMATDIALOGView &dialog) const;
    virtual void TakeParametersDialog(const CUMXSMATDIALOGView &dialog);
    virtual std::unique_ptr<CDialogDoc> NewCurveListDialog() const;
    void OnEditTosmatrix();
    // The view's kinds, ranges, flags and markers flag into the document.
    void StoreViewParameters();

    void OnLButtonDown(UINT nFlags, POINT point) override;
    void OnLButtonUp(UINT nFlags, POINT point) override;
    void OnLButtonDblClk(UINT nFlags, POINT point) override;
    void OnRButtonDown(UINT nFlags, POINT point) override;
    void OnMouseMove(UINT nFlags, POINT point) override;
    // The host's point in logical units of the prepared client context.
    POINT LogicalPoint(POINT point);
    // Strictly inside the plot rectangle.
    bool InsidePlot(POINT logical) const;
    void InvalidateLogicalRect(const long long rect[4]);

    void OnPrepareDC(CDC *pDC, CPrintInfo *pInfo = nullptr) override;
    void OnDraw(CDC *pDC) override;
    // Grid, axes, curves and legend as the plot now stands.
    void DrawPage(CDC *pDC);
    // The plot laid out on the printable area for one page; the window's
    // layout is back afterwards.
    void PrintPage(CDC *pDC);
    virtual void BeforeDraw(CDC *) {}
    virtual void AfterDraw(CDC *) {}
    void DrawZoomRect(CDC *pDC);
    void DrawGrid(CDC *pDC);
    void DrawAxes(CDC *pDC);
    void DrawCurves(CDC *pDC);
    void DrawCurveLine(CDC *pDC, int i);
    void CurveLineTo(CDC *pDC, int i, int x, int y);
    void DrawCurveMarkers(CDC *pDC, int i);
    void DrawMarker(CDC *pDC, int i, int x, int y);
    void DrawLegendEntry(CDC *pDC, int i);
    // The legend row's text of curve i.
    virtual std::string LegendText(int i) const;
    void DrawLabel(CDC *pDC, int x, int y, const char *text);
    void ShowCursorValues();
    virtual void ShowAxisInfo();

    int PointReduceFlag = 1;
    double PointSize = 1.0;
    std::string XAxisFormat;
    std::string YAxisFormat;
    long long ZoomRect[4] = {0, 0, 0, 0};
    int Dragging = 0;
    int FitOnFirstDraw = 1;
    // The client size the plot was last fitted to; while it is not zero the
    // plot follows the window. Zero while the plot has the profile's size.
    SIZE FittedClient = {0, 0};
    double CursorY = 1.0;
    double CursorX = 1.0;
    double Xmin = 1.0;
    double Xmax = 10.0;
    double Ymin = 1.0;
    double Ymax = 1.2;
    int nAFlagX = 1;
    int nAFlagY = 1;
    int PlotLeft = 2000;
    int PlotRight = 18000;
    int PlotTop = 2000;
    int PlotBottom = 18000;
    // The top of the legend under the plot (a printed page); 0: the legend
    // stands beside the plot.
    int LegendTop = 0;
    int nYType = 0;
    int nXType = 0;
    int CurveCount = 0;
    int PointDrawFlag = 1;
    std::vector<CurveData> Curves;
    bool HasCurves = false;
    int ScreenCount = 0;
    std::vector<ScreenCurve> ScreenCurves;
    bool HasScreenCurves = false;
    std::vector<AxisName> XAxisNames;
    std::vector<AxisName> YAxisNames;
    bool LoadedOnce = false;
    std::vector<FileProblem> ShownProblems;

private:
    const GraphRecord *Record(int i) const;
    void FitToClient(CDC *pDC);
    bool ClientResized();
    // Runs use with the document's label font selected in pDC.
    void WithLabelFont(CDC *pDC, const std::function<void()> &use);
};
