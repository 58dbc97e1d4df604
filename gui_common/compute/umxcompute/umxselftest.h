#pragma once

// Proof that a card reproduces the processor's grid update bit for bit, its
// speed against the processor, and a plain-text report of a whole check.

#include "umxinventory.h"

namespace umxcompute {

SelfTestResult runGpuTest(int card, bool measureSpeed);
QVector<SelfTestResult> runSelfTests(const QVector<Device>& devices);
CheckReport selfTest(bool measureSpeed);
QString diagnosisReport(const CheckReport& report);

// The kernel source the card compiles.
const char* selfTestProgramSource();

} // namespace umxcompute
