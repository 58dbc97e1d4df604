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

// Registry entries with their texts in the current language.
Sample msLineSample();
Sample msStubSample();
Sample msQwtSample();
Sample msLpfSample();
Sample msBranchlineSample();

// ms_line, ms_stub, ms_lpf, ms_branchline, ms_qwt, then addMicrostripMore.
void addMicrostrip(QList<Sample> &samples);
// The discontinuity, time-domain, patch and band-stop samples.
void addMicrostripMore(QList<Sample> &samples);

} // namespace tpl::samples
