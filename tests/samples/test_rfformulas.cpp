// The design formulas of the samples against tabulated values, closed-form
// limits and their own inverses.
#include "rfformulas.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tpl::samples;

// In a 22.86 mm guide the lowest mode cuts off at 299.79 / (2 * 22.86) = 6.557 GHz, so 10 GHz
// propagates and 6 GHz does not.
TEST(RfFormulas, GuideWavelengthsAndTheirCutoff)
{
    EXPECT_DOUBLE_EQ(wavelength(10), 29.9792458);
    EXPECT_NEAR(guideWavelength(22.86, 10, 1), 39.707, 0.001);
    // An exact 0.0 marks a guide below cutoff. A filling of eps 2 lowers the cutoff to 6.557 /
    // sqrt(2) = 4.64 GHz, so the same 6 GHz has a guide wavelength on the next line.
    EXPECT_EQ(guideWavelength(22.86, 6, 1), 0.0);
    EXPECT_NEAR(guideWavelength(22.86, 6, 2), 55.666, 0.001);
}

TEST(RfFormulas, IrisWindowInvertsItsSusceptance)
{
    const double a = 22.86;
    for (double f : {8.5, 10.0, 12.0}) {
        for (double d : {2.0, 9.0, 15.0, 22.0}) {
            // The susceptance is negative for an inductive window, while irisWindow takes the
            // positive reactance, hence -1 / b. The round trip must return the starting opening d.
            const double b = irisSusceptance(a, d, f);
            EXPECT_LT(b, 0) << f << " " << d;
            EXPECT_NEAR(irisWindow(a, -1 / b, f), d, 1e-9) << f << " " << d;
        }
    }
    // A zero or negative reactance belongs to no inductive window, and the answer is then exactly
    // 0.
    EXPECT_EQ(irisWindow(a, 0, 10), 0.0);
    EXPECT_EQ(irisWindow(a, -2, 10), 0.0);
}

TEST(RfFormulas, PostReactanceFallsWithTheLogarithmOfTheDiameter)
{
    const double a = 22.86, f = 10;
    const double lg = guideWavelength(a, f, 1);
    const double thin = postReactance(a, 1, f), thick = postReactance(a, 4, f);
    EXPECT_GT(thin, thick);
    // Terms that do not depend on the diameter cancel in the difference, which leaves a / (2 lg) *
    // ln(4 / 1) = 22.86 / 79.41 * 1.386 = 0.399. This pins the slope of the logarithm without
    // fixing the constant part.
    EXPECT_NEAR(thin - thick, a / (2 * lg) * std::log(4.0), 1e-12);
    EXPECT_GT(thin, 0);
    EXPECT_DOUBLE_EQ(shuntReflection(0), 0.0);
    // The magnitude follows |x| / sqrt(x * x + 4), so 2 gives 0.7071 and the sign of the argument
    // has no effect.
    EXPECT_NEAR(shuntReflection(2), 2 / std::sqrt(8.0), 1e-15);
    EXPECT_DOUBLE_EQ(shuntReflection(-2), shuntReflection(2));
}

TEST(RfFormulas, SlabReflectionVanishesAtHalfAWaveAndPeaksAtAQuarter)
{
    const double f = 10, eps = 4;
    // The wavelength in the dielectric is 29.98 / 2 = 14.99 mm, so the half wave slab is 7.49 mm
    // thick and the quarter wave slab 3.75 mm. A first argument of 0 selects free space instead of
    // a guide.
    const double inside = wavelength(f) / std::sqrt(eps);
    EXPECT_EQ(std::abs(slabReflection(0, eps, 0, 0, f)), 0.0);
    EXPECT_LT(std::abs(slabReflection(22.86, 1, 0, 7, f)), 1e-15);
    EXPECT_LT(std::abs(slabReflection(0, eps, 0, inside / 2, f)), 1e-12);
    // The two faces add in phase at a quarter wave, giving (4 - 1) / (4 + 1) = 0.6.
    EXPECT_NEAR(std::abs(slabReflection(0, eps, 0, inside / 4, f)), (eps - 1) / (eps + 1), 1e-12);
    // In a guide the half wave is that of the filled guide.
    EXPECT_LT(std::abs(slabReflection(22.86, eps, 0, guideWavelength(22.86, f, eps) / 2, f)), 1e-12);
    // A lossy slab absorbs: no thickness cancels its reflection.
    EXPECT_GT(std::abs(slabReflection(0, eps, 1, inside / 2, f)), 0.01);
}

