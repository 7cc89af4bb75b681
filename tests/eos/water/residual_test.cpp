// The water residual function, its density derivatives and the pressure.

#include "eos/water/residual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "eos/common/pow_n.h"
#include "eos/water/kkhm_table.h"

namespace {

using eos::water::D2QFN;
using eos::water::DQFN;
using eos::water::P;
using eos::water::QFN;

double A(int i, int j) { return double(eos::water::kkhm_A(i, j)); }
double rho_a(int j) { return double(eos::water::kKkhmColumns[j - 1].rho_a); }

// Column sums written out from the published formula with no exact-zero shortcut:
// derivative order 0, 1 or 2 of sum A(i,j) d^(i-1) + e^(-E rho) (A(9,j) + A(10,j) rho).
double general_column_sum(int order, int j, double rho) {
    const double E = double(eos::water::kE);
    const double d = rho - rho_a(j);
    const double x = std::exp(-E * rho);
    double sum = 0.0;
    if (order == 0) {
        for (int i = 1; i <= 8; ++i) sum += A(i, j) * eos::pow_n(d, i - 1);
        return sum + x * (A(9, j) + A(10, j) * rho);
    }
    if (order == 1) {
        for (int i = 2; i <= 8; ++i) sum += double(i - 1) * A(i, j) * eos::pow_n(d, i - 2);
        return sum + (A(10, j) * x - E * x * (A(9, j) + A(10, j) * rho));
    }
    for (int i = 3; i <= 8; ++i) sum += double((i - 1) * (i - 2)) * A(i, j) * eos::pow_n(d, i - 3);
    return sum + (double(eos::water::kE2) * x * (A(9, j) + A(10, j) * rho) -
                  double(eos::water::kTwoE) * A(10, j) * x);
}

double routine(int order, double T, double rho) {
    return order == 0 ? QFN(T, rho) : order == 1 ? DQFN(T, rho) : D2QFN(T, rho);
}

TEST(WaterConstants, AreSinglePrecisionValuesWidened) {
    EXPECT_EQ(rho_a(1), 0.6340000033378601);
    EXPECT_EQ(A(1, 1), 29.492937088012695);
    EXPECT_EQ(double(eos::water::kE), 4.800000190734863);
    EXPECT_EQ(double(eos::water::kR), 4.615099906921387);
    EXPECT_EQ(rho_a(2), 1.0);
    EXPECT_EQ(double(eos::water::kKkhmColumns[6].tau_a), 2.5);
}

struct PressureCase {
    const char* what;
    double T;    // K
    double rho;  // g/cm3
    double p;    // bar
    double tol;  // bar
};

// Rounded pressures of the equation of state. Where the density itself is a rounded value
// (6.0e-4, 0.7125), the tolerance is the pressure change over half a unit in its last digit.
constexpr PressureCase kPressureCases[] = {
    {"100 C, saturated steam", 373.15, 6.0e-4, 1.01, 0.0085},
    {"300 C, saturated liquid", 573.15, 0.7125, 85.8, 0.21},
    {"300 C, stiff liquid at exactly 0.71", 573.15, 0.71, 75.0, 0.5},
    {"647 K, near critical", 647.0, 0.32, 220.0, 0.5},
};

TEST(WaterPressure, MatchesRoundedReferenceValues) {
    for (const PressureCase& c : kPressureCases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(P(c.T, c.rho), c.p, c.tol);
    }
}

// IAPWS-95 saturation (Wagner and Pruss 2002; R6-95(2018)): the pressure of this older
// equation at the IAPWS-95 vapour density agrees with the IAPWS-95 vapour pressure.
struct SaturationCase {
    double t_C;
    double rho_vapour;  // g/cm3
    double p_sat;       // bar
};
constexpr SaturationCase kIapwsVapour[] = {
    {100.0, 5.98170e-4, 1.01418},
    {250.0, 0.0199668, 39.7617},
    {300.0, 0.0461678, 85.8790},
    {350.0, 0.113606, 165.294},
};

TEST(WaterPressure, SaturatedVapourAgreesWithIapws95) {
    for (const SaturationCase& c : kIapwsVapour) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        EXPECT_NEAR(P(c.t_C + 273.15, c.rho_vapour), c.p_sat, 0.005 * c.p_sat);
    }
}

TEST(WaterPressure, NearZeroForLiquidAt25C) {
    // IAPWS-95 saturated liquid at 25 C, 0.997003 g/cm3; the liquid is stiff (tens of bar
    // per 0.001 g/cm3), so "near zero" means within a few bar.
    EXPECT_NEAR(P(298.15, 0.997003), 0.0, 5.0);
    EXPECT_GT(P(298.15, 0.998) - P(298.15, 0.997), 10.0);
}

