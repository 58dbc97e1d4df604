#pragma once

#include "formula.h"
#include "tplsignal.h"

#include <QList>
#include <QString>

namespace tpl {

// Which fields of a Signal a waveform kind uses; the editors show these.
struct SignalTraits
{
    bool band = false;           // f1..f2 is a band
    bool tones = false;
    bool carrier = false;        // f1 is a carrier
    bool repetitionRate = false; // f1 is a repetition frequency
    bool periods = false;
    bool duration = false;       // uses dur
    bool tau = false;            // uses width
    bool edges = false;          // uses rise and fall
    bool formula = false;
    bool table = false;
};

// Time step of the explicit grid method for a square grid of step delta mm,
// in ns; 0 for a non-positive delta.
double kernelTimeStep(double delta);

SignalTraits signalKindTraits(int kind);

// A typical waveform of the kind, as the gallery pictures it and new ports
// start from. Kinds outside 0..11 keep the base values with the number.
Signal defaultSignal(int kind);
QString signalKindName(int kind);
QString signalKindDescription(int kind);

SignalBand signalBand(const Signal &signal);
QList<double> signalTones(const Signal &signal);

// The compiled a(t) of a formula waveform; for every other kind a formula
// that is not ok. Compile once, pass to every Signal::valueAt call.
Formula signalFormula(const Signal &signal);

// One line naming the waveform's parameters, in the current language.
QString signalSummary(const Signal &signal);

// "n word" with the word that fits n in the current language.
QString pluralText(int n, const QString &one, const QString &few, const QString &many);

// "n tones" and "n points" with the word that fits n.
QString toneCountText(int n);
QString pointCountText(int n);

// Empty for at most 99 tones, else why the rest is dropped.
QString toneLimitWarning(const QList<double> &tones);

// Tones that reach a .sig file and the post-processing.
constexpr int kMaxTones = 99;

} // namespace tpl
