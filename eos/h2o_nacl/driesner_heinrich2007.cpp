#include "eos/h2o_nacl/driesner_heinrich2007.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "eos/common/constants.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace eos::h2o_nacl {

namespace {

// Sum of c[i] y^i by Horner's rule.
double polynomial(std::span<const double> c, double y) {
    double sum = 0.0;
    for (auto it = c.rbegin(); it != c.rend(); ++it) sum = sum * y + *it;
    return sum;
}

// ---- Pure NaCl

// Slope of the halite melting curve (C/bar), eq. 1.
constexpr double kMeltingSlope = 2.4726e-2;
// The factors (K) of the reciprocal-temperature laws of the halite sublimation curve, eq. 2,
// and of the boiling curve of liquid NaCl, eq. 3.
constexpr double kSublimationFactor = 1.18061e4;
constexpr double kBoilingFactor = 0.941812e4;

double clausius_clapeyron(double factor, double T) {
    double inverse =
        1.0 / (kTripleTemperatureNaCl + kCelsiusToKelvin) - 1.0 / (T + kCelsiusToKelvin);
    return kTriplePressureNaCl * std::pow(10.0, factor * inverse);
}

// Vapour pressure of NaCl (bar): halite below its triple point, liquid NaCl above.
double nacl_vapour_pressure(double T) {
    return T < kTripleTemperatureNaCl ? halite_sublimation_pressure(T)
                                      : liquid_nacl_vapour_pressure(T);
}

// ---- Critical curve

struct CriticalTerm {
    double c;         // bar
    double exponent;  // of the temperature distance from the critical point of water
};

// Critical pressure of the solution, Driesner & Heinrich (2007), Table 4, c1 to c11 with
// their exponents: eq. 5a (n = 1 to 7, below the critical temperature of water, where the
// formula only anchors the V + L surface) and eq. 5b (n = 8 to 11, up to 500 C).
// clang-format off
inline constexpr CriticalTerm kCriticalBelow[] = {
    {-2.36, 1.0},         // c1
    {0.128534, 1.5},      // c2
    {-0.023707, 2.0},     // c3
    {0.00320089, 2.5},    // c4
    {-0.000138917, 3.0},  // c5
    {1.02789e-07, 4.0},   // c6
    {-4.8376e-11, 5.0},   // c7
};
// clang-format on
static_assert(std::size(kCriticalBelow) == 7, "c1 to c7 as published");
// clang-format off
inline constexpr CriticalTerm kCriticalAbove[] = {
    {2.36, 1.0},          // c8
    {-0.0131417, 2.0},    // c9
    {0.00298491, 2.5},    // c10
    {-0.000130114, 3.0},  // c11
};
// clang-format on
static_assert(std::size(kCriticalAbove) == 4, "c8 to c11 as published");
// c14 of eq. 5c (bar/C^2); c12 and c13 continue eq. 5b in value and slope at 500 C.
constexpr double kC14 = -0.000488336;
constexpr double kCriticalJoin = 500.0;

double critical_sum(std::span<const CriticalTerm> terms, double dT) {
    double P = kCriticalPressureH2O;
    for (const CriticalTerm& t : terms) P += t.c * std::pow(dT, t.exponent);
    return P;
}

double critical_slope_above(double dT) {
    double slope = 0.0;
    for (const CriticalTerm& t : kCriticalAbove)
        slope += t.c * t.exponent * std::pow(dT, t.exponent - 1.0);
    return slope;
}

// Eqs. 5a to 5c at any T (C).
double critical_curve_pressure(double T) {
    if (T < kCriticalTemperatureH2O)
        return critical_sum(kCriticalBelow, kCriticalTemperatureH2O - T);
    if (T <= kCriticalJoin) return critical_sum(kCriticalAbove, T - kCriticalTemperatureH2O);
    static const double c12 = critical_sum(kCriticalAbove, kCriticalJoin - kCriticalTemperatureH2O);
    static const double c13 = critical_slope_above(kCriticalJoin - kCriticalTemperatureH2O);
    double dT = T - kCriticalJoin;
    return c12 + c13 * dT + kC14 * dT * dT;
}

// Critical composition, Driesner & Heinrich (2007), Table 4: d1 to d7 of eq. 7a (powers 1 to
// 7 of T - 373.976 C, up to 600 C) and d8 to d11 of eq. 7b (powers 0 to 3 of T - 600 C).
// clang-format off
inline constexpr double kCriticalCompositionLow[] = {
    8.0e-05,       // d1
    1.0e-05,       // d2
    -1.37125e-07,  // d3
    9.46822e-10,   // d4
    -3.50549e-12,  // d5
    6.57369e-15,   // d6
    -4.89423e-18,  // d7
};
// clang-format on
static_assert(std::size(kCriticalCompositionLow) == 7, "d1 to d7 as published");
// clang-format off
inline constexpr double kCriticalCompositionHigh[] = {
    7.77761e-2,     // d8
    2.7042e-4,      // d9
    -4.244821e-07,  // d10
    2.580872e-10,   // d11
};
// clang-format on
static_assert(std::size(kCriticalCompositionHigh) == 4, "d8 to d11 as published");
constexpr double kCompositionJoin = 600.0;

// ---- Halite liquidus

struct QuadraticInP {
    double a0;
    double a1;  // 1/bar
    double a2;  // 1/bar^2
    double at(double P) const { return a0 + a1 * P + a2 * P * P; }
};

// Halite liquidus, Driesner & Heinrich (2007), Table 5: e0 to e4 of eq. 8 as quadratics in
// P; e5 closes the sum so that x = 1 at the melting temperature of halite.
// clang-format off
inline constexpr QuadraticInP kLiquidus[] = {
    {0.0989944, 3.30796e-6, -4.71759e-10},  // e0
    {0.00947257, -8.66460e-6, 1.69417e-9},  // e1
    {0.610863, -1.51716e-5, 1.19290e-8},    // e2
    {-1.64994, 2.03441e-4, -6.46015e-8},    // e3
    {3.36474, -1.54023e-4, 8.17048e-8},     // e4
};
// clang-format on
static_assert(std::size(kLiquidus) == 5, "e0 to e4 as published");

// Eq. 8 without range checks: up to the melting temperature, liquid NaCl (x = 1) above it.
double liquidus_or_melt(double T, double P) {
    double T_hm = halite_melting_temperature(P);
    if (T >= T_hm) return 1.0;
    double e[6];
    double e5 = 1.0;
    for (std::size_t i = 0; i < std::size(kLiquidus); ++i) {
        e[i] = kLiquidus[i].at(P);
        e5 -= e[i];
    }
    e[5] = e5;
    return polynomial(e, T / T_hm);
}

// ---- Vapour + liquid + halite

// V + L + H pressure, Driesner & Heinrich (2007), Table 6: f0 to f9 of eq. 10, powers of
// T / 800.7 C; f10 closes the sum on the triple point of NaCl.
// clang-format off
inline constexpr double kVLH[] = {
    4.64e-3,    // f0
    5.0e-7,     // f1
    16.9078,    // f2
    -269.148,   // f3
    7632.04,    // f4
    -49563.6,   // f5
    233119.0,   // f6
    -513556.0,  // f7
    549708.0,   // f8
    -284628.0,  // f9
};
// clang-format on
static_assert(std::size(kVLH) == 10, "f0 to f9 as published");

struct VLHPolynomial {
    double f[11];
};

const VLHPolynomial& vlh_polynomial() {
    static const VLHPolynomial p = [] {
        VLHPolynomial q{};
        double f10 = kTriplePressureNaCl;
        for (std::size_t i = 0; i < std::size(kVLH); ++i) {
            q.f[i] = kVLH[i];
            f10 -= kVLH[i];
        }
        q.f[10] = f10;
        return q;
    }();
    return p;
}

// ---- V + L surface

// Liquid branch of V + L, Driesner & Heinrich (2007), Table 7: h1 to h11 of g1 and g2 in
// eq. 11.
struct VLLiquidCoefficients {
    double h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11;
};
inline constexpr VLLiquidCoefficients kH{
    .h1 = 1.68486e-3,
    .h2 = 2.19379e-4,
    .h3 = 438.58,
    .h4 = 18.4508,
    .h5 = -5.6765e-10,
    .h6 = 6.73704e-6,
    .h7 = 1.44951e-7,
    .h8 = 384.904,
    .h9 = 7.07477,
    .h10 = 6.06896e-5,
    .h11 = 7.62859e-3,
};

// Vapour side, Driesner & Heinrich (2007), Table 8: k0 to k15 of j0 to j3 in eq. 17.
// clang-format off
inline constexpr double kK[] = {
    -0.235694,    // k0
    -0.188838,    // k1
    0.004,        // k2
    0.0552466,    // k3
    0.66918,      // k4
    396.848,      // k5
    45.0,         // k6
    -3.2719e-7,   // k7
    141.699,      // k8
    -0.292631,    // k9
    -0.00139991,  // k10
    1.95965e-6,   // k11
    -7.3653e-10,  // k12
    0.904411,     // k13
    0.000769766,  // k14
    -1.18658e-6,  // k15
};
// clang-format on
static_assert(std::size(kK) == 16, "k0 to k15 as published");

// Boiling pressure of water (bar) at T (C) from IAPWS-95; no value outside its two-phase range.
std::optional<double> water_boiling_pressure(double T) {
    std::optional<helmholtz::Saturation> s =
        helmholtz::saturation(water::iapws95(), T + kCelsiusToKelvin);
    if (!s) return std::nullopt;
    return 10.0 * s->p;
}

// log10 K' of eq. 15 at T (C) and P (bar): the distribution of NaCl between liquid and vapour
// at P, relative to NaCl's own vapour pressure.
double log10_k_prime(double T, double P) {
    double P_NaCl = nacl_vapour_pressure(T);
    double P_crit = critical_curve_pressure(T);
    double P_reduced = std::min((P - P_NaCl) / (P_crit - P_NaCl), 1.0);
    double j0 = kK[0] + kK[1] * std::exp(-kK[2] * T);
    double j1 = kK[4] + (kK[3] - kK[4]) / (1.0 + std::exp((T - kK[5]) / kK[6])) +
                kK[7] * (T + kK[8]) * (T + kK[8]);
    double j2 = kK[9] + T * (kK[10] + T * (kK[11] + T * kK[12]));
    double j3 = kK[13] + T * (kK[14] + T * kK[15]);
    double y = 1.0 - P_reduced;
    double log10_k_bar =
        1.0 + j0 * std::pow(y, j1) + j2 * y + j3 * y * y - (1.0 + j0 + j2 + j3) * y * y * y;
    double log10_x_sat = std::log10(liquidus_or_melt(T, P_NaCl));
    return log10_k_bar * (std::log10(P_NaCl / P_crit) - log10_x_sat) + log10_x_sat;
}

}  // namespace

