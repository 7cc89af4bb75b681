// Greenwood's H2O-CO2 virial pressure.

#include "eos/h2o_co2/hjg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eos::h2o_co2::HJG;
using eos::h2o_co2::hjg_solve;
using eos::h2o_co2::HjgSolution;

// Greenwood's coefficients as published, one entry per table temperature.
struct Column {
    double t;
    double c[12];
};
constexpr Column kGreenwood[] = {
    {450,
     {-0.00060569, 0.00027441, 0.0024393, -0.0030641, 0.00082852, -4.1555e-06, 1.0542e-05,
      -1.1908e-05, 6.7945e-06, 5.7476e-09, -6.7832e-09, -3.1622e-13}},
    {500,
     {-0.00035573, -0.00044537, 0.00238, -0.0021809, 0.00049833, -2.9383e-06, 7.937e-06,
      -7.8138e-06, 3.8076e-06, 5.1016e-09, -4.3329e-09, -2.8642e-12}},
    {550,
     {-0.00059449, -4.6238e-05, 0.00238, -0.0021849, 0.00041658, 1.7166e-07, 4.4209e-06,
      -7.8631e-06, 4.5737e-06, -1.7373e-09, -8.2005e-10, 2.14e-12}},
    {600,
     {-9.0074e-05, -0.00059326, 0.0022196, -0.0017579, 0.00036166, -2.3259e-06, 5.1129e-06,
      -5.8525e-06, 2.9268e-06, 4.7284e-09, -2.3624e-09, -3.3301e-12}},
    {650,
     {1.114e-06, -0.00053049, 0.0019169, -0.0023272, 0.00098431, -3.2759e-06, 3.261e-06,
      -1.9574e-06, 8.1248e-07, 8.6707e-09, -2.036e-09, -7.679e-12}},
    {700,
     {0.0001649, -0.00095906, 0.0024095, -0.0013024, 2.5441e-05, -3.2428e-06, 4.426e-06,
      -5.6176e-06, 2.6961e-06, 8.4086e-09, -1.5463e-09, -7.4472e-12}},
    {750,
     {-0.00032929, -0.0006841, 0.0028624, -0.003081, 0.0011085, 1.5552e-06, 2.943e-06, -4.3714e-06,
      2.3974e-06, -5.1224e-09, -9.235e-10, 4.9622e-12}},
    {800,
     {-4.1099e-05, -0.00071549, 0.00238, -0.0022916, 0.00089812, -2.2376e-07, 2.8025e-06,
      -3.4067e-06, 1.3125e-06, -7.7012e-10, -8.8633e-10, 1.4537e-12}},
};

const Column& column(double t) {
    for (const Column& c : kGreenwood)
        if (c.t == t) return c;
    return kGreenwood[0];
}

double kelvin(double t_C) { return double(273.15f) + t_C; }

// The molar volume at which the virial series of one column gives the pressure P:
// V = R T Z / P with Z = 1 + B P + C P^2 + D P^3 + E P^4.
double volume_for(const Column& col, double x, double T, double P) {
    const double* c = col.c;
    const double B = c[0] + c[1] * x + c[2] * x * x + c[3] * x * x * x + c[4] * x * x * x * x;
    const double C = c[5] + c[6] * x + c[7] * x * x + c[8] * x * x * x;
    const double D = c[9] + c[10] * x;
    const double E = c[11];
    const double Z = 1 + B * P + C * P * P + D * P * P * P + E * P * P * P * P;
    return 83.143 * T * Z / P;
}

// Newton's stopping step is 1e-5 bar; the rounding of the constants to single precision
// moves the root by far less than this bound.
constexpr double kTol = 2e-3;

struct ColumnCase {
    double t_C;
    double x;
    double P;
};
constexpr ColumnCase kColumnCases[] = {
    {450, 0.3, 200}, {500, 0.5, 350}, {550, 0.7, 120}, {600, 0.2, 450},
    {650, 0.9, 300}, {700, 0.4, 250}, {750, 0.6, 400}, {800, 0.1, 480},
};