TEST(RfFormulas, MicrostripSynthesisAndAnalysisAgree)
{
    // The two strips lie on either side of a width-to-height ratio of 1, so both the narrow and
    // the wide form are checked against their inverses.
    const double narrow = microstripWidth(50, 9.8);
    EXPECT_NEAR(narrow, 0.9676, 5e-5);
    EXPECT_NEAR(microstripZ0(narrow, 9.8), 50, 1e-9);
    const double wide = microstripWidth(20, 4.4);
    EXPECT_NEAR(wide, 6.949, 5e-4);
    EXPECT_NEAR(microstripZ0(wide, 4.4), 20, 1e-9);
    // No narrow-strip term at u = 1, and u = 1 takes the logarithmic form.
    EXPECT_DOUBLE_EQ(microstripEpsEff(1, 4), 2.5 + 1.5 / std::sqrt(13.0));
    // At u = 1 the argument of the logarithm is 8 / u + u / 4 = 8.25.
    EXPECT_DOUBLE_EQ(microstripZ0(1, 4), 60 / std::sqrt(microstripEpsEff(1, 4)) * std::log(8.25));
    // An impedance equal to that of free space with eps 1 makes the plate width equal to the
    // spacing, here 2.
    EXPECT_DOUBLE_EQ(planarWidth(376.730313668, 1, 2), 2.0);
}

TEST(RfFormulas, BesselFunctionsMatchTheirTables)
{
    struct Case
    {
        // True selects besselY and false besselJ.
        bool second;
        int n;
        double x;
        double value;
    };
    const Case cases[] = {
        {false, 0, 1, 0.7651976865579666}, {false, 1, 2, 0.5767248077568734}, {false, 3, 10, 0.05837937930518666},
        {true, 0, 1, 0.08825696421567696},  {true, 1, 1, -0.7812128213002887}, {true, 0, 5, -0.3085176252490338},
        {true, 2, 3, -0.1604003934849237},
    };
    for (const Case &c : cases) {
        const double got = c.second ? besselY(c.n, c.x) : besselJ(c.n, c.x);
        EXPECT_NEAR(got, c.value, 1e-7) << (c.second ? "Y" : "J") << c.n << "(" << c.x << ")";
    }
    EXPECT_DOUBLE_EQ(besselJ(0, 0), 1.0);
    EXPECT_NEAR(besselJ(1, 0), 0, 1e-15);
    // The argument is the first zero of J0, where the error has to be absolute: a relative one has
    // no meaning at a value of zero.
    EXPECT_NEAR(besselJ(0, 2.404825557695773), 0, 1e-15);
}

TEST(RfFormulas, EchoWidthsReachTheirOpticalLimits)
{
    // A cylinder many wavelengths round sends back pi times its radius in
    // either polarisation.
    const double f = 30, radius = 10 * wavelength(f);
    for (bool eAlongAxis : {true, false})
        EXPECT_NEAR(cylinderEchoWidth(eAlongAxis, radius, f) / (M_PI * radius), 1, 0.05) << eAlongAxis;
    // A thin wire sees the field along it far more than across it.
    EXPECT_GT(cylinderEchoWidth(true, 0.1, 3), 100 * cylinderEchoWidth(false, 0.1, 3));

    const double k = 2 * M_PI / wavelength(10);
    // At 90 degrees the wave meets the strip broadside and the echo width is k * w * w with w =
    // 20, hence 400. At 0 degrees the strip is seen edge-on and the echo vanishes.
    EXPECT_NEAR(stripEchoWidth(20, 10, 90), k * 400, 1e-9);
    EXPECT_NEAR(stripEchoWidth(20, 10, 0), 0, 1e-12);
    EXPECT_DOUBLE_EQ(toDb(0.1), -20.0);
    // A zero amplitude would give minus infinity. The result stops at -240 dB instead, which is 20
    // * log10(1e-12).
    EXPECT_DOUBLE_EQ(toDb(0), -240.0);
}

TEST(RfFormulas, FilterPrototypes)
{
    // A filter of order n gives n + 2 values, because the source and load terminations stand at
    // the two ends.
    const QList<double> butterworth = butterworthG(3);
    const double flat[] = {1, 1, 2, 1, 1};
    ASSERT_EQ(butterworth.size(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(butterworth[k], flat[k], 1e-12) << k;

    const QList<double> odd = chebyshevG(3, 0.5);
    const double ripple[] = {1, 1.5963, 1.0967, 1.5963, 1};
    ASSERT_EQ(odd.size(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(odd[k], ripple[k], 5e-5) << k;
    const QList<double> even = chebyshevG(2, 0.5);
    ASSERT_EQ(even.size(), 4);
    // An even Chebyshev order needs a load different from the source, so the last value is 1.9841
    // where the odd order above ends in 1.
    EXPECT_NEAR(even[3], 1.9841, 5e-5);
    // Order 0 has no elements and leaves just the two terminations.
    EXPECT_EQ(butterworthG(0), (QList<double>{1, 1}));
}
