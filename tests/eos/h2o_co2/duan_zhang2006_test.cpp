// The equation of state of Duan & Zhang (2006): the check volumes of an independent
// implementation, the pure fluids against IAPWS-95 and Span-Wagner, and the identities of
// the equation (the round trip P -> V -> P, the mixture's ends, the closed forms).

#include "eos/h2o_co2/duan_zhang2006.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

using namespace eos::h2o_co2;
using Set = DuanZhangSet;
using Species = DuanZhangSpecies;

// Molar volumes (cm3/mol) of the pure fluids at (T, P), five significant digits, computed
// independently in double precision.
struct PureCase {
    double T;  // K
    double P;  // bar
    Set set;
    double V_H2O;
    double tol_H2O;  // half a unit in the last digit
    double V_CO2;
    double tol_CO2;
};
constexpr PureCase kPureCases[] = {
    {573.15, 500, Set::low_pressure, 23.1027, 5e-5, 100.110, 5e-4},
    {773.15, 1000, Set::low_pressure, 34.0890, 5e-5, 86.136, 5e-4},
    {673.15, 2000, Set::low_pressure, 22.7298, 5e-5, 53.973, 5e-4},
    {873.15, 3000, Set::high_pressure, 26.0053, 5e-5, 53.258, 5e-4},
    {1073.15, 5000, Set::high_pressure, 25.8809, 5e-5, 47.807, 5e-4},
};

// Mixture volumes (cm3/mol) at (T, P, x(H2O)), the 2006 binary parameters at every T.
struct MixtureCase {
    double T;
    double P;
    double XH2O;
    double V;
};
constexpr MixtureCase kMixtureCases[] = {
    {873.15, 1000, 0.80, 61.9543}, {873.15, 1000, 0.50, 77.9155},  {973.15, 2000, 0.80, 45.0759},
    {973.15, 2000, 0.50, 55.7674}, {1073.15, 5000, 0.80, 31.7210}, {1073.15, 5000, 0.50, 38.8138},
};

TEST(DuanZhang2006, PureFluidVolumesMatchTheCheckValues) {
    for (const PureCase& c : kPureCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K, P = " << c.P << " bar");
        const std::optional<DuanZhangVolume> w = duan_zhang_volume(c.T, c.P, 0.0);
        const std::optional<DuanZhangVolume> co2 = duan_zhang_volume(c.T, c.P, 1.0);
        ASSERT_TRUE(w && co2);
        EXPECT_NEAR(w->V, c.V_H2O, c.tol_H2O);
        EXPECT_NEAR(co2->V, c.V_CO2, c.tol_CO2);
        EXPECT_EQ(w->set, c.set);
        EXPECT_EQ(co2->set, c.set);
        EXPECT_TRUE(w->converged && co2->converged);
    }
}

TEST(DuanZhang2006, MixtureVolumesMatchTheCheckValues) {
    for (const MixtureCase& c : kMixtureCases) {
        SCOPED_TRACE(testing::Message()
                     << "T = " << c.T << " K, P = " << c.P << " bar, x(H2O) = " << c.XH2O);
        const std::optional<DuanZhangVolume> v = duan_zhang_volume(c.T, c.P, 1.0 - c.XH2O);
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->V, c.V, 5e-5);
        EXPECT_EQ(v->set, c.P <= 2000.0 ? Set::low_pressure : Set::high_pressure);
    }
}

// The pressure at the volume solved for P is P, to the solver's tolerance, also at 2000 bar
// itself, where a rounding above would take the other set's pressure.
TEST(DuanZhang2006, PressureAtTheSolvedVolumeIsThePressure) {
    struct State {
        double T, P, XCO2;
    };
    std::vector<State> states;
    for (const PureCase& c : kPureCases) {
        states.push_back({c.T, c.P, 0.0});
        states.push_back({c.T, c.P, 1.0});
    }
    for (const MixtureCase& c : kMixtureCases) states.push_back({c.T, c.P, 1.0 - c.XH2O});
    for (const State& s : states) {
        SCOPED_TRACE(testing::Message()
                     << "T = " << s.T << " K, P = " << s.P << " bar, XCO2 = " << s.XCO2);
        const std::optional<DuanZhangVolume> v = duan_zhang_volume(s.T, s.P, s.XCO2);
        ASSERT_TRUE(v);
        const DuanZhangPressure p = duan_zhang_pressure(s.T, v->V, s.XCO2);
        EXPECT_EQ(p.set, v->set);
        EXPECT_NEAR(p.P, s.P, 1e-10 * s.P);
    }
}

