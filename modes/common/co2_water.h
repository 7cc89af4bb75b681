#pragma once
// An inclusion of CO2 and pure water: the CO2 phase from its homogenization, the bulk
// composition from the estimated volume fraction, and the isochore from the modified
// Redlich-Kwong equation with Greenwood's virial pressure beside it. The "chn" mode uses
// these in its salt-free branch and the "chm" mode for every inclusion; both read the same
// first five observation columns. Pure: no input or output.

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "eos/common/isochore.h"
#include "eos/common/phase.h"
#include "modes/common/observations.h"
#include "modes/common/warnings.h"

namespace modes::co2_water {

/// Highest TH (C) at which CO2 still has a liquid and a vapour phase (CO2SAT's 304.21 K).
inline constexpr float kMaxTH = 31.06f;
/// True when TH (C) is at most 31.06, compared in single precision.
bool TH_accepted(float TH);
/// True when the CO2 volume fraction F lies in 0..1, bounds included.
bool F_accepted(float F);

/// What is observed of the CO2 phase of an inclusion and the volume it fills.
struct Observations {
    float TH = 0.0f;                        // C, homogenization of the CO2 phase
    eos::Phase phase = eos::Phase::liquid;  // how it homogenized: liquid, or gas (vapour)
    float TV = 0.0f;                        // C, temperature of the volume estimation
    float F = 0.0f;                         // volume fraction of the CO2 phase
    float Fw = 1.0f;                        // aqueous volume fraction, 1 - F in single precision
};

/// The observation columns: the label, TH, the phase, TV and F.
enum Column : std::size_t { kLabel, kTH, kPhase, kTV, kF };
inline constexpr ObservationColumn kColumns[] = {{"label"}, {"TH"}, {"phase"}, {"TV"}, {"F"}};
static_assert(std::size(kColumns) == kF + 1);

/// Why the observations are not computed: TH or TV at or below absolute zero, TH above the
/// critical temperature of CO2, or F outside 0..1. None when they are computed.
std::optional<Refusal> refusal(const Observations& obs);

/// What the observations of the CO2 phase show that cannot be, compared in single precision
/// (a TH that was not read is NaN and not checked): a homogenization of the CO2 phase below
/// the triple point of CO2. Unlabelled.
std::vector<Warning> warnings(const Observations& obs);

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
Co2Phase co2_phase(float TH, eos::Phase phase, float TV);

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

/// Leaves out the row of an inclusion whose bulk density DB (g/cm3) is not above zero, as an
/// aqueous density taken at a TV (C) far outside its range makes it: throws driver::Refused
/// for the TV column. `brine`: the aqueous phase is the NaCl solution, whose density is the
/// fit of 0 to 75 C; otherwise pure water.
void check_bulk_density(double DB, float TV, bool brine);

/// Density (g/cm3) of the CO2 phase from the saturation state of Span & Wagner (1996) at TH
/// (C): the saturated liquid's or vapour's, as the phase homogenized, which it keeps at TV.
/// No value below the triple point (-56.558 C) or at and above the critical temperature of
/// that equation (30.978 C).
std::optional<double> span_wagner_density(double TH, eos::Phase phase);

/// Kelvin temperatures of the isochore tables: 173.15 + 100 k for k = 1..14 (0 to 1300 C),
/// only those at or above THK.
std::vector<double> isochore_temperatures(double THK);

/// One row of the CO2-water isochore.
struct SaltFreeRow {
    double T;                    // C
    double PMRK;                 // bar, modified Redlich-Kwong
    std::optional<double> PHJG;  // bar, Greenwood; no value where not calculated
};

/// The row at TK (K) for mole fractions XH2O, XCO2 and mean molar volume VM (cm3/mol).
/// Greenwood's pressure is sought only for a gas homogenization, from the MRK pressure.
SaltFreeRow salt_free_isochore_row(double TK, eos::Phase phase, double XH2O, double XCO2,
                                   double VM);

/// Every row of the CO2-water isochore from THK (K) up to 1300 C.
std::vector<SaltFreeRow> salt_free_isochores(double THK, eos::Phase phase,
                                             const SaltFreeComposition& comp);

/// The two isochores of the CO2-water table: MRK, then Greenwood (no value where not
/// calculated).
std::vector<eos::Isochore> salt_free_isochore_pair(const SaltFreeComposition& comp,
                                                   const std::vector<SaltFreeRow>& rows);

/// The point at T (C) of the modified Redlich-Kwong isochore, as its table row there would
/// give it; none of Greenwood's, whose compressibilities are tabulated at the table's
/// temperatures alone.
std::optional<eos::IsochorePoint> salt_free_point(const SaltFreeComposition& comp, eos::Phase phase,
                                                  const eos::Isochore& isochore, double T);

}  // namespace modes::co2_water
