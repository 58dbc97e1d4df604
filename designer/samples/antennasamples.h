// The five antenna samples: their builders (values already completed and
// clamped by build()) and their registry entries, appended in the
// library's order by addAntennas.
#pragma once

#include "samplerecords.h"

namespace tpl::samples {

Build buildAntOpenWg(const Values &values);
Build buildAntHorn(const Values &values);
Build buildAntLensHorn(const Values &values);
Build buildAntReflector(const Values &values);
Build buildAntArray(const Values &values);

// Registry entries with their texts in the current language.
Sample antOpenWgSample();
Sample antHornSample();
Sample antLensHornSample();
Sample antReflectorSample();
Sample antArraySample();

// ant_open_wg, ant_horn, ant_lens_horn, ant_reflector, ant_array.
void addAntennas(QList<Sample> &samples);

} // namespace tpl::samples
