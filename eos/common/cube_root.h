#pragma once
// The real cube root from IEEE arithmetic alone.

#include <cmath>

namespace eos {

/// The real cube root of x (negative for negative x), within one ulp, from IEEE additions,
/// multiplications and divisions and the exact scalings of frexp and ldexp: the same bits on
/// every platform and standard library, which std::cbrt does not promise (the browser
/// build's differs from glibc's in the last bit). x itself for zeros, infinities and NaN.
inline double cube_root(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    int e = 0;
    double m = std::frexp(std::fabs(x), &e);  // |x| = m 2^e, m in [0.5, 1)
    // An exponent divisible by 3, m in [0.5, 4).
    const int r = ((e % 3) + 3) % 3;
    m = std::ldexp(m, r);
    e -= r;
    // A cubic within 1.8 % of the root on [0.5, 4), then Halley's iteration, which triples
    // the number of correct digits each time.
    double y = 0.5725 + m * (0.5222 + m * (-0.1103 + m * 0.01089));
    for (int k = 0; k < 2; ++k) {
        const double y3 = y * y * y;
        y = y * (y3 + 2.0 * m) / (2.0 * y3 + m);
    }
    // A last Newton step as a correction of y, whose rounding error is a third of that of y^3.
    y -= (y * y * y - m) / (3.0 * y * y);
    return std::copysign(std::ldexp(y, e / 3), x);
}

}  // namespace eos
