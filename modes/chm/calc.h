#pragma once
// Calculations of the CO2-water mode: the CO2 phase at its homogenization, the bulk
// composition of CO2 and pure water from the estimated volume fraction, and the isochore
// with the modified Redlich-Kwong and Greenwood pressures. Pure functions: observations
// in, results out. The CO2-water pieces are those of the salt-free "chn" branch.

#include <string>
#include <vector>

#include "modes/chn/co2_water.h"

namespace modes::chm {

using chn::Co2Phase;
using chn::Homogenization;
using chn::SaltFreeComposition;
using chn::SaltFreeRow;

/// What the user entered for one inclusion.
struct Observations {
    std::string label;  // 40 characters
    float TH = 0.0f;    // C, homogenization of the CO2 phase
    Homogenization phase = Homogenization::Liquid;
    float TV = 0.0f;  // C, temperature of the volume estimation
    float F = 0.0f;   // volume fraction of the CO2 phase
    float Fw = 1.0f;  // volume fraction of the water, 1 - F in single precision
};

// The range checks are those of the CO2 phase and fraction, shared with "chn".
using chn::F_accepted;
using chn::TH_accepted;

/// Everything the report shows for one inclusion.
struct Results {
    Co2Phase co2;                   // CO2 phase at TH, internal pressure at TV
    SaltFreeComposition comp;       // water at TV, mole fractions, VM and DB
    std::vector<SaltFreeRow> rows;  // isochore from TH (at most 14 rows, 0 to 1300 C)
};

/// The CO2 phase, the composition and the isochore of an inclusion whose TH is at most
/// 31.06 C and F in 0..1.
Results calculate(const Observations& obs);

}  // namespace modes::chm
