#pragma once
// A bracketed root finder for the H2O-NaCl correlations.

#include <cmath>
#include <limits>

namespace eos::h2o_nacl {

/// What a root search found: x is what callers use; steps and converged let tests see how
/// it went.
struct Solution {
    double x;
    int steps;       // evaluations of the function after the two ends
    bool converged;  // the bracket shrank below the tolerance or f(x) is exactly zero
};

/// A root of f between a and b, where fa = f(a) and fb = f(b) do not have the same sign,
/// by Brent's method (R.P. Brent 1973, Algorithms for Minimization without Derivatives,
/// ch. 4): inverse quadratic and secant steps that fall back to bisection whenever they
/// would leave the bracket or shrink it too slowly, so x never leaves [a, b]. Stops when
/// the bracket is narrower than 4 eps |x| + xtol, when f is exactly zero, or after
/// max_steps evaluations; a NaN from f ends the search unconverged.
template <class F>
Solution find_root(F&& f, double a, double b, double fa, double fb, double xtol,
                   int max_steps = 200) {
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    if (fa == 0.0) return {a, 0, true};
    if (fb == 0.0) return {b, 0, true};
    if (std::isnan(fa) || std::isnan(fb) || (fa > 0.0) == (fb > 0.0)) return {b, 0, false};
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    for (int steps = 0;; ++steps) {
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = b - a;
            e = d;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        double tol = 2.0 * kEps * std::fabs(b) + 0.5 * xtol;
        double m = 0.5 * (c - b);
        if (std::fabs(m) <= tol || fb == 0.0) return {b, steps, true};
        if (steps >= max_steps) return {b, steps, false};
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            double s = fb / fa;
            double p;
            double q;
            if (a == c) {
                p = 2.0 * m * s;
                q = 1.0 - s;
            } else {
                double r = fb / fc;
                q = fa / fc;
                p = s * (2.0 * m * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::fabs(p);
            if (2.0 * p < std::fmin(3.0 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = m;
            }
        } else {
            d = m;
            e = m;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0.0 ? tol : -tol);
        fb = f(b);
        if (std::isnan(fb)) return {b, steps + 1, false};
    }
}

}  // namespace eos::h2o_nacl
