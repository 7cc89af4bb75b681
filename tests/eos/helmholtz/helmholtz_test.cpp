// Identities of the Helmholtz engine that an error in a term table, a derivative or a
// solver would break, for both fluids: derivatives against finite differences, equal
// pressure and Gibbs energy of coexisting phases, density round trips on each branch, the
// named phase, and continuity at the critical temperature.

#include "eos/helmholtz/helmholtz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/water/iapws95.h"

namespace {

using eos::Phase;
using eos::helmholtz::Derivatives;
using eos::helmholtz::Fluid;
using eos::helmholtz::Saturation;

using FluidOf = const Fluid& (*)();
constexpr FluidOf kWater = eos::water::iapws95;
constexpr FluidOf kCO2 = eos::co2::span_wagner;

// The density solver stops on a relative step of 1e-13; its root is that close.
constexpr double kDensityTolerance = 1e-12;

struct StateCase {
    FluidOf fluid;
    double rho;
    double T;
};

TEST(HelmholtzResidual, DerivativesMatchCentralDifferences) {
    // States where every kind of term matters, the non-analytic ones close to the critical
    // point: T (K) and rho (kg/m3).
    constexpr StateCase kCases[] = {
        {kWater, 838.025, 500.0}, {kWater, 358.0, 647.0}, {kWater, 1188.2, 300.0},
        {kWater, 330.0, 647.5},   {kWater, 0.5, 400.0},   {kCO2, 1128.97, 230.0},
        {kCO2, 470.0, 304.2},     {kCO2, 440.0, 304.0},   {kCO2, 119.65, 480.0},
    };
    for (const StateCase& c : kCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", rho = " << c.rho << ", T = " << c.T);
        const double delta = c.rho / f.rhoc;
        const double tau = f.Tc / c.T;
        // Fourth-order central differences with a step small against the width of the
        // non-analytic terms near the critical point (Delta is 1e-8 at 647 K, 358 kg/m3).
        const double h = 1e-6;
        const auto d_delta = [&](auto part) {
            const auto at = [&](double x) { return part(eos::helmholtz::residual(f, x, tau)); };
            return (8.0 * (at(delta + h) - at(delta - h)) -
                    (at(delta + 2 * h) - at(delta - 2 * h))) /
                   (12.0 * h);
        };
        const auto d_tau = [&](auto part, bool ideal) {
            const auto at = [&](double x) {
                return part(ideal ? eos::helmholtz::ideal(f, delta, x)
                                  : eos::helmholtz::residual(f, delta, x));
            };
            return (8.0 * (at(tau + h) - at(tau - h)) - (at(tau + 2 * h) - at(tau - 2 * h))) /
                   (12.0 * h);
        };
        const auto phi = [](const Derivatives& d) { return d.phi; };
        const auto phi_d = [](const Derivatives& d) { return d.phi_delta; };
        const auto phi_t = [](const Derivatives& d) { return d.phi_tau; };
        const auto near = [](double exact, double difference) {
            EXPECT_NEAR(exact, difference, 1e-7 * (1.0 + std::abs(exact)));
        };
        const Derivatives r = eos::helmholtz::residual(f, delta, tau);
        near(r.phi_delta, d_delta(phi));
        near(r.phi_deltadelta, d_delta(phi_d));
        near(r.phi_tau, d_tau(phi, false));
        near(r.phi_tautau, d_tau(phi_t, false));
        near(r.phi_deltatau, d_tau(phi_d, false));
        near(r.phi_deltatau, d_delta(phi_t));
        const Derivatives o = eos::helmholtz::ideal(f, delta, tau);
        near(o.phi_tau, d_tau(phi, true));
        near(o.phi_tautau, d_tau(phi_t, true));
        // dp/drho and dp/dT of the full equation against differences of p itself.
        const eos::helmholtz::PressureDerivatives pd =
            eos::helmholtz::pressure_derivatives(f, c.rho, c.T);
        const double hr = 1e-6 * c.rho;
        const double hT = 1e-6 * c.T;
        EXPECT_EQ(pd.p, eos::helmholtz::pressure(f, c.rho, c.T));
        EXPECT_NEAR(pd.dp_drho,
                    (eos::helmholtz::pressure(f, c.rho + hr, c.T) -
                     eos::helmholtz::pressure(f, c.rho - hr, c.T)) /
                        (2 * hr),
                    1e-6 * std::abs(pd.dp_drho) + 1e-9);
        EXPECT_NEAR(pd.dp_dT,
                    (eos::helmholtz::pressure(f, c.rho, c.T + hT) -
                     eos::helmholtz::pressure(f, c.rho, c.T - hT)) /
                        (2 * hT),
                    1e-6 * std::abs(pd.dp_dT) + 1e-9);
    }
}

