// Molar volume and density of H2O-NaCl liquids, Driesner (2007), with IAPWS-95 water.

#include "eos/h2o_nacl/driesner2007.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "eos/h2o_nacl/composition.h"
#include "eos/h2o_nacl/driesner_heinrich2007.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

using namespace eos::h2o_nacl;
namespace helmholtz = eos::helmholtz;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Check values evaluated from the coefficients of the paper with IAPWS-95 water; NaN where
// none is printed, and D printed as "about 0" checked below half a unit of four decimals.
struct ScaledCase {
    double T;
    double P;
    double W;
    double n1;
    double n2;
    double D;
    double T_star;
    double T_star_tol;
    double rho;
};
constexpr ScaledCase kScaledCases[] = {
    {20.0, 1.01325, 5.0, kNone, kNone, kNone, 18.844, 0.0005, 1.03421},
    {20.0, 1.01325, 10.0, kNone, kNone, kNone, 25.274, 0.0005, 1.07107},
    {20.0, 1.01325, 20.0, kNone, kNone, kNone, 46.881, 0.0005, 1.14828},
    {25.0, 1.0, 10.0, 18.3897, 0.845609, -8.0695, 31.4604, 0.00005, 1.06916},
    {25.0, 1.0, 26.0, 52.8044, 0.649601, -2.2442, 66.8002, 0.00005, 1.19438},
    {100.0, 100.0, 10.0, 19.6002, 0.846204, -0.3606, 103.8600, 0.00005, 1.03153},
    {200.0, 100.0, 20.0, 41.6540, 0.719938, -0.0089, 185.6328, 0.00005, 1.02931},
    {300.0, 500.0, 20.0, 48.6480, 0.721816, 0.0, 265.1928, 0.00005, 0.95603},
    {400.0, 1000.0, 10.0, 26.5031, 0.850118, 0.0, 366.5504, 0.00005, 0.79540},
    {500.0, 1000.0, 30.0, 89.7790, 0.614744, 0.0, 397.1509, 0.00005, 0.87970},
    {600.0, 2000.0, 40.0, 159.3659, 0.531751, 0.0, 478.4162, 0.00005, 0.98671},
};

TEST(ScaledTemperature, MatchesCheckValues) {
    for (const ScaledCase& c : kScaledCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P << ", W = " << c.W);
        double x = mole_fraction(c.W);
        ScaledTemperature s = scaled_temperature(c.T, c.P, x);
        if (!std::isnan(c.n1)) {
            EXPECT_NEAR(s.n1, c.n1, 0.00005);
            EXPECT_NEAR(s.n2, c.n2, 0.0000005);
            EXPECT_NEAR(s.D, c.D, 0.00005);
        }
        EXPECT_NEAR(s.T_star, c.T_star, c.T_star_tol);
        std::optional<BrineVolume> v = molar_volume(c.T, c.P, x);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->T_star, s.T_star);
        EXPECT_FALSE(v->low_pressure_extrapolation);
        EXPECT_TRUE(v->in_range);
        EXPECT_NEAR(v->rho, c.rho, 0.000005);
        EXPECT_NEAR(v->rho * v->V, mean_molar_mass(x), 1e-13 * mean_molar_mass(x));
    }
}

TEST(MolarVolume, MatchesHandbookDensitiesAt20C) {
    struct Case {
        double W;
        double rho;
    };
    constexpr Case kCases[] = {{5.0, 1.0340}, {10.0, 1.0707}, {20.0, 1.1478}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "W = " << c.W);
        // The correlation's stated accuracy at low temperature: a few parts in 10^4.
        EXPECT_NEAR(molar_volume(20.0, 1.01325, mole_fraction(c.W))->rho, c.rho, 0.0005 * c.rho);
    }
}

TEST(MolarVolume, IsIapws95WaterWithoutSalt) {
    const helmholtz::Fluid& water = eos::water::iapws95();
    struct State {
        double T;
        double P;
    };
    constexpr State kStates[] = {{0.5, 1.0},      {25.0, 1.0},     {100.0, 100.0},  {300.0, 500.0},
                                 {370.0, 250.0},  {400.0, 300.0},  {500.0, 1000.0}, {700.0, 300.0},
                                 {800.0, 5000.0}, {1000.0, 2000.0}};
    for (const State& s : kStates) {
        SCOPED_TRACE(testing::Message() << "T = " << s.T << ", P = " << s.P);
        std::optional<BrineVolume> v = molar_volume(s.T, s.P, 0.0);
        ASSERT_TRUE(v.has_value());
        double rho_w = *helmholtz::density(water, s.T + 273.15, 0.1 * s.P, eos::Phase::liquid);
        EXPECT_EQ(v->T_star, s.T);
        EXPECT_FALSE(v->low_pressure_extrapolation);
        EXPECT_EQ(v->V, 1000.0 * kMolarMassH2O / rho_w);
        EXPECT_NEAR(v->rho, 0.001 * rho_w, 4e-16 * rho_w);
    }
}

