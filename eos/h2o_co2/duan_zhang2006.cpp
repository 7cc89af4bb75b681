#include "eos/h2o_co2/duan_zhang2006.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "eos/common/cube_root.h"
#include "eos/common/pow_n.h"
#include "eos/h2o_nacl/root.h"

namespace eos::h2o_co2 {
namespace {

// The parameters of Duan & Zhang (2006), Geochim. Cosmochim. Acta 70, 2311-2324, of the
// virial form of Duan, Møller & Weare (1992), Geochim. Cosmochim. Acta 56, 2605-2617:
// B = a1 + a2/Tr^2 + a3/Tr^3, C = a4 + a5/Tr^2 + a6/Tr^3, D = a7 + a8/Tr^2 + a9/Tr^3,
// E = a10 + a11/Tr^2 + a12/Tr^3, F = alpha/Tr^3. The paper was not at hand: the values are
// those two independent public implementations give digit for digit, confirmed by the
// volumes against IAPWS-95 and Span & Wagner (1996), where a slip of a digit would show.
// clang-format off
inline constexpr DuanZhangParameters kParameters[] = {
    // H2O, 0 to 2000 bar
    {{ 4.38269941e-02, -1.68244362e-01, -2.36923373e-01,  1.13027462e-02,
      -7.67764181e-02,  9.71820593e-02,  6.62674916e-05,  1.06637349e-03,
      -1.23265258e-03, -8.93953948e-06, -3.88124606e-05,  5.61510206e-05},
      7.51274488e-03,  2.51598931e+00,  3.94000000e-02},
    // CO2, 0 to 2000 bar
    {{ 1.14400435e-01, -9.38526684e-01,  7.21857006e-01,  8.81072902e-03,
       6.36473911e-02, -7.70822213e-02,  9.01506064e-04, -6.81834166e-03,
       7.32364258e-03, -1.10288237e-04,  1.26524193e-03, -1.49730823e-03},
      7.81940730e-03, -4.22918013e+00,  1.58500000e-01},
    // H2O, 2000 bar to 10 GPa
    {{ 4.68071541e-02, -2.81275941e-01, -2.43926365e-01,  1.10016958e-02,
      -3.86603525e-02,  9.30095461e-02, -1.15747171e-05,  4.19873848e-04,
      -5.82739501e-04,  1.00936000e-06, -1.01713593e-05,  1.63934213e-05},
     -4.49505919e-02, -3.15028174e-01,  1.25000000e-02},
    // CO2, 2000 bar to 10 GPa
    {{ 5.72573440e-03,  7.94836769e+00, -3.84236281e+01,  3.71600369e-02,
      -1.92888994e+00,  6.64254770e+00, -7.02203950e-06,  1.77093234e-02,
      -4.81892026e-02,  3.88344869e-06, -5.54833167e-04,  1.70489748e-03},
     -4.13039220e-01, -8.47988634e+00,  2.80000000e-02},
};
// clang-format on
static_assert(std::size(kParameters) == 4, "two species in two sets");

// The critical constants by which Duan & Zhang (2006) reduce T and V.
inline constexpr DuanZhangCritical kCritical[] = {
    {647.25, 221.19},    // H2O
    {304.1282, 73.773},  // CO2
};
static_assert(std::size(kCritical) == 2, "two species");

// The H2O-CO2 binary parameters of Duan & Zhang (2006), T in K, the same source as the
// parameters above: k1 and k2 quadratic in T with a 1/T term, k3 constant.
struct BinaryTerms {
    double k1[4];  // constant, T, T^2, 1/T
    double k2[4];
    double k3;
};
// clang-format off
inline constexpr BinaryTerms kBinary[] = {
    {{3.131, -5.0624e-3, 1.8641e-6, -31.409}, {-46.646, 4.2877e-2, -1.0892e-5, 1.5782e4}, 0.9},
    {{9.034, -7.9212e-3, 2.3285e-6, -2.4221e3}, {-1.068, 1.8756e-3, -4.9371e-7, 6.6180e2}, 1.0},
};
// clang-format on
static_assert(std::size(kBinary) == 2, "one row per set");

constexpr std::size_t index_of(DuanZhangSpecies s) { return s == DuanZhangSpecies::H2O ? 0 : 1; }
constexpr std::size_t index_of(DuanZhangSet s) { return s == DuanZhangSet::low_pressure ? 0 : 1; }

// Vc = R Tc/Pc (dm3/mol), a scaling volume, not the critical volume.
double scaling_volume(std::size_t species) {
    return kDuanZhangR * kCritical[species].Tc / kCritical[species].Pc;
}

// The reduced coefficients of one species at T.
struct Reduced {
    double B, C, D, E, F;
};

Reduced reduced(const DuanZhangParameters& p, double T, double Tc) {
    const double t = Tc / T;  // 1/Tr
    const double t2 = t * t;
    const double t3 = t2 * t;
    return {p.a[0] + p.a[1] * t2 + p.a[2] * t3, p.a[3] + p.a[4] * t2 + p.a[5] * t3,
            p.a[6] + p.a[7] * t2 + p.a[8] * t3, p.a[9] + p.a[10] * t2 + p.a[11] * t3, p.alpha * t3};
}

// The binomial coefficients C(n, m) for n up to 6.
constexpr double kBinomial[7][7] = {
    {1},
    {1, 1},
    {1, 2, 1},
    {1, 3, 3, 1},
    {1, 4, 6, 4, 1},
    {1, 5, 10, 10, 5, 1},
    {1, 6, 15, 20, 15, 6, 1},
};

// One quantity of the two species: its values and the cube root of their ratio q0/q1. The
// signed cube-root mean of m values q0 and n - m values q1, ((m q0^(1/3) + (n - m)
// q1^(1/3))/n)^3, is q1 ((m (q0/q1)^(1/3) + n - m)/n)^3: one cube root serves every mean.
struct Pair {
    double q0, q1, root;
};

Pair pair_of(double q0, double q1) { return {q0, q1, q1 != 0.0 ? eos::cube_root(q0 / q1) : 0.0}; }

// The signed cube-root mean of n values of which m are q0 and n - m are q1; a set of one
// species gives its value itself, not the cube of its cube root.
double mean(int n, int m, const Pair& q) {
    if (m == n) return q.q0;
    if (m == 0) return q.q1;
    if (q.q1 == 0.0) return q.q0 * pow_n(double(m) / double(n), 3);
    return q.q1 * pow_n((double(m) * q.root + double(n - m)) / double(n), 3);
}

// The mixing rules: the number of species indices of each coefficient and the power of
// the mean Vc it takes (b, c, d, e, f, g).
struct Rule {
    int n;
    int p;
};
enum RuleIndex : std::size_t { kRuleB, kRuleC, kRuleD, kRuleE, kRuleF, kRuleG };
inline constexpr Rule kRules[] = {{2, 1}, {3, 2}, {5, 4}, {6, 5}, {2, 2}, {3, 2}};
static_assert(std::size(kRules) == kRuleG + 1, "one rule per coefficient");

// The powers 0 to 6 of a mole fraction, each the product of the one before and x.
struct FractionPowers {
    double x[7];
};

FractionPowers powers_of(double x) {
    FractionPowers p{};
    p.x[0] = 1.0;
    for (std::size_t k = 1; k < 7; ++k) p.x[k] = p.x[k - 1] * x;
    return p;
}

// The sum over every ordered index set of the rule's n species of x_i1...x_in M(q) k M(Vc)^p,
// with k for the index sets that hold both species and 1 for those of one. Index sets with m
// waters are C(n, m) of the same value; vc_power[m] is their M(Vc)^p.
double mixed(const Rule& rule, const FractionPowers& x0, const FractionPowers& x1, const Pair& q,
             const double (&vc_power)[7], double k) {
    const int n = rule.n;
    double sum = 0.0;
    for (int m = n; m >= 0; --m) {
        const double weight = kBinomial[n][m] * x0.x[m] * x1.x[n - m];
        const double kij = m == n || m == 0 ? 1.0 : k;
        sum += weight * (kij * (mean(n, m, q) * vc_power[m]));
    }
    return sum;
}

// What of the means does not depend on T, once: the scaling volumes and the powers of their
// means per rule and index set, and per set gamma and the ratio of the F of the two species,
// alpha0 Tr1^3 / (alpha1 Tr0^3).
struct Constants {
    Pair vc;
    double vc_power[std::size(kRules)][7];
    Pair gamma[2];
    double F_root[2];
};

const Constants& constants() {
    static const Constants c = [] {
        Constants k{};
        k.vc = pair_of(scaling_volume(0), scaling_volume(1));
        for (std::size_t r = 0; r < std::size(kRules); ++r)
            for (int m = 0; m <= kRules[r].n; ++m)
                k.vc_power[r][m] = pow_n(mean(kRules[r].n, m, k.vc), kRules[r].p);
        for (std::size_t set = 0; set < 2; ++set) {
            const DuanZhangParameters& p0 = kParameters[2 * set];
            const DuanZhangParameters& p1 = kParameters[2 * set + 1];
            k.gamma[set] = pair_of(p0.gamma, p1.gamma);
            k.F_root[set] =
                eos::cube_root(p0.alpha / p1.alpha) * (kCritical[0].Tc / kCritical[1].Tc);
        }
        return k;
    }();
    return c;
}

}  // namespace

const DuanZhangParameters& duan_zhang_parameters(DuanZhangSpecies species, DuanZhangSet set) {
    return kParameters[2 * index_of(set) + index_of(species)];
}

DuanZhangCritical duan_zhang_critical(DuanZhangSpecies species) {
    return kCritical[index_of(species)];
}

DuanZhangVirial duan_zhang_pure_virial(DuanZhangSpecies species, DuanZhangSet set, double T) {
    const std::size_t s = index_of(species);
    const DuanZhangParameters& p = duan_zhang_parameters(species, set);
    const Reduced r = reduced(p, T, kCritical[s].Tc);
    const double vc = s == 0 ? constants().vc.q0 : constants().vc.q1;
    return {r.B * pow_n(vc, 1),
            r.C * pow_n(vc, 2),
            r.D * pow_n(vc, 4),
            r.E * pow_n(vc, 5),
            r.F * pow_n(vc, 2),
            p.gamma * pow_n(vc, 2),
            p.beta};
}

DuanZhangBinary duan_zhang_binary(DuanZhangSet set, double T) {
    const BinaryTerms& k = kBinary[index_of(set)];
    return {k.k1[0] + k.k1[1] * T + k.k1[2] * T * T + k.k1[3] / T,
            k.k2[0] + k.k2[1] * T + k.k2[2] * T * T + k.k2[3] / T, k.k3};
}

DuanZhangVirial duan_zhang_virial(DuanZhangSet set, double T, double XCO2) {
    const double x1 = XCO2;
    const double x0 = 1.0 - XCO2;
    const DuanZhangParameters& p0 = duan_zhang_parameters(DuanZhangSpecies::H2O, set);
    const DuanZhangParameters& p1 = duan_zhang_parameters(DuanZhangSpecies::CO2, set);
    const Reduced r0 = reduced(p0, T, kCritical[0].Tc);
    const Reduced r1 = reduced(p1, T, kCritical[1].Tc);
    const Constants& c = constants();
    const std::size_t s = index_of(set);
    const DuanZhangBinary k = duan_zhang_binary(set, T);
    const FractionPowers w = powers_of(x0);
    const FractionPowers y = powers_of(x1);
    const auto rule = [&](RuleIndex i, const Pair& q, double kij) {
        return mixed(kRules[i], w, y, q, c.vc_power[i], kij);
    };
    DuanZhangVirial v{};
    v.b = rule(kRuleB, pair_of(r0.B, r1.B), k.k1);
    v.c = rule(kRuleC, pair_of(r0.C, r1.C), k.k2);
    v.d = rule(kRuleD, pair_of(r0.D, r1.D), 1.0);
    v.e = rule(kRuleE, pair_of(r0.E, r1.E), 1.0);
    v.f = rule(kRuleF, {r0.F, r1.F, c.F_root[s]}, 1.0);
    v.g = rule(kRuleG, c.gamma[s], k.k3);
    v.beta = x0 * p0.beta + x1 * p1.beta;
    return v;
}

double duan_zhang_Z(const DuanZhangVirial& v, double V) {
    const double u = 1.0 / V;
    const double u2 = u * u;
    const double u4 = u2 * u2;
    return 1.0 + v.b * u + v.c * u2 + v.d * u4 + v.e * u4 * u +
           v.f * u2 * (v.beta + v.g * u2) * std::exp(-v.g * u2);
}

double duan_zhang_residual_helmholtz(const DuanZhangVirial& v, double V) {
    const double u = 1.0 / V;
    const double u2 = u * u;
    const double u4 = u2 * u2;
    const double w = v.g * u2;
    return v.b * u + v.c * u2 / 2.0 + v.d * u4 / 4.0 + v.e * u4 * u / 5.0 +
           v.f / (2.0 * v.g) * (v.beta + 1.0 - (v.beta + 1.0 + w) * std::exp(-w));
}

double duan_zhang_set_pressure(DuanZhangSet set, double T, double V, double XCO2) {
    const double V_dm3 = V / 1000.0;
    return duan_zhang_Z(duan_zhang_virial(set, T, XCO2), V_dm3) * kDuanZhangR * T / V_dm3;
}

double duan_zhang_reduced_slope(const DuanZhangVirial& v, double V) {
    const double u = 1.0 / V;
    const double u2 = u * u;
    const double u4 = u2 * u2;
    const double ex = std::exp(-v.g * u2);
    const double exponential =
        v.f * ex *
        (v.beta * (-3.0 * u2 + 2.0 * v.g * u4) + v.g * (-5.0 * u4 + 2.0 * v.g * u4 * u2));
    return -1.0 - 2.0 * v.b * u - 3.0 * v.c * u2 - 5.0 * v.d * u4 - 6.0 * v.e * u4 * u +
           exponential;
}

double duan_zhang_pressure_slope(const DuanZhangVirial& v, double T, double V) {
    return kDuanZhangR * T / (V * V) * duan_zhang_reduced_slope(v, V);
}

DuanZhangPressure duan_zhang_pressure(double T, double V, double XCO2) {
    const double V_dm3 = V / 1000.0;
    const DuanZhangVirial low = duan_zhang_virial(DuanZhangSet::low_pressure, T, XCO2);
    const double P = duan_zhang_Z(low, V_dm3) * kDuanZhangR * T / V_dm3;
    // Denser than the low-pressure set was fitted for, its pressure turns down through 2000
    // bar and below zero: there it does not hold, whatever its value.
    if (P <= kDuanZhangSwitchPressure && duan_zhang_reduced_slope(low, V_dm3) < 0.0)
        return {P, DuanZhangSet::low_pressure};
    return {duan_zhang_set_pressure(DuanZhangSet::high_pressure, T, V, XCO2),
            DuanZhangSet::high_pressure};
}

bool duan_zhang_in_range(double T, double P) {
    return T >= kDuanZhangMinTemperature && T <= kDuanZhangMaxTemperature && P > 0.0 &&
           P <= kDuanZhangMaxPressure;
}

namespace {

// The smallest molar volume searched (dm3/mol): below any fluid's at 10 GPa.
constexpr double kSmallestVolume = 0.005;
// Points per factor e of the volume in the scan for roots.
constexpr double kScanPerE = 12.0;

}  // namespace

std::optional<DuanZhangVolume> duan_zhang_volume(double T, double P, double XCO2) {
    if (!(T > 0.0 && std::isfinite(T) && P > 0.0 && std::isfinite(P) && XCO2 >= 0.0 && XCO2 <= 1.0))
        return std::nullopt;
    const DuanZhangSet set =
        P <= kDuanZhangSwitchPressure ? DuanZhangSet::low_pressure : DuanZhangSet::high_pressure;
    const DuanZhangVirial v = duan_zhang_virial(set, T, XCO2);
    const double RT = kDuanZhangR * T;
    const auto residual = [&](double V) { return duan_zhang_Z(v, V) * RT / V - P; };
    const double largest = 100.0 * RT / P;
    // The largest volume in cm3/mol must be a number too.
    if (!(largest > kSmallestVolume) || !std::isfinite(1000.0 * largest)) return std::nullopt;
    // In logarithms: at the lowest pressures the ratio of the ends overflows.
    const double span = std::log(largest) - std::log(kSmallestVolume);
    const int steps = int(std::ceil(span * kScanPerE));
    const double ratio = std::exp(span / double(steps));

    std::optional<DuanZhangVolume> best;
    double best_gibbs = std::numeric_limits<double>::infinity();
    int stable = 0;
    double Va = kSmallestVolume;
    double fa = residual(Va);
    for (int i = 1; i <= steps; ++i) {
        const double Vb = i == steps ? largest : kSmallestVolume * std::pow(ratio, double(i));
        const double fb = residual(Vb);
        // A root where the pressure falls through P as the volume grows: mechanically stable.
        if (fa > 0.0 && fb <= 0.0) {
            const eos::h2o_nacl::Solution s =
                eos::h2o_nacl::find_root(residual, Va, Vb, fa, fb, 1e-13 * Va);
            const double V = s.x;
            if (duan_zhang_reduced_slope(v, V) < 0.0) {
                ++stable;
                const double Z = P * V / RT;
                const double gibbs = duan_zhang_residual_helmholtz(v, V) + Z - 1.0 - std::log(Z);
                if (gibbs < best_gibbs) {
                    best_gibbs = gibbs;
                    best = DuanZhangVolume{1000.0 * V, set, 0, s.converged};
                }
            }
        }
        Va = Vb;
        fa = fb;
    }
    if (!best) return best;
    best->stable_roots = stable;
    // At 2000 bar itself the root, in cm3/mol, may round to a pressure a hair above 2000,
    // which the pressure of the equation would take from the other set.
    for (int k = 0; k < 64 && set == DuanZhangSet::low_pressure &&
                    duan_zhang_pressure(T, best->V, XCO2).set != set;
         ++k)
        best->V = std::nextafter(best->V, 1000.0 * largest);
    return best;
}

}  // namespace eos::h2o_co2