TEST(HelmholtzResidual, FiniteAtTheCriticalPoint) {
    for (FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        const Derivatives r = eos::helmholtz::residual(f, 1.0, 1.0);
        for (double v :
             {r.phi, r.phi_delta, r.phi_deltadelta, r.phi_tau, r.phi_tautau, r.phi_deltatau})
            EXPECT_TRUE(std::isfinite(v));
        // The equation passes through its own critical point.
        EXPECT_NEAR(eos::helmholtz::pressure(f, f.rhoc, f.Tc), f.pc, 2e-4 * f.pc);
    }
}

struct TemperatureCase {
    FluidOf fluid;
    double T;
};

// Below Tc, from the triple point to within 1e-8 K of Tc, where the branches nearly meet
// and the pressure iteration takes over from Newton's method.
constexpr TemperatureCase kSaturationCases[] = {
    {kWater, 273.16},
    {kWater, 300.0},
    {kWater, 450.0},
    {kWater, 600.0},
    {kWater, 646.0},
    {kWater, 647.0},
    {kWater, 647.09},
    {kWater, 647.096 - 1e-4},
    {kWater, 647.096 - 1e-6},
    {kWater, 647.096 - 1e-7},
    {kCO2, 216.592},
    {kCO2, 250.0},
    {kCO2, 300.0},
    {kCO2, 304.0},
    {kCO2, 304.1},
    {kCO2, 304.1282 - 1e-3},
    {kCO2, 304.1282 - 1e-5},
    {kCO2, 304.1282 - 1e-6},
    {kCO2, 304.1282 - 1e-8},
};

TEST(HelmholtzSaturation, EqualPressureAndGibbsEnergyInBothPhases) {
    for (const TemperatureCase& c : kSaturationCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K");
        const std::optional<Saturation> s = eos::helmholtz::saturation(f, c.T);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->T, c.T);
        EXPECT_GT(s->rho_liquid, f.rhoc);
        EXPECT_LT(s->rho_vapour, f.rhoc);
        const eos::helmholtz::PressureDerivatives l =
            eos::helmholtz::pressure_derivatives(f, s->rho_liquid, c.T);
        const eos::helmholtz::PressureDerivatives v =
            eos::helmholtz::pressure_derivatives(f, s->rho_vapour, c.T);
        // Both on stable branches, at the reported pressure to within what the densities'
        // own tolerance moves it.
        EXPECT_GT(l.dp_drho, 0.0);
        EXPECT_GT(v.dp_drho, 0.0);
        EXPECT_NEAR(l.p, s->p, kDensityTolerance * s->rho_liquid * l.dp_drho + 1e-13 * s->p);
        EXPECT_NEAR(v.p, s->p, kDensityTolerance * s->rho_vapour * v.dp_drho + 1e-13 * s->p);
        // dg = dp/rho at constant T: the same tolerance in g.
        const double gl = eos::helmholtz::state(f, s->rho_liquid, c.T).g;
        const double gv = eos::helmholtz::state(f, s->rho_vapour, c.T).g;
        EXPECT_NEAR(gl, gv, 1e3 * kDensityTolerance * (l.dp_drho + v.dp_drho) + 1e-12 * f.R * c.T);
    }
}

TEST(HelmholtzSaturation, AtPressureInvertsAtTemperature) {
    for (const TemperatureCase& c : kSaturationCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K");
        const std::optional<Saturation> s = eos::helmholtz::saturation(f, c.T);
        ASSERT_TRUE(s.has_value());
        const std::optional<Saturation> back = eos::helmholtz::saturation_at_pressure(f, s->p);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->T, c.T, 1e-9 * c.T);
        EXPECT_NEAR(back->p, s->p, 1e-9 * s->p);
        // Within 1 mK of Tc rho' moves by kg/m3 per mK: the densities are compared below.
        if (c.T < c.fluid().Tc - 1e-3) {
            EXPECT_NEAR(back->rho_liquid, s->rho_liquid, 1e-7 * s->rho_liquid);
        }
    }
}