TEST(WaterPressure, IsTheDensityDerivativeOfTheHelmholtzFunction) {
    // psi = psi0(T) + R T (ln rho + rho Q), so P = rho^2 dpsi/drho = rho R T (1 + rho
    // d(rho Q)/drho): here with the derivative of rho Q taken by central differences of QFN
    // instead of the closed form of DQFN.
    const double T = 523.15, rho = 0.4, h = 1e-5;
    const double R = double(eos::water::kR);
    const double d_rhoQ = ((rho + h) * QFN(T, rho + h) - (rho - h) * QFN(T, rho - h)) / (2 * h);
    const double by_differences = rho * T * R * (1.0 + rho * d_rhoQ);
    // The difference quotient is good to about 1e-8 of the ideal-gas pressure rho R T.
    EXPECT_NEAR(P(T, rho), by_differences, 1e-8 * rho * R * T);
    // The ideal-gas limit: P -> rho R T as rho -> 0.
    EXPECT_NEAR(P(T, 1e-9) / (1e-9 * R * T), 1.0, 1e-6);
}

struct DerivativeCase {
    double T;
    double rho;
};
constexpr DerivativeCase kDerivativeCases[] = {
    {300.0, 1.0},   {373.15, 0.9},  {573.15, 0.3}, {647.0, 0.32},
    {1000.0, 0.05}, {400.0, 0.634}, {800.0, 1.2},  {500.0, 1e-4},
};

TEST(WaterResidual, DerivativesMatchCentralDifferences) {
    const double h = 1e-5;
    for (const DerivativeCase& c : kDerivativeCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", rho = " << c.rho);
        double dq = (QFN(c.T, c.rho + h) - QFN(c.T, c.rho - h)) / (2 * h);
        EXPECT_NEAR(DQFN(c.T, c.rho), dq, 1e-7 * std::max(1.0, std::fabs(dq)));
        // E^2 and 2E are the single-precision values of 23.04 and 9.6, not E*E and 2*E, so
        // the second derivative departs from the exact one by ~1e-6 of its exponential terms.
        double d2q = (DQFN(c.T, c.rho + h) - DQFN(c.T, c.rho - h)) / (2 * h);
        EXPECT_NEAR(D2QFN(c.T, c.rho), d2q, 1e-3 * std::max(1.0, std::fabs(d2q)));
    }
}

TEST(WaterResidual, ExactZeroShortcutEqualsTheGeneralSum) {
    // rho = 1.0 hits the shortcut of columns 2 to 7, rho = 0.634 (single precision) that of
    // column 1. T = 400 K keeps only columns 1 and 2; 700 K uses all seven.
    for (double rho : {1.0, double(0.634f)}) {
        for (double T : {400.0, 700.0}) {
            const double tau = 1000.0 / T, tau_c = double(eos::water::kTauC);
            for (int order = 0; order <= 2; ++order) {
                SCOPED_TRACE(testing::Message()
                             << "rho = " << rho << ", T = " << T << ", order " << order);
                double q = general_column_sum(order, 1, rho);
                for (int j = 2; j <= 7; ++j)
                    q += (tau - tau_c) * eos::pow_n(tau - 2.5, j - 2) *
                         general_column_sum(order, j, rho);
                EXPECT_EQ(routine(order, T, rho), q);
                // And the shortcut value continues the neighbouring densities.
                double next = routine(order, T, std::nextafter(rho, 2.0));
                EXPECT_NEAR(routine(order, T, rho), next, 1e-9 * std::max(1.0, std::fabs(next)));
            }
        }
    }
}

TEST(WaterResidual, TauTwoPointFiveLeavesColumnsOneAndTwo) {
    // T = 400 K gives tau = 2.5 exactly: (tau - 2.5)^(j-2) kills columns 3 to 7, and column 2
    // has the factor (tau - tau_c) (tau - 2.5)^0 = tau - tau_c.
    const double tau_c = double(eos::water::kTauC);
    for (double rho : {0.05, 0.5, 0.9, 1.1}) {
        for (int order = 0; order <= 2; ++order) {
            SCOPED_TRACE(testing::Message() << "rho = " << rho << ", order " << order);
            double expected = general_column_sum(order, 1, rho) +
                              (2.5 - tau_c) * general_column_sum(order, 2, rho);
            EXPECT_EQ(routine(order, 400.0, rho), expected);
        }
    }
}

TEST(WaterResidual, TauCriticalLeavesColumnOneWithFactorOne) {
    // 1000 / (1000 / tau_c) rounds to within one unit of tau_c in double, so the columns
    // 2 to 7 contribute only at the level of that unit.
    const double T = 1000.0 / double(eos::water::kTauC);
    for (double rho : {0.1, 0.322, 0.634, 1.0}) {
        for (int order = 0; order <= 2; ++order) {
            SCOPED_TRACE(testing::Message() << "rho = " << rho << ", order " << order);
            double column1 = general_column_sum(order, 1, rho);
            double q = routine(order, T, rho);
            ASSERT_TRUE(std::isfinite(q));
            EXPECT_NEAR(q, column1, 1e-12 * std::max(1.0, std::fabs(column1)));
        }
    }
}

}  // namespace
