// The nine waveguide samples: their builders (values already completed and
// clamped by build()) and their registry entries, appended in the
// library's order by addWaveguides.
#pragma once

#include "samplerecords.h"

namespace tpl::samples {

Build buildWgSection(const Values &values);
Build buildWgIris(const Values &values);
Build buildWgPost(const Values &values);
Build buildWgWindow(const Values &values);
Build buildWgFilter(const Values &values);
Build buildWgStep(const Values &values);
Build buildWgBend(const Values &values);
Build buildWgTee(const Values &values);
Build buildWgLoad(const Values &values);

// Registry entries with their texts in the current language.
Sample wgSectionSample();
Sample wgIrisSample();
Sample wgPostSample();
Sample wgWindowSample();
Sample wgFilterSample();
Sample wgStepSample();
Sample wgBendSample();
Sample wgTeeSample();
Sample wgLoadSample();

// wg_section, wg_iris, wg_post, wg_step, wg_bend, wg_tee, wg_filter,
// wg_window, wg_load.
void addWaveguides(QList<Sample> &samples);

} // namespace tpl::samples