TEST(HelmholtzSaturation, AtDensityInvertsAtTemperature) {
    // The temperature whose saturated liquid or vapour density is the one given. Within a
    // millikelvin of Tc the equilibrium itself resolves its densities only to some 0.5 kg/m3
    // (a microkelvin below Tc), and so the temperature to a few microkelvins.
    for (const TemperatureCase& c : kSaturationCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K");
        const std::optional<Saturation> s = eos::helmholtz::saturation(f, c.T);
        ASSERT_TRUE(s.has_value());
        const double tolerance = c.T < f.Tc - 1e-3 ? 1e-10 * c.T : 5e-6;
        for (const Phase phase : {Phase::liquid, Phase::vapour}) {
            const double rho = phase == Phase::liquid ? s->rho_liquid : s->rho_vapour;
            const std::optional<Saturation> back =
                eos::helmholtz::saturation_at_density(f, rho, phase);
            ASSERT_TRUE(back.has_value()) << (phase == Phase::liquid ? "liquid" : "vapour");
            EXPECT_NEAR(back->T, c.T, tolerance);
            EXPECT_LT(back->T, f.Tc);
            EXPECT_NEAR(back->p, s->p, (c.T < f.Tc - 1e-3 ? 1e-8 : 1e-6) * s->p);
            if (c.T < f.Tc - 1e-3) {
                EXPECT_EQ(phase == Phase::liquid ? back->rho_liquid : back->rho_vapour, rho);
            }
        }
    }
}

TEST(HelmholtzSaturation, AtDensityStopsAtTheTriplePointOfTheFullEquation) {
    // Multiples of the triple-point densities of the full equation: beyond them (denser than
    // its liquid, thinner than its vapour) no state, also closer than the ancillaries' own
    // error there; at and within them the state at or above Tt.
    constexpr double kFactors[] = {1.02, 1.0 + 1e-6, 1.0 + 1e-12, 1.0, 1.0 - 1e-9, 0.99};
    for (FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        const std::optional<Saturation> triple = eos::helmholtz::saturation(f, f.Tt);
        ASSERT_TRUE(triple.has_value());
        for (const double factor : kFactors) {
            SCOPED_TRACE(testing::Message() << f.name << ", factor " << factor);
            const std::optional<Saturation> l = eos::helmholtz::saturation_at_density(
                f, factor * triple->rho_liquid, Phase::liquid);
            const std::optional<Saturation> v = eos::helmholtz::saturation_at_density(
                f, triple->rho_vapour / factor, Phase::vapour);
            ASSERT_EQ(l.has_value(), factor <= 1.0);
            ASSERT_EQ(v.has_value(), factor <= 1.0);
            if (!l) continue;
            EXPECT_GE(l->T, f.Tt);
            EXPECT_GE(v->T, f.Tt);
            if (factor == 1.0) {
                EXPECT_EQ(l->T, f.Tt);
                EXPECT_EQ(v->T, f.Tt);
            }
        }
    }
}

TEST(HelmholtzSaturation, AtDensityNeedsTheSideOfItsPhase) {
    for (FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(eos::helmholtz::saturation_at_density(f, 0.9 * f.rhoc, Phase::liquid));
        EXPECT_FALSE(eos::helmholtz::saturation_at_density(f, 1.1 * f.rhoc, Phase::vapour));
        EXPECT_FALSE(eos::helmholtz::saturation_at_density(f, 0.0, Phase::vapour));
        EXPECT_FALSE(eos::helmholtz::saturation_at_density(
            f, std::numeric_limits<double>::quiet_NaN(), Phase::liquid));
        // At the critical density itself, either side: the critical point, to a few
        // microkelvins.
        for (const Phase phase : {Phase::liquid, Phase::vapour}) {
            const std::optional<Saturation> c =
                eos::helmholtz::saturation_at_density(f, f.rhoc, phase);
            ASSERT_TRUE(c.has_value());
            EXPECT_NEAR(c->T, f.Tc, 5e-6);
            EXPECT_LT(c->T, f.Tc);
            EXPECT_NEAR(c->p, f.pc, 1e-6 * f.pc);
        }
    }
}