TEST(Hjg, EveryTableTemperatureSolvesItsVirialSeries) {
    for (const ColumnCase& c : kColumnCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C, X = " << c.x);
        const double T = kelvin(c.t_C);
        const double V = volume_for(column(c.t_C), c.x, T, c.P);
        EXPECT_NEAR(HJG(T, c.x, V, 1.1 * c.P), c.P, kTol);
    }
}

TEST(Hjg, PureWaterUsesOnlyTheConstantTerms) {
    // X = 0: B = c1, C = c6, D = c10 of the column.
    for (double t_C : {500.0, 800.0}) {
        SCOPED_TRACE(testing::Message() << "t = " << t_C << " C");
        const Column& col = column(t_C);
        const double T = kelvin(t_C);
        const double P = 300;
        const double Z =
            1 + col.c[0] * P + col.c[5] * P * P + col.c[9] * P * P * P + col.c[11] * P * P * P * P;
        const double V = 83.143 * T * Z / P;
        EXPECT_NEAR(HJG(T, 0.0, V, 250.0), P, kTol);
    }
}

struct GridCase {
    double t_C;
    bool answers;
};
constexpr GridCase kGridCases[] = {
    {500.05, true},                  // within 0.1 C of 500: the 500 C column
    {499.95, true}, {500.2, false},  // too far from any table temperature
    {400.0, false},                  // below the table
    {850.0, false},                  // above the table
    {525.0, false},                  // between two table temperatures
};

TEST(Hjg, AnswersOnlyWithinATenthOfADegreeOfATableTemperature) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        const double T = kelvin(c.t_C);
        const double V = volume_for(column(500), 0.4, T, 300);
        const double P = HJG(T, 0.4, V, 330.0);
        if (c.answers)
            EXPECT_NEAR(P, 300, kTol);
        else
            EXPECT_EQ(P, 0.0);
    }
}

TEST(Hjg, ResultAboveFiveHundredBarIsNotCalculated) {
    const double T = kelvin(600);
    const double x = 0.5;
    const HjgSolution above = hjg_solve(T, x, volume_for(column(600), x, T, 500.5), 480.0);
    EXPECT_TRUE(above.converged);
    EXPECT_EQ(above.P, 0.0);
    const HjgSolution below = hjg_solve(T, x, volume_for(column(600), x, T, 499.5), 480.0);
    EXPECT_TRUE(below.converged);
    EXPECT_NEAR(below.P, 499.5, kTol);
}

TEST(Hjg, StartValueZeroIsAccepted) {
    const double T = kelvin(700);
    const double V = volume_for(column(700), 0.3, T, 150);
    const HjgSolution s = hjg_solve(T, 0.3, V, 0.0);
    EXPECT_TRUE(s.converged);
    EXPECT_GT(s.steps, 1);
    EXPECT_NEAR(s.P, 150, kTol);
}

TEST(Hjg, ZeroSlopeEndsWithNoValue) {
    // X = 0 at 700 C, where c1 > 0: the volume R T c1 makes a1 = 0, so the slope at the
    // start value 0 is zero.
    const double T = kelvin(700);
    const double c1 = double(0.0001649f);
    const double V = c1 * (double(83.143f) * T);
    ASSERT_EQ(c1 - V / (double(83.143f) * T), 0.0);
    const HjgSolution s = hjg_solve(T, 0.0, V, 0.0);
    EXPECT_FALSE(s.converged);
    EXPECT_EQ(s.P, 0.0);
}

TEST(Hjg, SeriesWithoutRootGivesNoValueAfterTheStepLimit) {
    // At 550 C for pure water and a tiny volume, f(P) stays above 0.5 for every P.
    const HjgSolution s = hjg_solve(kelvin(550), 0.0, 1.0, 100.0);
    EXPECT_FALSE(s.converged);
    EXPECT_EQ(s.steps, 1000);
    EXPECT_EQ(s.P, 0.0);
}

}  // namespace
