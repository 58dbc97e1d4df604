// The column of the excited port at many frequencies from one run whose
// incident wave is a pulse, a chirp or a comb of tones: tones from the file
// header or the spectrum, Fourier sums for a pulse, a least-squares fit of
// all tones for a steady signal, the port's own mismatch corrected.
#pragma once

#include "umxsmatrixfile.h"

#include <string>
#include <vector>

// 1 when the header of the .t file marks it as wideband.
int IsWidebandFile(const char *tFileName);

// Gaussian elimination with partial pivoting of the order x order matrix
// (row-major); the solution replaces the right-hand side. 0 when singular.
int SolveLinear(std::vector<double> &matrix, std::vector<double> &rhs, int order);

class CUmxWideband
{
public:
    static constexpr int kMaxTones = 99;
    static constexpr int kMaxPorts = 99;
    static constexpr int kBins = 2048;

    CUmxWideband();
    virtual ~CUmxWideband();
    CUmxWideband(const CUmxWideband &) = delete;
    CUmxWideband &operator=(const CUmxWideband &) = delete;

    void Clear();
    void Convert(const char *tFileName, const char *sFileName, double tMin, double tMax);

    void ReadHeader();
    void ReadHeaderChecked();
    void ReadSignals();
    void ReadSignalsChecked();
    void CheckWindow();
    void CheckWindowChecked();
    void FindTones();
    void FindTonesChecked();
    void Analyse();
    void AnalyseChecked();

    int IsSteady() const;
    // Signals are nPoint values, one per sample.
    void ToneAmplitude(const double *signal, double &re, double &im, double f, double a, double b) const;
    void PulseSpectrum(const double *signal, double &re, double &im, double f) const;
    int FitTones(const double *signal, SmtComplex *amplitudes, double a, double b) const;
    double PortMismatch(int port, double f);
    void CorrectPort(SmtComplex *column, int k, double f);

    void SetError(const char *format, ...) __attribute__((format(printf, 2, 3)));
    int IsError() const { return nError; }
    const char *GetError() const { return sError.c_str(); }
    const char *GetWarning() const { return sWarning.c_str(); }

    int GetnTone() const { return nTone; }
    const double *GetTones() const { return dTone; }
    int GetnInput() const { return nInput; }
    int GetnPoint() const { return nPoint; }
    int GetnSteady() const { return nSteady; }
    double GetStart() const { return dStart; }

private:
    // Signal of input k as nPoint consecutive values.
    std::vector<double> Column(const std::vector<double> &values, int k) const;
    int ExcitedInput() const;
    void Spectrum(const double *signal, std::vector<double> &h, double df) const;
    int FindPeaks(const std::vector<double> &h, double df, double span, double *tones) const;

    std::string TFileName;
    std::string SFileName;
    std::string sError;
    int nError = 0;
    std::string sWarning;
    int nWideband = 0;
    int nSteady = 0;
    int nPoint = 0;
    int nInput = 0;
    std::vector<double> pdTime;
    std::vector<double> pdUp;
    std::vector<double> pdUo;
    double Tmin = 0;
    double Tmax = 0;
    double dStart = 0;
    int nHeaderTone = 0;
    int nTone = 0;
    double dTone[kMaxTones] = {};
    int nPort = 0;
    int nPortBlock[kMaxPorts] = {};
    double dPortDelta[kMaxPorts] = {};
    double dPortAperture[kMaxPorts] = {};
    double dPortFreq[kMaxPorts] = {};
};
