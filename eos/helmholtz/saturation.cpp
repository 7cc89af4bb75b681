// Liquid-vapour equilibrium of the full equation: equal pressure and equal Gibbs energy in
// the two phases at one temperature. Newton's method of Akasaka from the ancillaries serves
// down to about 10 mK below Tc; closer, a bracketed iteration in pressure takes over, and
// both fluids then have coexisting states to within 1e-8 K of Tc. Within a microkelvin of
// Tc the isotherm is so flat that equal p and g to rounding fix the densities only to
// about 0.1 kg/m3.
// At a given pressure the temperature joins the two densities as a third unknown of the
// same Newton iteration; near Tc a Newton iteration in T over saturations at temperature
// takes over.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "eos/common/root.h"
#include "eos/helmholtz/helmholtz.h"

namespace eos::helmholtz {

namespace {

// With J = delta (1 + delta phir_delta) = p / (rhoc R T) and K = delta phir_delta + phir +
// ln delta = g/(RT) less a function of T alone, equilibrium is J' = J'' and K' = K''
// (Akasaka (2008), J. Thermal Sci. Technol. 3, 442-451, eqs. 19-22).
// The tau derivatives serve the same equations at a given pressure, where T is unknown too.
struct JK {
    double J;
    double K;
    double J_delta;
    double K_delta;
    double J_tau;
    double K_tau;
};

JK jk(const Fluid& f, double delta, double tau) {
    const Derivatives r = residual(f, delta, tau);
    return {delta * (1.0 + delta * r.phi_delta),
            delta * r.phi_delta + r.phi + std::log(delta),
            1.0 + 2.0 * delta * r.phi_delta + delta * delta * r.phi_deltadelta,
            2.0 * r.phi_delta + delta * r.phi_deltadelta + 1.0 / delta,
            delta * delta * r.phi_deltatau,
            delta * r.phi_deltatau + r.phi_tau};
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
        const bool stepped = std::abs(nl - dl) <= 1e-13 * dl && std::abs(nv - dv) <= 1e-13 * dv;
        // Close to Tc the steps stall at the rounding noise of the nearly singular system
        // (1e-10 of the densities 10 mK below Tc): J and K equal to their own rounding end
        // the iteration at the point where they were evaluated, provided the step from it
        // is small against the split of the phases. Where that flat system would still
        // take long steps the pressure iteration decides.
        const double split = dl - dv;
        const bool balanced = std::abs(dJ) <= 1e-13 * std::abs(v.J) &&
                              std::abs(dK) <= 1e-13 * (1.0 + std::abs(v.K)) &&
                              std::abs(nl - dl) <= 1e-6 * split &&
                              std::abs(nv - dv) <= 1e-6 * split;
        if (!balanced) {
            dl = nl;
            dv = nv;
        }
        if (stepped || balanced) {
            if (!(dl - dv > 1e-6) || !(l.J_delta > 0.0 && v.J_delta > 0.0))
                return std::nullopt;  // collapsed onto one phase, or off the branches
            // The vapour gives p well conditioned (Z near 1); the liquid would magnify the
            // last bits of its density by its bulk modulus.
            const double p =
                dv * f.rhoc * f.R * T * 1e-3 * (1.0 + dv * residual(f, dv, tau).phi_delta);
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

// The state where a Newton iteration in the temperature ended, at (delta', delta'', tau) with
// J'' = J_v and the J and K of the phases evaluated there: none outside [triple, critical),
// collapsed onto one phase or off the branches. p from the vapour, as in newton() above.
std::optional<Saturation> ended_at(const Fluid& f, double dl, double dv, double tau, double J_v,
                                   const JK& l, const JK& v, int step) {
    const double T = f.Tc / tau;
    if (!(T >= f.Tt && T < f.Tc) || !(dl - dv > 1e-6) || !(l.J_delta > 0.0 && v.J_delta > 0.0))
        return std::nullopt;
    return Saturation{T, J_v * f.rhoc * f.R * T * 1e-3, dl * f.rhoc, dv * f.rhoc, step};
}

// Relative distance from the ancillary vapour pressure at the triple point beyond which it
// decides whether a pressure lies below the triple-point pressure of the full equation: 200
// times its deviation there, under 5e-6 for water (Wagner & Pruss (1993), eq. 1) and for
// carbon dioxide (Span & Wagner (1996), eq. 3.13).
constexpr double kAncillaryMargin = 1e-3;

// From the ancillary start three or four steps reach the stopping tolerance; a dozen without
// it mean the system is too flat (close to Tc) and the iteration in T takes over.
constexpr int kMaxPressureNewtonSteps = 12;

// Newton's method in (delta', delta'', tau) on J' = J'', K' = K'' and J'' = p / (rhoc R T),
// from the ancillary densities at T0: Akasaka's equations with the temperature as a third
// unknown, so that no trial temperature needs a saturation solve of its own. It stops, like
// newton() above, once a step changes no unknown by more than 1e-13 of itself or the
// equations hold to their rounding. No value where it gets to neither within its steps
// (close to Tc, where the system turns singular) or ends off the two branches or outside
// [triple, critical).
std::optional<Saturation> newton_at_pressure(const Fluid& f, double p, double T0) {
    double tau = f.Tc / T0;
    double dl = ancillary_liquid_density(f, T0) / f.rhoc;
    double dv = ancillary_vapour_density(f, T0) / f.rhoc;
    // ln of p / (rhoc R Tc); J'' = p / (rhoc R T) reads ln J'' - ln tau = ln_p.
    const double ln_p = std::log(p / (f.rhoc * f.R * f.Tc * 1e-3));
    for (int step = 1; step <= kMaxPressureNewtonSteps; ++step) {
        const JK l = jk(f, dl, tau);
        const JK v = jk(f, dv, tau);
        if (!(v.J > 0.0)) return std::nullopt;
        const double F1 = v.J - l.J;
        const double F2 = v.K - l.K;
        const double F3 = std::log(v.J) - std::log(tau) - ln_p;
        // The Jacobian in (delta', delta'', tau); the third equation does not hold delta'.
        const double a11 = -l.J_delta;
        const double a12 = v.J_delta;
        const double a13 = v.J_tau - l.J_tau;
        const double a21 = -l.K_delta;
        const double a22 = v.K_delta;
        const double a23 = v.K_tau - l.K_tau;
        const double a32 = v.J_delta / v.J;
        const double a33 = v.J_tau / v.J - 1.0 / tau;
        const double m1 = a22 * a33 - a23 * a32;
        const double m2 = a21 * a33;
        const double m3 = a21 * a32;
        const double det = a11 * m1 - a12 * m2 + a13 * m3;
        if (!(det != 0.0) || !std::isfinite(det)) return std::nullopt;
        // Cramer's rule for the step s = -A^-1 F.
        const double step_l =
            -(F1 * m1 - a12 * (F2 * a33 - a23 * F3) + a13 * (F2 * a32 - a22 * F3)) / det;
        const double step_v = -(a11 * (F2 * a33 - a23 * F3) - F1 * m2 + a13 * (a21 * F3)) / det;
        const double step_t = -(a11 * (a22 * F3 - F2 * a32) - a12 * (a21 * F3) + F1 * m3) / det;
        double nl = dl + step_l;
        double nv = dv + step_v;
        double nt = tau + step_t;
        if (!(nl > 1.0)) nl = 0.5 * (dl + 1.0);
        if (!(nv < 1.0)) nv = 0.5 * (dv + 1.0);
        if (!(nv > 0.0)) nv = 0.5 * dv;
        if (!(nt > 1.0)) nt = 0.5 * (tau + 1.0);
        const bool stepped = std::abs(nl - dl) <= 1e-13 * dl && std::abs(nv - dv) <= 1e-13 * dv &&
                             std::abs(nt - tau) <= 1e-13 * tau;
        // As in newton() above: some kelvins below Tc the density steps stall at the
        // rounding noise of the nearly singular system (a few 1e-13), while the temperature
        // is fixed to 1e-15; all three equations met to their own rounding end the iteration
        // at the point where they were evaluated.
        const double split = dl - dv;
        const bool balanced =
            std::abs(F1) <= 1e-13 * v.J && std::abs(F2) <= 1e-13 * (1.0 + std::abs(v.K)) &&
            std::abs(F3) <= 1e-13 && std::abs(nt - tau) <= 1e-13 * tau &&
            std::abs(nl - dl) <= 1e-6 * split && std::abs(nv - dv) <= 1e-6 * split;
        double J_v = v.J;
        if (!balanced) {
            dl = nl;
            dv = nv;
            tau = nt;
            if (stepped) J_v = jk(f, dv, tau).J;
        }
        if (stepped || balanced) return ended_at(f, dl, dv, tau, J_v, l, v, step);
    }
    return std::nullopt;
}

// The temperature (K) at which the ancillary density of `phase` is rho, in [Tt, Tc]: Brent's
// method in y = (1 - T/Tc)^(1/3), in which the ancillaries' leading terms (theta^0.34 and
// theta^(1/3)) are nearly linear. Tt where the ancillary does not reach rho there.
double ancillary_temperature(const Fluid& f, double rho, Phase phase) {
    const auto density = [&f, phase](double T) {
        return phase == Phase::liquid ? ancillary_liquid_density(f, T)
                                      : ancillary_vapour_density(f, T);
    };
    const auto T_of = [&f](double y) { return f.Tc * (1.0 - y * y * y); };
    const double y_t = std::cbrt(1.0 - f.Tt / f.Tc);
    const auto g = [&](double y) { return density(T_of(y)) - rho; };
    const double g0 = f.rhoc - rho;
    const double gt = g(y_t);
    if ((gt > 0.0) == (g0 > 0.0)) return g0 == 0.0 ? f.Tc : f.Tt;
    return T_of(find_root(g, 0.0, y_t, g0, gt, 1e-12).x);
}

// Relative distance from the ancillary density at the triple point beyond which it decides
// whether rho lies beyond the triple-point density of the full equation; the ancillaries of
// Span & Wagner (1996, eqs. 3.14, 3.15) and Wagner & Pruss (2002, eqs. 2.6, 2.7) stay within
// a tenth of that there.
constexpr double kAncillaryDensityMargin = 1e-2;

// Newton's method in (delta of the other phase, tau) on Akasaka's J' = J'', K' = K'' with the
// density of `phase` held at rho, from the ancillary temperature and the other phase's
// ancillary density there; it stops as newton() above. No value where it gets to neither
// within its steps (close to Tc) or ends off the branches or outside [triple, critical).
std::optional<Saturation> newton_at_density(const Fluid& f, double rho, Phase phase, double T0) {
    const bool liquid = phase == Phase::liquid;
    double tau = f.Tc / T0;
    double dl = liquid ? rho / f.rhoc : ancillary_liquid_density(f, T0) / f.rhoc;
    double dv = liquid ? ancillary_vapour_density(f, T0) / f.rhoc : rho / f.rhoc;
    double last_step_t = std::numeric_limits<double>::infinity();
    for (int step = 1; step <= kMaxPressureNewtonSteps; ++step) {
        const JK l = jk(f, dl, tau);
        const JK v = jk(f, dv, tau);
        const double F1 = v.J - l.J;
        const double F2 = v.K - l.K;
        // The Jacobian in (delta of the other phase, tau).
        const double a11 = liquid ? v.J_delta : -l.J_delta;
        const double a21 = liquid ? v.K_delta : -l.K_delta;
        const double a12 = v.J_tau - l.J_tau;
        const double a22 = v.K_tau - l.K_tau;
        const double det = a11 * a22 - a12 * a21;
        if (!(det != 0.0) || !std::isfinite(det)) return std::nullopt;
        const double step_d = -(F1 * a22 - a12 * F2) / det;
        const double step_t = -(a11 * F2 - a21 * F1) / det;
        double& d = liquid ? dv : dl;
        double nd = d + step_d;
        double nt = tau + step_t;
        if (liquid && !(nd < 1.0)) nd = 0.5 * (d + 1.0);
        if (liquid && !(nd > 0.0)) nd = 0.5 * d;
        if (!liquid && !(nd > 1.0)) nd = 0.5 * (d + 1.0);
        if (!(nt > 1.0)) nt = 0.5 * (tau + 1.0);
        // The temperature is what is sought: to 1e-13 of itself, the other density to 1e-10
        // (a dilute vapour's steps carry the rounding of the liquid's pressure).
        const bool stepped = std::abs(nt - tau) <= 1e-13 * tau && std::abs(nd - d) <= 1e-10 * d;
        // As in newton_at_pressure(): the equations met to their own rounding end the
        // iteration where they were evaluated. Within some microkelvins of Tc the system is
        // so flat that at rounding the steps wander, moving the temperature by some 1e-7 K
        // and the other density by 0.5 kg/m3, which the equilibrium does not resolve better
        // there (saturation() above: densities to 0.1 kg/m3 within a microkelvin): a step
        // in tau no smaller than the one before, with the equations met to 1e-10, ends it
        // where it stands.
        const double split = dl - dv;
        const bool met =
            std::abs(F1) <= 1e-13 * v.J && std::abs(F2) <= 1e-13 * (1.0 + std::abs(v.K));
        const bool balanced =
            met && std::abs(nt - tau) <= 1e-13 * tau && std::abs(nd - d) <= 1e-6 * split;
        const bool stalled = std::abs(F1) <= 1e-10 * v.J &&
                             std::abs(F2) <= 1e-10 * (1.0 + std::abs(v.K)) &&
                             std::abs(step_t) >= last_step_t;
        last_step_t = std::abs(step_t);
        double J_v = v.J;
        if (!balanced && !stalled) {
            d = nd;
            tau = nt;
            if (stepped) J_v = jk(f, dv, tau).J;
        }
        if (stepped || balanced || stalled) return ended_at(f, dl, dv, tau, J_v, l, v, step);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Saturation> saturation(const Fluid& f, double T) {
    T = snapped_to_triple_point(f, T);
    if (!(T >= f.Tt && T < f.Tc)) return std::nullopt;
    if (std::optional<Saturation> s =
            newton(f, T, ancillary_liquid_density(f, T), ancillary_vapour_density(f, T)))
        return s;
    return pressure_iteration(f, T);
}

std::vector<Saturation> saturation_curve(const Fluid& f, int steps) {
    std::vector<Saturation> out;
    for (int k = 0; k < steps; ++k) {
        // Steps shrinking linearly towards Tc, where the slope of the curve grows fastest.
        const double u = double(k) / double(steps);
        const double T = f.Tt + (f.Tc - f.Tt) * (1.0 - (1.0 - u) * (1.0 - u));
        if (const std::optional<Saturation> s = saturation(f, T)) out.push_back(*s);
    }
    out.push_back({f.Tc, f.pc, f.rhoc, f.rhoc, 0});
    return out;
}

std::optional<Saturation> saturation_at_pressure(const Fluid& f, double p) {
    if (!(p > 0.0 && p < f.pc)) return std::nullopt;
    double lo = f.Tt;
    double hi = f.Tc;
    // The ancillary vapour pressure settles on which side of the triple-point pressure p lies,
    // away from it; within kAncillaryMargin of it the full equation does.
    const double p_triple_estimate = ancillary_vapour_pressure(f, lo);
    if (p < p_triple_estimate * (1.0 - kAncillaryMargin)) return std::nullopt;
    if (p < p_triple_estimate * (1.0 + kAncillaryMargin)) {
        const std::optional<Saturation> triple = saturation(f, lo);
        if (!triple || p < triple->p) return std::nullopt;
        if (p == triple->p) return triple;
    }
    // Start from the ancillary vapour pressure, inverted by the secant method in 1/T (ln p
    // is nearly linear in it).
    double T = 0.5 * (lo + hi);
    {
        double x0 = 1.0 / lo;
        double x1 = 1.0 / (0.999 * hi);
        double y0 = std::log(ancillary_vapour_pressure(f, 1.0 / x0) / p);
        double y1 = std::log(ancillary_vapour_pressure(f, 1.0 / x1) / p);
        for (int step = 0; step < 20 && y1 != y0; ++step) {
            const double x2 = x1 - y1 * (x1 - x0) / (y1 - y0);
            x0 = x1;
            y0 = y1;
            x1 = x2;
            if (!(1.0 / x1 > lo && 1.0 / x1 < hi)) break;
            y1 = std::log(ancillary_vapour_pressure(f, 1.0 / x1) / p);
            if (std::abs(x1 - x0) <= 1e-10 * x1) break;
        }
        if (1.0 / x1 > lo && 1.0 / x1 < hi) T = 1.0 / x1;
        // Within the ancillary's own error above the triple-point pressure its inverse falls
        // below Tt: the triple point is the nearer start.
        if (!(1.0 / x1 > lo)) T = lo;
    }
    if (std::optional<Saturation> s = newton_at_pressure(f, p, T)) return s;
    // Close to Tc: Newton with the Clausius-Clapeyron slope of the full equation,
    // dp/dT = (h'' - h') / (T (v'' - v')), inside the bracket [lo, hi], each trial a
    // saturation at temperature.
    for (int step = 1; step <= 100; ++step) {
        const std::optional<Saturation> s = saturation(f, T);
        if (!s) {
            // Only the last millikelvins below Tc can fail; come down from there.
            hi = T;
            T = 0.5 * (lo + hi);
            continue;
        }
        if (s->p == p) return s;
        (s->p < p ? lo : hi) = T;
        const State l = state(f, s->rho_liquid, T);
        const State v = state(f, s->rho_vapour, T);
        const double slope = (v.h - l.h) / (T * (1.0 / s->rho_vapour - 1.0 / s->rho_liquid)) * 1e-3;
        double next = T - (s->p - p) / slope;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::abs(next - T) <= 1e-13 * T || hi - lo <= 1e-13 * hi) {
            Saturation r = *s;
            r.steps = step;
            return r;
        }
        T = next;
    }
    return std::nullopt;
}

}  // namespace eos::helmholtz

namespace eos::helmholtz {

std::optional<Saturation> saturation_at_density(const Fluid& f, double rho, Phase phase) {
    const bool liquid = phase == Phase::liquid;
    if (!(liquid ? rho >= f.rhoc : rho > 0.0 && rho <= f.rhoc)) return std::nullopt;
    // Beyond the triple-point density of the phase: the ancillary settles it away from there,
    // the full equation close to it.
    const double rho_t =
        liquid ? ancillary_liquid_density(f, f.Tt) : ancillary_vapour_density(f, f.Tt);
    const double beyond = liquid ? rho / rho_t - 1.0 : 1.0 - rho / rho_t;
    if (beyond > kAncillaryDensityMargin) return std::nullopt;
    if (beyond > -kAncillaryDensityMargin) {
        const std::optional<Saturation> triple = saturation(f, f.Tt);
        if (!triple) return std::nullopt;
        const double rho_triple = liquid ? triple->rho_liquid : triple->rho_vapour;
        if (liquid ? rho > rho_triple : rho < rho_triple) return std::nullopt;
        if (rho == rho_triple) return triple;
    }
    const double T0 = ancillary_temperature(f, rho, phase);
    if (T0 < f.Tc) {
        if (std::optional<Saturation> s = newton_at_density(f, rho, phase, T0)) {
            (liquid ? s->rho_liquid : s->rho_vapour) = rho;
            return s;
        }
    }
    // Close to Tc: Newton in T on rho_sat(T) - rho inside the bracket [lo, hi], which holds
    // the root from Tt (where the saturated liquid is denser, the vapour thinner than rho)
    // to Tc, each trial a saturation at temperature. The slope along the curve is
    // (dp_sat/dT - (dp/dT)_rho) / (dp/drho)_T, with dp_sat/dT from Clausius-Clapeyron.
    double lo = f.Tt;
    double hi = f.Tc;
    double T = std::min(T0, f.Tc * (1.0 - 1e-9));
    std::optional<Saturation> below;  // the last state on the low side of the root
    for (int step = 1; step <= 200; ++step) {
        const std::optional<Saturation> s = saturation(f, T);
        double next;
        if (!s) {
            // Only the last hundredths of a microkelvin below Tc can fail; come down.
            hi = T;
            next = 0.5 * (lo + hi);
        } else {
            const double rho_s = liquid ? s->rho_liquid : s->rho_vapour;
            if (rho_s == rho) return s;
            // Below the root the liquid is denser, the vapour thinner than rho.
            const bool low_side = liquid ? rho_s > rho : rho_s < rho;
            if (low_side) {
                lo = T;
                below = s;
                below->steps = step;
            } else {
                hi = T;
            }
            const PressureDerivatives d = pressure_derivatives(f, rho_s, T);
            const State l = state(f, s->rho_liquid, T);
            const State v = state(f, s->rho_vapour, T);
            const double dp_sat =
                (v.h - l.h) / (T * (1.0 / s->rho_vapour - 1.0 / s->rho_liquid)) * 1e-3;
            const double drho_dT = (dp_sat - d.dp_dT) / d.dp_drho;
            next = T - (rho_s - rho) / drho_dT;
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        }
        // The temperature to 1e-9 of itself (0.3 microkelvin for CO2): the densities
        // there are resolved to some 0.1 kg/m3, which moves TH by no more.
        if (std::abs(next - T) <= 1e-9 * T || hi - lo <= 1e-9 * hi) {
            if (s && std::abs(next - T) <= 1e-9 * T) {
                Saturation r = *s;
                r.steps = step;
                return r;
            }
            return below;
        }
        T = next;
    }
    return std::nullopt;
}

}  // namespace eos::helmholtz
