// Field-distribution request of #OUTPUT and, later in a run, its running
// Fourier sums. This part holds the request: names, frequency and window
// (already a whole number of periods), the mode, and the stores that Clear
// and Copy look after. Step set-up, accumulation and the files of the sums
// build on it.
#pragma once

#include "umxliberror.h"
#include "umxqzh_indanparam.h"

#include <string>
#include <vector>

class CFieldIntegrated
{
public:
    static constexpr int kMaxFrequencies = 99;
    // A contour side below this is not set.
    static constexpr double kContourNotSet = -3.4028234663852886e38;
    static constexpr double kContourUnsetBelow = -3.0625411197467597e38;

    CFieldIntegrated();
    virtual ~CFieldIntegrated();
    CFieldIntegrated(const CFieldIntegrated &) = delete;
    CFieldIntegrated &operator=(const CFieldIntegrated &) = delete;

    // Clear, then the names base.SIN, .COS, .FAZ, .AMP and .DAT; the output
    // is requested from now on. An empty base sets the status.
    void SetFileName(const char *base);
    void SetFrequency(double frequency) { m_dFreq = frequency; }
    void SetTmin(double tMin) { m_dTmin = tMin; }
    void SetTmax(double tMax) { m_dTmax = tMax; }
    double GetFrequency() const { return m_dFreq; }
    double GetTmin() const { return m_dTmin; }
    double GetTmax() const { return m_dTmax; }
    void SetMultiFrequency() { m_bMultiFrequency = 1; }
    int IsMultiFrequency() const { return m_bMultiFrequency; }
    // Puts the folder before the names unless they are absolute already.
    void SetFolder(const char *folder);
    void Clear();
    CFieldIntegrated *Copy(const CFieldIntegrated &other);

    int IsActive() const { return m_bActive; }
    const CUmxLibError &GetLibError() const { return m_Status; }
    const char *GetDatFileName() const { return m_sDatFile.c_str(); }
    const char *GetSinFileName() const { return m_sSinFile.c_str(); }
    const char *GetCosFileName() const { return m_sCosFile.c_str(); }
    const char *GetFazFileName() const { return m_sFazFile.c_str(); }
    const char *GetAmpFileName() const { return m_sAmpFile.c_str(); }

protected:
    void ResetContour();

    std::vector<double> m_Sin;
    std::vector<double> m_Cos;
    int m_bMultiFrequency = 0;
    int m_bInWindow = 0;
    int m_nT = 0;
    double m_dT = 0;
    double m_dTime = 0;
    std::vector<double> m_Amp;
    std::vector<double> m_Faz;
    double m_dDelta = 0;
    double m_dDirPatXmin = kContourNotSet;
    double m_dDirPatXmax = kContourNotSet;
    double m_dDirPatYmin = kContourNotSet;
    double m_dDirPatYmax = kContourNotSet;
    double m_dXmin = 0;
    double m_dYmin = 0;
    CUmxQZH_IndanParam m_Param;
    int m_bActive = 0;
    int m_nEmitter = 0;
    int m_nY = 0;
    int m_nX = 0;
    double m_pdFreq[kMaxFrequencies] = {};
    int m_nFreq = 0;
    int m_nFreqIndex = 0;
    int m_bBorder = 0;
    int m_nBorderX0 = 0;
    int m_nBorderX1 = 0;
    int m_nBorderY0 = 0;
    int m_nBorderY1 = 0;
    int m_nBorderW = 0;
    int m_nBorderM = 0;
    long long m_nBorderSize = 0;
    int m_nStride = 2;
    CUmxLibError m_Status;
    double m_dFreq = 0;
    double m_dTmin = 0;
    double m_dTmax = 0;
    std::string m_sDatFile;
    std::string m_sSinFile;
    std::string m_sCosFile;
    std::string m_sFazFile;
    std::string m_sAmpFile;
};
