// The modified Redlich-Kwong equation of pure CO2 of the "co2" isochores.

#include "eos/co2/mrk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eos::co2::mrk_pressure;

TEST(Co2Mrk, PressureHasTheSecondVirialCoefficientOfRedlichKwong) {
    // Z = PV/(RT) = 1 + B/V + C/V^2 + ... with B = b - A and C = b^2 + A b, A = a / (R
    // T^1.5), b = 29.7 and the quoted a(t) = (2.157e-5 t^2 - 0.0714 t + 73.03) 1e6 / 1.013;
    // at 1e4 cm3/mol the next term is below 1e-3 b.
    for (float t : {-50.0f, 300.0f, 1300.0f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const double tc = double(t), T = tc + 273.15, V = 1e4, R = 83.143, b = 29.7;
        const double A =
            (2.157e-5 * tc * tc - 0.0714 * tc + 73.03) * 1e6 / 1.013 / (R * std::pow(T, 1.5));
        const double Z = mrk_pressure(T, t, V) * V / (R * T);
        EXPECT_NEAR((Z - 1.0) * V, (b - A) + (b * b + A * b) / V, 1e-3 * b);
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
