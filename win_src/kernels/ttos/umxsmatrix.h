// One column of the scattering matrix from a port-signal file: the phasor of
// every port's outgoing wave over the incident phasor of the excited port,
// estimated from the samples of a time window at one frequency.
#pragma once

#include "umxsmatrixfile.h"

#include <string>
#include <vector>

class CUmxSMatrix
{
public:
    CUmxSMatrix();
    virtual ~CUmxSMatrix();
    CUmxSMatrix(const CUmxSMatrix &) = delete;
    CUmxSMatrix &operator=(const CUmxSMatrix &) = delete;

    void Clear();

    void LoadTFile(const char *tFileName, double tMin, double tMax);
    void Load();
    int ReadnPoint();
    int ReadnInput();
    void AllocSignals();
    void AllocSignalsChecked();
    void ReadSignals();
    void ReadSignalLine(int position, const char *row);
    int ReadValue(int position, const char *text);
    double ReadTime(const char *row);
    int SkipBlanks(const char *text) const;
    int SkipWord(const char *text) const;

    void AllocS();
    int AddPhasor(SmtComplex &sum, double y1, double t1, double y2, double t2) const;
    void TtoSOne(int k);
    void TtoSOneChecked(int k);
    void TtoS();
    void SetnLineInSMatrix();
    int IsInputExcite(int k);
    void MakeSMatrix();

    void Save();
    void SaveChecked();
    void SaveTo(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void SaveAtFrequency(const char *sFileName, double frequency);

    void SetError(const char *format, ...) __attribute__((format(printf, 2, 3)));
    int IsError() const { return nError; }
    const char *GetError() const { return sError.c_str(); }
    const char *GetWarning() const { return sWarning.c_str(); }

    int GetnInput() const { return nInput; }
    int GetnPoint() const { return nPoint; }
    int GetExcitedInput() const { return nLineInSMatrix; }
    double GetFreq() const { return FREQ; }
    // Element k of the column; null before the column is made.
    const SmtComplex *GetS() const { return pdS; }
    // The times as the .t prints them.
    const double *GetTime() const { return pdTime; }
    // Up of input k at sample i is [2 (i nInput + k)], Uo the next value.
    const double *GetSignals() const { return pdTsignal; }

private:
    void FreeArrays();
    void FreeS();
    bool WindowHolds(double t) const { return Tmin <= t && t <= Tmax; }
    // False, with the error set under the caller's name, when the column or
    // the signals are missing.
    bool CheckArrays(const char *caller);
    // The sample times of the phasor estimates: from the step numbers
    // where the rows allow, else as printed.
    const double *PhasorTimes() const;

    int nLineInSMatrix = -1;
    std::string SFileName;
    SmtComplex *pdS = nullptr;
    double *pdTsignal = nullptr;
    double *pdTime = nullptr;
    std::string sError;
    std::string sWarning;
    std::string TFileName;
    double Tmin = 0;
    double Tmax = 0;
    double FREQ = 0;
    int nError = 0;
    int nInput = 0;
    int nPoint = 0;
    // Sample times from the step numbers; empty: the printed times serve.
    std::vector<double> m_PhasorTimes;
};

// The lines of a port-signal file (.t), as every reader of it sees them: at
// most 9999 characters a line; the frequency header; sample rows, which
// begin with a blank and hold nT, t, then block number, Up and Uo per port.
constexpr int kSignalLineBuffer = 10000;
constexpr char kSignalFreqHeader[] = "#UMX_GROTS_Freq ";
constexpr int kSignalFreqHeaderLength = 16;

bool IsDataRow(const char *line);

// Number of words (runs of characters other than blank and tab) up to the
// end of the line.
int CountColumns(const char *text);

// Lengths of the run of blanks, tabs and line feeds, and of the word, that
// start at text.
int SkipSignalBlanks(const char *text);
int SkipSignalWord(const char *text);

// Where column group `group` (from 0) of a sample row starts: past nT, t and
// `group` groups of three columns.
const char *FindPortGroup(const char *row, int group);
