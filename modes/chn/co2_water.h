#pragma once
// An inclusion of CO2 and pure water: the CO2 phase from its homogenization, the bulk
// composition from the estimated volume fraction, and the isochore from the modified
// Redlich-Kwong equation with Greenwood's virial pressure beside it. The "chn" mode uses
// these in its salt-free branch and the "chm" mode for every inclusion.

#include <string>
#include <string_view>
#include <vector>

namespace modes::chn {

/// Highest TH (C) at which CO2 still has a liquid and a vapour phase (CO2SAT's 304.21 K).
inline constexpr float kMaxTH = 31.06f;
/// True when TH (C) is at most 31.06, compared in single precision.
bool TH_accepted(float TH);
/// True when the CO2 volume fraction F lies in 0..1, bounds included.
bool F_accepted(float F);

/// The messages of a refused TH and F in the dialogues.
inline constexpr std::string_view kTHRefused =
    "TH IS ABOVE THE CRITICAL TEMPERATURE OF CO2, 31.06 DEGREES.";
inline constexpr std::string_view kFRefused = "THE CO2 FRACTION MUST LIE BETWEEN 0 AND 1.";

/// How the CO2 phase homogenized.
enum class Homogenization { Liquid, Gas };

/// The phase as the dialogue echoes and the report prints it: "LIQUID" or "GAS", blank-
/// padded to 40 characters.
std::string phase_text(Homogenization phase);

/// The CO2-rich phase at its homogenization temperature and the pressure at TV.
struct Co2Phase {
    double THK;  // K, TH + 273.15
    double TVK;  // K, TV + 273.15
    double DV;   // g/cm3, saturated vapour at THK
    double DL;   // g/cm3, saturated liquid at THK
    double PS;   // bar, vapour pressure at THK
    double DC;   // g/cm3, density of the CO2 phase: DL for a liquid, DV for a gas
    double P;    // bar, internal pressure at TV: PS when TV equals TH, else PCO2(TVK, DC)
    double VC;   // cm3/mol, molar volume of the CO2 phase
};

/// CO2 phase from TH (C, below 31.06), how it homogenized, and TV (C). Double precision.
Co2Phase co2_phase(float TH, Homogenization phase, float TV);

/// Bulk properties of CO2 plus pure water.
struct SaltFreeComposition {
    double VW;    // cm3/mol, water at TVK and P
    double DW;    // g/cm3
    double XH2O;  // mole fractions
    double XCO2;
    double VM;  // cm3/mol, mean molar volume
    double MM;  // g/mol, mean molar mass
    double DB;  // g/cm3, bulk density
};

/// Composition when the aqueous volume fraction Fw (0..1) holds pure water.
SaltFreeComposition salt_free_composition(const Co2Phase& co2, float Fw);

/// Kelvin temperatures of the isochore tables: 173.15 + 100 k for k = 1..14 (0 to 1300 C),
/// only those at or above THK.
std::vector<double> isochore_temperatures(double THK);

/// One row of the CO2-water isochore.
struct SaltFreeRow {
    double T;     // C
    double PMRK;  // bar, modified Redlich-Kwong
    double PHJG;  // bar, Greenwood; exactly 0 when not calculated (always for a liquid)
};

/// The row at TK (K) for mole fractions XH2O, XCO2 and mean molar volume VM (cm3/mol).
/// Greenwood's pressure is sought only for a gas homogenization, from the MRK pressure.
SaltFreeRow salt_free_isochore_row(double TK, Homogenization phase, double XH2O, double XCO2,
                                   double VM);

/// Every row of the CO2-water isochore from THK (K) up to 1300 C.
std::vector<SaltFreeRow> salt_free_isochores(double THK, Homogenization phase,
                                             const SaltFreeComposition& comp);

}  // namespace modes::chn
