// The CO2 saturation curve CO2SAT.

#include "eos/co2/co2sat.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

namespace {

using eos::co2::CO2SAT;
using eos::co2::CO2Saturation;

// Both floats are widened before the addition, so no rounding to single precision happens in the
// sum. The homogenization test below depends on this.
double kelvin(float t_C) { return double(t_C) + double(273.15f); }

// Initialisers run vapour density, liquid density, pressure, in g/cm3 and bar: the 20 C row
// further down reads 0.194202, 0.773387, 57.2905.
struct SampleCase {
    float t_C;
    double DV;
    double DL;
    double P;
};

TEST(Co2Sat, MatchesTheRoundedSamples) {
    // Two decimals for the densities, one for the pressure.
    constexpr SampleCase kCases[] = {
        {0.0f, 0.10, 0.93, 34.8},
        {20.0f, 0.19, 0.77, 57.3},
        {30.0f, 0.34, 0.60, 72.1},
    };
    for (const SampleCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        const CO2Saturation s = CO2SAT(kelvin(c.t_C));
        // The bounds are half a unit in the last quoted decimal, so a vapour density of 0.194
        // still matches 0.19.
        EXPECT_NEAR(s.DV, c.DV, 0.005);
        EXPECT_NEAR(s.DL, c.DL, 0.005);
        EXPECT_NEAR(s.P, c.P, 0.05);
    }
}

TEST(Co2Sat, AgreesWithSpanWagnerWithinOnePercent) {
    // Span & Wagner (1996), evaluated from the published coefficients: t, p_sat, rho',
    // rho''. Above 30 C the two equations part as their critical temperatures differ
    // (304.13 K there, 304.21 K here).
    constexpr SampleCase kCases[] = {
        {-50.0f, 0.0179248, 1.15456, 6.82342}, {-40.0f, 0.0261207, 1.11643, 10.0450},
        {-20.0f, 0.0516995, 1.03166, 19.6963}, {0.0f, 0.0976473, 0.927432, 34.8514},
        {10.0f, 0.135156, 0.861120, 45.0218},  {20.0f, 0.194202, 0.773387, 57.2905},
        {25.0f, 0.242732, 0.710502, 64.3424},  {30.0f, 0.345102, 0.593313, 72.1369},
    };
    for (const SampleCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        const CO2Saturation s = CO2SAT(kelvin(c.t_C));
        // Bounds scale with each value because the magnitudes differ widely: at -50 C the vapour
        // density may be off by 0.00018, the liquid by 0.0115.
        EXPECT_NEAR(s.P, c.P, 0.01 * c.P);
        EXPECT_NEAR(s.DL, c.DL, 0.01 * c.DL);
        EXPECT_NEAR(s.DV, c.DV, 0.01 * c.DV);
    }
}

TEST(Co2Sat, ApproachesTheCriticalPointFromBelow) {
    const double Tc = double(304.21f);
    const double rho_c = double(0.4660553f);
    // Gaps to the critical density from the previous, colder pass. The start value 1.0 only bounds
    // the first pass; after that both gaps must shrink strictly, so eps has to stay in falling
    // order.
    double gap_l = 1.0;
    double gap_v = 1.0;
    for (double eps : {1e-2, 1e-4, 1e-6, 1e-9, 1e-12}) {
        SCOPED_TRACE(testing::Message() << "1 - T/Tc = " << eps);
        const CO2Saturation s = CO2SAT(Tc * (1.0 - eps));
        EXPECT_GT(s.DL, rho_c);
        EXPECT_LT(s.DV, rho_c);
        EXPECT_LT(s.DL - rho_c, gap_l);
        EXPECT_LT(rho_c - s.DV, gap_v);
        EXPECT_LT(s.P, 73.825);
        gap_l = s.DL - rho_c;
        gap_v = rho_c - s.DV;
    }
    const CO2Saturation s = CO2SAT(Tc * (1.0 - 1e-12));
    // Near a critical point the density gap closes roughly as the cube root of 1 - T/Tc, about
    // 1e-4 for 1e-12, while pressure closes linearly. The densities therefore get the looser
    // bound.
    EXPECT_NEAR(s.DL, rho_c, 1e-4);
    EXPECT_NEAR(s.DV, rho_c, 1e-4);
    EXPECT_NEAR(s.P, double(73.825f), 1e-6);
}

TEST(Co2Sat, TakesTheCriticalTemperatureAndAboveAsTheCriticalPoint) {
    const double rho_c = double(0.4660553f);
    const CO2Saturation at = CO2SAT(double(304.21f));
    EXPECT_EQ(at.DV, rho_c);
    EXPECT_EQ(at.DL, rho_c);
    EXPECT_EQ(at.P, double(73.825f));
    for (double T : {305.0, 400.0, 1273.15}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        const CO2Saturation s = CO2SAT(T);
        EXPECT_EQ(s.DV, rho_c);
        EXPECT_EQ(s.DL, rho_c);
        // Only the densities stay fixed above Tc; the pressure follows this curve with y negative.
        // At 400 K, y = -0.2395 gives about 178 bar, but at 1273.15 K only about 0.007 bar, hence
        // the relative tolerance.
        const double y = double(304.21f) / T - 1.0;
        EXPECT_NEAR(s.P,
                    73.825 * std::exp(-6.884925 * y - 9.592426 * y * y + 13.679755 * y * y * y -
                                      8.605644 * y * y * y * y),
                    1e-5 * s.P);
    }
}

TEST(Co2Sat, HighestAcceptedHomogenizationTemperatureIsFinite) {
    // 31.06 C formed in double from the two single-precision values lies just above the
    // single-precision 304.21 (a float sum would land exactly on it).
    const double T = kelvin(31.06f);
    EXPECT_GT(T, double(304.21f));
    EXPECT_NEAR(T, 304.20999336, 1e-8);
    // Neighbouring floats near 304 lie about 3.05e-5 apart, so the small excess is rounded away in
    // single precision.
    EXPECT_EQ(31.06f + 273.15f, 304.21f);
    const CO2Saturation s = CO2SAT(T);
    EXPECT_TRUE(std::isfinite(s.DV));
    EXPECT_TRUE(std::isfinite(s.DL));
    EXPECT_TRUE(std::isfinite(s.P));
    EXPECT_EQ(s.DV, double(0.4660553f));
    EXPECT_EQ(s.DL, double(0.4660553f));
    // T exceeds Tc by less than 3.05e-5 K and the curve rises about 1.7 bar/K there, which keeps
    // the shift below 1e-4 bar.
    EXPECT_NEAR(s.P, 73.825, 1e-4);
}

TEST(Co2Sat, EndsInItsZeroKelvinStateAtAndBelowAbsoluteZero) {
    // x = 1: rho_c (1 - 1.7988929 - 0.7172828 + 1.7739244) and rho_c (1 + 1.9073793 +
    // 0.38225013 + 0.42897886); no vapour pressure.
    const double rho_c = double(0.4660553f);
    // The sums give about 0.1201 for the vapour and 1.7331 for the liquid.
    const double DV0 = rho_c * (1.0 - double(1.7988929f) - double(0.7172828f) + double(1.7739244f));
    const double DL0 =
        rho_c * (1.0 + double(1.9073793f) + double(0.38225013f) + double(0.42897886f));
    for (double T : {0.0, -1e-300, -3.05e-5, -26.85, -2700.0, -3.4e38, 1e-300, 1e-60}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        // Flags are sticky, so they are cleared for each T to tie a trap to its input. Underflow
        // and inexact are not tested.
        std::feclearexcept(FE_ALL_EXCEPT);
        const CO2Saturation s = CO2SAT(T);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
        EXPECT_NEAR(s.DV, DV0, 1e-12);
        EXPECT_NEAR(s.DL, DL0, 1e-12);
        EXPECT_EQ(s.P, 0.0);
    }
    // Just above 0 K the formula itself gives no vapour pressure either.
    EXPECT_EQ(CO2SAT(3.05e-5).P, 0.0);
    EXPECT_GT(CO2SAT(100.0).P, 0.0);
}

}  // namespace
