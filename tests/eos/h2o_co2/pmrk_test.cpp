// Modified Redlich-Kwong pressure of H2O-CO2 mixtures.

#include "eos/h2o_co2/pmrk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "eos/co2/mrk.h"

namespace {

using eos::h2o_co2::mrk_attraction;
using eos::h2o_co2::PMRK;

double kelvin(double t_C) { return double(273.15f) + t_C; }
double a_water(double t_C) { return mrk_attraction(kelvin(t_C)).aH2O; }

// At each join the water attraction is continuous on the side whose piece applies there and
// jumps (by the published amount, before scaling by 1e6) on the other side.
struct JoinCase {
    double t_C;
    double same_side;   // offset (C) that stays in the piece used at t_C
    double other_side;  // offset (C) that crosses into the neighbouring piece
    double jump;        // size of the jump, bar cm6 K^0.5 / mol2
};
constexpr double kEps = 1e-6;
constexpr JoinCase kJoins[] = {
    {400.0, -kEps, +kEps, 0.3e6},   // t = 400: the first piece
    {600.0, +kEps, -kEps, 1.0e6},   // t = 600: the third piece
    {1200.0, -kEps, +kEps, 0.3e6},  // t = 1200: still the third piece
};

TEST(PmrkWaterAttraction, EachJoinBelongsToItsStatedPiece) {
    for (const JoinCase& c : kJoins) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        const double at = a_water(c.t_C);
        EXPECT_NEAR(at, a_water(c.t_C + c.same_side), 10.0);
        EXPECT_NEAR(std::abs(a_water(c.t_C + c.other_side) - at), c.jump, 0.1e6);
    }
}

TEST(PmrkWaterAttraction, AboveTwelveHundredIsTheLinearPiece) {
    EXPECT_NEAR(a_water(1300.0), 75e6, 1.0);
    EXPECT_NEAR(a_water(1250.0), 77.5e6, 1.0);
}

TEST(PmrkAttraction, AtZeroCelsiusMatchesQuotedValues) {
    const eos::h2o_co2::MrkAttraction a = mrk_attraction(double(273.15f));
    EXPECT_NEAR(a.aCO2, 73.03e6, 0.005e6);
    EXPECT_NEAR(a.aH2O, 73.2e6, 0.05e6);
    EXPECT_NEAR(a.aHC, 196e6, 0.5e6);
}

struct StateCase {
    double t_C;
    double V;  // cm3/mol
};
constexpr StateCase kStates[] = {
    {0.0, 20.0},   {250.0, 18.5},  {400.0, 30.0},   {500.0, 45.0},
    {600.0, 25.0}, {1000.0, 60.0}, {1300.0, 100.0},
};

TEST(Pmrk, PureWaterHasTheSecondVirialCoefficientOfItsAttractionAndCovolume) {
    // Z = PV/(RT) = 1 + B/V + C/V^2 + ... with B = b - A and C = b^2 + A b, A = a / (R
    // T^1.5), for the Redlich-Kwong form, a = aH2O / 1.013 and b = 14.6 for pure water; at
    // 1e4 cm3/mol the next term is below 1e-3 b.
    for (const StateCase& c : kStates) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        const double T = kelvin(c.t_C), V = 1e4, R = 83.143, b = 14.6;
        const double A = a_water(c.t_C) / 1.013 / (R * std::pow(T, 1.5));
        const double Z = PMRK(T, 1.0, 0.0, V) * V / (R * T);
        EXPECT_NEAR((Z - 1.0) * V, (b - A) + (b * b + A * b) / V, 1e-3 * b);
    }
}

TEST(Pmrk, PureCo2EqualsTheCo2ModeMrkPressure) {
    // The pure-CO2 equation of the "co2" isochores, eos/co2/mrk.h, evaluates the same terms at
    // the mode's ladder 173.15 + 50 i K, where t = T - 273.15 is a whole number in single
    // precision too: the two agree bit for bit.
    const double volumes[] = {47.5, 60.0, 150.0, 400.0};
    for (int i = 1; i <= 28; ++i) {
        const double T = double(173.15f) + double(50.0f) * double(i);
        const float t = float(T - double(273.15f));
        for (double V : volumes) {
            SCOPED_TRACE(testing::Message() << "t = " << t << " C, V = " << V);
            EXPECT_EQ(PMRK(T, 0.0, 1.0, V), eos::co2::mrk_pressure(T, t, V));
        }
    }
}

TEST(Pmrk, DiluteGasIsNearlyIdealWhateverTheComposition) {
    // A dilute gas is nearly ideal: P close to RT/V whatever the composition.
    const double T = kelvin(600.0);
    const double V = 1.0e5;
    for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(testing::Message() << "XCO2 = " << x);
        EXPECT_NEAR(PMRK(T, 1.0 - x, x, V), double(83.143f) * T / V, 1e-3);
    }
}

}  // namespace