// The mixing rules at x = 0 and 1 give the pure species' coefficients and pressures bit for
// bit, in both sets and from dilute gas to dense fluid.
TEST(DuanZhang2006, MixtureAtItsEndsIsThePureFluidExactly) {
    for (const Set set : {Set::low_pressure, Set::high_pressure}) {
        for (const double T : {473.15, 673.15, 1273.15, 2573.15}) {
            for (const auto& [species, XCO2] :
                 {std::pair{Species::H2O, 0.0}, {Species::CO2, 1.0}}) {
                SCOPED_TRACE(testing::Message() << "T = " << T << " K, XCO2 = " << XCO2);
                const DuanZhangVirial m = duan_zhang_virial(set, T, XCO2);
                const DuanZhangVirial p = duan_zhang_pure_virial(species, set, T);
                EXPECT_EQ(m.b, p.b);
                EXPECT_EQ(m.c, p.c);
                EXPECT_EQ(m.d, p.d);
                EXPECT_EQ(m.e, p.e);
                EXPECT_EQ(m.f, p.f);
                EXPECT_EQ(m.g, p.g);
                EXPECT_EQ(m.beta, p.beta);
                for (const double V : {15.0, 40.0, 300.0, 1e5}) {
                    const double V_dm3 = V / 1000.0;
                    EXPECT_EQ(duan_zhang_set_pressure(set, T, V, XCO2),
                              duan_zhang_Z(p, V_dm3) * kDuanZhangR * T / V_dm3);
                }
            }
        }
    }
}

// Z of a pure fluid in the reduced variables of the published form, written out here from
// the parameters: the scaled coefficients must give the same.
double reduced_form_Z(Species species, Set set, double T, double V_dm3) {
    const DuanZhangParameters& p = duan_zhang_parameters(species, set);
    const DuanZhangCritical c = duan_zhang_critical(species);
    const double Tr = T / c.Tc;
    const double Vr = V_dm3 / (kDuanZhangR * c.Tc / c.Pc);
    const double B = p.a[0] + p.a[1] / (Tr * Tr) + p.a[2] / (Tr * Tr * Tr);
    const double C = p.a[3] + p.a[4] / (Tr * Tr) + p.a[5] / (Tr * Tr * Tr);
    const double D = p.a[6] + p.a[7] / (Tr * Tr) + p.a[8] / (Tr * Tr * Tr);
    const double E = p.a[9] + p.a[10] / (Tr * Tr) + p.a[11] / (Tr * Tr * Tr);
    const double F = p.alpha / (Tr * Tr * Tr);
    return 1.0 + B / Vr + C / std::pow(Vr, 2) + D / std::pow(Vr, 4) + E / std::pow(Vr, 5) +
           F / std::pow(Vr, 2) * (p.beta + p.gamma / std::pow(Vr, 2)) *
               std::exp(-p.gamma / std::pow(Vr, 2));
}

TEST(DuanZhang2006, ScaledCoefficientsGiveThePublishedReducedForm) {
    for (const Set set : {Set::low_pressure, Set::high_pressure})
        for (const Species species : {Species::H2O, Species::CO2})
            for (const double T : {573.15, 1073.15, 2073.15})
                for (const double V : {12.0, 25.0, 60.0, 500.0}) {
                    SCOPED_TRACE(testing::Message() << "T = " << T << " K, V = " << V);
                    const double Z = duan_zhang_Z(duan_zhang_pure_virial(species, set, T), V / 1e3);
                    EXPECT_NEAR(Z, reduced_form_Z(species, set, T, V / 1e3),
                                1e-12 * std::max(1.0, std::fabs(Z)));
                }
}

