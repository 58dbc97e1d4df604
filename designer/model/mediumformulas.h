#pragma once

namespace tpl {

// Speed of light in mm x GHz (also mm/ns).
constexpr double kLightMmGhz = 299.792458;

// Plasma frequency of an electron density N (m^-3), GHz.
double plasmaFrequencyGhz(double density);
// The density whose plasma frequency is `ghz`, m^-3.
double plasmaDensity(double ghz);
// Electron cyclotron frequency in a field B (T), GHz; the sign of B is kept.
double cyclotronFrequencyGhz(double tesla);
// The field whose cyclotron frequency is `ghz`, T.
double cyclotronField(double ghz);

} // namespace tpl
