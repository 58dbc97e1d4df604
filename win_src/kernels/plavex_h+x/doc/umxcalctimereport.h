// The calculation-time report: where the time of a run went, step by step
// and phase by phase, with totals, the speed of the pure calculation and a
// description of the computer. Lines end with CR LF.
#pragma once

#include "umxruntiming.h"

#include <string>

// h:mm:ss.mmm of a time in seconds, rounded to the millisecond; hours are
// not limited and a negative time gets a leading '-'.
std::string FormatDuration(double seconds);
// The duration followed by the seconds with six decimals.
std::string FormatDurationSeconds(double seconds);
// One phase row; the share of the step is shown only for a positive total.
std::string FormatTimeRow(const char *label, double seconds, double stepTotal);
std::string MakeStepTimeReport(const sStepTiming &record, const char *separator);
// Host, processor and memory lines; "?" or 0.0 GB for what cannot be read.
std::string DescribeComputer();
std::string MakeCalcTimeReport(const sCalcTimeData &data);

// The report file beside the task: the task path without its extension,
// then ".timing_", "X_" or "H_" by the kernel ident, "linux64.txt".
std::string CalcTimeReportFileName(const std::string &taskPath, const std::string &kernelIdent);
// What WriteCalcTimeReport answers when the file could not be made at all.
constexpr int kCalcTimeReportNotOpened = -1;
// Writes the text whole: 0, kCalcTimeReportNotOpened, or the error number
// of the write that failed, which leaves no report cut short under the name.
int WriteCalcTimeReport(const std::string &fileName, const std::string &text);
