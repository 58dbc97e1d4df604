/*
 * Estimates the phasor of a sampled sine and smooths the sample times it depends on.
 * AddSamplePhasor solves one pair of samples, and IncidentPhasor averages the pairs of a window
 * for one input, such as the one FindExcitedInput picks. Separately, CStepTimeLine::Add gathers
 * running sums from rows; StepLineTimes fits the line from them, so it must come after the last
 * Add.
 */
#include "umxincidentwave.h"

#include <cmath>

namespace {

const double kTwoPi = 6.283185307178;
const double kPi = 3.141592653589;

bool IsFinite(double v)
{
    return !std::isnan(v) && std::fabs(v) <= 1.7976931348623157e308;
}

}  // namespace

int AddSamplePhasor(SmtComplex &sum, double y1, double t1, double y2, double t2, double frequency)
{
    if (std::fabs(y1) < kSignalZero && std::fabs(y2) < kSignalZero)
        return 1;
    const double w = kTwoPi * frequency;
    const double s1 = std::sin(w * t1), c1 = std::cos(w * t1);
    const double s2 = std::sin(w * t2), c2 = std::cos(w * t2);
    // Putting both samples into y = a sin(w t + phi) gives tan(phi) = -n / d. With w t1 = 0, y1 =
    // 0, w t2 = pi/2 and y2 = 1: n = 0, d = 1, phi = 0 and a = y2 / sb = 1.
    const double n = s1 * y2 - s2 * y1;
    const double d = c1 * y2 - y1 * c2;
    // Both vanish when the samples leave the phase open, as with opposite values exactly half a
    // period apart.
    if (std::fabs(n) < kSignalZero && std::fabs(d) < kSignalZero)
        return 0;
    if (std::fabs(n) >= kSignalZero && std::fabs(d) <= std::fabs(n) && std::fabs(d) < 1.1754943508222875e-38)
        return 0;
    double phi = std::atan(-n / d);
    const double sa = std::sin(w * t1 + phi), sb = std::sin(w * t2 + phi);
    double a;
    if (std::fabs(sa) < kSignalZero) {
        if (std::fabs(sb) < kSignalZero)
            return 0;
        a = y2 / sb;
    } else {
        // Dividing by the larger sine keeps the rounding error of the amplitude small.
        a = std::fabs(sa) > std::fabs(sb) ? y1 / sa : y2 / sb;
    }
    // atan fixes the phase only up to half a turn; a negative amplitude means the other half.
    if (a < 0) {
        a = -a;
        phi -= kPi;
    }
    sum.re += a * std::cos(phi);
    sum.im += a * std::sin(phi);
    return 1;
}

bool HasExcitedSample(const double *samples, int nPoint, int nInput, int k)
{
    for (int i = 0; i < nPoint; ++i) {
        if (std::fabs(samples[2 * (static_cast<size_t>(i) * nInput + k)]) > kSignalZero)
            return true;
    }
    return false;
}

sExcitedInput FindExcitedInput(const double *samples, int nPoint, int nInput)
{
    sExcitedInput found;
    for (int k = 0; k < nInput; ++k) {
        if (!HasExcitedSample(samples, nPoint, nInput, k))
            continue;
        if (found.first >= 0) {
            found.several = true;
            return found;
        }
        found.first = k;
    }
    return found;
}

sIncidentPhasor IncidentPhasor(const double *samples, int nPoint, int nInput, int e, const double *times,
                               double frequency)
{
    sIncidentPhasor incident;
    SmtComplex &p = incident.phasor;
    for (int i = 0; nPoint >= 2 && i + 1 < nPoint; ++i) {
        const double y1 = samples[2 * (static_cast<size_t>(i) * nInput + e)];
        const double y2 = samples[2 * (static_cast<size_t>(i + 1) * nInput + e)];
        incident.usable += AddSamplePhasor(p, y1, times[i], y2, times[i + 1], frequency);
    }
    if (incident.usable > 0) {
        p.re /= incident.usable;
        p.im /= incident.usable;
    }
    // A NaN sum compares false here and so counts as found; MakeSMatrix reports it through its own
    // check of the finished column.
    incident.found = !(nPoint < 2 || incident.usable == 0 || p.re * p.re + p.im * p.im <= 1e-24);
    return incident;
}

void CStepTimeLine::Add(int nT, double t)
{
    ++m_nRows;
    // dn must be taken before the mean moves, while the products below use the means after it.
    // Rows (0, 0) and (10, 1) give covariance 5, variance 50 and so a step of 0.1.
    const double dn = nT - m_dMeanN;
    m_dMeanN += dn / m_nRows;
    m_dMeanT += (t - m_dMeanT) / m_nRows;
    m_dCovariance += dn * (t - m_dMeanT);
    m_dVarianceN += dn * (nT - m_dMeanN);
}

bool CStepTimeLine::Fit()
{
    if (m_nRows < 2 || !(m_dVarianceN > 0))
        return false;
    m_dStep = m_dCovariance / m_dVarianceN;
    return m_dStep > 0 && IsFinite(m_dStep);
}

std::vector<double> StepLineTimes(CStepTimeLine &line, const int *steps, const double *printed, int nPoint)
{
    std::vector<double> times;
    if (!line.Fit())
        return times;
    for (int i = 0; i < nPoint; ++i) {
        // Written as a negated test so that a NaN is refused too. One row off the line drops the
        // fitted times of the whole window, so the two kinds of time are not mixed.
        if (!(std::fabs(printed[i] - line.TimeOf(steps[i])) <= 0.25 * line.Step()))
            return times;
    }
    times.resize(static_cast<size_t>(nPoint));
    for (int i = 0; i < nPoint; ++i)
        times[i] = line.TimeOf(steps[i]);
    return times;
}