double halite_melting_temperature(double P) {
    return kTripleTemperatureNaCl + kMeltingSlope * (P - kTriplePressureNaCl);
}

double halite_sublimation_pressure(double T) { return clausius_clapeyron(kSublimationFactor, T); }

double liquid_nacl_vapour_pressure(double T) { return clausius_clapeyron(kBoilingFactor, T); }

std::optional<double> critical_pressure(double T) {
    if (!(T >= kCriticalTemperatureH2O && T <= 1000.0)) return std::nullopt;
    return critical_curve_pressure(T);
}

std::optional<double> critical_composition(double T) {
    if (!(T >= kCriticalTemperatureH2O && T <= 1000.0)) return std::nullopt;
    if (T <= kCompositionJoin)
        return (T - kCriticalTemperatureH2O) *
               polynomial(kCriticalCompositionLow, T - kCriticalTemperatureH2O);
    return polynomial(kCriticalCompositionHigh, T - kCompositionJoin);
}

std::optional<double> halite_liquidus(double T, double P) {
    if (!(P >= 0.0 && P <= 5000.0 && T >= 0.0 && T <= halite_melting_temperature(P)))
        return std::nullopt;
    return liquidus_or_melt(T, P);
}

std::optional<double> vlh_pressure(double T) {
    if (!(T >= 0.0 && T <= kTripleTemperatureNaCl)) return std::nullopt;
    return polynomial(vlh_polynomial().f, T / kTripleTemperatureNaCl);
}

