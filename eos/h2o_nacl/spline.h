#pragma once
// Natural cubic spline through a set of points, single precision.

#include <span>

namespace eos::h2o_nacl {

/// Most nodes SPLINE accepts (the pressure levels of the density table).
inline constexpr int kMaxSplineNodes = 14;

/// Coefficients of the natural cubic spline through (X(i), Y(i)), i = 1 to N (2 <= N <= 14):
/// on the interval from X(i) to X(i+1), S(x) = Y(i) + B(i) d + C(i) d^2 + D(i) d^3 with
/// d = x - X(i). B and D receive N - 1 values, C receives N (C(N) = 0). Returns false, with
/// every coefficient set to 0, when a divisor of the sweep is zero (two equal consecutive X,
/// or X out of order so that the sweep breaks down) or a coefficient comes out not finite.
bool SPLINE(int N, std::span<const float> X, std::span<const float> Y, std::span<float> B,
            std::span<float> C, std::span<float> D);

/// The cubic of one interval at offset d from its left node, in the evaluation order the
/// isochore table relies on: ((Y + B d) + C d^2) + D d^3.
inline float spline_value(float Y, float B, float C, float D, float d) {
    return ((Y + B * d) + C * (d * d)) + D * (d * d * d);
}

}  // namespace eos::h2o_nacl
