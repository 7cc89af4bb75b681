#include "eos/helmholtz/helmholtz.h"

#include <cmath>
#include <limits>

#include "eos/common/pow_n.h"

namespace eos::helmholtz {

double critical_temperature(const Fluid& f) { return f.Tc; }
double critical_density(const Fluid& f) { return f.rhoc; }
double critical_pressure(const Fluid& f) { return f.pc; }
double triple_temperature(const Fluid& f) { return f.Tt; }
double molar_mass(const Fluid& f) { return f.M; }
double max_temperature(const Fluid& f) { return f.T_max; }
double max_pressure(const Fluid& f) { return f.p_max; }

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

namespace {

// Integer powers x^0 .. x^(kPowers-1), each by one more multiplication.
constexpr int kPowers = 64;
struct Powers {
    double x[kPowers];
    explicit Powers(double v, int count) {
        x[0] = 1.0;
        for (int k = 1; k < count; ++k) x[k] = x[k - 1] * v;
    }
};

// tau^t for the temperature exponents of the tables, all multiples of 1/8: the integer
// part from the table of integer powers, the eighths from square roots; exp(t ln tau) for
// any other exponent.
struct TauPowers {
    Powers whole;
    double eighths[8];
    double tau;
    TauPowers(double t, int count) : whole(t, count), tau(t) {
        const double r2 = std::sqrt(t);
        const double r4 = std::sqrt(r2);
        const double r8 = std::sqrt(r4);
        eighths[0] = 1.0;
        eighths[1] = r8;
        eighths[2] = r4;
        eighths[3] = r4 * r8;
        eighths[4] = r2;
        eighths[5] = r2 * r8;
        eighths[6] = r2 * r4;
        eighths[7] = r2 * r4 * r8;
    }
    double operator()(double t, int count) const {
        const double e = 8.0 * t;
        const int k = int(e);
        if (double(k) != e) return std::exp(t * std::log(tau));
        const int m = k < 0 ? -k : k;
        if (m / 8 >= count) return std::exp(t * std::log(tau));
        const double v = whole.x[m / 8] * eighths[m % 8];
        return k < 0 ? 1.0 / v : v;
    }
};

// x^y for x >= 0: by multiplications and one square root where 2y is a whole number (the
// exponents a - 1 of the non-analytic terms), by std::pow otherwise.
double real_pow(double x, double y) {
    const double e = 2.0 * y;
    const int k = int(e);
    if (double(k) != e || k < 0 || k > 40) return std::pow(x, y);
    const double whole = pow_n(x, k / 2);
    return k % 2 == 0 ? whole : whole * std::sqrt(x);
}

}  // namespace

Derivatives residual(const Fluid& f, double delta, double tau) {
    const double inv_delta = 1.0 / delta;
    const double inv_tau = 1.0 / tau;
    // The tables of both fluids use density exponents to 15 and integer temperature
    // exponents to 50; exp(-delta^c) for c to 6.
    constexpr int kDeltaPowers = 16;
    constexpr int kTauPowers = 51;
    const Powers dp(delta, kDeltaPowers);
    const TauPowers tp(tau, kTauPowers);
    double e_c[7];
    for (int c = 1; c < 7; ++c) e_c[c] = std::exp(-dp.x[c]);
    double phi = 0.0, phi_d = 0.0, phi_dd = 0.0, phi_t = 0.0, phi_tt = 0.0, phi_dt = 0.0;

    // The derivatives are the term times rational factors in d, t and c delta^c, summed here
    // as delta^n tau^m times the derivatives and scaled once at the end.
    for (const PowerTerm& t : f.power) {
        const double dd = t.d;
        const double v =
            t.n * (t.d < kDeltaPowers ? dp.x[t.d] : pow_n(delta, t.d)) * tp(t.t, kTauPowers);
        phi += v;
        phi_d += v * dd;
        phi_dd += v * dd * (dd - 1.0);
        phi_t += v * t.t;
        phi_tt += v * t.t * (t.t - 1.0);
        phi_dt += v * dd * t.t;
    }
    for (const ExponentialTerm& t : f.exponential) {
        const double dc = t.c < kDeltaPowers ? dp.x[t.c] : pow_n(delta, t.c);
        const double ec = t.c > 0 && t.c < 7 ? e_c[t.c] : std::exp(-dc);
        const double v =
            t.n * (t.d < kDeltaPowers ? dp.x[t.d] : pow_n(delta, t.d)) * tp(t.t, kTauPowers) * ec;
        const double k = t.c * dc;
        const double dk = t.d - k;
        phi += v;
        phi_d += v * dk;
        phi_dd += v * (dk * (dk - 1.0) - t.c * k);
        phi_t += v * t.t;
        phi_tt += v * t.t * (t.t - 1.0);
        phi_dt += v * dk * t.t;
    }
    phi_d *= inv_delta;
    phi_dd *= inv_delta * inv_delta;
    phi_t *= inv_tau;
    phi_tt *= inv_tau * inv_tau;
    phi_dt *= inv_delta * inv_tau;

    for (const GaussianTerm& t : f.gaussian) {
        const double x = delta - t.epsilon;
        const double y = tau - t.gamma;
        const double v = t.n * (t.d < kDeltaPowers ? dp.x[t.d] : pow_n(delta, t.d)) *
                         tp(t.t, kTauPowers) * std::exp(-t.alpha * x * x - t.beta * y * y);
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
    // The terms of a table share a and beta: their powers of X are reused.
    double last_a = -1.0, last_beta = -1.0, X_e1 = 0.0, X_a1 = 0.0;
    for (const NonAnalyticTerm& t : f.non_analytic) {
        const double psi = std::exp(-t.C * X - t.D * tm1 * tm1);
        // Far from the critical point psi vanishes against every other term (below 1e-30,
        // with Delta^b and its derivatives bounded there): the term adds nothing.
        if (psi < 1e-30) continue;
        const double e = 1.0 / (2.0 * t.beta);
        if (t.beta != last_beta) X_e1 = std::pow(X, e - 1.0);  // X^(1/(2 beta) - 1)
        if (t.a != last_a) X_a1 = real_pow(X, t.a - 1.0);      // X^(a - 1)
        last_a = t.a;
        last_beta = t.beta;
        const double theta = (1.0 - tau) + t.A * X * X_e1;
        const double Dl = theta * theta + t.B * X * X_a1;
        const double psi_d = -2.0 * t.C * dm1 * psi;
        const double psi_dd = (2.0 * t.C * X - 1.0) * 2.0 * t.C * psi;
        const double psi_t = -2.0 * t.D * tm1 * psi;
        const double psi_tt = (2.0 * t.D * tm1 * tm1 - 1.0) * 2.0 * t.D * psi;
        const double psi_dt = 4.0 * t.C * t.D * dm1 * tm1 * psi;
        if (!(Dl > 0.0)) continue;  // the critical point itself: Delta^b and its limits vanish
        const double Db1 = std::pow(Dl, t.b - 1.0);  // Delta^(b-1)
        const double Db = Dl * Db1;
        const double Db2 = Db1 / Dl;  // Delta^(b-2)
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
    const double RT = f.R * T * 1e-3;  // MPa m3/kg, R being in kJ/(kg K)
    return rho * RT * (1.0 + delta * r.phi_delta);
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

double snapped_to_triple_point(const Fluid& f, double T) {
    const double slack = 4.0 * std::numeric_limits<double>::epsilon() * f.Tt;
    return T < f.Tt && T >= f.Tt - slack ? f.Tt : T;
}

bool in_range(const Fluid& f, double T, double p) {
    T = snapped_to_triple_point(f, T);
    if (!(T >= f.Tt && T <= f.T_max && p > 0.0 && p <= f.p_max)) return false;
    return p <= f.melting_pressure(T);
}

}  // namespace eos::helmholtz
