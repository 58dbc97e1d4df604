// The #OUTPUT section of a step: the base name of the result files and the
// names derived from it, the topology and field switches, the S-matrix and
// field-distribution requests, and the switches the user flips while the
// kernel runs (synchronisation and sound outlive Clear).
#pragma once

#include "fieldintegrated.h"
#include "umxliberror.h"

#include <atomic>
#include <string>

class CUmxQZH_BlockList;

class CUmxQZH_IndanOutput
{
public:
    // Derived field-file names, in the order the section keeps them.
    enum FieldName
    {
        FIELD_EX = 0,
        FIELD_EY,
        FIELD_EM,
        FIELD_EF,
        FIELD_HZ,
        FIELD_NAME_COUNT,
    };

    CUmxQZH_IndanOutput();
    virtual ~CUmxQZH_IndanOutput();
    CUmxQZH_IndanOutput(const CUmxQZH_IndanOutput &) = delete;
    // Everything but the two texts the S-matrix calculation leaves.
    CUmxQZH_IndanOutput &operator=(const CUmxQZH_IndanOutput &other);

    void Clear();
    void SetUnits(double frequencyFactor, double timeFactor);
    void ParseLine(const char *line, CUmxLibError &status);
    void CheckFileName(CUmxLibError &status);
    // Puts the task folder before every relative result name; each name is
    // judged on its own, so absolute and relative names may be mixed.
    void MakeAbsolute(const char *taskFolder);

    void ToggleField();
    void ToggleSynchronization();
    void ToggleSound();

    CFieldIntegrated &GetFieldIntegrated() { return m_FieldIntegrated; }
    const CFieldIntegrated &GetFieldIntegrated() const { return m_FieldIntegrated; }

    // After a run: the S-matrix from the port-signal file. 0 when nothing
    // was asked or it was computed, -1 when the error text is set.
    int CalculateSMatrix();
    // After a failed step: zeros at the S-matrix frequency in the columns
    // of the ports the step excites (a signal other than empty or 0), or,
    // when it excites none, in every element no step has computed. 1
    // written, 0 nothing to write, -1 a write failed.
    int WriteZeroSMatrix(const CUmxQZH_BlockList *blocks);

    const CUmxLibError &GetStatus() const { return m_Status; }
    const char *GetSignalName() const { return m_sSignal.c_str(); }
    const char *GetFieldName(FieldName which) const { return m_sField[which].c_str(); }
    const char *GetTopologyName() const { return m_sTopology.c_str(); }
    const char *GetSMatrixName() const { return m_sSMatrix.c_str(); }
    const char *GetQName() const { return m_sQ.c_str(); }
    const char *GetIxName() const { return m_sIx.c_str(); }
    const char *GetIyName() const { return m_sIy.c_str(); }
    const char *GetSMatrixErrorText() const { return m_sSMatrixError.c_str(); }
    const char *GetSMatrixWarningText() const { return m_sSMatrixWarning.c_str(); }

    int IsSMatrix() const { return m_bSMatrix; }
    double GetSMatrixFrequency() const { return m_dSMatrixFreq; }
    double GetTmin() const { return m_dTmin; }
    double GetTmax() const { return m_dTmax; }
    // SMATRIX gave no time window.
    bool IsSMatrixWindowMissing() const { return m_dTmax == -1 && m_dTmin == 0; }
    void SetSMatrixWindow(double tMin, double tMax);
    double GetFrequencyFactor() const { return m_dFrequencyFactor; }
    double GetTimeFactor() const { return m_dTimeFactor; }

    int GetFieldOutput() const { return m_bField; }
    void SetFieldOutput(int on) { m_bField = on; }
    int GetTopologyOutput() const { return m_bTopology; }
    void SetTopologyOutput(int on) { m_bTopology = on; }
    int GetSynchronization() const { return m_bSynchronization; }
    void SetSynchronization(int on) { m_bSynchronization = on; }
    int GetSound() const { return m_bSound; }
    void SetSound(int on) { m_bSound = on; }

private:
    void Dispatch(const char *line);
    bool ReadField(const char *line, const char *text, std::string &field, size_t &fieldLength);
    bool ReadNumber(const char *line, const char *text, double factor, double &value, size_t &fieldLength);
    void ParseFile(const char *line);
    void ParseSMatrix(const char *line);
    void ParseFieldDistribution(const char *line, size_t keywordLength, bool multiFrequency);

    double m_dTmin = 0;
    double m_dTmax = 0;
    double m_dSMatrixFreq = 0;
    double m_dFrequencyFactor = 0;
    double m_dTimeFactor = 0;
    int m_bSMatrix = 0;
    // The window's switches: its thread flips them while a run reads them.
    std::atomic<int> m_bField{0};
    std::atomic<int> m_bTopology{0};
    std::atomic<int> m_bSynchronization{0};
    std::string m_sSignal;
    std::string m_sField[FIELD_NAME_COUNT];
    std::string m_sTopology;
    std::string m_sSMatrix;
    std::string m_sQ;
    std::string m_sIx;
    std::string m_sIy;
    std::string m_sSMatrixError;
    std::string m_sSMatrixWarning;
    std::atomic<int> m_bSound{1};
    CUmxLibError m_Status;
    CFieldIntegrated m_FieldIntegrated;
};
