// The single-precision twins of the water equation of state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "eos/common/pow_n.h"
#include "eos/water/kkhm_table.h"
#include "eos/water/residual.h"

namespace {

using eos::water::D2QFN4;
using eos::water::DQFN4;
using eos::water::P4;
using eos::water::QFN4;

float A(int i, int j) { return eos::water::kkhm_A(i, j); }

// Column sums in single precision written out from the published formula, with no
// exact-zero shortcut; derivative order 0, 1 or 2.
float general_column_sum(int order, int j, float rho) {
    const float E = eos::water::kE;
    const float d = rho - eos::water::kKkhmColumns[j - 1].rho_a;
    const float x = std::exp(-E * rho);
    float sum = 0.0f;
    if (order == 0) {
        for (int i = 1; i <= 8; ++i) sum = sum + A(i, j) * eos::pow_n(d, i - 1);
        return sum + x * (A(9, j) + A(10, j) * rho);
    }
    if (order == 1) {
        for (int i = 2; i <= 8; ++i) sum = sum + float(i - 1) * A(i, j) * eos::pow_n(d, i - 2);
        return sum + (A(10, j) * x - E * x * (A(9, j) + A(10, j) * rho));
    }
    for (int i = 3; i <= 8; ++i)
        sum = sum + float((i - 1) * (i - 2)) * A(i, j) * eos::pow_n(d, i - 3);
    return sum +
           (eos::water::kE2 * x * (A(9, j) + A(10, j) * rho) - eos::water::kTwoE * A(10, j) * x);
}

float routine4(int order, float T, float rho) {
    return order == 0 ? QFN4(T, rho) : order == 1 ? DQFN4(T, rho) : D2QFN4(T, rho);
}

double routine(int order, double T, double rho) {
    return order == 0   ? eos::water::QFN(T, rho)
           : order == 1 ? eos::water::DQFN(T, rho)
                        : eos::water::D2QFN(T, rho);
}

struct State {
    float T;
    float rho;
};
constexpr State kStates[] = {
    {300.0f, 1e-4f}, {300.0f, 0.7f},  {373.15f, 0.05f}, {373.15f, 0.958f}, {573.15f, 0.3f},
    {573.15f, 1.1f}, {647.0f, 0.32f}, {1000.0f, 0.05f}, {1000.0f, 0.7f},   {1573.15f, 0.917f},
};

TEST(Water4, AgreesWithTheDoublePrecisionEquation) {
    // The column sums add terms of up to a few hundred that cancel to much smaller results,
    // so single-precision rounding leaves up to about 1e-3 of max(1, |result|) (second
    // derivative, hot dilute gas). The pressure of a liquid cancels strongly as well and
    // gets a floor of 0.1 bar. A wrong coefficient or term shows as a percent or more.
    for (const State& s : kStates) {
        SCOPED_TRACE(testing::Message() << "T = " << s.T << ", rho = " << s.rho);
        const double T = double(s.T), rho = double(s.rho);
        for (int order = 0; order <= 2; ++order) {
            double q = routine(order, T, rho);
            EXPECT_NEAR(double(routine4(order, s.T, s.rho)), q, 2e-3 * std::max(1.0, std::fabs(q)))
                << "order " << order;
        }
        double p = eos::water::P(T, rho);
        EXPECT_NEAR(double(P4(s.T, s.rho)), p, std::max(0.1, 1e-4 * std::fabs(p)));
    }
}

// Rounded pressures of the equation of state, which the single-precision twin gives too.
// Where the density itself is a rounded value (6.0e-4, 0.7125), the tolerance is the pressure
// change over half a unit in its last digit.
struct PressureCase {
    float T;    // K
    float rho;  // g/cm3
    float p;    // bar
    float tol;  // bar
};
constexpr PressureCase kPressureCases[] = {
    {373.15f, 6.0e-4f, 1.01f, 0.0085f},  // 100 C, saturated steam
    {573.15f, 0.7125f, 85.8f, 0.21f},    // 300 C, saturated liquid
    {573.15f, 0.71f, 75.0f, 0.5f},       // 300 C, stiff liquid at exactly 0.71
    {647.0f, 0.32f, 220.0f, 0.5f},       // 647 K, near critical
};

TEST(Water4, PressureMatchesRoundedReferenceValues) {
    for (const PressureCase& c : kPressureCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", rho = " << c.rho);
        EXPECT_NEAR(P4(c.T, c.rho), c.p, c.tol);
    }
}

