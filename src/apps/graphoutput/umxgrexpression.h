// A formula curve: a text in braces in which [file] references stand for the
// samples of data files, evaluated sample by sample with the expression
// evaluator after each reference is replaced by a number.
#pragma once

#include "umxsmatrixfile.h"

#include <string>
#include <vector>

// 1: phase unwrapping by the pi threshold; 0: every rise counts as a wrap.
extern int g_phaseUnwrap;

// Overflow-safe |re + i im|.
double ComplexAbs(double re, double im);
// The angle of (re, im) moved into (-2 pi, 0].
double ComplexPhase(double re, double im);

class CUMXGrExpression
{
public:
    explicit CUMXGrExpression(const char *text);
    virtual ~CUMXGrExpression();
    CUMXGrExpression(const CUMXGrExpression &) = delete;
    CUMXGrExpression &operator=(const CUMXGrExpression &) = delete;

    // Null on success, else "Bad_Nvar_or_Bad_Bracket[]".
    const char *Parse();

    int FileCount() const { return m_nFiles; }
    const char *FileName(int i) const;
    // Where file i's samples go; null outside 0..n-1 or before Parse.
    int *CountSlot(int i);
    std::vector<double> *FrequencySlot(int i);
    std::vector<SmtComplex> *ValueSlot(int i);

    // All files have the same count and the same x values.
    int SameFrequencies() const;

    // Sets the evaluator's variable f to sample k's x value.
    void SetFrequency(int k) const;
    double Magnitude(int k) const;
    double LossDb(int k) const;
    double RealValue(int k) const;
    double Vswr(int k) const;
    double PhaseDeg(int k) const;
    double PhaseRad(int k) const;
    double UnwrappedPhase(int i, int k) const;
    // The phase of each sample by itself, in (-2 pi, 0] (in degrees: times
    // 180 / pi).
    double WrappedPhaseDeg(int k) const;
    double WrappedPhaseRad(int k) const;

    const std::string &Text() const { return m_sText; }
    const std::string &Part(int i) const { return m_Parts[static_cast<size_t>(i)]; }
    int PartCount() const { return static_cast<int>(m_Parts.size()); }

private:
    enum class Term { Magnitude, LossDb, RealValue, Vswr, PhaseDeg, PhaseRad, WrappedPhaseDeg, WrappedPhaseRad };
    bool HasSample(int k) const;
    double TermValue(Term term, int i, int k) const;
    double Evaluate(Term term, int k) const;

    std::vector<int> m_Counts;
    std::vector<std::vector<SmtComplex>> m_Values;
    std::vector<std::vector<double>> m_Xs;
    std::string m_sText;
    int m_nFiles = 0;
    bool m_bParsed = false;
    std::vector<std::string> m_Parts;
    std::vector<std::string> m_Names;
};
