#include "eos/co2/co2sat.h"

#include <cmath>

#include "eos/co2/int_pow.h"

namespace eos::co2 {

CO2Saturation CO2SAT(double T) {
    const double T_c = double(304.21f);
    const double rho_c = double(0.4660553f);
    const double P_c = double(73.825f);
    const double x = 1.0 - T / T_c;
    const double y = T_c / T - 1.0;

    const double s2y = double(6.884925f) * y;
    const double s3y = double(9.592426f) * int_pow(y, 2);
    const double s4y = double(13.679755f) * int_pow(y, 3);
    const double s5y = double(8.605644f) * int_pow(y, 4);

    // The real powers of x are undefined for x <= 0 (T at or above the critical
    // temperature): the point is the critical point there.
    if (x <= 0.0) {
        const double ln_p = -s2y - s3y + s4y - s5y;
        return {rho_c, rho_c, P_c * std::exp(ln_p)};
    }

    const double x_beta = std::pow(x, double(0.347f));
    const double x_two_thirds = std::pow(x, double(0.6666667f));
    const double DV = rho_c * (1.0 - double(1.7988929f) * x_beta -
                               double(0.7172828f) * x_two_thirds + double(1.7739244f) * x);
    const double ln_p = double(11.377371f) * std::pow(x, double(1.935f)) - s2y - s3y + s4y - s5y;
    const double DL = rho_c * (1.0 + double(1.9073793f) * x_beta +
                               double(0.38225013f) * x_two_thirds + double(0.42897886f) * x);
    return {DV, DL, P_c * std::exp(ln_p)};
}

}  // namespace eos::co2
