/*
 * Keeps the request for a field distribution: the five file names made from one base, the
 * frequency, the time window and the contour sides. SetFileName starts a request by clearing the
 * object, so frequency, window and mode have to be set after it, and SetFolder then puts the
 * folder before the finished names. Clear brings these values back to the unrequested state and
 * frees the sums; Copy starts with it too, then takes over the other object's request.
 */
#include "fieldintegrated.h"

#include "umxtaskfield.h"

namespace {

bool IsAbsoluteName(const std::string &name)
{
    // A colon anywhere counts, not only after a drive letter, so "C:/run/a.AMP" keeps its name and
    // "run/a.AMP" gets the folder.
    return !name.empty() && (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos);
}

}  // namespace

CFieldIntegrated::CFieldIntegrated() = default;

double CFieldIntegrated::WholePeriodsEnd(double tMin, double tMax, double frequency)
{
    // Adding 0.9999 before the cut rounds a started period up, yet ignores an excess below about
    // 0.0001 of a period. At 1e9 Hz a window of 0..2.5e-9 s gives 3.4999, so 3 periods and an end
    // of 3e-9 s.
    const int periods = TruncateToInt((tMax - tMin) * frequency + 0.9999);
    return tMin + periods / frequency;
}

CFieldIntegrated::~CFieldIntegrated()
{
    Clear();
}

void CFieldIntegrated::ResetContour()
{
    m_dDirPatXmin = m_dDirPatXmax = m_dDirPatYmin = m_dDirPatYmax = kContourNotSet;
}

void CFieldIntegrated::Clear()
{
    // Assigning a fresh vector releases the memory, whereas clear() would keep the capacity of
    // sums that can be large.
    m_Sin = std::vector<double>();
    m_Cos = std::vector<double>();
    m_Amp = std::vector<double>();
    m_Faz = std::vector<double>();
    m_SinFileSums = std::vector<double>();
    m_CosFileSums = std::vector<double>();
    m_sDatFile.clear();
    m_sSinFile.clear();
    m_sCosFile.clear();
    m_sFazFile.clear();
    m_sAmpFile.clear();
    ResetContour();
    m_dFreq = m_dTmin = m_dTmax = m_dT = 0;
    m_nX = m_nY = 0;
    m_nFreq = m_nFreqIndex = 0;
    m_bBorder = m_bActive = m_bMultiFrequency = m_bInWindow = m_bSumFilesCut = 0;
    m_nEmitter = 0;
    m_Status.Reset();
}

void CFieldIntegrated::SetFileName(const char *base)
{
    Clear();
    const std::string name = base ? base : "";
    if (name.empty()) {
        m_Status.SetErrorText("Bad file name, lenght < 1");
        return;
    }
    m_sSinFile = name + ".SIN";
    m_sCosFile = name + ".COS";
    m_sFazFile = name + ".FAZ";
    m_sAmpFile = name + ".AMP";
    m_sDatFile = name + ".DAT";
    m_bActive = 1;
}

void CFieldIntegrated::SetFolder(const char *folder)
{
    // One name stands for all five, since SetFileName builds them from the same base. A relative
    // folder is put before the names again on each further call.
    if (IsAbsoluteName(m_sAmpFile))
        return;
    const char *base = folder ? folder : "";
    for (std::string *name : {&m_sSinFile, &m_sCosFile, &m_sFazFile, &m_sAmpFile, &m_sDatFile})
        *name = FormatText("%s/%s", base, name->c_str());
}

CFieldIntegrated *CFieldIntegrated::Copy(const CFieldIntegrated &other)
{
    if (this == &other)
        return this;
    Clear();
    m_dT = other.m_dT;
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    m_dFreq = other.m_dFreq;
    m_dTmin = other.m_dTmin;
    m_dTmax = other.m_dTmax;
    m_dDirPatXmin = other.m_dDirPatXmin;
    m_dDirPatXmax = other.m_dDirPatXmax;
    m_dDirPatYmin = other.m_dDirPatYmin;
    m_dDirPatYmax = other.m_dDirPatYmax;
    m_sDatFile = other.m_sDatFile;
    m_sSinFile = other.m_sSinFile;
    m_sCosFile = other.m_sCosFile;
    m_sFazFile = other.m_sFazFile;
    m_sAmpFile = other.m_sAmpFile;
    m_Param = other.m_Param;
    m_Status.CopyError(other.m_Status);
    m_bActive = other.m_bActive.load();
    m_bMultiFrequency = other.m_bMultiFrequency;
    // Only sums of the M mode are copied, and only when both exist, so the copy never holds one
    // without the other.
    if (m_nX > 1 && m_nY > 1 && m_bMultiFrequency == 1 && !other.m_Sin.empty() && !other.m_Cos.empty()) {
        m_Sin = other.m_Sin;
        m_Cos = other.m_Cos;
    }
    return this;
}
