#include "eos/co2/psp.h"

#include <algorithm>
#include <cmath>

#include "eos/common/pow_n.h"

namespace eos::co2 {
namespace {

// Far beyond any state the scaled equation describes. While r, |theta|, |dT| and |drho|
// stay within it, no product of the iteration or of the pressure can overflow (the
// largest, theta^4 r^1.935, stays near 1e297); a state beyond it has run away. The
// crossover weight is exactly 1 for r above about 120, so a runaway reported with
// R >= 1e50 leaves the blend to the general equation alone.
constexpr double kRunaway = 1e50;
// Far past the r beyond which the crossover weight is exactly 1: the iteration has left
// the near-critical region and its further steps cannot change the blended pressure.
constexpr double kWeightOne = 1e6;

bool within(double v) { return std::fabs(v) <= kRunaway; }

}  // namespace

double psp_theta_start(double RHO) { return RHO >= double(0.4659595f) ? 0.5 : -0.5; }

double psp_singular_amplitude(double T) {
    return T > double(304.21f) ? double(240.4358f) : double(-58.38316f);
}

PspSolution PSP(double T, double RHO) {
    const double rho_c = double(0.4659695f);
    const double T_c = double(304.21f);
    const double b2 = double(1.4402f);
    const double two_b2 = double(2.8804f);
    const double k = double(1.4918f);
    const double beta = double(0.347f);
    const double k_beta = double(0.5176546f);
    const double one_minus_beta = double(0.653f);

    const double d_rho = (RHO - rho_c) / rho_c;
    const double d_T = (T - T_c) / T_c;

    double r = double(0.03f);
    double theta = psp_theta_start(RHO);
    int steps = 0;
    bool converged = false;
    bool runaway = !within(d_rho) || !within(d_T);

    while (!runaway && steps < 100) {
        ++steps;
        const double theta2 = pow_n(theta, 2);
        const double r_beta = std::pow(r, beta);
        const double F1 = (1.0 - b2 * theta2) * r - d_T;
        const double F2 = k * r_beta * theta - d_rho;
        const double J11 = 1.0 - b2 * theta2;
        const double J12 = -(two_b2 * r * theta);
        const double J21 = k_beta * theta / std::pow(r, one_minus_beta);
        const double J22 = k * r_beta;
        const double D = J11 * J22 - J21 * J12;
        // A singular Jacobian gives no step: the iteration has broken down.
        if (D == 0.0) {
            runaway = true;
            break;
        }
        const double dr = (F2 / D) * J12 - (F1 / D) * J22;
        const double dtheta = (F1 / D) * J21 - (F2 / D) * J11;
        if (!std::isfinite(dr) || !std::isfinite(dtheta)) {
            runaway = true;
            break;
        }
        r = r + dr;
        // r is a distance: a step through zero restarts just above it (a zero r would
        // divide by zero in J21).
        if (r <= 0.0) r = double(1e-20f);
        theta = theta + dtheta;
        if (!within(r) || !within(theta) || r > kWeightOne) {
            runaway = true;
            break;
        }
        if (std::max(std::fabs(dr), std::fabs(dtheta)) < double(1e-6f)) {
            converged = true;
            break;
        }
    }
    if (runaway) return {std::max(r, kRunaway), theta, 0.0, steps, false, true};

    const double c = psp_singular_amplitude(T);
    const double e1 = double(1.935f);
    const double theta2 = pow_n(theta, 2);
    const double S = (double(56.66053f) * pow_n(theta, 4) - double(82.07936f) * theta2 +
                      c * std::pow(std::fabs(1.0 - b2 * theta2), e1) + double(36.98893f)) *
                         std::pow(r, e1) +
                     double(6.98f) * d_T +
                     double(28.3616f) * theta * (1.0 - theta2) * std::pow(r, double(1.5879f));
    const double P = (1.0 + S) * double(73.825f);
    return {r, theta, P, steps, converged, false};
}

}  // namespace eos::co2
