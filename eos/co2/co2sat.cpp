#include "eos/co2/co2sat.h"

#include <cmath>

#include "eos/common/pow_n.h"

namespace eos::co2 {

CO2Saturation CO2SAT(double T) {
    const double T_c = double(304.21f);
    const double rho_c = double(0.4660553f);
    const double P_c = double(73.825f);
    // No temperature lies below absolute zero: there the curve ends in its 0 K state
    // (x = 1, no vapour pressure), which is also its limit from above.
    const double x = T > 0.0 ? 1.0 - T / T_c : 1.0;

    // The real powers of x are undefined for x <= 0 (T at or above the critical
    // temperature): the point is the critical point there.
    if (x <= 0.0) {
        const double y = T_c / T - 1.0;
        const double ln_p = -(double(6.884925f) * y) - double(9.592426f) * pow_n(y, 2) +
                            double(13.679755f) * pow_n(y, 3) - double(8.605644f) * pow_n(y, 4);
        return {rho_c, rho_c, P_c * std::exp(ln_p)};
    }

    const double x_beta = std::pow(x, double(0.347f));
    const double x_two_thirds = std::pow(x, double(0.6666667f));
    const double DV = rho_c * (1.0 - double(1.7988929f) * x_beta -
                               double(0.7172828f) * x_two_thirds + double(1.7739244f) * x);
    const double DL = rho_c * (1.0 + double(1.9073793f) * x_beta +
                               double(0.38225013f) * x_two_thirds + double(0.42897886f) * x);
    // Within a hair of 0 K the vapour pressure is exactly 0 (exp underflows long before);
    // skipping the powers of y there keeps them from overflowing.
    if (T < T_c * 1e-50) return {DV, DL, 0.0};
    const double y = T_c / T - 1.0;
    const double ln_p = double(11.377371f) * std::pow(x, double(1.935f)) - double(6.884925f) * y -
                        double(9.592426f) * pow_n(y, 2) + double(13.679755f) * pow_n(y, 3) -
                        double(8.605644f) * pow_n(y, 4);
    return {DV, DL, P_c * std::exp(ln_p)};
}

}  // namespace eos::co2
