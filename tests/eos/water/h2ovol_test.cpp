// The water density solver.

#include "eos/water/h2ovol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "eos/water/residual.h"

namespace {

using eos::water::H2OVOL;
using eos::water::solve_h2ovol;

struct VolumeCase {
    const char* what;
    double t_C;
    double p_bar;
    double V;    // cm3/mol, rounded
    double tol;  // half a unit in the last digit of V
};

constexpr VolumeCase kVolumeCases[] = {
    {"25 C, 1 bar: liquid", 25.0, 1.0, 18.1, 0.05},
    {"100 C, 1 bar: liquid", 100.0, 1.01418, 18.8, 0.05},
    {"100 C, 0.5 bar: still the liquid branch", 100.0, 0.5, 18.8, 0.05},
    {"300 C, 1000 bar", 300.0, 1000.0, 21.9, 0.05},
    {"500 C, 500 bar: supercritical", 500.0, 500.0, 70.0, 0.5},
    {"600 C, 2000 bar", 600.0, 2000.0, 30.0, 0.5},
};

TEST(WaterVolume, MatchesRoundedReferenceValues) {
    for (const VolumeCase& c : kVolumeCases) {
        SCOPED_TRACE(c.what);
        double T = c.t_C + 273.15;
        EXPECT_NEAR(H2OVOL(T, c.p_bar), c.V, c.tol);
        eos::water::WaterVolume r = solve_h2ovol(T, c.p_bar);
        EXPECT_TRUE(r.converged);
        EXPECT_EQ(r.V, H2OVOL(T, c.p_bar));
        EXPECT_EQ(r.V, double(18.01534f) / r.rho);
    }
}

TEST(WaterVolume, LiquidAt25CConvergesInFourSteps) {
    eos::water::WaterVolume r = solve_h2ovol(298.15, 1.0);
    EXPECT_EQ(r.steps, 4);
    EXPECT_NEAR(r.rho, 1.00, 0.005);
}

TEST(WaterVolume, DensityReproducesThePressure) {
    // Round trip p -> rho -> p, including vapour reached after the density floor.
    struct Case {
        double T;
        double p;
    };
    constexpr Case cases[] = {{298.15, 1.0}, {573.15, 1000.0}, {773.15, 500.0},
                              {1000.0, 1.0}, {673.15, 100.0},  {1273.15, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", p = " << c.p);
        eos::water::WaterVolume r = solve_h2ovol(c.T, c.p);
        EXPECT_TRUE(r.converged);
        EXPECT_GT(r.rho, 0.0);
        EXPECT_NEAR(eos::water::P(c.T, r.rho), c.p, 1e-9 * c.p);
    }
}

TEST(WaterVolume, GasLikeStateNearTheIdealGas) {
    // 1000 K, 1 bar: within 0.1 % of R T / p for one mole (83.1446 cm3 bar/(mol K)).
    EXPECT_NEAR(H2OVOL(1000.0, 1.0) / (83.1446 * 1000.0 / 1.0), 1.0, 1e-3);
}

TEST(WaterVolume, NaNDensityFallsToTheFloor) {
    // A NaN pressure makes every Newton step NaN; a NaN density is "not greater than 0", so
    // the floor 1e-6 g/cm3 holds the iterate until the step limit.
    eos::water::WaterVolume r = solve_h2ovol(500.0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.steps, 1000);
    EXPECT_EQ(r.rho, double(1e-6f));
    EXPECT_EQ(r.V, double(18.01534f) / double(1e-6f));
}

}  // namespace
