// Rectangular waveguide cross-sections (EIA / IEC with their own bands,
// GOST 20900-75 with bands calculated from the cutoff) and microstrip
// substrates, one table per interface language with the same numbers and
// row order, so a choice value is a row index in either language.
#pragma once

#include "samplerecords.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tpl::samples {

struct WaveguideStandard
{
    QString name;
    QString family;
    double a = 0.0;  // mm, broad wall
    double b = 0.0;  // mm
    double fLow = 0.0;  // GHz
    double fHigh = 0.0;
    bool standardBand = false;  // clear: band calculated as 1.25 .. 1.9 fc

    double cutoffH10() const;
};

struct Substrate
{
    QString name;
    double eps = 1.0;
    double h = 0.0;  // mm
    QString note;
};

const QList<WaveguideStandard> &waveguideStandards();
// The WR-90 row.
int defaultStandard();
// The standard-band row whose band holds f (nearest centre on a log
// scale), else one whose single-mode window 1.1 .. 1.95 fc holds it, else
// the default.
int pickStandard(double f);
QStringList standardChoices();

const QList<Substrate> &substrates();
QStringList substrateChoices();

// The "std" choice of a waveguide sample, at the WR-90 row with its hint,
// or at `index` without one.
Param standardParam();
Param standardParam(int index);

} // namespace tpl::samples
