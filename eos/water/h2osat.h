#pragma once
// Liquid-vapour saturation of pure water in single precision: Newton's method on the two
// phase-equilibrium conditions (equal pressure, equal Gibbs energy) of the Keenan, Keyes,
// Hill and Moore (1969) equation, through its single-precision twins QFN4, DQFN4, D2QFN4.

#include <cstdint>

namespace eos::water {

/// Coexisting liquid and vapour. The single-precision corrections settle at rounding noise
/// and rarely fall below the bound, so the count normally ends one above the limit (1001).
struct WaterSaturation {
    float rhoL;            // liquid density, g/cm3
    float rhoV;            // vapour density, g/cm3
    float P;               // saturation pressure, bar (from the vapour side)
    std::int16_t n;        // iteration count as reported; 0 for the near-critical values
    float max_correction;  // larger of the last two density corrections, g/cm3
    bool converged;        // the last correction fell below 1e-14
};

/// Saturation at T (K). Above 645.15 K the critical values 0.317 g/cm3 and 220.9 bar are
/// returned without iterating. Once the iterates repeat, the steps left are skipped.
WaterSaturation H2OSAT(float T);

/// The same saturation, bit for bit, taking every one of the Newton steps.
WaterSaturation H2OSAT_every_step(float T);

}  // namespace eos::water
