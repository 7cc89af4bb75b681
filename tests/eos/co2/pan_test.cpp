// The general CO2 equation of state PAN.

#include "eos/co2/pan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using eos::co2::kPanTerms;
using eos::co2::PAN;

// The published coefficient table (IUPAC 1976) as a full 10 x 7 grid; the 20 blank cells
// are written as zeros and marked in kBlank.
constexpr float kGrid[10][7] = {
    {-0.72585446f, -1.6833297f, 0.25958723f, 0.37694559f, -0.6707554f, -0.87145615f, -0.14915693f},
    {0.44786918f, 1.2605069f, 5.9695706f, 15.464588f, 19.444948f, 8.648805f, 0.0f},
    {-0.172012f, -1.8345817f, -4.6148767f, -3.8212192f, 3.6017134f, 4.9226556f, 0.0f},
    {0.004463049f, -1.7630054f, -11.14367f, -27.821545f, -27.168571f, -6.4217787f, 0.0f},
    {0.25549158f, 2.3741424f, 7.5092516f, 6.6113334f, -2.4266322f, -2.5794404f, 0.0f},
    {0.05946673f, 1.1697469f, 7.437064f, 15.064673f, 9.574968f, 0.0f, 0.0f},
    {-0.14796f, -1.6923307f, -4.6821995f, -3.1351745f, 0.0f, 0.0f, 0.0f},
    {0.013671044f, -0.10049233f, -1.636538f, -1.8708298f, 0.0f, 0.0f, 0.0f},
    {0.039228458f, 0.44150382f, 0.886742f, 0.0f, 0.0f, 0.0f, 0.0f},
    {-0.011987209f, -0.084605195f, 0.046456438f, 0.0f, 0.0f, 0.0f, 0.0f},
};
constexpr int kRowLength[10] = {7, 6, 6, 6, 6, 5, 4, 4, 3, 3};

double power(double x, int n) {
    double r = 1.0;
    for (int k = 0; k < n; ++k) r *= x;
    return r;
}

// P = rho T (R/M) (1 + (rho/rho_c) sum a(i,j) tau^j delta^i), summed over the whole grid.
double pan_from_grid(double T, double RHO) {
    const double delta = RHO / double(0.468f) - 1.0;
    const double tau = double(304.2f) / T - 1.0;
    double S = 0.0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 7; ++j) S += power(tau, j) * double(kGrid[i][j]) * power(delta, i);
    return RHO * T * double(1.8892251f) * (1.0 + (1.0 + delta) * S);
}

TEST(PanTable, HoldsFiftyTermsInRowsOfThePublishedLengths) {
    static_assert(std::size(kPanTerms) == 50);
    int count[10] = {};
    std::set<std::pair<int, int>> cells;
    for (const auto& t : kPanTerms) {
        ASSERT_GE(t.i, 0);
        ASSERT_LT(t.i, 10);
        ASSERT_GE(t.j, 0);
        ASSERT_LT(t.j, kRowLength[t.i]) << "term in a blank cell: i = " << t.i << ", j = " << t.j;
        ++count[t.i];
        cells.insert({t.i, t.j});
        EXPECT_EQ(t.a, kGrid[t.i][t.j]) << "i = " << t.i << ", j = " << t.j;
    }
    EXPECT_EQ(cells.size(), 50u) << "a cell appears twice";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(count[i], kRowLength[i]) << "row " << i;
    // Summed in the order of the table: row by row, j rising within a row.
    for (std::size_t n = 1; n < std::size(kPanTerms); ++n) {
        const auto& a = kPanTerms[n - 1];
        const auto& b = kPanTerms[n];
        EXPECT_TRUE(a.i < b.i || (a.i == b.i && a.j < b.j)) << "term " << n;
    }
}

TEST(Pan, ZeroDensityGivesZeroPressure) {
    for (double T : {220.0, 273.15, 304.2, 600.0, 1573.15}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        EXPECT_EQ(PAN(T, 0.0), 0.0);
    }
}

TEST(Pan, ReducingDensityLeavesOnlyTheFirstRow) {
    // delta = 0 exactly: Z = 1 + sum_j a(0, j) tau^j.
    const double rho = double(0.468f);
    for (double T : {250.0, 304.2, 400.0, 1000.0}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        const double tau = double(304.2f) / T - 1.0;
        double S = 0.0;
        for (int j = 0; j < 7; ++j) S += power(tau, j) * double(kGrid[0][j]);
        EXPECT_EQ(PAN(T, rho), rho * T * double(1.8892251f) * (1.0 + S));
    }
}

TEST(Pan, ReducingTemperatureLeavesOnlyTheFirstColumn) {
    // tau = 0 exactly: Z = 1 + (1 + delta) sum_i a(i, 0) delta^i.
    const double T = double(304.2f);
    for (double rho : {0.05, 0.3, 0.468, 0.8, 1.2}) {
        SCOPED_TRACE(testing::Message() << "rho = " << rho);
        const double delta = rho / double(0.468f) - 1.0;
        double S = 0.0;
        for (int i = 0; i < 10; ++i) S += double(kGrid[i][0]) * power(delta, i);
        EXPECT_EQ(PAN(T, rho), rho * T * double(1.8892251f) * (1.0 + (1.0 + delta) * S));
    }
}

TEST(Pan, BlankCellsContributeNothing) {
    // Any value in a blank cell, or a coefficient shifted into one, would change these.
    struct State {
        double T;
        double rho;
    };
    constexpr State kStates[] = {{230.0, 1.1}, {273.15, 0.93}, {350.0, 0.7},
                                 {500.0, 1.0}, {800.0, 0.2},   {1200.0, 1.3}};
    for (const State& s : kStates) {
        SCOPED_TRACE(testing::Message() << "T = " << s.T << ", rho = " << s.rho);
        const double expected = pan_from_grid(s.T, s.rho);
        EXPECT_NEAR(PAN(s.T, s.rho), expected, 1e-12 * std::fabs(expected));
    }
}

}  // namespace
