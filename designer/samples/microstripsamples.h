// The fourteen microstrip samples, all on the planar model: their builders
// (values already completed and clamped by build()) and their registry
// entries, appended in the library's order by addMicrostrip.
#pragma once

#include "samplerecords.h"

namespace tpl::samples {

Build buildMsLine(const Values &values);
Build buildMsStub(const Values &values);
Build buildMsQwt(const Values &values);
Build buildMsLpf(const Values &values);
Build buildMsBranchline(const Values &values);
Build buildMsBend(const Values &values);
Build buildMsTee(const Values &values);
Build buildMsLoad(const Values &values);
Build buildMsOpenEnd(const Values &values);
Build buildMsTdr(const Values &values);
Build buildMsDelay(const Values &values);
Build buildMsTaper(const Values &values);
Build buildMsPatch(const Values &values);
Build buildMsBsf(const Values &values);

// The phase of S11 in degrees, in (-360, 0], of an ideal open end a line
// of this many guide wavelengths away: -2 beta L with the remainder taking
// the sign of the dividend.
double openEndPhase(double lengthInWavelengths);

// Registry entries with their texts in the current language.
Sample msLineSample();
Sample msStubSample();
Sample msQwtSample();
Sample msLpfSample();
Sample msBranchlineSample();
Sample msBendSample();
Sample msTeeSample();
Sample msLoadSample();
Sample msOpenEndSample();
Sample msTdrSample();
Sample msDelaySample();
Sample msTaperSample();
Sample msPatchSample();
Sample msBsfSample();

// ms_line, ms_stub, ms_lpf, ms_branchline, ms_qwt, then addMicrostripMore.
void addMicrostrip(QList<Sample> &samples);
// ms_bend, ms_tee, ms_load, ms_openend, ms_tdr, ms_delay, ms_taper,
// ms_patch, ms_bsf.
void addMicrostripMore(QList<Sample> &samples);

} // namespace tpl::samples