// The mixing rules against their sums written out over all 2^n index tuples of the two
// species, each term with the signed cube-root means of its own tuple's values.
double tuple_sum(int n, int power, const double x[2], const double q[2], const double Vc[2],
                 double k) {
    double sum = 0.0;
    for (unsigned tuple = 0; tuple < (1u << n); ++tuple) {
        double weight = 1.0, rq = 0.0, rv = 0.0;
        for (int j = 0; j < n; ++j) {
            const unsigned s = (tuple >> j) & 1u;
            weight *= x[s];
            rq += std::cbrt(q[s]);
            rv += std::cbrt(Vc[s]);
        }
        const bool one_species = tuple == 0 || tuple == (1u << n) - 1;
        sum += weight * std::pow(rq / n, 3) * (one_species ? 1.0 : k) *
               std::pow(std::pow(rv / n, 3), power);
    }
    return sum;
}

TEST(DuanZhang2006, MixingRulesSumOverEveryIndexTuple) {
    const double T = 873.15;
    const double XCO2 = 0.3;
    const double x[] = {1.0 - XCO2, XCO2};
    const double Vc[] = {kDuanZhangR * 647.25 / 221.19, kDuanZhangR * 304.1282 / 73.773};
    for (const Set set : {Set::low_pressure, Set::high_pressure}) {
        SCOPED_TRACE(set == Set::low_pressure ? "low-pressure set" : "high-pressure set");
        const DuanZhangVirial w = duan_zhang_pure_virial(Species::H2O, set, T);
        const DuanZhangVirial c = duan_zhang_pure_virial(Species::CO2, set, T);
        // Each coefficient reduced by its own power of Vc, then mixed.
        const auto reduced = [&](double qw, double qc, int power) {
            return std::array<double, 2>{qw / std::pow(Vc[0], power), qc / std::pow(Vc[1], power)};
        };
        const DuanZhangBinary k = duan_zhang_binary(set, T);
        struct Rule {
            const char* name;
            double mixed;
            std::array<double, 2> q;
            int n, power;
            double k;
        };
        const DuanZhangVirial m = duan_zhang_virial(set, T, XCO2);
        const Rule kRules[] = {
            {"b", m.b, reduced(w.b, c.b, 1), 2, 1, k.k1},
            {"c", m.c, reduced(w.c, c.c, 2), 3, 2, k.k2},
            {"d", m.d, reduced(w.d, c.d, 4), 5, 4, 1.0},
            {"e", m.e, reduced(w.e, c.e, 5), 6, 5, 1.0},
            {"f", m.f, reduced(w.f, c.f, 2), 2, 2, 1.0},
            {"g", m.g, reduced(w.g, c.g, 2), 3, 2, k.k3},
        };
        for (const Rule& r : kRules) {
            SCOPED_TRACE(r.name);
            const double expected = tuple_sum(r.n, r.power, x, r.q.data(), Vc, r.k);
            EXPECT_NEAR(r.mixed, expected, 1e-13 * std::fabs(expected));
        }
        EXPECT_EQ(m.beta, x[0] * w.beta + x[1] * c.beta);
    }
}

// The residual Helmholtz energy in closed form against the integral of (Z - 1)/V from V to
// infinity, by Simpson's rule in s = 1/V.
TEST(DuanZhang2006, ResidualHelmholtzEnergyIsTheIntegralOfZ) {
    for (const double XCO2 : {0.0, 0.4, 1.0})
        for (const double V : {0.02, 0.05, 0.4}) {
            SCOPED_TRACE(testing::Message() << "XCO2 = " << XCO2 << ", V = " << V);
            const DuanZhangVirial v = duan_zhang_virial(Set::low_pressure, 773.15, XCO2);
            // integral_V^inf (Z - 1)/V' dV' = integral_0^(1/V) (Z(1/s) - 1)/s ds
            const int n = 20000;
            const double h = (1.0 / V) / n;
            double sum = 0.0;
            for (int i = 0; i <= n; ++i) {
                const double s = i * h;
                const double f = i == 0 ? v.b : (duan_zhang_Z(v, 1.0 / s) - 1.0) / s;
                sum += f * (i == 0 || i == n ? 1.0 : i % 2 == 1 ? 4.0 : 2.0);
            }
            const double integral = sum * h / 3.0;
            EXPECT_NEAR(duan_zhang_residual_helmholtz(v, V), integral, 1e-9 * std::fabs(integral));
        }
}

