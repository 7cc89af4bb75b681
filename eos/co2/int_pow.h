#pragma once
// Integer powers for the CO2 equations of state.

namespace eos::co2 {

/// x^n (n >= 0) as 1*x*x*...*x, left to right, so the rounding follows the written
/// polynomial; x^0 is 1.
constexpr double int_pow(double x, int n) {
    double r = 1.0;
    for (int k = 0; k < n; ++k) r *= x;
    return r;
}

}  // namespace eos::co2
