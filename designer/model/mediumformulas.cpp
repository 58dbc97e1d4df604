#include "mediumformulas.h"

#include <cmath>

namespace tpl {

namespace {

// Plasma frequency in Hz per square root of N in m^-3.
constexpr double kPlasmaHz = 8.9788;
// Cyclotron frequency in Hz per tesla.
constexpr double kCyclotronHz = 2.79925e10;

} // namespace

double plasmaFrequencyGhz(double density)
{
    return std::sqrt(density) * kPlasmaHz / 1e9;
}

double cyclotronFrequencyGhz(double tesla)
{
    return kCyclotronHz * tesla / 1e9;
}

double plasmaDensity(double ghz)
{
    const double root = ghz * 1e9 / kPlasmaHz;
    return root * root;
}

double cyclotronField(double ghz)
{
    return ghz * 1e9 / kCyclotronHz;
}

XModeCutoffs xModeCutoffs(double plasmaGhz, double cyclotronGhz)
{
    const double half = std::abs(cyclotronGhz) / 2;
    const double x = std::sqrt(plasmaGhz * plasmaGhz + half * half);
    return {x - half, x + half};
}

} // namespace tpl
