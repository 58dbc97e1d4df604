#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <utility>

namespace tpl {

struct Formula;

// Band of a waveform in GHz; valid is false when the waveform has none.
struct SignalBand
{
    double low = 0.0;
    double high = 0.0;
    bool valid = false;
};

// Sampling of a port's .sig file (times in ns).
struct SamplingPlan
{
    double kernelStep = 0.0;
    double sampleStep = 0.0;
    double start = 0.0;
    double end = 0.0;
    int pointCount = 0;
    bool coarsened = false;
    bool clipped = false;
};

// Excitation waveform of a port. The first twelve field names are also the
// keys of the .sig service line, so they must not be renamed.
struct Signal
{
    int kind = 0;           // 0..11, 11 = custom table
    double amp = 1.0;
    double start = 0.0;     // ns
    double dur = 40.0;      // ns
    double f1 = 3.0;        // GHz
    double f2 = 4.8;        // GHz
    int tones = 10;
    int periods = 1;
    double width = 0.2;     // ns
    double rise = 0.05;     // ns
    double fall = 0.05;     // ns
    QString expr;
    QList<QPointF> table;   // (t in ns, a)
    QList<double> freqTones; // GHz

    // (start, end) in ns.
    std::pair<double, double> timeSpan() const;
    // GHz; 0 for waveforms without a meaningful centre.
    double centreFrequency() const;
    // a(t) at the absolute time t (ns). `formula` is the waveform's compiled
    // formula (signalFormula), or null; only the formula kind looks at it.
    double valueAt(const Formula *formula, double t) const;
    // Largest |a(t)|, or |amp| where the waveform's scale is its amplitude.
    double peakAmplitude() const;
};

} // namespace tpl
