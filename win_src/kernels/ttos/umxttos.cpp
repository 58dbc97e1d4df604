/*
 * Runs one conversion: Convert stores the arguments, has the matrix object load the signals and
 * build the S-matrix, then saves the column under the frequency. After each step the matrix's
 * error is copied into nError, which stops the later saves.
 */
#include "umxttos.h"

CUmxTtoS::CUmxTtoS()
{
    sError = "No error";
}

CUmxTtoS::~CUmxTtoS() = default;

void CUmxTtoS::Reset()
{
    SFileName.clear();
    TFileName.clear();
    sError = "No error";
    Tmin = Tmax = dFreq = 0;
    nError = 0;
    m_Matrix.Clear();
}

// Never clears an error: only Reset does, so Recalculate and SaveAgain do nothing until then.
void CUmxTtoS::CopyMatrixError()
{
    if (m_Matrix.IsError()) {
        nError = 1;
        sError = m_Matrix.GetError();
    }
}

void CUmxTtoS::Convert(const char *tFileName, const char *sFileName, double tMin, double tMax, double frequency)
{
    Reset();
    TFileName = tFileName ? tFileName : "";
    SFileName = sFileName ? sFileName : "";
    Tmin = tMin;
    Tmax = tMax;
    dFreq = frequency;
    Calculate();
    if (nError)
        return;
    SaveAgain();
}

void CUmxTtoS::Calculate()
{
    m_Matrix.LoadTFile(TFileName.c_str(), Tmin, Tmax);
    CopyMatrixError();
    m_Matrix.MakeSMatrix();
    CopyMatrixError();
}

void CUmxTtoS::CalculateChecked()
{
    if (!nError)
        Calculate();
}

void CUmxTtoS::Recalculate()
{
    if (nError)
        return;
    Calculate();
    SaveAgain();
}

void CUmxTtoS::SaveAgain()
{
    if (nError)
        return;
    m_Matrix.SaveAtFrequency(SFileName.c_str(), dFreq);
    CopyMatrixError();
}
