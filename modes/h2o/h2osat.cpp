#include "modes/h2o/h2osat.h"

#include <cmath>

#include "eos/water/kkhm_table.h"
#include "modes/h2o/water4.h"

namespace modes::h2o {
namespace {

constexpr float kNearCriticalT = 645.15f;  // K; closer to the critical point Newton fails
constexpr float kCriticalDensity = 0.317f;
constexpr float kCriticalPressure = 220.9f;
constexpr float kDensityFloor = 1e-6f;
constexpr float kTolerance = 1e-14f;
constexpr std::int16_t kIterationLimit = 1000;

}  // namespace

WaterSaturation H2OSAT(float T) {
    if (T > kNearCriticalT)
        return WaterSaturation{
            kCriticalDensity, kCriticalDensity, kCriticalPressure, 0, 0.0f, false};

    float rL = 1.0f;
    float rV = 1.0f / 200.0f;
    std::int16_t n = 1;
    float max_correction = 0.0f;
    bool converged = false;
    while (true) {
        float QL = QFN4(T, rL);
        float QV = QFN4(T, rV);
        float DL = DQFN4(T, rL);
        float DV = DQFN4(T, rV);
        float SL = D2QFN4(T, rL);
        float SV = D2QFN4(T, rV);

        // Equal Gibbs energy and equal pressure, both divided by R T.
        float ratio = rL / rV;
        float f1 = 2.0f * rL * QL + std::log(ratio) + rL * rL * DL - 2.0f * rV * QV - rV * rV * DV;
        float f2 = rL * rL * QL + rL * rL * rL * DL - rV * rV * QV - rV * rV * rV * DV + rL - rV;

        float J11 = 1.0f / rL + 2.0f * QL + 4.0f * rL * DL + rL * rL * SL;
        float J12 = -1.0f / rV - 2.0f * QV - 4.0f * rV * DV - rV * rV * SV;
        float J21 = 2.0f * rL * QL + 4.0f * (rL * rL) * DL + (rL * rL * rL) * SL + 1.0f;
        float J22 = -1.0f - (2.0f * rV * QV + 4.0f * (rV * rV) * DV + (rV * rV * rV) * SV);

        float D = J11 * J22 - J12 * J21;
        // Far below the range of the equation (the vapour at its density floor) the
        // Jacobian can vanish: Newton has no step, so the last iterates stand.
        if (D == 0.0f) break;
        float dL = (f2 * J12 - f1 * J22) / D;
        float dV = (f1 * J21 - f2 * J11) / D;

        rL = rL + dL;
        rV = rV + dV;
        // A density driven to zero, below it or to NaN goes on from a tiny density.
        if (!(rL > 0.0f)) rL = kDensityFloor;
        if (!(rV > 0.0f)) rV = kDensityFloor;

        float aL = std::fabs(dL);
        float aV = std::fabs(dV);
        max_correction = aV > aL ? aV : aL;
        if (max_correction < kTolerance) {
            converged = true;
            break;
        }
        ++n;
        if (n > kIterationLimit) break;
    }

    float QV = QFN4(T, rV);
    float DV = DQFN4(T, rV);
    float P = (rV * QV + rV * rV * DV + 1.0f) * rV * eos::water::kR * T;
    return WaterSaturation{rL, rV, P, n, max_correction, converged};
}

}  // namespace modes::h2o