TEST(HelmholtzSaturation, NoValueOutsideTripleToCritical) {
    for (FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(eos::helmholtz::saturation(f, f.Tt - 0.01));
        EXPECT_FALSE(eos::helmholtz::saturation(f, f.Tc));
        EXPECT_FALSE(eos::helmholtz::saturation(f, f.Tc + 1.0));
        EXPECT_FALSE(eos::helmholtz::saturation(f, std::numeric_limits<double>::quiet_NaN()));
        const double p_triple = eos::helmholtz::saturation(f, f.Tt)->p;
        EXPECT_FALSE(eos::helmholtz::saturation_at_pressure(f, 0.999 * p_triple));
        EXPECT_FALSE(eos::helmholtz::saturation_at_pressure(f, f.pc));
        EXPECT_FALSE(eos::helmholtz::saturation_at_pressure(f, -1.0));
    }
}

TEST(HelmholtzSaturation, CurveRunsFromTheTriplePointToTheCriticalPoint) {
    for (FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        const std::vector<Saturation> curve = eos::helmholtz::saturation_curve(f, 160);
        ASSERT_EQ(curve.size(), 161u);
        EXPECT_EQ(curve.front().T, f.Tt);
        EXPECT_EQ(curve.back().T, f.Tc);
        EXPECT_EQ(curve.back().p, f.pc);
        // Rising in both, each state the solver's own, the steps shrinking towards Tc.
        for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
            EXPECT_GT(curve[i].T, curve[i - 1].T);
            EXPECT_GT(curve[i].p, curve[i - 1].p);
            EXPECT_EQ(curve[i].p, eos::helmholtz::saturation(f, curve[i].T)->p);
            if (i >= 2) {
                EXPECT_LT(curve[i].T - curve[i - 1].T, curve[i - 1].T - curve[i - 2].T + 1e-9);
            }
        }
        EXPECT_LT(curve[159].p, f.pc);
    }
}

struct TriplePointCase {
    double factor;
    bool has_value;
};

TEST(HelmholtzSaturation, AtPressureKeepsTheTriplePointOfTheFullEquation) {
    // Multiples of the triple-point pressure of the full equation: far from it, where the
    // ancillary vapour pressure tells the side, and closer than the ancillary's own error
    // there, where only the full equation can.
    constexpr TriplePointCase kCases[] = {
        {0.99, false},      {1.0 - 1e-4, false}, {1.0 - 1e-9, false}, {1.0, true},
        {1.0 + 1e-9, true}, {1.0 + 1e-6, true},  {1.0 + 1e-4, true},  {1.01, true},
    };
    for (FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        const std::optional<Saturation> triple = eos::helmholtz::saturation(f, f.Tt);
        ASSERT_TRUE(triple.has_value());
        for (const TriplePointCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << f.name << ", p = " << c.factor << " p_triple");
            const double p = c.factor * triple->p;
            const std::optional<Saturation> s = eos::helmholtz::saturation_at_pressure(f, p);
            ASSERT_EQ(s.has_value(), c.has_value);
            if (!s) continue;
            EXPECT_GE(s->T, f.Tt);
            EXPECT_NEAR(s->p, p, 1e-9 * p);
            const std::optional<Saturation> back = eos::helmholtz::saturation(f, s->T);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(back->p, p, 1e-9 * p);
            EXPECT_NEAR(back->rho_liquid, s->rho_liquid, 1e-9 * s->rho_liquid);
            EXPECT_NEAR(back->rho_vapour, s->rho_vapour, 1e-9 * s->rho_vapour);
        }
    }
}

struct BranchCase {
    FluidOf fluid;
    double T;
    double rho;
    Phase phase;
};

