// The modified Redlich-Kwong equation of pure CO2 of the "co2" isochores.

#include "eos/co2/mrk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "eos/h2o_co2/pmrk.h"

namespace {

using eos::co2::mrk_pressure;

struct MrkCase {
    float t;   // C, a whole number, so that t + 273.15 and back is exact
    double V;  // cm3/mol
};
constexpr MrkCase kCases[] = {{-50.0f, 40.0}, {300.0f, 57.4}, {1300.0f, 220.0}};

TEST(Co2Mrk, EqualsTheH2OCo2EquationForPureCo2) {
    // A second evaluation of the same equation: PMRK with XCO2 = 1 sums its terms in another
    // order, so the two agree to the rounding of the pressure's two large terms.
    for (const MrkCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t << ", V = " << c.V);
        const double T = double(c.t) + double(273.15f);
        const double repulsion = 83.143 * T / (c.V - 29.7);
        EXPECT_NEAR(mrk_pressure(T, c.t, c.V), eos::h2o_co2::PMRK(T, 0.0, 1.0, c.V),
                    1e-12 * repulsion);
    }
}

TEST(Co2Mrk, PressureTendsToTheIdealGas) {
    for (double T : {300.0, 800.0, 1500.0}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        const double V = 1e7;
        EXPECT_NEAR(mrk_pressure(T, float(T - 273.15), V), 83.143 * T / V, 1e-4 * 83.143 * T / V);
    }
}

}  // namespace
