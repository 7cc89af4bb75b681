#pragma once
// Calculations of the "h2o" mode: saturation at the homogenization temperature and the
// isochores of the liquid and the vapour. Pure: no input or output.

#include <cstdint>
#include <vector>

namespace modes::h2o {

/// Highest homogenization temperature (deg C) the mode accepts: the critical temperature.
inline constexpr float kCriticalTH = 374.14f;

/// One isochore row: pressures (bar) at t (deg C) along the liquid and the vapour density,
/// from the water equation of state and from the modified Redlich-Kwong equation.
struct IsochoreRow {
    float t;
    float liquid;
    float vapour;
    float liquid_mrk;
    float vapour_mrk;
};

/// Everything the report of one inclusion shows; single precision throughout.
struct InclusionResult {
    float TH;              // homogenization temperature, deg C
    float T;               // the same in K
    float rhoL;            // g/cm3
    float rhoV;            // g/cm3
    float P;               // bar
    std::int16_t n;        // saturation solver iterations
    float max_correction;  // g/cm3
    float vL;              // specific volumes, cm3/g
    float vV;
    float VL;  // molar volumes, cm3/mol
    float VV;
    std::vector<IsochoreRow> rows;  // from TH (or the next multiple of 50 deg C) to 1300
};

/// Saturation properties at TH (deg C, at most the critical temperature) and the isochores.
InclusionResult calculate_inclusion(float TH);

}  // namespace modes::h2o
