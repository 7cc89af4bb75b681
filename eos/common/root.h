#pragma once
// The bracketed root finder of the modern models and the host correction.

#include <cmath>
#include <limits>

namespace eos {

/// What a root search found: x is what callers use; steps and converged let tests see how
/// it went.
struct Solution {
    double x;
    int steps;       // evaluations of the function after the two ends
    bool converged;  // the bracket shrank below the tolerance or f(x) is exactly zero
};

/// What a value of exactly zero is to find_root.
enum class ZeroIs {
    root,      // a root: the search stops there
    negative,  // a negative value: the search goes on until the bracket is narrow
};

/// A root of f between a and b, where fa = f(a) and fb = f(b) do not have the same sign,
/// by Brent's method (R.P. Brent 1973, Algorithms for Minimization without Derivatives,
/// ch. 4): inverse quadratic and secant steps that fall back to bisection whenever they
/// would leave the bracket or shrink it too slowly, so x never leaves [a, b]. Stops when
/// the bracket is narrower than 4 eps |x| + xtol, after max_steps evaluations, or, when
/// `zero` is ZeroIs::root, where f is exactly zero; a NaN from f ends the search
/// unconverged. Each new point replaces the end of its own sign, zero counting as negative,
/// so with ZeroIs::negative a bracket with f(a) > 0 >= f(b) stays so and closes on a point
/// where f falls through zero, never on one where it rises to it.
template <class F>
Solution find_root(F&& f, double a, double b, double fa, double fb, double xtol,
                   int max_steps = 200, ZeroIs zero = ZeroIs::root) {
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    const bool stop_at_zero = zero == ZeroIs::root;
    if (stop_at_zero && fa == 0.0) return {a, 0, true};
    if (stop_at_zero && fb == 0.0) return {b, 0, true};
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
        if (std::fabs(m) <= tol || (stop_at_zero && fb == 0.0)) return {b, steps, true};
        if (steps >= max_steps) return {b, steps, false};
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            double s = fb / fa;
            double p;
            double q;
            // A zero at c (only where zero is not a root) leaves the secant step.
            if (a == c || fc == 0.0) {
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

}  // namespace eos
