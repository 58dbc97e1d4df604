// The single-frequency conversion of a port-signal file into one column of
// the S-matrix file.
#pragma once

#include "umxsmatrix.h"

#include <string>

class CUmxTtoS
{
public:
    CUmxTtoS();
    virtual ~CUmxTtoS();
    CUmxTtoS(const CUmxTtoS &) = delete;
    CUmxTtoS &operator=(const CUmxTtoS &) = delete;

    // Frequency in Hz: the column is written under it.
    void Convert(const char *tFileName, const char *sFileName, double tMin, double tMax, double frequency);
    void Calculate();
    void CalculateChecked();
    void Recalculate();
    void SaveAgain();
    void Reset();

    int IsError() const { return nError; }
    const char *GetError() const { return sError.c_str(); }
    // The conversion's warning (possibly empty), valid after a conversion
    // without error.
    const char *GetWarning() const { return m_Matrix.GetWarning(); }
    const CUmxSMatrix &GetMatrix() const { return m_Matrix; }

private:
    void CopyMatrixError();

    CUmxSMatrix m_Matrix;
    std::string SFileName;
    std::string TFileName;
    std::string sError;
    double Tmin = 0;
    double Tmax = 0;
    double dFreq = 0;
    int nError = 0;
};