TEST(HelmholtzDensity, RoundTripsOnEachBranch) {
    // rho -> p(rho, T) -> rho on stable, metastable and supercritical states, the last
    // ones close to the critical point and far beyond the range of validity.
    constexpr BranchCase kCases[] = {
        {kWater, 300.0, 996.556, Phase::liquid}, {kWater, 300.0, 1188.202, Phase::liquid},
        {kWater, 300.0, 0.02, Phase::vapour},    {kWater, 500.0, 4.532, Phase::vapour},
        {kWater, 500.0, 838.025, Phase::liquid}, {kWater, 500.0, 14.0, Phase::vapour},
        {kWater, 500.0, 830.0, Phase::liquid},   {kWater, 647.0, 358.0, Phase::liquid},
        {kWater, 647.0, 280.0, Phase::vapour},   {kWater, 647.1, 322.0, Phase::vapour},
        {kWater, 900.0, 870.769, Phase::liquid}, {kWater, 2000.0, 500.0, Phase::liquid},
        {kCO2, 216.6, 1178.0, Phase::liquid},    {kCO2, 240.0, 1.1084, Phase::vapour},
        {kCO2, 280.0, 125.0, Phase::vapour},     {kCO2, 280.0, 870.0, Phase::liquid},
        {kCO2, 304.0, 400.0, Phase::vapour},     {kCO2, 304.0, 540.0, Phase::liquid},
        {kCO2, 304.2, 467.6, Phase::liquid},     {kCO2, 327.673, 1495.7, Phase::liquid},
        {kCO2, 1500.0, 300.0, Phase::vapour},
    };
    for (const BranchCase& c : kCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K, rho = " << c.rho);
        const double p = eos::helmholtz::pressure(f, c.rho, c.T);
        const std::optional<double> rho = eos::helmholtz::density(f, c.T, p, c.phase);
        ASSERT_TRUE(rho.has_value());
        // Near the critical point dp/drho nearly vanishes, and the last bits of p alone move
        // the root by eps p / (dp/drho).
        const double dp_drho = eos::helmholtz::pressure_derivatives(f, c.rho, c.T).dp_drho;
        const double conditioning = 64.0 * std::numeric_limits<double>::epsilon() * p / dp_drho;
        EXPECT_NEAR(*rho, c.rho, kDensityTolerance * c.rho + conditioning);
    }
}

TEST(HelmholtzDensity, ReturnsTheNamedPhaseBelowTc) {
    // Around p_sat: the liquid root above rhoc, the vapour root below, both at p_sat
    // itself and on the metastable side of each; above Tc one root for both names.
    for (const TemperatureCase& c : kSaturationCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K");
        const std::optional<Saturation> s = eos::helmholtz::saturation(f, c.T);
        ASSERT_TRUE(s.has_value());
        // The metastable parts shrink towards Tc (to ppm of p_sat 0.1 K below it); within
        // a millikelvin only p_sat itself is tried.
        const double offset = c.T < f.Tc - 5.0 ? 1e-3 : 1e-7;
        for (double factor : {1.0 - offset, 1.0, 1.0 + offset}) {
            if (factor != 1.0 && c.T > f.Tc - 1e-3) continue;
            const double p = factor * s->p;
            const std::optional<double> l = eos::helmholtz::density(f, c.T, p, Phase::liquid);
            const std::optional<double> v = eos::helmholtz::density(f, c.T, p, Phase::vapour);
            ASSERT_TRUE(l.has_value()) << factor;
            ASSERT_TRUE(v.has_value()) << factor;
            EXPECT_GT(*l, f.rhoc);
            EXPECT_LT(*v, f.rhoc);
            if (factor < 1.0) {  // stretched liquid, stable vapour
                EXPECT_LT(*l, s->rho_liquid);
                EXPECT_LT(*v, s->rho_vapour);
            } else if (factor > 1.0) {  // compressed liquid, supersaturated vapour
                EXPECT_GT(*l, s->rho_liquid);
                EXPECT_GT(*v, s->rho_vapour);
            } else {
                // p_sat holds to 1e-13 in both phases; near Tc that moves the roots by
                // 1e-13 p / (dp/drho).
                const auto tolerance = [&](double rho) {
                    return kDensityTolerance * rho +
                           1e-13 * p / eos::helmholtz::pressure_derivatives(f, rho, c.T).dp_drho;
                };
                EXPECT_NEAR(*l, s->rho_liquid, tolerance(s->rho_liquid));
                EXPECT_NEAR(*v, s->rho_vapour, tolerance(s->rho_vapour));
            }
        }
    }
}

