#pragma once
// The real cube root from IEEE arithmetic alone.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace eos {

namespace detail {

// The bits of a double and back (std::bit_cast, which the browser build's library lacks).
inline std::uint64_t bits_of(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double double_of(std::uint64_t b) {
    double x = 0.0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

}  // namespace detail

/// The real cube root of x (negative for negative x), within one ulp, from IEEE additions,
/// multiplications and divisions and exact scalings by powers of 2: the same bits on every
/// platform and standard library, which std::cbrt does not promise (the browser build's
/// differs from glibc's in the last bit). x itself for zeros, infinities and NaN.
inline double cube_root(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    const std::uint64_t bits = detail::bits_of(x) & ~(std::uint64_t(1) << 63);
    const int biased = int(bits >> 52);
    // A subnormal x scaled by 2^54, whose root is then scaled by 2^-18: both exact.
    if (biased == 0) return cube_root(x * 0x1p54) * 0x1p-18;
    // |x| = m 2^e with m in [0.5, 1).
    const int e = biased - 1022;
    const double m =
        detail::double_of((bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1022) << 52));
    // A cubic within 1.7e-4 of the root of m, times the root of 2^r for an exponent e - r
    // divisible by 3.
    constexpr double kRootOf2[] = {1.0, 1.2599210498948732, 1.5874010519681994};
    constexpr double kPowerOf2[] = {1.0, 2.0, 4.0};
    const int r = ((e % 3) + 3) % 3;
    const double a = m * kPowerOf2[r];
    double y = (0.441408 + m * (0.921786 + m * (-0.504639 + m * 0.141546))) * kRootOf2[r];
    // Halley's step cubes the error (to 1e-12 and below), then Newton's, as a correction of
    // y whose rounding error is a third of that of y^3.
    const double y3 = y * y * y;
    y = y * (y3 + 2.0 * a) / (2.0 * y3 + a);
    y -= (y * y * y - a) / (3.0 * y * y);
    // The root of 2^(e - r), exactly: (e - r)/3 lies within the normal exponents.
    const double scale = detail::double_of(std::uint64_t((e - r) / 3 + 1023) << 52);
    return std::copysign(y * scale, x);
}

}  // namespace eos
