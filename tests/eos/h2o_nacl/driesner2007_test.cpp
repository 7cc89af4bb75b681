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

// Pure water in its stable phase at (T, P): the liquid at or above the boiling pressure of
// the full equation (and above the critical temperature of water, the one fluid), the vapour
// below it.
double stable_water_density(double T, double P) {
    const helmholtz::Fluid& water = eos::water::iapws95();
    const double TK = T + 273.15;
    eos::Phase phase = eos::Phase::liquid;
    if (TK < helmholtz::critical_temperature(water) &&
        0.1 * P < helmholtz::saturation(water, TK)->p)
        phase = eos::Phase::vapour;
    return *helmholtz::density(water, TK, 0.1 * P, phase);
}

TEST(MolarVolume, IsIapws95WaterWithoutSalt) {
    // Liquids, supercritical fluids and vapours: below the boiling pressure (150 C, 1 bar;
    // 450 C, 100 bar, where a continued liquid would be 0.394 g/cm3 instead of 0.034) and
    // above the critical temperature below the critical pressure of water.
    constexpr double kTemperatures[] = {0.5,   25.0,  100.0, 150.0, 300.0, 370.0,
                                        373.9, 400.0, 450.0, 500.0, 700.0, 1000.0};
    constexpr double kPressures[] = {0.05, 1.0, 10.0, 100.0, 200.0, 220.0, 250.0, 1000.0, 5000.0};
    int vapours = 0;
    for (double T : kTemperatures) {
        for (double P : kPressures) {
            SCOPED_TRACE(testing::Message() << "T = " << T << ", P = " << P);
            std::optional<BrineVolume> v = molar_volume(T, P, 0.0);
            ASSERT_TRUE(v.has_value());
            double rho_w = stable_water_density(T, P);
            vapours += v->phase == eos::Phase::vapour ? 1 : 0;
            EXPECT_EQ(v->T_star, T);
            EXPECT_FALSE(v->low_pressure_extrapolation);
            EXPECT_EQ(v->V, 1000.0 * kMolarMassH2O / rho_w);
            EXPECT_NEAR(v->rho, 0.001 * rho_w, 4e-16 * rho_w);
        }
    }
    EXPECT_GE(vapours, 30);
    EXPECT_NEAR(molar_volume(450.0, 100.0, 0.0)->rho, 0.034, 0.0005);
}

TEST(MolarVolume, IsAVapourAtMostAsSaltyAsTheCoexistingVapour) {
    // Compositions of the V + L surface (the check values), below the critical pressure of
    // water where T*_V lies above the boiling point of water: the liquid's composition is a
    // liquid, the vapour's a vapour.
    struct Case {
        double T;
        double P;
        double x_liquid;
        double x_vapour;
    };
    constexpr Case kCases[] = {
        {300.0, 70.0, 0.103146, 8.8501e-07},
        {300.0, 80.0, 0.041558, 1.0325e-06},
        {350.0, 150.0, 0.050002, 1.8483e-05},
        {400.0, 200.0, 0.162694, 6.3296e-05},
    };
    const helmholtz::Fluid& water = eos::water::iapws95();
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P);
        // Just inside the vapour's composition (its printed digits), and twice as salty.
        std::optional<BrineVolume> vapour = molar_volume(c.T, c.P, 0.9999 * c.x_vapour);
        std::optional<BrineVolume> richer = molar_volume(c.T, c.P, 2.0 * c.x_vapour);
        std::optional<BrineVolume> liquid = molar_volume(c.T, c.P, c.x_liquid);
        ASSERT_TRUE(vapour && richer && liquid);
        EXPECT_EQ(vapour->phase, eos::Phase::vapour);
        double rho_w =
            *helmholtz::density(water, vapour->T_star + 273.15, 0.1 * c.P, eos::Phase::vapour);
        EXPECT_EQ(vapour->V, 1000.0 * kMolarMassH2O / rho_w);
        EXPECT_FALSE(vapour->low_pressure_extrapolation);
        EXPECT_EQ(richer->phase, eos::Phase::liquid);
        EXPECT_EQ(liquid->phase, eos::Phase::liquid);
        EXPECT_GT(liquid->rho, 5.0 * vapour->rho);
        // Asked for the liquid, the vapour's composition is the liquid of eq. 17.
        std::optional<BrineVolume> forced =
            molar_volume(c.T, c.P, 0.9999 * c.x_vapour, eos::Phase::liquid);
        ASSERT_TRUE(forced.has_value());
        EXPECT_EQ(forced->phase, eos::Phase::liquid);
        EXPECT_TRUE(forced->low_pressure_extrapolation);
    }
    // Below the V + L + H pressure (0.7666 bar at 100 C) a brine is richer than the vapour
    // saturated with halite: the liquid, as at its bubble point.
    EXPECT_EQ(molar_volume(100.0, 0.6, mole_fraction(25.0))->phase, eos::Phase::liquid);
    EXPECT_EQ(molar_volume(100.0, 0.8009, mole_fraction(25.0))->phase, eos::Phase::liquid);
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
    // Without salt T*_V = T, so eq. 17, asked for the liquid, starts exactly at the boiling
    // point of water at P.
    for (double P : {0.5, 1.0, 100.0, 200.0}) {
        SCOPED_TRACE(testing::Message() << "P = " << P);
        double T_sat = helmholtz::saturation_at_pressure(water, 0.1 * P)->T - 273.15;
        const double dT = 1e-6;
        std::optional<BrineVolume> below = molar_volume(T_sat - dT, P, 0.0, eos::Phase::liquid);
        std::optional<BrineVolume> above = molar_volume(T_sat + dT, P, 0.0, eos::Phase::liquid);
        ASSERT_TRUE(below && above);
        EXPECT_FALSE(below->low_pressure_extrapolation);
        EXPECT_TRUE(above->low_pressure_extrapolation);
        // Apart by twice dT times the thermal expansion of the liquid, below 0.05 per K.
        EXPECT_NEAR(above->V, below->V, 1e-7 * below->V);
    }
    // Above the critical pressure of water there is no boiling point to extrapolate from.
    EXPECT_FALSE(molar_volume(500.0, 221.0, 0.1)->low_pressure_extrapolation);
    // Saturated brine at 100 C and 0.8 bar lies beyond it.
    std::optional<BrineVolume> brine =
        molar_volume(100.0, 0.8, mole_fraction(25.0), eos::Phase::liquid);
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
