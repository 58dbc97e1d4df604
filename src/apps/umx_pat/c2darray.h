// An array of emitters read from an emitter file and its far-field pattern
// over the azimuth: the complex pattern on a table of angles, the normalised
// amplitude and phase, and the directivity KND with Kip (the ratio to the
// directivity of the same places with unit, in-phase, isotropic emitters) or,
// for a large array, the emitted power.
//
// Every result goes to an error flag and text; nothing is thrown. Formulas go
// through the expression evaluator: a thread that computes patterns makes its
// own evaluator context first, as the angle unit (radians, set here) is
// process-wide and the variable f per context.
#pragma once

#include "cizl.h"
#include "patternprogress.h"

#include <cstdio>
#include <string>
#include <vector>

class c2DArray
{
public:
    c2DArray();
    virtual ~c2DArray();
    c2DArray(const c2DArray &) = delete;
    c2DArray &operator=(const c2DArray &) = delete;

    void Reset();
    void AllocTables();
    void AllocEmitters(int count);
    void Load(const char *name);
    void ReadEmitterFile();
    void WriteEmitterFile(const char *name);

    // The array factor at the angle f (radians), and the same for unit
    // amplitudes, zero phases and no element patterns.
    double ArrayFactorRe(double f) const;
    double ArrayFactorIm(double f) const;
    double UniformFactorRe(double f) const;
    double UniformFactorIm(double f) const;

    void Calculate();
    void CalcPattern();
    void CalcToFile(const char *input, const char *outBase);
    // Names the pattern table "<outBase><bUseSectors>" and writes it.
    void SetOutputAndWrite(const char *outBase);
    // Angles in radians.
    void CalcForDocument(double a, double b);
    void WritePatternFile();

    // The cache of a large array: 1 when the rows file beside the emitter
    // file and its stamp still belong to the file as read.
    int CheckCache();
    void ReadTempPattern();
    void WriteCache();
    void WriteCacheIfDue();

    // Points "angle amplitude" (degrees) of a required pattern; the array
    // becomes nEmitters emitters at the origin with that angle table.
    void ReadRequiredPattern(const char *name, int emitterCount);
    // The pattern over the required angles beside the required amplitudes.
    void WriteDeviationFile(const char *name);
    double GetRequired(int i) const;

    // The source's emitters each moved by a random amount within the bounds
    // (amplitude in per cent of its own, phase in degrees, places in mm),
    // written to the destination.
    void MakeDeviation(const char *source, const char *destination, double dXmm, double dYmm,
                       double dAmplitudePercent, double dFazaDegree);

    void SetEmitter(int i, double xMm, double yMm, double amplitude, double fazaDegree);
    void GetEmitter(int i, double *xMm, double *yMm, double *amplitude, double *fazaDegree);
    // Emitter i's sector and formula from the other array.
    void CopyEmitters(const c2DArray *other, int i);

    int IsError() const { return bError; }
    const char *GetError() const { return szError.c_str(); }
    int GetAngleCount() const { return nAngles; }
    double GetAngle(int i) const;
    double GetAmplitude(int i) const;
    double GetPhase(int i) const;
    double GetKND() const { return bError ? 0 : dKND; }
    double GetKNDdB() const;
    double GetKip() const { return bError ? 0 : dKip; }
    double GetNorm() const { return dNorm; }
    int IsLargeArray() const { return nEmitters > nLargeArray; }
    int GetEmitterCount() const { return bError ? 0 : nEmitters; }
    const cIzl *GetEmitterRecord(int i) const;
    const char *GetExpression() const { return szExpression.c_str(); }
    void SetExpression(const char *text);
    double GetFrequencyGHz() const { return dFrequency / 1e9; }
    void SetFrequencyGHz(double value) { dFrequency = value * 1e9; }
    const char *GetOutputFile() const { return szOutputFile.c_str(); }
    int GetRowCount() const { return nRows; }
    void SetUseSectors(int use) { bUseSectors = use; }
    // The work done on the pattern being computed is published there (null:
    // nowhere): the rows of its table, then the steps of its statistics.
    void SetProgress(PatternProgress *progress) { pProgress = progress; }
    // Points of the pattern table; takes effect with the next AllocTables.
    void SetAngleCount(int count) { nAngles = count; }

private:
    void SetErrorText(const std::string &text);
    // The stamp line of the cache for the emitter file as it is now; empty
    // when the file's status cannot be read.
    std::string CacheStampText() const;
    // Frequency, count, the expression with `expressionEnd` and the emitter
    // lines, each failure with its text.
    void PutEmitterText(FILE *file, const char *name, const char *expressionEnd);
    // A file written whole; null with the error set for an empty name, no
    // data to write (haveData false) or a failed open.
    FILE *OpenOutput(const char *name, bool haveData);
    bool IsFinal() const { return nEmitters > nLargeArray && bFinal; }
    bool HasTables() const;
    // The element pattern with its amplitude; the sector test first.
    double ElementValue(const cIzl &emitter, double f) const;
    // Uniform: unit amplitudes, zero phases, no element patterns.
    void Factor(double f, bool uniform, double &re, double &im) const;
    // The common element pattern G at f: 1 for "1.", else the expression
    // evaluated with f set; false with the error set when it fails.
    bool ArrayExpression(double f, bool setByText, double &value);
    // The angle steps over the full turn that the statistics take, and the
    // step; the rows of work the statistics still need (none once done).
    int StatisticsSteps(double &step) const;
    int StatisticsWork() const;
    // The work done so far on this pattern, out of its table rows and the
    // statistics still due.
    void ReportWork(int done);

    int bUseSectors = 1;
    int nRows = 0;
    int bFinal = 0;
    int nFineSteps = 1000;
    std::string szExpression;
    double dKND;
    double dKip;
    int bStatsDone = 0;
    std::string szTempFile;
    std::string szInputFile;
    std::string szOutputFile;
    std::string szError = "No Error";
    double dNorm = -1;
    int nLargeArray = 400;
    int nAngles = 400;
    std::vector<double> pdAngle;
    std::vector<double> pdAmplitude;
    std::vector<double> pdRequired;
    std::vector<double> pdPhase;
    double dFrequency = 0;
    int bError = 0;
    int nEmitters = 0;
    std::vector<cIzl> pEmitters;
    PatternProgress *pProgress = nullptr;
};

// a + b * (2 * r / RAND_MAX - 1) with r from rand(), in double.
double RandomInRange(double a, double b);
