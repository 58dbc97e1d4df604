// The S-matrix viewer's graph view: every curve is one S-parameter over
// frequency, shown as VSWR, loss, magnitude or phase against GHz, MHz, kHz,
// Hz or a user axis with its own name and factor.
#pragma once

#include "umxsmatview.h"

class CSMatrixDoc;

// The y of a complex sample by kind: 1 loss in dB, 2 |S|, 3 phase in
// radians, 4 phase in degrees (neither unwrapped), any other kind the VSWR.
double SParameterY(int nYType, double re, double im);
// Hertz to the unit of x kind: 1 MHz, 2 kHz, 3 Hz, 4 the user axis's
// factor, any other kind GHz.
double SMatrixXUnitFactor(int nXType, double userFactor);

class CSMatrixView : public CUMXSMATView
{
public:
    CSMatrixView();

    CSMatrixDoc *GetSMatrixDocument() const;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    // Also the user axis's factor and name.
    void TakeDocumentParameters() override;
    void ComputeCurves() override;
    // Every sample keeps its point: one left of the x range sits on the
    // first sample inside it, one right of it on the point before.
    void MapCurvesToScreen() override;
    // The y axis's name alone.
    void ShowAxisInfo() override;
    std::string LegendText(int i) const override;
    double XUnitFactor() const { return SMatrixXUnitFactor(nXType, XUnitFactorUser); }

    // Home: the x range, its width kept, starts at the lowest first
    // frequency of the drawn curves; End: ends at the highest last one.
    void OnViewHome() override;
    void OnViewEnd() override;
    AddFileTexts AddDataFileTexts() const override
    {
        return {"*.s;*.s2p;*.s4p;*.s6p;*.s8p;*.tab", "Ulmix S-matrix", "Add *.s characteristics"};
    }

    std::unique_ptr<CUMXSMATDIALOGView> NewParametersDialog() const override;
    void FillParametersDialog(CUMXSMATDIALOGView &dialog) const override;
    void TakeParametersDialog(const CUMXSMATDIALOGView &dialog) override;
    std::unique_ptr<CDialogDoc> NewCurveListDialog() const override;

    // The user axis: hertz times this factor, named by the X table's entry 4
    // (at most 99 characters).
    double XUnitFactorUser = 0.0;
    void SetUserAxisName(const std::string &name);
    const char *UserAxisName() const;
};
