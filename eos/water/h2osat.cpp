#include "eos/water/h2osat.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "eos/water/kkhm_table.h"
#include "eos/water/residual.h"

namespace eos::water {
namespace {

constexpr float kNearCriticalT = 645.15f;  // K; closer to the critical point Newton fails
constexpr float kCriticalDensity = 0.317f;
constexpr float kCriticalPressure = 220.9f;
constexpr float kDensityFloor = 1e-6f;
constexpr float kTolerance = 1e-14f;
constexpr std::int16_t kIterationLimit = 1000;

// The iterates: all that one Newton step reads at a fixed temperature.
struct Densities {
    float rL;
    float rV;
};

std::uint32_t bits(float x) {
    std::uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Equal as bit patterns, so that a repeat is a repeat of everything the steps compute.
bool same(Densities a, Densities b) { return bits(a.rL) == bits(b.rL) && bits(a.rV) == bits(b.rV); }

struct NewtonStep {
    Densities next;
    float max_correction;  // larger of |dL| and |dV|
    bool singular;         // the Jacobian vanished: no step, next is meaningless
};

NewtonStep newton_step(float T, Densities s) {
    const float rL = s.rL;
    const float rV = s.rV;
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
    // Far below the range of the equation (the vapour at its density floor) the Jacobian
    // can vanish: Newton has no step, so the last iterates stand.
    if (D == 0.0f) return NewtonStep{s, 0.0f, true};
    float dL = (f2 * J12 - f1 * J22) / D;
    float dV = (f1 * J21 - f2 * J11) / D;

    Densities next{rL + dL, rV + dV};
    // A density driven to zero, below it or to NaN goes on from a tiny density.
    if (!(next.rL > 0.0f)) next.rL = kDensityFloor;
    if (!(next.rV > 0.0f)) next.rV = kDensityFloor;

    float aL = std::fabs(dL);
    float aV = std::fabs(dV);
    return NewtonStep{next, aV > aL ? aV : aL, false};
}

constexpr Densities kStart{1.0f, 1.0f / 200.0f};

// The state of the iteration between two steps.
struct Iteration {
    float T;
    Densities s = kStart;
    std::int16_t n = 1;  // the step to take next; s are the iterates before it
    float max_correction = 0.0f;
    bool converged = false;

    // Takes step n; false when the iteration stops before the limit (converged, or a
    // vanished Jacobian), else n moves on to the next step.
    bool advance() {
        const NewtonStep step = newton_step(T, s);
        if (step.singular) return false;
        s = step.next;
        max_correction = step.max_correction;
        if (max_correction < kTolerance) {
            converged = true;
            return false;
        }
        ++n;
        return true;
    }

    // The pressure from the vapour side, with the last iterates.
    WaterSaturation result() const {
        float QV = QFN4(T, s.rV);
        float DV = DQFN4(T, s.rV);
        float P = (s.rV * QV + s.rV * s.rV * DV + 1.0f) * s.rV * kR * T;
        return WaterSaturation{s.rL, s.rV, P, n, max_correction, converged};
    }
};

WaterSaturation critical_values() {
    return WaterSaturation{kCriticalDensity, kCriticalDensity, kCriticalPressure, 0, 0.0f, false};
}

}  // namespace

WaterSaturation H2OSAT_every_step(float T) {
    if (T > kNearCriticalT) return critical_values();
    Iteration it{T};
    while (it.advance() && it.n <= kIterationLimit) {
    }
    return it.result();
}

WaterSaturation H2OSAT(float T) {
    if (T > kNearCriticalT) return critical_values();
    Iteration it{T};

    // Brent's cycle detection: the iterates before step `saved_n` are kept and compared with
    // each later pair; after `power` steps without a repeat the newest are kept instead and
    // the span doubles. At fixed T a step is a pure function of the iterates, so after a
    // repeat p steps apart the sequence runs in a cycle of p steps to the end, and none of
    // them stops the loop, as none did the first time round. Whole rounds of the cycle may
    // then be left out without changing the iterates, the last correction or the count.
    Densities saved = it.s;
    int saved_n = it.n;
    int power = 1;
    bool skipped = false;
    while (it.advance()) {
        if (!skipped && same(it.s, saved)) {
            // The step that gave s and the one that will give it after the skip start from
            // the same iterates, so max_correction stands as it is.
            const int period = it.n - saved_n;
            const int left = kIterationLimit + 1 - it.n;
            it.n = std::int16_t(it.n + left / period * period);
            skipped = true;
        } else if (!skipped && it.n - saved_n == power) {
            saved = it.s;
            saved_n = it.n;
            power *= 2;
        }
        if (it.n > kIterationLimit) break;
    }
    return it.result();
}

}  // namespace eos::water
