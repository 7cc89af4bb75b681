// The classic water-NaCl liquid on its vapour curve: vapour pressure and density.

#include "eos/h2o_nacl/liquid_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "eos/h2o_nacl/least_squares.h"

namespace {

using eos::h2o_nacl::Basis;

struct PressureCase {
    float TH;
    double p_bar;  // IAPWS-95 saturation pressure of water
};

TEST(HalHomogenizationPressure, PureWaterFollowsTheSteamTables) {
    // Th <= 100: the pure-water formula; above: the equivalent-temperature formula at m = 0.
    constexpr PressureCase cases[] = {
        {50.0f, 0.123519}, {100.0f, 1.01418}, {150.0f, 4.76165}, {200.0f, 15.5493},
        {250.0f, 39.7617}, {300.0f, 85.8790}, {350.0f, 165.294}, {370.0f, 210.436},
    };
    for (const PressureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Th = " << c.TH);
        std::optional<float> Ph =
            eos::h2o_nacl::homogenization_pressure(c.TH, c.TH + 273.15f, 0.0f);
        ASSERT_TRUE(Ph.has_value());
        EXPECT_NEAR(*Ph, c.p_bar, 0.005 * c.p_bar);
    }
}

TEST(HalHomogenizationPressure, AtOrBelowHundredItIsPureWatersWhateverTheSalinity) {
    for (float TH : {25.0f, 100.0f}) {
        SCOPED_TRACE(testing::Message() << "Th = " << TH);
        std::optional<float> fresh = eos::h2o_nacl::homogenization_pressure(TH, TH + 273.15f, 0.0f);
        std::optional<float> brine = eos::h2o_nacl::homogenization_pressure(TH, TH + 273.15f, 4.0f);
        ASSERT_TRUE(fresh && brine);
        EXPECT_EQ(*fresh, *brine);
    }
    EXPECT_NEAR(*eos::h2o_nacl::homogenization_pressure(100.0f, 373.15f, 0.0f), 1.013, 0.0005);
}

TEST(HalHomogenizationPressure, SaltLowersTheVapourPressureAboveHundred) {
    float fresh = *eos::h2o_nacl::homogenization_pressure(250.0f, 523.15f, 0.0f);
    float brine = *eos::h2o_nacl::homogenization_pressure(250.0f, 523.15f, 4.0f);
    EXPECT_LT(brine, fresh);
    EXPECT_GT(brine, 0.8f * fresh);
}

TEST(HalHomogenizationPressure, HasNoValueBeyondTheCriticalTemperatureOfTheFit) {
    // 374 C is 647.15 K, below the 647.27 K of the fit; 380 C is above.
    EXPECT_TRUE(eos::h2o_nacl::homogenization_pressure(374.0f, 374.0f + 273.15f, 0.0f));
    EXPECT_FALSE(eos::h2o_nacl::homogenization_pressure(380.0f, 380.0f + 273.15f, 0.0f));
    EXPECT_FALSE(eos::h2o_nacl::homogenization_pressure(1350.0f, 1350.0f + 273.15f, 2.0f));
    // Salt lowers the equivalent water temperature: at 5 molal 380 C is still below it.
    EXPECT_TRUE(eos::h2o_nacl::homogenization_pressure(380.0f, 380.0f + 273.15f, 5.0f));
}

TEST(HalHomogenizationPressure, HasNoValueAtOrBelowAbsoluteZero) {
    EXPECT_FALSE(eos::h2o_nacl::homogenization_pressure(-300.0f, -300.0f + 273.15f, 0.0f));
    EXPECT_TRUE(eos::h2o_nacl::homogenization_pressure(-20.0f, -20.0f + 273.15f, 0.0f));
}

struct DensityCase {
    float TH;
    double rho;  // IAPWS-95 density of saturated liquid water
    double tol;
};

TEST(HalLiquidDensity, PureWaterAtLowTemperatureFollowsTheSteamTables) {
    constexpr DensityCase cases[] = {
        {0.01f, 0.999793, 5e-4},
        {25.0f, 0.997003, 5e-4},
        {50.0f, 0.987996, 5e-4},
        {100.0f, 0.958349, 3e-3},  // extrapolated from 75 C
    };
    for (const DensityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Th = " << c.TH);
        EXPECT_NEAR(eos::h2o_nacl::liquid_density(c.TH, 0.0f), c.rho, c.tol);
    }
}

TEST(HalLiquidDensity, SaltMakesTheLiquidDenser) {
    for (float TH : {50.0f, 100.0f, 150.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "Th = " << TH);
        float previous = eos::h2o_nacl::liquid_density(TH, 0.5f);
        for (float m : {1.0f, 2.0f, 4.0f, 6.0f}) {
            float rho = eos::h2o_nacl::liquid_density(TH, m);
            EXPECT_GT(rho, previous);
            previous = rho;
        }
    }
}

// Density of the liquid on its liquid-vapour curve at molality 0.5 i, A + B Th + C Th^2,
// the coefficients of the density fit above 100 C.
struct LiquidRow {
    float A, B, C;
};
constexpr LiquidRow kLiquidRows[] = {
    {1.0059f, 3.18E-5f, -3.099E-6f},  {1.0312f, -7.43E-5f, -2.661E-6f},
    {1.049f, -1.028E-4f, -2.413E-6f}, {1.077f, -2.769E-4f, -1.888E-6f},
    {1.099f, -3.602E-4f, -1.601E-6f}, {1.117f, -4.136E-4f, -1.378E-6f},
    {1.137f, -4.746E-4f, -1.174E-6f}, {1.155f, -5.106E-4f, -1.033E-6f},
    {1.168f, -5.084E-4f, -9.8E-7f},   {1.184f, -5.334E-4f, -8.87E-7f},
    {1.198f, -5.292E-4f, -8.58E-7f},  {1.213f, -5.428E-4f, -8.05E-7f},
    {1.225f, -5.242E-4f, -8.25E-7f},  {1.238f, -5.094E-4f, -8.43E-7f},
};

TEST(HalLiquidDensity, AboveHundredAtZeroMolalityIsTheFittedIntercept) {
    for (float TH : {100.5f, 150.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "Th = " << TH);
        float m[14], rho[14];
        for (int i = 0; i < 14; ++i) {
            m[i] = 0.5f * float(i + 1);
            rho[i] = (kLiquidRows[i].A + kLiquidRows[i].B * TH) + kLiquidRows[i].C * (TH * TH);
        }
        eos::h2o_nacl::Fit3<float> fit = eos::h2o_nacl::least_squares3(Basis::Molality, m, rho);
        EXPECT_EQ(eos::h2o_nacl::liquid_density(TH, 0.0f), fit.a);
    }
    // The intercept is not pure water's density (IAPWS-95: 0.712136 at 300 C).
    EXPECT_GT(std::fabs(eos::h2o_nacl::liquid_density(300.0f, 0.0f) - 0.712136f), 0.01f);
}

TEST(HalLiquidDensity, HundredExactlyTakesTheLowTemperatureBranch) {
    // The test is strictly above 100: at 100 the temperature fit of the low table holds,
    // just above it the molality fit of the liquid-curve table, a different curve.
    for (float m : {0.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "m = " << m);
        float at = eos::h2o_nacl::liquid_density(100.0f, m);
        float below = eos::h2o_nacl::liquid_density(99.99f, m);
        float above = eos::h2o_nacl::liquid_density(std::nextafter(100.0f, 200.0f), m);
        EXPECT_NEAR(at, below, 1e-5);
        EXPECT_GT(std::fabs(above - at), 1e-4);
    }
}

}  // namespace