TEST(Water4, ExactZeroShortcutEqualsTheGeneralSum) {
    for (float rho : {1.0f, 0.634f}) {
        for (float T : {400.0f, 700.0f}) {
            const float tau = 1000.0f / T, tau_c = eos::water::kTauC;
            for (int order = 0; order <= 2; ++order) {
                SCOPED_TRACE(testing::Message()
                             << "rho = " << rho << ", T = " << T << ", order " << order);
                float q = 0.0f;
                q = q + general_column_sum(order, 1, rho);
                for (int j = 2; j <= 7; ++j)
                    q = q + (tau - tau_c) * eos::pow_n(tau - 2.5f, j - 2) *
                                general_column_sum(order, j, rho);
                EXPECT_EQ(routine4(order, T, rho), q);
            }
        }
    }
}

TEST(Water4, TauTwoPointFiveLeavesColumnsOneAndTwo) {
    // 1000/400 is exactly 2.5 in single precision too.
    const float tau_c = eos::water::kTauC;
    for (float rho : {0.05f, 0.5f, 0.9f, 1.1f}) {
        for (int order = 0; order <= 2; ++order) {
            SCOPED_TRACE(testing::Message() << "rho = " << rho << ", order " << order);
            float expected = 0.0f;
            expected = expected + general_column_sum(order, 1, rho);
            expected = expected + (2.5f - tau_c) * general_column_sum(order, 2, rho);
            EXPECT_EQ(routine4(order, 400.0f, rho), expected);
        }
    }
}

TEST(Water4, TauCriticalLeavesOnlyColumnOne) {
    // In single precision 1000 / (1000 / tau_c) gives tau_c back exactly: every column but
    // the first has the factor tau - tau_c = 0, and the first the factor 1.
    const float T = 1000.0f / eos::water::kTauC;
    ASSERT_EQ(1000.0f / T, eos::water::kTauC);
    for (float rho : {0.1f, 0.322f, 0.634f, 1.0f}) {
        for (int order = 0; order <= 2; ++order) {
            SCOPED_TRACE(testing::Message() << "rho = " << rho << ", order " << order);
            EXPECT_EQ(routine4(order, T, rho), general_column_sum(order, 1, rho));
        }
    }
}

// IAPWS-95 isochores (Wagner and Pruss 2002), p in bar. The 1969 equation was fitted up to
// about 1000 bar; there it follows IAPWS-95 within 2 %.
struct IsochorePoint {
    float rho;
    float t_C;
    float p;
};
constexpr IsochorePoint kIapwsIsochores[] = {
    {0.7f, 400.0f, 1049.59f}, {0.5f, 400.0f, 372.42f}, {0.5f, 500.0f, 909.99f},
    {0.5f, 600.0f, 1461.48f}, {0.1f, 400.0f, 199.45f}, {0.1f, 500.0f, 271.09f},
    {0.1f, 600.0f, 336.09f},
};

TEST(Water4, IsochoresFollowIapws95WithinTheFittedRange) {
    for (const IsochorePoint& c : kIapwsIsochores) {
        SCOPED_TRACE(testing::Message() << "rho = " << c.rho << ", t = " << c.t_C);
        EXPECT_NEAR(P4(c.t_C + 273.15f, c.rho), c.p, 0.02f * c.p);
    }
}

}  // namespace
