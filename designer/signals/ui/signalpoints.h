#pragma once

// Points of a custom-table waveform: sampling a built-in waveform into rows
// and finding the waveform a .sig file was written from.

#include "tplsignal.h"

#include <QList>
#include <QPointF>
#include <QString>

// Rows a sampled waveform gets at least and at most.
constexpr int kMinWaveformRows = 400;
constexpr int kMaxWaveformRows = 50000;

struct WaveformTable
{
    QList<QPointF> points;  // rows + 1 points, times rounded to 1e-6 ns
    double rowsNeeded = 0;  // 20 a period of the top frequency; may exceed the rows taken
};

// The waveform over its time span (from 0 at the earliest), 20 rows a period
// of its band's top frequency, between 400 and 50000 rows.
WaveformTable waveformTable(const tpl::Signal &signal);

// The waveform of the service line, when that line stands above the first
// line of data; false for a file written elsewhere.
bool findSigServiceLine(const QString &text, tpl::Signal *out);

// Which lines of a file were not two numbers, for a message.
QString skippedLinesText(const QList<int> &lines);
