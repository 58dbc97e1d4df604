// The #PARM section of a task step: units, domain, grid step, time window,
// frequency and the grid that follows from them. Values are stored in
// metres, seconds, radians and hertz.
#pragma once

#include "umxliberror.h"

#include <string>

class CUmxQZH_IndanParam
{
public:
    // Bits of the keys read in the current step's section.
    enum
    {
        KEY_X_MIN = 1,
        KEY_X_MAX = 2,
        KEY_Y_MIN = 4,
        KEY_Y_MAX = 8,
        KEY_DELTA = 16,
        KEY_TIME = 32,
        KEY_FREQ = 64,
        KEY_HEIGHT = 128,
        KEY_DELTA_T_MECHANICAL = 256,
    };

    // Seconds of time step per metre of grid step.
    static constexpr double kTimeStepPerDelta = 2.358654336633344e-9;

    CUmxQZH_IndanParam();
    CUmxQZH_IndanParam(const CUmxQZH_IndanParam &other);
    virtual ~CUmxQZH_IndanParam();
    // Copies everything but the keys read.
    CUmxQZH_IndanParam &operator=(const CUmxQZH_IndanParam &other);

    // Defaults again, status cleared, evaluator in radians.
    void Reset();
    // Before the section of a later step: units and values carry over, but
    // every step must write the required keys itself.
    void ClearKeysRead();

    void ParseLine(const char *line, CUmxLibError &status);
    void Check(CUmxLibError &status);
    // The values the lines DELTA, FREQ, TIME, X_MIN, X_MAX, Y_MIN and Y_MAX
    // give (metres, hertz, seconds), taken as reading them takes them; Check
    // then fits the grid as after reading the section.
    void SetStepValues(double delta, double freq, double tMin, double tMax, double xMin, double xMax, double yMin,
                       double yMax);

    const CUmxLibError &GetStatus() const { return m_Status; }
    int GetKeysRead() const { return m_nKeysRead; }

    int GetnTmax() const;
    double GetTmin() const { return m_dTmin; }
    double GetTmax() const { return m_dTmax; }
    double GetDeltaT() const { return m_dDeltaT; }
    double GetDelta() const { return m_dDelta; }
    double GetFreq() const { return m_dFreq; }
    double GetHeight() const { return m_dHeight; }
    double GetDeltaTMechanical() const { return m_dDeltaTMechanical; }
    void GetBox(double &xMin, double &xMax, double &yMin, double &yMax) const;

    double GetLongUnit() const { return m_dLongUnit; }
    const char *GetLongUnitName() const { return m_sLongUnit.c_str(); }
    double GetFreqUnit() const { return m_dFreqUnit; }
    const char *GetFreqUnitName() const { return m_sFreqUnit.c_str(); }
    double GetTimeUnit() const { return m_dTimeUnit; }
    const char *GetTimeUnitName() const { return m_sTimeUnit.c_str(); }
    double GetAngleUnit() const { return m_dAngleUnit; }
    const char *GetAngleUnitName() const { return m_sAngleUnit.c_str(); }
    double GetBUnit() const { return m_dBUnit; }
    const char *GetBUnitName() const { return m_sBUnit.c_str(); }
    double GetNUnit() const { return m_dNUnit; }
    const char *GetNUnitName() const { return m_sNUnit.c_str(); }

    // Grid: node n at column n mod nX and row n div nX from (Xmin, Ymin).
    int GetnX() const;
    int GetnY() const;
    double NodeX(long n) const;
    double NodeY(long n) const;
    long NodeAt(double x, double y) const;
    long InnerNodeAt(double x, double y) const;
    bool IsNodeInGrid(long n) const;
    bool IsPointInGrid(double x, double y) const;

private:
    void SetDefaults();
    void Dispatch(const char *line);
    void SetDelta(double delta);
    // One of KEY_X_MIN, KEY_X_MAX, KEY_Y_MIN, KEY_Y_MAX.
    void SetSide(int key, double value);
    bool ReadValue(const char *line, const char *text, double factor, double &value, size_t *fieldEnd = nullptr);
    bool ReadUnitName(const char *line, const char *keyword, std::string &name);
    bool CheckUnitOrder(const char *line, int keys, const char *keyNames);
    void SetUnit(const char *line, const char *keyword, int orderKeys, const char *keyNames,
                 const char *const *names, const double *factors, int count, std::string &unitName,
                 double &unitFactor);
    void SetOnlyUnit(const char *line, const char *keyword, const char *only, const char *other1,
                     const char *other2, const char *onlyMessage, std::string &unitName, double &unitFactor);
    long RowStart(double y, int nX) const;

    CUmxLibError m_Status;
    std::string m_sFreqUnit;
    double m_dFreqUnit = 1e9;
    std::string m_sLongUnit;
    double m_dLongUnit = 0.001;
    std::string m_sTimeUnit;
    double m_dTimeUnit = 1;
    std::string m_sAngleUnit;
    double m_dAngleUnit = 1;
    std::string m_sBUnit;
    double m_dBUnit = 1;
    std::string m_sNUnit;
    double m_dNUnit = 1;
    double m_dDelta = 0;
    double m_dFreq = 0;
    double m_dHeight = 0;
    double m_dDeltaT = 0;
    double m_dXmin = 0;
    double m_dXmax = 0;
    double m_dYmin = 0;
    double m_dYmax = 0;
    double m_dTmin = 0;
    double m_dTmax = 0;
    int m_nX = 0;
    int m_nY = 0;
    double m_dGivenXmax = 0;
    double m_dGivenYmax = 0;
    int m_nKeysRead = 0;
    double m_dDeltaTMechanical = 3.4028234663852886e38;
};