VLHMaximum vlh_maximum() {
    static const VLHMaximum maximum = [] {
        // The maximum is where the derivative of eq. 10 changes sign, inside 500 to 700 C.
        const double* f = vlh_polynomial().f;
        auto slope = [f](double T) {
            double y = T / kTripleTemperatureNaCl;
            double d = 0.0;
            for (int i = 10; i >= 1; --i) d = d * y + double(i) * f[i];
            return d;
        };
        Solution s = find_root(slope, 500.0, 700.0, slope(500.0), slope(700.0), 0.0);
        return VLHMaximum{s.x, *vlh_pressure(s.x)};
    }();
    return maximum;
}

std::optional<VLLiquidBranch> vl_liquid_branch(double T) {
    if (!(T >= 0.0 && T <= 1000.0)) return std::nullopt;
    VLLiquidBranch b{};
    b.T = T;
    if (T < kTripleTemperatureNaCl) {
        b.P_low = *vlh_pressure(T);
        b.x_low = liquidus_or_melt(T, b.P_low);
    } else {
        b.P_low = liquid_nacl_vapour_pressure(T);
        b.x_low = 1.0;
    }
    b.P_crit = critical_curve_pressure(T);
    b.g1 = kH.h2 + (kH.h1 - kH.h2) / (1.0 + std::exp((T - kH.h3) / kH.h4)) + kH.h5 * T * T;
    b.g2 = kH.h7 + (kH.h6 - kH.h7) / (1.0 + std::exp((T - kH.h8) / kH.h9)) +
           kH.h10 * std::exp(-kH.h11 * T);
    double low = b.P_crit - b.P_low;
    b.subcritical = T < kCriticalTemperatureH2O;
    if (b.subcritical) {
        // Below the critical point of water the branch ends at pure water boiling: x = 0
        // there takes the place of the critical composition.
        std::optional<double> P_w = water_boiling_pressure(T);
        if (!P_w || !(*P_w < b.P_crit) || !(*P_w > b.P_low)) return std::nullopt;
        b.P_w = *P_w;
        double high = b.P_crit - b.P_w;
        b.g0 = (b.x_low + b.g1 * (b.P_low - b.P_w) + b.g2 * (high * high - low * low)) /
               (std::sqrt(low) - std::sqrt(high));
        b.P_high = b.P_w;
        b.x_high = 0.0;
    } else {
        b.P_w = 0.0;
        b.x_high = *critical_composition(T);
        b.g0 = (b.x_low - b.x_high - b.g1 * low - b.g2 * low * low) / std::sqrt(low);
        b.P_high = b.P_crit;
    }
    return b;
}

