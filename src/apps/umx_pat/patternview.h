// The pattern viewer's graph view: curves are directional patterns over the
// angle, computed on one worker thread behind a progress dialog; the angle
// commands recompute the patterns for the new range.
#pragma once

#include "umxsmatview.h"

#include <atomic>
#include <ctime>
#include <memory>

class CPatternDoc;
class CWinThread;

// A pattern calculation runs somewhere in the process (at most one at a time).
extern std::atomic<int> bCalcPatternsBusy;

class CPatternView : public CUMXSMATView
{
public:
    CPatternView();
    ~CPatternView() override;

    CPatternDoc *GetPatternDocument() const;

    void ReloadGraphics() override;
    // Worker: reads the document and rebuilds the curves.
    void CalcAllPatterns();
    void ComputeCurves() override;
    void MapCurvesToScreen() override;
    void RebuildPatternCurves();

    void OnDraw(CDC *pDC) override;
    void OnTimer(UINT nIDEvent) override;
    void OnDestroy() override;
    std::string LegendText(int i) const override;

    void OnViewResizewindow() override;
    void OnViewGraphics() override;
    void OnViewHome() override;
    void OnViewEnd() override;
    void ToggleAutoX() override;
    void XRangeStored() override;
    void OnEditAddcharacteristics() override;
    void OnEditDocument() override;
    std::unique_ptr<CDialogDoc> NewCurveListDialog() const override;
    // Y kinds 2 and 3 are the normalised kinds 0 and 1: "Normirovka" on.
    void AxisTypesToDialog(CUMXSMATDIALOGView &dialog) const override;
    void AxisTypesFromDialog(const CUMXSMATDIALOGView &dialog) override;
    AddFileTexts AddDataFileTexts() const override
    {
        return {"*.dat", "Ulmix Directional Pattern", "Add *.dat characteristics"};
    }
    void CurvesChanged() override { bPatternsReady.store(0, std::memory_order_release); }

    std::atomic<int> bPatternsReady{0};
    std::atomic<long long> tCalcStart{0};

protected:
    // The worker, or null when it cannot be started.
    virtual CWinThread *StartCalculation();

private:
    void RebuildCurveArrays();
    // Waits for the worker's end and lets its thread go.
    void JoinWorker();
    // The full angle range of the x kind.
    double FullTurnHalf() const;

    std::unique_ptr<CWinThread> m_worker;
    bool m_startFailed = false;
};

UINT CalcPatternsThreadProc(LPVOID param);
