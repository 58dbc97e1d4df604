#pragma once

#include <QList>
#include <QString>

// The frequency list of the Calculation section, computed without widgets.

// More frequencies than one task file may hold.
constexpr int kMaxTaskFrequencies = 99;
// Past this many the range is not planned at all: the list, the task text
// and the preview of a range that large would stall the wizard.
constexpr int kMaxPlannedFrequencies = 10000;

// How many values frequencyRange gives, counted without building them; one
// for an empty range or a step of 0 or less. Saturates far above
// kMaxPlannedFrequencies instead of overflowing.
qint64 frequencyRangeCount(double from, double to, double step);

// From + i x Step for i = 0, 1, ... while the value stays within To plus
// half a step, so To itself is not lost to rounding. Only From for a step
// of 0 or less or From above To.
QList<double> frequencyRange(double from, double to, double step);

// The smallest step on a 1 MHz grid for which frequencyRange(from, to, step)
// holds at most kMaxTaskFrequencies values.
double suggestFrequencyStep(double from, double to);

// True when the list is what frequencyRange makes of its first value, its
// last and the even step between them (to 1 Hz), so From, To and Step can
// stand for it. A list in another order or with uneven steps is not.
bool isFrequencyRange(const QList<double> &frequencies);

// "8; 6.3; 10": each value as the task file writes it.
QString frequencyListText(const QList<double> &frequencies);
