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

// Cut-offs of the wave across a magnetised plasma (X mode), GHz, from the
// plasma and the cyclotron frequency (its sign does not matter).
struct XModeCutoffs
{
    double left = 0.0;  // f_L
    double right = 0.0; // f_R
};
XModeCutoffs xModeCutoffs(double plasmaGhz, double cyclotronGhz);

} // namespace tpl
