// The incident wave of a port-signal window as the single-frequency
// conversion finds it: which input is excited, and the phasor of its
// incident wave estimated from pairs of samples. The conversion stops a
// step's S-matrix on these verdicts; the designer's check of the S-matrix
// window asks the same functions of the rows a run will write.
#pragma once

#include "umxsmatrixfile.h"

#include <vector>

// Below this a sample counts as zero.
inline constexpr double kSignalZero = 2.2250738585072014e-307;

// Adds the phasor of a sine at `frequency` (Hz) through the samples (t1, y1)
// and (t2, y2) to sum; 1 when the pair was usable, 0 when it gives no
// phasor. Two zero samples are usable and add 0.
int AddSamplePhasor(SmtComplex &sum, double y1, double t1, double y2, double t2, double frequency);

// Samples of a window: Up of input k at sample i is samples[2 (i nInput + k)],
// Uo the value after it.

// Whether input k has an Up sample above zero.
bool HasExcitedSample(const double *samples, int nPoint, int nInput, int k);

// The excited input: the first one with an Up sample above zero; several
// when a second one has one too.
struct sExcitedInput
{
    int first = -1;
    bool several = false;
};
sExcitedInput FindExcitedInput(const double *samples, int nPoint, int nInput);

// The mean phasor of input e's incident wave over every usable pair of
// consecutive samples, at the sample times given. found is false where the
// conversion reports no incident wave: fewer than two samples, no usable
// pair, or |P|^2 at most 1e-24.
struct sIncidentPhasor
{
    SmtComplex phasor;
    int usable = 0;
    bool found = false;
};
sIncidentPhasor IncidentPhasor(const double *samples, int nPoint, int nInput, int e, const double *times,
                               double frequency);

// The straight line t = t0 + nT dT through the (nT, t) of a file's rows.
// The time column holds only the digits of its print format (7 by
// default), which late in a long run is a few per cent of a step; the
// conversion takes consecutive samples one step apart, so that error goes
// straight into the phasors. The kernel's times are the step number times
// one fixed step, and a least-squares line through every row recovers them
// to far better than the printed digits. Running means keep the sums exact
// enough over a million rows.
class CStepTimeLine
{
public:
    void Add(int nT, double t);
    // False when the rows do not make a line with a positive step.
    bool Fit();
    double Step() const { return m_dStep; }
    double TimeOf(int nT) const { return m_dMeanT + (nT - m_dMeanN) * m_dStep; }

private:
    long long m_nRows = 0;
    double m_dMeanN = 0;
    double m_dMeanT = 0;
    double m_dCovariance = 0;
    double m_dVarianceN = 0;
    double m_dStep = 0;
};

// The times the phasors take for the window's samples (step numbers and
// printed times), from the line through every row of the file: empty, so
// that the printed times serve, when the line does not fit or a printed
// time lies more than a quarter step off it (rows that are not one run of
// one step: joined files, a changed step).
std::vector<double> StepLineTimes(CStepTimeLine &line, const int *steps, const double *printed, int nPoint);
