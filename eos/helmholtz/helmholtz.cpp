#include "eos/helmholtz/helmholtz.h"

#include <cmath>
#include <limits>

namespace eos::helmholtz {

double critical_temperature(const Fluid& f) { return f.Tc; }
double critical_density(const Fluid& f) { return f.rhoc; }
double critical_pressure(const Fluid& f) { return f.pc; }
double triple_temperature(const Fluid& f) { return f.Tt; }
double molar_mass(const Fluid& f) { return f.M; }
double max_temperature(const Fluid& f) { return f.T_max; }
double max_pressure(const Fluid& f) { return f.p_max; }

namespace {

// x^n (n >= 0) as x*x*...*x, left to right.
constexpr double pow_n(double x, int n) {
    double r = 1.0;
    for (int k = 0; k < n; ++k) r *= x;
    return r;
}

}  // namespace

Derivatives ideal(const Fluid& f, double delta, double tau) {
    const IdealPart& id = f.ideal;
    Derivatives d{};
    d.phi = std::log(delta) + id.a1 + id.a2 * tau + id.a3 * std::log(tau);
    d.phi_delta = 1.0 / delta;
    d.phi_deltadelta = -1.0 / (delta * delta);
    d.phi_tau = id.a2 + id.a3 / tau;
    d.phi_tautau = -id.a3 / (tau * tau);
    for (const PlanckEinsteinTerm& t : id.terms) {
        const double e = std::exp(-t.gamma * tau);
        const double one_minus_e = 1.0 - e;
        d.phi += t.n * std::log(one_minus_e);
        d.phi_tau += t.n * t.gamma * e / one_minus_e;
        d.phi_tautau -= t.n * t.gamma * t.gamma * e / (one_minus_e * one_minus_e);
    }
    return d;
}

Derivatives residual(const Fluid& f, double delta, double tau) {
    const double ln_delta = std::log(delta);
    const double ln_tau = std::log(tau);
    const double inv_delta = 1.0 / delta;
    const double inv_tau = 1.0 / tau;
    double phi = 0.0, phi_d = 0.0, phi_dd = 0.0, phi_t = 0.0, phi_tt = 0.0, phi_dt = 0.0;

    // Each analytic term is one exponential of the summed logarithms: delta^d tau^t
    // exp(-delta^c) = exp(d ln delta + t ln tau - delta^c); its derivatives are the term
    // times rational factors in d, t and c delta^c.
    for (const PowerTerm& t : f.power) {
        const double v = t.n * std::exp(t.d * ln_delta + t.t * ln_tau);
        const double dd = t.d;
        phi += v;
        phi_d += v * dd;
        phi_dd += v * dd * (dd - 1.0);
        phi_t += v * t.t;
        phi_tt += v * t.t * (t.t - 1.0);
        phi_dt += v * dd * t.t;
    }
    double delta_c[8] = {};  // delta^c for the few exponents c the tables use
    for (int c = 0; c < 8; ++c) delta_c[c] = pow_n(delta, c);
    for (const ExponentialTerm& t : f.exponential) {
        const double dc = t.c < 8 ? delta_c[t.c] : pow_n(delta, t.c);
        const double v = t.n * std::exp(t.d * ln_delta + t.t * ln_tau - dc);
        const double k = t.c * dc;
        const double dk = t.d - k;
        phi += v;
        phi_d += v * dk;
        phi_dd += v * (dk * (dk - 1.0) - t.c * k);
        phi_t += v * t.t;
        phi_tt += v * t.t * (t.t - 1.0);
        phi_dt += v * dk * t.t;
    }
    // The sums above are delta^n tau^m times the derivatives; one scaling for all terms.
    phi_d *= inv_delta;
    phi_dd *= inv_delta * inv_delta;
    phi_t *= inv_tau;
    phi_tt *= inv_tau * inv_tau;
    phi_dt *= inv_delta * inv_tau;

    for (const GaussianTerm& t : f.gaussian) {
        const double x = delta - t.epsilon;
        const double y = tau - t.gamma;
        const double v =
            t.n * std::exp(t.d * ln_delta + t.t * ln_tau - t.alpha * x * x - t.beta * y * y);
        const double gd = t.d * inv_delta - 2.0 * t.alpha * x;
        const double gt = t.t * inv_tau - 2.0 * t.beta * y;
        phi += v;
        phi_d += v * gd;
        phi_dd += v * (gd * gd - t.d * inv_delta * inv_delta - 2.0 * t.alpha);
        phi_t += v * gt;
        phi_tt += v * (gt * gt - t.t * inv_tau * inv_tau - 2.0 * t.beta);
        phi_dt += v * gd * gt;
    }

    // Non-analytic terms, Wagner & Pruss (2002), Table 6.5: written with X = (delta-1)^2
    // so that every power has a non-negative exponent and the terms stay finite at
    // delta = 1.
    const double dm1 = delta - 1.0;
    const double X = dm1 * dm1;
    const double tm1 = tau - 1.0;
    for (const NonAnalyticTerm& t : f.non_analytic) {
        const double e = 1.0 / (2.0 * t.beta);
        const double X_e1 = std::pow(X, e - 1.0);       // X^(1/(2 beta) - 1)
        const double X_a1 = std::pow(X, t.a - 1.0);     // X^(a - 1)
        const double theta = (1.0 - tau) + t.A * X * X_e1;
        const double Dl = theta * theta + t.B * X * X_a1;
        const double psi = std::exp(-t.C * X - t.D * tm1 * tm1);
        const double psi_d = -2.0 * t.C * dm1 * psi;
        const double psi_dd = (2.0 * t.C * X - 1.0) * 2.0 * t.C * psi;
        const double psi_t = -2.0 * t.D * tm1 * psi;
        const double psi_tt = (2.0 * t.D * tm1 * tm1 - 1.0) * 2.0 * t.D * psi;
        const double psi_dt = 4.0 * t.C * t.D * dm1 * tm1 * psi;
        if (!(Dl > 0.0)) continue;  // the critical point itself: Delta^b and its limits vanish
        const double Db1 = std::pow(Dl, t.b - 1.0);  // Delta^(b-1)
        const double Db = Dl * Db1;
        const double Db2 = Db1 / Dl;                  // Delta^(b-2)
        // dDelta/ddelta / (delta - 1), kept apart so that no division by delta-1 occurs.
        const double Dd_over = t.A * theta * (2.0 / t.beta) * X_e1 + 2.0 * t.B * t.a * X_a1;
        const double Dl_d = dm1 * Dd_over;
        const double Dl_dd = Dd_over + 4.0 * t.B * t.a * (t.a - 1.0) * X_a1 +
                             2.0 * (t.A / t.beta) * (t.A / t.beta) * X * X_e1 * X_e1 +
                             t.A * theta * (4.0 / t.beta) * (e - 1.0) * X_e1;
        const double Db_d = t.b * Db1 * Dl_d;
        const double Db_dd = t.b * (Db1 * Dl_dd + (t.b - 1.0) * Db2 * Dl_d * Dl_d);
        const double Db_t = -2.0 * theta * t.b * Db1;
        const double Db_tt = 2.0 * t.b * Db1 + 4.0 * theta * theta * t.b * (t.b - 1.0) * Db2;
        const double Db_dt = -t.A * t.b * (2.0 / t.beta) * Db1 * dm1 * X_e1 -
                             2.0 * theta * t.b * (t.b - 1.0) * Db2 * Dl_d;
        phi += t.n * Db * delta * psi;
        phi_d += t.n * (Db * (psi + delta * psi_d) + Db_d * delta * psi);
        phi_dd += t.n * (Db * (2.0 * psi_d + delta * psi_dd) + 2.0 * Db_d * (psi + delta * psi_d) +
                         Db_dd * delta * psi);
        phi_t += t.n * delta * (Db_t * psi + Db * psi_t);
        phi_tt += t.n * delta * (Db_tt * psi + 2.0 * Db_t * psi_t + Db * psi_tt);
        phi_dt += t.n * (Db * (psi_t + delta * psi_dt) + delta * Db_d * psi_t +
                         Db_t * (psi + delta * psi_d) + Db_dt * delta * psi);
    }
    return {phi, phi_d, phi_dd, phi_t, phi_tt, phi_dt};
}

double pressure(const Fluid& f, double rho, double T) {
    const double delta = rho / f.rhoc;
    const Derivatives r = residual(f, delta, f.Tc / T);
    // R in kJ/(kg K) gives kPa.
    return rho * f.R * T * (1.0 + delta * r.phi_delta) * 1e-3;
}

PressureDerivatives pressure_derivatives(const Fluid& f, double rho, double T) {
    const double delta = rho / f.rhoc;
    const double tau = f.Tc / T;
    const Derivatives r = residual(f, delta, tau);
    const double RT = f.R * T * 1e-3;
    return {rho * RT * (1.0 + delta * r.phi_delta),
            RT * (1.0 + 2.0 * delta * r.phi_delta + delta * delta * r.phi_deltadelta),
            rho * f.R * 1e-3 * (1.0 + delta * r.phi_delta - delta * tau * r.phi_deltatau)};
}

State state(const Fluid& f, double rho, double T) {
    const double delta = rho / f.rhoc;
    const double tau = f.Tc / T;
    const Derivatives o = ideal(f, delta, tau);
    const Derivatives r = residual(f, delta, tau);
    const double RT = f.R * T;
    const double z = 1.0 + delta * r.phi_delta;
    const double tau_phi_tau = tau * (o.phi_tau + r.phi_tau);
    const double cv_R = -tau * tau * (o.phi_tautau + r.phi_tautau);
    const double a = 1.0 + delta * r.phi_delta - delta * tau * r.phi_deltatau;
    const double b = 1.0 + 2.0 * delta * r.phi_delta + delta * delta * r.phi_deltadelta;
    const double w2 = RT * 1e3 * (b + a * a / cv_R);
    State s{};
    s.p = rho * RT * z * 1e-3;
    s.u = RT * tau_phi_tau;
    s.h = RT * (tau_phi_tau + z);
    s.s = f.R * (tau_phi_tau - o.phi - r.phi);
    s.g = RT * (1.0 + o.phi + r.phi + delta * r.phi_delta);
    s.cv = f.R * cv_R;
    s.cp = b > 0.0 ? f.R * (cv_R + a * a / b) : std::numeric_limits<double>::infinity();
    s.w = b > 0.0 && w2 > 0.0 ? std::sqrt(w2) : 0.0;
    return s;
}

namespace {

double ancillary(const Ancillary& a, double T, double Tc) {
    const double theta = 1.0 - T / Tc;
    double y = 0.0;
    for (const AncillaryTerm& t : a.terms) y += t.a * std::pow(theta, t.t);
    if (a.times_Tc_over_T) y *= Tc / T;
    return a.log_form ? std::exp(y) : 1.0 + y;
}

}  // namespace

double ancillary_vapour_pressure(const Fluid& f, double T) {
    return f.pc * ancillary(f.vapour_pressure, T, f.Tc);
}
double ancillary_liquid_density(const Fluid& f, double T) {
    return f.rhoc * ancillary(f.liquid_density, T, f.Tc);
}
double ancillary_vapour_density(const Fluid& f, double T) {
    return f.rhoc * ancillary(f.vapour_density, T, f.Tc);
}

bool in_range(const Fluid& f, double T, double p) {
    if (!(T >= f.Tt && T <= f.T_max && p > 0.0 && p <= f.p_max)) return false;
    return p <= f.melting_pressure(T);
}

}  // namespace eos::helmholtz
