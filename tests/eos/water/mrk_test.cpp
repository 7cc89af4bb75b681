// The modified Redlich-Kwong equation of pure water of the "h2o" isochores.

#include "eos/water/mrk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eos::water::mrk_attraction;
using eos::water::mrk_pressure;

// The attraction before its conversion to bar cm6 K^0.5 / mol^2 (times 1.013 / 1e6).
double fitted_units(float a) { return double(a) * 1.013 / 1e6; }

struct AttractionCase {
    float t;
    double fitted;  // quoted value in the fit's units
    double tol;     // half a unit in its last quoted digit
};
constexpr AttractionCase kQuoted[] = {
    {0.0f, 73.2, 0.05},     // 74.174 x 0.987, the first piece's constant
    {1300.0f, 75.0, 1e-4},  // 140 - 0.05 t, the last piece
};

TEST(WaterMrk, AttractionMatchesItsQuotedValues) {
    for (const AttractionCase& c : kQuoted) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        EXPECT_NEAR(fitted_units(mrk_attraction(c.t)), c.fitted, c.tol);
    }
}

struct JoinCase {
    float t;      // the join, which belongs to the piece below it when inclusive
    float above;  // just past the join, in the next piece
    double jump;  // lower piece minus upper piece at the join, fitted units, about
};
constexpr JoinCase kJoins[] = {
    {400.0f, 400.001f, 0.3},
    {599.999f, 600.0f, 1.0},
    {1200.0f, 1200.001f, 0.3},
};

TEST(WaterMrk, PiecesJumpAtTheirJoinsByTheQuotedAmounts) {
    // Within a piece the attraction changes by about 1e-4 over a thousandth of a degree, so
    // the step between the two sides is the jump between the pieces.
    for (const JoinCase& c : kJoins) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        const double jump =
            fitted_units(mrk_attraction(c.t)) - fitted_units(mrk_attraction(c.above));
        EXPECT_NEAR(jump, c.jump, 0.05);
    }
}

TEST(WaterMrk, PressureHasTheVirialCoefficientsOfRedlichKwong) {
    // At large volume Z = PV/(RT) = 1 + B/V + C/V^2 + ... with B = b - A and C = b^2 + A b,
    // A = a / (R T^1.5), for the Redlich-Kwong form; at 1e4 cm3/mol the next term is below
    // 1e-3 b, and single precision leaves about 1e-3 b as well.
    for (float t : {150.0f, 500.0f, 900.0f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const float Tk = t + 273.15f;
        const double R = 83.143, b = 14.6, T = double(Tk), V = 1e4;
        const double A = double(mrk_attraction(t)) / (R * std::pow(T, 1.5));
        const double Z = double(mrk_pressure(Tk, t, float(V))) * V / (R * T);
        EXPECT_NEAR((Z - 1.0) * V, (b - A) + (b * b + A * b) / V, 2e-3 * b);
    }
}

TEST(WaterMrk, PressureTendsToTheIdealGas) {
    const float Tk = 773.15f, t = 500.0f, V = 1e7f;
    EXPECT_NEAR(double(mrk_pressure(Tk, t, V)), 83.143 * double(Tk) / double(V),
                1e-4 * 83.143 * double(Tk) / double(V));
}

}  // namespace
