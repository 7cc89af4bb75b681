#include "eos/co2/span_wagner.h"

#include <iterator>
#include <limits>

namespace eos::co2 {

namespace {

using helmholtz::AncillaryTerm;
using helmholtz::ExponentialTerm;
using helmholtz::GaussianTerm;
using helmholtz::NonAnalyticTerm;
using helmholtz::PlanckEinsteinTerm;
using helmholtz::PowerTerm;

// Ideal-gas part, Span & Wagner (1996), Table 27 and eq. 6.3: a0_i and theta0_i, i = 4-8,
// in the paper's own reference state (h = 0, s = 0 for the ideal gas at 298.15 K, 0.101325
// MPa).
constexpr double kA01 = 8.37304456;
constexpr double kA02 = -3.70454304;
constexpr double kA03 = 2.5;
// clang-format off
inline constexpr PlanckEinsteinTerm kIdealTerms[] = {
    {1.99427042, 3.15163},
    {0.62105248, 6.11190},
    {0.41195293, 6.77708},
    {1.04028922, 11.32384},
    {0.08327678, 27.08792},
};
// clang-format on
static_assert(std::size(kIdealTerms) == 5, "term count as published");

// Residual part, Span & Wagner (1996), Table 31 and eq. 6.5: polynomial terms i = 1-7
// (d_i, t_i, n_i), exponential terms i = 8-34 (c_i, d_i, t_i, n_i).
// clang-format off
inline constexpr PowerTerm kPowerTerms[] = {
    {1, 0.0, 0.38856823203161},  // 1
    {1, 0.75, 2.938547594274},  // 2
    {1, 1.0, -5.5867188534934},  // 3
    {1, 2.0, -0.76753199592477},  // 4
    {2, 0.75, 0.31729005580416},  // 5
    {2, 2.0, 0.54803315897767},  // 6
    {3, 0.75, 0.12279411220335},  // 7
};
// clang-format on
static_assert(std::size(kPowerTerms) == 7, "term count as published");

// clang-format off
inline constexpr ExponentialTerm kExponentialTerms[] = {
    {1,  1,   1.5, 2.165896154322},  // 8
    {1,  2,   1.5, 1.5841735109724},  // 9
    {1,  4,   2.5, -0.23132705405503},  // 10
    {1,  5,   0.0, 0.058116916431436},  // 11
    {1,  5,   1.5, -0.55369137205382},  // 12
    {1,  5,   2.0, 0.48946615909422},  // 13
    {1,  6,   0.0, -0.024275739843501},  // 14
    {1,  6,   1.0, 0.062494790501678},  // 15
    {1,  6,   2.0, -0.12175860225246},  // 16
    {2,  1,   3.0, -0.37055685270086},  // 17
    {2,  1,   6.0, -0.016775879700426},  // 18
    {2,  4,   3.0, -0.11960736637987},  // 19
    {2,  4,   6.0, -0.045619362508778},  // 20
    {2,  4,   8.0, 0.035612789270346},  // 21
    {2,  7,   6.0, -0.0074427727132052},  // 22
    {2,  8,   0.0, -0.0017395704902432},  // 23
    {3,  2,   7.0, -0.021810121289527},  // 24
    {3,  3,  12.0, 0.024332166559236},  // 25
    {3,  3,  16.0, -0.037440133423463},  // 26
    {4,  5,  22.0, 0.14338715756878},  // 27
    {4,  5,  24.0, -0.13491969083286},  // 28
    {4,  6,  16.0, -0.02315122505348},  // 29
    {4,  7,  24.0, 0.012363125492901},  // 30
    {4,  8,   8.0, 0.002105832197294},  // 31
    {4, 10,   2.0, -0.00033958519026368},  // 32
    {5,  4,  28.0, 0.0055993651771592},  // 33
    {6,  8,  14.0, -0.00030335118055646},  // 34
};
// clang-format on
static_assert(std::size(kExponentialTerms) == 27, "term count as published");

// Gaussian terms i = 35-39, Span & Wagner (1996), Table 31: d_i, t_i, n_i, alpha_i, beta_i,
// gamma_i, epsilon_i.
// clang-format off
inline constexpr GaussianTerm kGaussianTerms[] = {
    {2, 1.0, -213.6548868832, 25.0, 325.0, 1.16, 1.0},  // 35
    {2, 0.0, 26641.569149272, 25.0, 300.0, 1.19, 1.0},  // 36
    {2, 1.0, -24027.212204557, 25.0, 300.0, 1.19, 1.0},  // 37
    {3, 3.0, -283.41603423999, 15.0, 275.0, 1.25, 1.0},  // 38
    {3, 3.0, 212.47284400179, 20.0, 275.0, 1.22, 1.0},  // 39
};
// clang-format on
static_assert(std::size(kGaussianTerms) == 5, "term count as published");

// Non-analytic terms i = 40-42, Span & Wagner (1996), Table 31: a_i, b_i, B_i, n_i, C_i,
// D_i, A_i, beta_i.
// clang-format off
inline constexpr NonAnalyticTerm kNonAnalyticTerms[] = {
    {3.5, 0.875, 0.3, -0.66642276540751, 10.0, 275.0, 0.7, 0.3},  // 40
    {3.5, 0.925, 0.3, 0.72608632349897, 10.0, 275.0, 0.7, 0.3},  // 41
    {3.0, 0.875, 1.0, 0.055068668612842, 12.5, 275.0, 0.7, 0.3},  // 42
};
// clang-format on
static_assert(std::size(kNonAnalyticTerms) == 3, "term count as published");

// Saturation ancillaries, Span & Wagner (1996), eqs. 3.13-3.15: a_i and the exponents of
// theta = 1 - T/Tc in ln(p/pc) = (Tc/T) sum, ln(rho'/rhoc) = sum and ln(rho''/rhoc) = sum.
// clang-format off
inline constexpr AncillaryTerm kVapourPressure[] = {
    {-7.0602087, 1.0}, {1.9391218, 1.5}, {-1.6463597, 2.0}, {-3.2995634, 4.0},
};
// clang-format on
static_assert(std::size(kVapourPressure) == 4, "term count as published");
// clang-format off
inline constexpr AncillaryTerm kLiquidDensity[] = {
    {1.9245108, 0.34}, {-0.62385555, 0.5}, {-0.32731127, 10.0 / 6.0}, {0.39245142, 11.0 / 6.0},
};
// clang-format on
static_assert(std::size(kLiquidDensity) == 4, "term count as published");
// clang-format off
inline constexpr AncillaryTerm kVapourDensity[] = {
    {-1.7074879, 0.34}, {-0.82274670, 0.5},       {-4.6008549, 1.0},
    {-10.111178, 7.0 / 3.0}, {-29.742252, 14.0 / 3.0},
};
// clang-format on
static_assert(std::size(kVapourDensity) == 5, "term count as published");

// Melting curve, Span & Wagner (1996), eq. 3.10: p/pt = 1 + a1 (T/Tt - 1) + a2 (T/Tt - 1)^2
// with Tt = 216.592 K, pt = 0.51795 MPa.
double melting(double T) {
    if (!(T >= 216.592 && T <= 1100.0)) return std::numeric_limits<double>::infinity();
    const double x = T / 216.592 - 1.0;
    return 0.51795 * (1.0 + 1955.5390 * x + 2055.4593 * x * x);
}

// Constants: Span & Wagner (1996), Table 3 and section 2: Tc, rhoc, pc; R = 8.31451
// J/(mol K), M = 44.0098 g/mol.
constexpr helmholtz::Fluid kCarbonDioxide{
    "Span-Wagner",
    304.1282,
    467.6,
    7.3773,
    8.31451 / 44.0098,
    44.0098,
    216.592,
    1100.0,
    800.0,
    {kA01, kA02, kA03, kIdealTerms},
    kPowerTerms,
    kExponentialTerms,
    kGaussianTerms,
    kNonAnalyticTerms,
    {kVapourPressure, true, true},
    {kLiquidDensity, true, false},
    {kVapourDensity, true, false},
    melting,
};

}  // namespace

const helmholtz::Fluid& span_wagner() { return kCarbonDioxide; }

double melting_pressure(double T) { return melting(T); }

}  // namespace eos::co2
