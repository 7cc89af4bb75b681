// Liquid-vapour equilibrium of the full equation: equal pressure and equal Gibbs energy in
// the two phases at one temperature.

#include <algorithm>
#include <cmath>
#include <optional>

#include "eos/helmholtz/helmholtz.h"

namespace eos::helmholtz {

namespace {

// With J = delta (1 + delta phir_delta) = p / (rhoc R T) and K = delta phir_delta + phir +
// ln delta = g/(RT) less a function of T alone, equilibrium is J' = J'' and K' = K''
// (Akasaka (2008), J. Thermal Sci. Technol. 3, 442-451, eqs. 19-22).
struct JK { double J; double K; double J_delta; double K_delta; };

JK jk(const Fluid& f, double delta, double tau) {
    const Derivatives r = residual(f, delta, tau);
    return {delta * (1.0 + delta * r.phi_delta),
            delta * r.phi_delta + r.phi + std::log(delta),
            1.0 + 2.0 * delta * r.phi_delta + delta * delta * r.phi_deltadelta,
            2.0 * r.phi_delta + delta * r.phi_deltadelta + 1.0 / delta};
}

// Akasaka's Newton converges in a few steps away from Tc; close to it the system becomes
// singular and the pressure iteration below takes over.
constexpr int kMaxNewtonSteps = 30;

// Newton's method in (delta', delta'') from the ancillary densities.
std::optional<Saturation> newton(const Fluid& f, double T, double rho_l, double rho_v) {
    const double tau = f.Tc / T;
    double dl = rho_l / f.rhoc;
    double dv = rho_v / f.rhoc;
    for (int step = 1; step <= kMaxNewtonSteps; ++step) {
        const JK l = jk(f, dl, tau);
        const JK v = jk(f, dv, tau);
        const double dJ = v.J - l.J;
        const double dK = v.K - l.K;
        const double det = v.J_delta * l.K_delta - l.J_delta * v.K_delta;
        if (!(det != 0.0) || !std::isfinite(det)) return std::nullopt;
        const double step_l = (dK * v.J_delta - dJ * v.K_delta) / det;
        const double step_v = (dK * l.J_delta - dJ * l.K_delta) / det;
        double nl = dl + step_l;
        double nv = dv + step_v;
        // Keep each density on its own side of the critical one and positive; a step that
        // would cross is shortened.
        if (!(nl > 1.0)) nl = 0.5 * (dl + 1.0);
        if (!(nv < 1.0)) nv = 0.5 * (dv + 1.0);
        if (!(nv > 0.0)) nv = 0.5 * dv;
        const bool done = std::abs(nl - dl) <= 1e-13 * dl && std::abs(nv - dv) <= 1e-13 * dv;
        dl = nl;
        dv = nv;
        if (done) {
            if (!(dl - dv > 1e-6)) return std::nullopt;  // collapsed onto one phase
            const double p = dl * f.rhoc * f.R * T * 1e-3 *
                             (1.0 + dl * residual(f, dl, tau).phi_delta);
            return Saturation{T, p, dl * f.rhoc, dv * f.rhoc, step};
        }
    }
    return std::nullopt;
}

// g/(RT) less its ideal-gas function of T alone at density rho.
double reduced_gibbs(const Fluid& f, double rho, double tau) {
    const double delta = rho / f.rhoc;
    const Derivatives r = residual(f, delta, tau);
    return delta * r.phi_delta + r.phi + std::log(delta);
}

// Newton's method in pressure on g''(p) - g'(p) = 0, whose slope is v'' - v' > 0, with the
// densities of both phases from their own branches at each pressure. A pressure where the
// vapour branch has no root lies above p_sat, one where the liquid branch has none below:
// the bracket is kept from both, and the iteration cannot leave it. Slower than Akasaka's
// method, but it holds up to the last millikelvin below Tc, where the branches nearly meet.
std::optional<Saturation> pressure_iteration(const Fluid& f, double T) {
    const double tau = f.Tc / T;
    const double RT = f.R * T * 1e-3;  // MPa m3/kg
    double lo = 0.0;
    double hi = f.pc;
    double p = std::min(ancillary_vapour_pressure(f, T), f.pc);
    for (int step = 1; step <= 200; ++step) {
        const std::optional<double> rl = density(f, T, p, Phase::liquid);
        const std::optional<double> rv = density(f, T, p, Phase::vapour);
        double next = 0.0;
        if (!rv || (rl && *rl <= *rv * (1.0 + 1e-12))) {
            hi = p;
            next = 0.5 * (lo + hi);
        } else if (!rl) {
            lo = p;
            next = 0.5 * (lo + hi);
        } else {
            const double G = reduced_gibbs(f, *rv, tau) - reduced_gibbs(f, *rl, tau);
            if (G == 0.0) return Saturation{T, p, *rl, *rv, step};
            (G < 0.0 ? lo : hi) = p;
            next = p - G * RT / (1.0 / *rv - 1.0 / *rl);
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
            if (std::abs(next - p) <= 1e-15 * p) return Saturation{T, p, *rl, *rv, step};
        }
        if (hi - lo <= 1e-15 * hi) return std::nullopt;
        p = next;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Saturation> saturation(const Fluid& f, double T) {
    if (!(T >= f.Tt && T < f.Tc)) return std::nullopt;
    if (std::optional<Saturation> s =
            newton(f, T, ancillary_liquid_density(f, T), ancillary_vapour_density(f, T)))
        return s;
    return pressure_iteration(f, T);
}

std::optional<Saturation> saturation_at_pressure(const Fluid& f, double p) {
    (void)f;
    (void)p;
    return std::nullopt;
}

}  // namespace eos::helmholtz
