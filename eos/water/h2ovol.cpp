/*
 * Solves the pressure equation for density by Newton's method in double precision, then turns
 * density into molar volume; when the steps run out, the last iterate is still returned, with
 * converged false.
 */
#include "eos/water/h2ovol.h"

#include <cmath>

#include "eos/water/kkhm_table.h"
#include "eos/water/residual.h"

namespace eos::water {
namespace {

constexpr float kStartDensity = 1.0f;
constexpr float kDensityFloor = 1e-6f;
constexpr float kTolerance = 1e-14f;
constexpr int kStepLimit = 1000;
// Widening this float keeps its rounding, so a double literal here would slightly change V.
constexpr float kMolarMassWater = 18.01534f;  // g/mol

}  // namespace

WaterVolume solve_h2ovol(double T, double PRES) {
    double rho = double(kStartDensity);
    int n = 1;
    bool converged = false;
    while (true) {
        double f = P(T, rho) - PRES;
        double Q = QFN(T, rho);
        double DQ = DQFN(T, rho);
        double D2Q = D2QFN(T, rho);
        // dP/drho at constant T.
        double s = (1.0 + 2.0 * rho * Q + 4.0 * (rho * rho) * DQ + (rho * rho * rho) * D2Q) * T *
                   double(kR);
        double step = f / s;
        rho = rho - step;
        // A step to zero, below it or to NaN restarts from a tiny density instead.
        if (!(rho > 0.0)) rho = double(kDensityFloor);
        // Tests the raw correction, not the floored density; a NaN step compares false and
        // iteration continues.
        if (std::fabs(step) < double(kTolerance)) {
            converged = true;
            break;
        }
        ++n;
        if (n > kStepLimit) {
            // The counter stands at 1001 here though 1000 steps were made.
            n = kStepLimit;
            break;
        }
    }
    return WaterVolume{double(kMolarMassWater) / rho, rho, n, converged};
}

double H2OVOL(double T, double PRES) { return solve_h2ovol(T, PRES).V; }

}  // namespace eos::water
