#pragma once
// The one integer power of every equation of state.

namespace eos {

/// x^n for n >= 0 as 1*x*x*...*x, multiplied left to right in the precision of x (float or
/// double); x^0 is 1, also for x = 0. The rounding follows the written polynomial: square
/// and multiply would differ in the last bit.
template <class Real>
constexpr Real pow_n(Real x, int n) {
    Real r = Real(1);
    while (n-- > 0) r *= x;
    return r;
}

}  // namespace eos