TEST(HelmholtzDensity, AgreesWithAScanOfTheIsotherm) {
    // An independent method: the isotherm sampled on a fine grid of densities gives the
    // vapour branch (from rho = 0 to the first point of negative slope) and the liquid
    // branch (above the last one), their spinodal pressures, and on each branch the root
    // between two samples. Pressures 1 % and 0.1 % inside and outside each spinodal and
    // around p_sat must give that root, or no value where the branch has none.
    for (const TemperatureCase& c : kSaturationCases) {
        const Fluid& f = c.fluid();
        if (c.T > f.Tc - 1.0) continue;  // the metastable parts are too thin to sample
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K");
        constexpr int kSamples = 4000;
        const std::size_t samples = std::size_t(kSamples);
        std::vector<double> rho(samples), p(samples), slope(samples);
        const double rho_top = 1.2 * eos::helmholtz::ancillary_liquid_density(f, f.Tt);
        int first_unstable = -1, last_unstable = -1;
        for (int i = 0; i < kSamples; ++i) {
            rho[std::size_t(i)] = rho_top * std::pow(1e-8, 1.0 - double(i) / (kSamples - 1));
            const eos::helmholtz::PressureDerivatives d =
                eos::helmholtz::pressure_derivatives(f, rho[std::size_t(i)], c.T);
            p[std::size_t(i)] = d.p;
            slope[std::size_t(i)] = d.dp_drho;
            if (!(d.dp_drho > 0.0)) {
                if (first_unstable < 0) first_unstable = i;
                last_unstable = i;
            }
        }
        ASSERT_GT(first_unstable, 0);
        // Each spinodal refined by bisection on the sign of the slope between its samples,
        // and put in its branch's sample list.
        const auto spinodal = [&](double stable, double unstable) {
            for (int k = 0; k < 60; ++k) {
                const double mid = 0.5 * (stable + unstable);
                (eos::helmholtz::pressure_derivatives(f, mid, c.T).dp_drho > 0.0 ? stable
                                                                                 : unstable) = mid;
            }
            return stable;
        };
        const double rho_sv =
            spinodal(rho[std::size_t(first_unstable - 1)], rho[std::size_t(first_unstable)]);
        const double rho_sl =
            spinodal(rho[std::size_t(last_unstable + 1)], rho[std::size_t(last_unstable)]);
        rho[std::size_t(first_unstable)] = rho_sv;
        p[std::size_t(first_unstable)] = eos::helmholtz::pressure(f, rho_sv, c.T);
        rho[std::size_t(last_unstable)] = rho_sl;
        p[std::size_t(last_unstable)] = eos::helmholtz::pressure(f, rho_sl, c.T);
        const double p_vapour_max = p[std::size_t(first_unstable)];
        const double p_liquid_min = p[std::size_t(last_unstable)];
        const double p_sat = eos::helmholtz::saturation(f, c.T)->p;
        std::vector<double> pressures;
        for (double e : {-1e-2, -1e-3, 1e-3, 1e-2}) {
            pressures.push_back(p_vapour_max * (1.0 + e));
            pressures.push_back(p_liquid_min * (1.0 + e));
            pressures.push_back(p_sat * (1.0 + e));
        }
        for (const double target : pressures) {
            if (!(target > 0.0)) continue;
            for (const Phase phase : {Phase::vapour, Phase::liquid}) {
                const int from = phase == Phase::vapour ? 0 : last_unstable;
                const int to = phase == Phase::vapour ? first_unstable : kSamples - 1;
                std::optional<double> expected;
                for (int i = from; i < to && !expected; ++i)
                    if ((p[std::size_t(i)] - target) * (p[std::size_t(i + 1)] - target) <= 0.0)
                        expected = rho[std::size_t(i)];
                const std::optional<double> got = eos::helmholtz::density(f, c.T, target, phase);
                SCOPED_TRACE(testing::Message() << "p = " << target << " MPa, "
                                                << (phase == Phase::liquid ? "liquid" : "vapour"));
                ASSERT_EQ(got.has_value(), expected.has_value());
                // The samples lie 0.5 % apart.
                if (got) {
                    EXPECT_NEAR(*got, *expected, 0.006 * *expected);
                }
            }
        }
    }
}