TEST(MolarVolume, DensityRisesWithSalinity) {
    struct State {
        double T;
        double P;
        double x_max;
    };
    constexpr State kStates[] = {{25.0, 1.0, 0.1},     {100.0, 100.0, 0.1},  {300.0, 500.0, 0.2},
                                 {400.0, 1000.0, 0.3}, {600.0, 2000.0, 0.5}, {800.0, 5000.0, 0.8}};
    for (const State& s : kStates) {
        SCOPED_TRACE(testing::Message() << "T = " << s.T << ", P = " << s.P);
        double rho = molar_volume(s.T, s.P, 0.0)->rho;
        for (int k = 1; k <= 20; ++k) {
            double x = s.x_max * k / 20.0;
            double next = molar_volume(s.T, s.P, x)->rho;
            EXPECT_GT(next, rho) << "x = " << x;
            rho = next;
        }
    }
}

TEST(LowPressureExtrapolation, TakesOverAtTheBoilingPointOfWaterContinuously) {
    const helmholtz::Fluid& water = eos::water::iapws95();
    // Without salt T*_V = T, so eq. 17 starts exactly at the boiling point of water at P.
    for (double P : {0.5, 1.0, 100.0, 200.0}) {
        SCOPED_TRACE(testing::Message() << "P = " << P);
        double T_sat = helmholtz::saturation_at_pressure(water, 0.1 * P)->T - 273.15;
        const double dT = 1e-6;
        std::optional<BrineVolume> below = molar_volume(T_sat - dT, P, 0.0);
        std::optional<BrineVolume> above = molar_volume(T_sat + dT, P, 0.0);
        ASSERT_TRUE(below && above);
        EXPECT_FALSE(below->low_pressure_extrapolation);
        EXPECT_TRUE(above->low_pressure_extrapolation);
        // Apart by twice dT times the thermal expansion of the liquid, below 0.05 per K.
        EXPECT_NEAR(above->V, below->V, 1e-7 * below->V);
    }
    // Above the critical pressure of water there is no boiling point to extrapolate from.
    EXPECT_FALSE(molar_volume(500.0, 221.0, 0.1)->low_pressure_extrapolation);
    // Saturated brine at 100 C and 0.8 bar lies beyond it.
    std::optional<BrineVolume> brine = molar_volume(100.0, 0.8, mole_fraction(25.0));
    EXPECT_TRUE(brine->low_pressure_extrapolation);
    EXPECT_TRUE(brine->in_range);
}

TEST(HighTemperatureExtrapolation, HasNoValueForLiquidsBelowTheHighestVLHPressure) {
    const VLHMaximum top = vlh_maximum();
    struct Case {
        double T;
        double P;
        double x;
        bool has_value;
    };
    const Case kCases[] = {
        {700.0, 300.0, 0.6, false},  // hypersaline liquid there: eq. 18
        {top.T + 0.01, top.P - 0.01, 0.5, false},
        {700.0, top.P + 0.01, 0.6, true},  // above the pressure of the maximum
        {top.T - 0.01, 300.0, 0.5, true},  // below its temperature
        {700.0, 300.0, 1e-6, true},        // vapour: eq. 7
        {700.0, 300.0, 0.0, true},
        {700.0, 100.0, 1e-9, true},  // vapour saturated with halite is richer
        {900.0, 100.0, 0.6, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P << ", x = " << c.x);
        EXPECT_EQ(molar_volume(c.T, c.P, c.x).has_value(), c.has_value);
    }
}

TEST(MolarVolume, MarksStatesOutsideTheModelRange) {
    struct Case {
        double T;
        double P;
        double x;
        bool in_range;
    };
    constexpr Case kCases[] = {
        {500.0, 5000.0, 0.1, true},
        {500.0, 5000.1, 0.1, false},
        {1000.0, 1000.0, 0.1, true},
        {1000.1, 1000.0, 0.1, false},
        {-0.1, 100.0, 0.1, false},
        // Pure water at 1000 C lies 0.15 K above IAPWS-95's 1273 K.
        {1000.0, 1000.0, 0.0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P << ", x = " << c.x);
        std::optional<BrineVolume> v = molar_volume(c.T, c.P, c.x);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->in_range, c.in_range);
    }
    for (double x : {-1e-9, 1.0 + 1e-9, kNone})
        EXPECT_FALSE(molar_volume(300.0, 500.0, x).has_value());
    EXPECT_FALSE(molar_volume(300.0, 0.0, 0.1).has_value());
}

}  // namespace
