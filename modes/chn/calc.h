#pragma once
// Calculations of the CO2-water-salt mode: the CO2 phase, then either CO2 plus pure water or
// CO2 plus an NaCl solution whose salinity follows from the clathrate melting temperature,
// and the isochores of each. Pure functions: observations in, results out.

#include <string>
#include <vector>

#include "modes/chn/co2_water.h"

namespace modes::chn {

/// What the user entered for one inclusion.
struct Observations {
    std::string label;  // 40 characters
    float TH = 0.0f;    // C, homogenization of the CO2 phase
    Homogenization phase = Homogenization::Liquid;
    float TV = 0.0f;  // C, temperature of the volume estimation
    float F = 0.0f;   // volume fraction of the CO2 phase
    float Fw = 1.0f;  // aqueous volume fraction, 1 - F in single precision
    bool clathrate = false;
    float Tm = 0.0f;  // C, final clathrate melting (clathrate branch only)
};

/// Clathrate melting range (C) within which the salinity is defined (0 to about 20.5 wt%).
inline constexpr float kMinTm = -29.361f;
inline constexpr float kMaxTm = 10.0f;

/// True when Tm (C) lies in -29.361..10, bounds included.
bool Tm_accepted(float Tm);

/// Bulk properties of CO2 plus an NaCl solution.
struct ClathrateComposition {
    double W;     // weight % NaCl of the aqueous phase
    double XS;    // mole fraction NaCl of the aqueous phase
    double MS;    // mol NaCl per 1000 g water
    double DW;    // g/cm3, aqueous phase at TV
    double MAQ;   // g/mol, aqueous phase
    double VW;    // cm3/mol, aqueous phase
    double XCO2;  // mole fractions of the inclusion
    double XH2O;
    double XNACL;
    double MM;  // g/mol
    double VM;  // cm3/mol
    double DB;  // g/cm3
};

/// Composition from the CO2 phase, the aqueous fraction Fw, the clathrate melting
/// temperature Tm (C, -29.361..10) and TV (C), where the aqueous density is taken.
ClathrateComposition clathrate_composition(const Co2Phase& co2, float Fw, float Tm, float TV);

/// One row of the CO2-H2O-NaCl isochore (Bowers and Helgeson 1983).
struct ClathrateRow {
    double T;        // C
    double P;        // bar; meaningful only with has_value
    bool has_value;  // false when VM is at or below the mixture covolume
};

/// The row at TK (K) for salinity W (wt%), mole fractions and mean molar volume VM.
ClathrateRow clathrate_isochore_row(double TK, double W, double XH2O, double XNACL, double XCO2,
                                    double VM);

/// Every row of the clathrate-branch isochore from THK (K) up to 1300 C.
std::vector<ClathrateRow> clathrate_isochores(double THK, const ClathrateComposition& comp);

}  // namespace modes::chn