std::optional<double> vl_liquid_composition(const VLLiquidBranch& b, double P) {
    if (!(P >= b.P_low && P <= b.P_high)) return std::nullopt;
    double dP = b.P_crit - P;
    if (b.subcritical) {
        // Eq. 11 with its x = 0 anchor subtracted, grouped so that x is exactly 0 at P_w.
        double high = b.P_crit - b.P_w;
        return b.g0 * (std::sqrt(dP) - std::sqrt(high)) + b.g1 * (b.P_w - P) +
               b.g2 * (dP * dP - high * high);
    }
    return b.x_high + b.g0 * std::sqrt(dP) + b.g1 * dP + b.g2 * dP * dP;
}

std::optional<double> vl_liquid_composition(double T, double P) {
    std::optional<VLLiquidBranch> b = vl_liquid_branch(T);
    if (!b) return std::nullopt;
    return vl_liquid_composition(*b, P);
}

std::optional<Solution> vl_liquid_pressure(const VLLiquidBranch& b, double x) {
    if (!(x >= b.x_high && x <= b.x_low)) return std::nullopt;
    auto f = [&b, x](double P) { return *vl_liquid_composition(b, P) - x; };
    return find_root(f, b.P_low, b.P_high, b.x_low - x, b.x_high - x, 0.0);
}

std::optional<double> halite_saturated_vapour_composition(double T, double P) {
    std::optional<double> P_VLH = vlh_pressure(T);
    if (!P_VLH || !(P > 0.0 && P <= *P_VLH)) return std::nullopt;
    double log10_k = log10_k_prime(T, P) - std::log10(nacl_vapour_pressure(T) / P);
    return liquidus_or_melt(T, P) / std::pow(10.0, log10_k);
}

std::optional<double> vl_vapour_composition(const VLLiquidBranch& branch, double P) {
    std::optional<double> x_liquid = vl_liquid_composition(branch, P);
    if (!x_liquid) return std::nullopt;
    return *x_liquid * vl_vapour_liquid_ratio(branch.T, P);
}

std::optional<Solution> vl_vapour_pressure(const VLLiquidBranch& b, double x) {
    // Above the critical composition lie no aqueous vapours, only, above the triple point of
    // NaCl, the NaCl-rich vapours of boiling NaCl near P_low.
    if (!(x >= 0.0 && x <= 1.0) || (!b.subcritical && x > b.x_high)) return std::nullopt;
    auto g = [&b, x](double P) { return *vl_vapour_composition(b, P) - x; };
    // The vapour's composition changes fastest at the top of the branch (as the square root
    // of the distance from the critical pressure, as the liquid's does) and spans orders of
    // magnitude; the grid is even in that root, fine enough that it changes by a few per cent
    // between two points.
    constexpr int kSteps = 400;
    const double top = std::sqrt(b.P_crit - b.P_high);
    const double bottom = std::sqrt(b.P_crit - b.P_low);
    double P_hi = b.P_high;
    double g_hi = g(P_hi);
    if (g_hi == 0.0) return Solution{P_hi, 0, true};
    for (int k = 1; k <= kSteps; ++k) {
        const double u = top + (bottom - top) * double(k) / double(kSteps);
        const double P_lo = k == kSteps ? b.P_low : b.P_crit - u * u;
        const double g_lo = g(P_lo);
        if ((g_lo > 0.0) != (g_hi > 0.0) || g_lo == 0.0)
            return find_root(g, P_lo, P_hi, g_lo, g_hi, 0.0);
        P_hi = P_lo;
        g_hi = g_lo;
    }
    return std::nullopt;
}

double vl_vapour_liquid_ratio(double T, double P) {
    return (nacl_vapour_pressure(T) / P) / std::pow(10.0, log10_k_prime(T, P));
}

std::optional<double> vl_vapour_composition(double T, double P) {
    std::optional<VLLiquidBranch> branch = vl_liquid_branch(T);
    if (!branch) return std::nullopt;
    return vl_vapour_composition(*branch, P);
}

}  // namespace eos::h2o_nacl