// Over 300-800 C and 500-5000 bar the pure fluids' volumes lie within 0.13 % (water) and
// 0.24 % (CO2) of IAPWS-95 and Span-Wagner on average, at most 0.75 % (water, 300 C, 5000
// bar) and 2.2 % (CO2, 300 C, 2500 bar), and above 500 C within 0.45 %.
TEST(DuanZhang2006, PureFluidsLieWithinTheirStatedDeviationsOfTheReferenceEquations) {
    struct Limits {
        Species species;
        const eos::helmholtz::Fluid& reference;
        double mean, max, above_500;  // %
    };
    const Limits kLimits[] = {
        {Species::H2O, eos::water::iapws95(), 0.135, 0.755, 0.45},
        {Species::CO2, eos::co2::span_wagner(), 0.245, 2.25, 0.45},
    };
    constexpr double kT_C[] = {300, 400, 500, 600, 700, 800};
    constexpr double kP[] = {500, 1000, 2000, 2500, 3000, 4000, 5000};
    for (const Limits& l : kLimits) {
        SCOPED_TRACE(std::string(l.reference.name));
        double sum = 0.0;
        double largest = 0.0;
        int n = 0;
        for (const double t : kT_C)
            for (const double P : kP) {
                SCOPED_TRACE(testing::Message() << t << " C, " << P << " bar");
                const double T = t + 273.15;
                const std::optional<DuanZhangVolume> v =
                    duan_zhang_volume(T, P, l.species == Species::H2O ? 0.0 : 1.0);
                const std::optional<double> rho =
                    eos::helmholtz::density(l.reference, T, P / 10.0, eos::Phase::liquid);
                ASSERT_TRUE(v && rho);
                const double deviation =
                    100.0 * std::fabs(v->V / (1e3 * l.reference.M / *rho) - 1.0);
                if (t > 500) {
                    EXPECT_LT(deviation, l.above_500);
                }
                sum += deviation;
                largest = std::max(largest, deviation);
                ++n;
            }
        EXPECT_EQ(n, 42);
        EXPECT_LT(sum / n, l.mean);
        EXPECT_LT(largest, l.max);
    }
}

// Below the critical temperature the lowest Gibbs energy picks the phase: water at 300 C
// boils at 85.9 bar by IAPWS-95; the equation has both roots at 50 and 100 bar.
TEST(DuanZhang2006, VolumeTakesTheStableRootOfTwo) {
    struct PhaseCase {
        double P;
        eos::Phase phase;
        double tol;  // relative, to the IAPWS-95 volume of that phase
    };
    constexpr PhaseCase kCases[] = {{50.0, eos::Phase::vapour, 0.03},
                                    {100.0, eos::Phase::liquid, 0.01}};
    for (const PhaseCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.P << " bar");
        const double T = 573.15;
        const std::optional<DuanZhangVolume> v = duan_zhang_volume(T, c.P, 0.0);
        const std::optional<double> rho =
            eos::helmholtz::density(eos::water::iapws95(), T, c.P / 10.0, c.phase);
        ASSERT_TRUE(v && rho);
        EXPECT_EQ(v->stable_roots, 2);
        const double V_ref = 1e3 * eos::water::iapws95().M / *rho;
        EXPECT_NEAR(v->V, V_ref, c.tol * V_ref);
    }
}