struct NoRootCase {
    FluidOf fluid;
    double T;
    double p;
    Phase phase;
};

TEST(HelmholtzDensity, NoValueWhereTheBranchHasNoRoot) {
    constexpr NoRootCase kCases[] = {
        {kWater, 300.0, 1.0, Phase::vapour},  // far above p_sat: no vapour
        {kWater, 500.0, 10.0, Phase::vapour},
        {kCO2, 280.0, 0.5, Phase::liquid},  // below the liquid spinodal
        {kCO2, 250.0, 20.0, Phase::vapour},
        {kWater, 0.0, 1.0, Phase::liquid},  // requests no equation answers
        {kWater, 300.0, 0.0, Phase::liquid},
        {kWater, 300.0, -1.0, Phase::vapour},
        {kCO2, std::numeric_limits<double>::quiet_NaN(), 1.0, Phase::liquid},
        {kCO2, 300.0, std::numeric_limits<double>::infinity(), Phase::liquid},
    };
    for (const NoRootCase& c : kCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K, p = " << c.p);
        EXPECT_FALSE(eos::helmholtz::density(f, c.T, c.p, c.phase).has_value());
    }
}

TEST(HelmholtzDensity, ContinuousAcrossTheCriticalTemperature) {
    // Just below Tc the liquid root above pc and the vapour root below pc pass smoothly
    // into the single root above Tc; the saturation densities close on rhoc.
    for (FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        for (const auto& [p, phase] :
             {std::pair{1.05 * f.pc, Phase::liquid}, std::pair{0.95 * f.pc, Phase::vapour}}) {
            const double dT = 1e-4;
            const std::optional<double> below = eos::helmholtz::density(f, f.Tc - dT, p, phase);
            const std::optional<double> above = eos::helmholtz::density(f, f.Tc + dT, p, phase);
            ASSERT_TRUE(below.has_value());
            ASSERT_TRUE(above.has_value());
            // drho/dT at constant p is a few kg/m3/K away from the critical isobar.
            EXPECT_NEAR(*below, *above, 100.0 * 2 * dT);
        }
        const std::optional<Saturation> s = eos::helmholtz::saturation(f, f.Tc - 1e-6);
        ASSERT_TRUE(s.has_value());
        EXPECT_NEAR(s->rho_liquid, f.rhoc, 0.01 * f.rhoc);
        EXPECT_NEAR(s->rho_vapour, f.rhoc, 0.01 * f.rhoc);
        EXPECT_NEAR(s->p, f.pc, 1e-4 * f.pc);
    }
}

struct RangeCase {
    FluidOf fluid;
    double T;
    double p;
    bool in_range;
};

TEST(HelmholtzRange, StatedLimitsAndTheSolidRegion) {
    constexpr RangeCase kCases[] = {
        {kWater, 273.16, 0.1, true},    {kWater, 273.15, 0.1, false},
        {kWater, 1273.0, 1000.0, true}, {kWater, 1273.1, 100.0, false},
        {kWater, 500.0, 1000.1, false}, {kWater, 300.0, 990.0, true},
        {kWater, 300.0, 999.0, false},                                // ice VI melts at 996.1 MPa
        {kWater, 273.2, 631.0, false},                                // ice V melts at 630.2 MPa
        {kCO2, 216.592, 0.5, true},     {kCO2, 216.592, 0.6, false},  // solid above pt
        {kCO2, 217.0, 0.6, true},       {kCO2, 216.5, 0.5, false},
        {kCO2, 1100.0, 800.0, true},    {kCO2, 1100.1, 1.0, false},
        {kCO2, 220.0, 16.0, true},      {kCO2, 220.0, 17.0, false},  // melting at 16.72 MPa
        {kCO2, 400.0, 800.1, false},    {kCO2, 400.0, 0.0, false},
    };
    for (const RangeCase& c : kCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K, p = " << c.p);
        EXPECT_EQ(eos::helmholtz::in_range(f, c.T, c.p), c.in_range);
    }
}

}  // namespace