// The low-pressure set's pressure where it is at most 2000 bar and falls with volume, else the
// high-pressure set's. Denser than it was fitted for, the low-pressure set's pressure turns
// down through 2000 bar and below zero: water at 14 cm3/mol (1.29 g/cm3) and 1000 C.
TEST(DuanZhang2006, PressureTakesTheHighPressureSetAbove2000BarAndWhereTheLowOneTurns) {
    struct SetCase {
        double T, V, XCO2;
        Set set;
    };
    constexpr SetCase kCases[] = {
        {973.15, 40.0, 0.0, Set::low_pressure},   {973.15, 27.0, 0.0, Set::high_pressure},
        {973.15, 20.0, 0.0, Set::high_pressure},  {1273.15, 14.0, 0.0, Set::high_pressure},
        {1273.15, 20.0, 0.5, Set::high_pressure}, {873.15, 77.9, 0.5, Set::low_pressure},
    };
    for (const SetCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.T << " K, " << c.V << " cm3/mol, XCO2 " << c.XCO2);
        const DuanZhangVirial low = duan_zhang_virial(Set::low_pressure, c.T, c.XCO2);
        const double P_low = duan_zhang_set_pressure(Set::low_pressure, c.T, c.V, c.XCO2);
        const bool turned = duan_zhang_reduced_slope(low, c.V / 1e3) >= 0.0;
        EXPECT_EQ(P_low <= 2000.0 && !turned ? Set::low_pressure : Set::high_pressure, c.set);
        const DuanZhangPressure p = duan_zhang_pressure(c.T, c.V, c.XCO2);
        EXPECT_EQ(p.set, c.set);
        EXPECT_EQ(p.P, duan_zhang_set_pressure(c.set, c.T, c.V, c.XCO2));
        EXPECT_GT(p.P, 0.0);
    }
    // The slope against a central difference of the pressure.
    for (const double V : {14.0, 25.0, 80.0}) {
        const DuanZhangVirial v = duan_zhang_virial(Set::low_pressure, 1273.15, 0.2);
        const double h = 1e-4 * V;
        const double dPdV = (duan_zhang_set_pressure(Set::low_pressure, 1273.15, V + h, 0.2) -
                             duan_zhang_set_pressure(Set::low_pressure, 1273.15, V - h, 0.2)) /
                            (2.0 * h / 1e3);
        EXPECT_NEAR(duan_zhang_pressure_slope(v, 1273.15, V / 1e3), dPdV, 1e-6 * std::fabs(dPdV));
    }
}

TEST(DuanZhang2006, VolumeHasNoValueOutsideItsBounds) {
    EXPECT_FALSE(duan_zhang_volume(873.15, 0.0, 0.5));
    EXPECT_FALSE(duan_zhang_volume(873.15, -10.0, 0.5));
    EXPECT_FALSE(duan_zhang_volume(0.0, 1000.0, 0.5));
    EXPECT_FALSE(duan_zhang_volume(873.15, 1000.0, -0.1));
    EXPECT_FALSE(duan_zhang_volume(873.15, 1000.0, 1.1));
    EXPECT_FALSE(duan_zhang_volume(873.15, std::nan(""), 0.5));
    EXPECT_FALSE(duan_zhang_volume(std::nan(""), 1000.0, 0.5));
}

// Down to the smallest pressures a double holds the fluid is an ideal gas, V = RT/P, found
// without overflow on the way.
TEST(DuanZhang2006, VolumeAtVanishingPressureIsTheIdealGasOne) {
    for (const double P : {1e-3, 1e-100, 1e-300}) {
        SCOPED_TRACE(P);
        const std::optional<DuanZhangVolume> v = duan_zhang_volume(1709.76, P, 0.3);
        ASSERT_TRUE(v);
        const double ideal = 1e3 * kDuanZhangR * 1709.76 / P;
        EXPECT_NEAR(v->V, ideal, 1e-6 * ideal);
    }
    // 100 RT/P in cm3/mol beyond the largest double: no value rather than an infinite one.
    EXPECT_FALSE(duan_zhang_volume(1709.76, 9.6e-304, 0.3));
    EXPECT_FALSE(duan_zhang_volume(1709.76, 1e-307, 0.3));
}

TEST(DuanZhang2006, RangeIsFrom400CTo2573KAndUpTo10GPa) {
    struct RangeCase {
        double T, P;
        bool in;
    };
    constexpr RangeCase kCases[] = {
        {673.15, 1000, true},   {673.14, 1000, false}, {2573.15, 1000, true},
        {2573.16, 1000, false}, {1000, 1e5, true},     {1000, 1.00001e5, false},
        {1000, 0.0, false},     {1000, -5.0, false},
    };
    for (const RangeCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.T << " K, " << c.P << " bar");
        EXPECT_EQ(duan_zhang_in_range(c.T, c.P), c.in);
    }
}

}  // namespace
