#pragma once
// Calculations of the CO2-water-salt mode: the CO2 phase, then either CO2 plus pure water or
// CO2 plus an NaCl solution whose salinity follows from the clathrate melting temperature,
// and the isochores of each. Pure functions: observations in, results out.

#include <cstddef>
#include <iterator>
#include <optional>
#include <variant>
#include <vector>

#include "eos/common/isochore.h"
#include "modes/common/co2_water.h"

namespace modes::chn {

using co2_water::Co2Phase;
using co2_water::F_accepted;
using co2_water::kF;
using co2_water::kLabel;
using co2_water::kPhase;
using co2_water::kTH;
using co2_water::kTV;
using co2_water::SaltFreeComposition;
using co2_water::SaltFreeRow;
using co2_water::TH_accepted;

/// What is observed of one inclusion besides its label: the CO2 phase and its volume
/// fraction, and whether a clathrate melted and where.
struct Observations : co2_water::Observations {
    bool clathrate = false;
    float Tm = 0.0f;  // C, final clathrate melting (clathrate branch only)
};

/// The observation columns: those of every CO2-water inclusion, then Tm, left empty when no
/// clathrate melting was seen.
enum Column : std::size_t { kTm = co2_water::kF + 1 };
inline constexpr ObservationColumn kColumns[] = {{"label"}, {"TH"}, {"phase"},
                                                 {"TV"},    {"F"},  {"Tm", true}};
static_assert(std::size(kColumns) == kTm + 1);

/// Clathrate melting range (C) within which the salinity is defined (0 to about 20.5 wt%).
inline constexpr float kMinTm = -29.361f;
inline constexpr float kMaxTm = 10.0f;

/// True when Tm (C) lies in -29.361..10, bounds included.
bool Tm_accepted(float Tm);

/// Why the observations are not computed: those of the CO2 phase, or a clathrate melting
/// temperature at or below absolute zero or outside its range. None when they are computed.
std::optional<Refusal> refusal(const Observations& obs);

/// What the observations show that cannot be, compared in single precision (a value that
/// was not read is NaN and not checked): those of the CO2 phase, and clathrate melting above
/// the limit of pure CO2 hydrate. Unlabelled.
std::vector<Warning> warnings(const Observations& obs);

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
    double T;                 // C
    std::optional<double> P;  // bar; no value at or below the mixture covolume
};

/// The row at TK (K) for salinity W (wt%), mole fractions and mean molar volume VM.
ClathrateRow clathrate_isochore_row(double TK, double W, double XH2O, double XNACL, double XCO2,
                                    double VM);

/// Every row of the clathrate-branch isochore from THK (K) up to 1300 C.
std::vector<ClathrateRow> clathrate_isochores(double THK, const ClathrateComposition& comp);

/// The inclusion of CO2 and pure water.
struct SaltFree {
    SaltFreeComposition comp;
    std::vector<SaltFreeRow> rows;
};

/// The inclusion of CO2 and an NaCl solution.
struct Clathrate {
    ClathrateComposition comp;
    std::vector<ClathrateRow> rows;
};

/// Everything the report of one inclusion shows: the CO2 phase and the branch the clathrate
/// observation chose.
struct Result {
    Co2Phase co2;
    std::variant<SaltFree, Clathrate> branch;
};

/// The CO2 phase and the branch of an inclusion whose observations are not refused.
Result calc(const Observations& obs);

/// Limits within which the report says the Bowers-Helgeson isochore is thought valid:
/// NaCl below 35 wt%, 350 to 600 C, 500 to 2000 bar.
inline constexpr double kClathrateMaxW = 35.0;
inline constexpr double kClathrateMinT = 350.0;
inline constexpr double kClathrateMaxT = 600.0;
inline constexpr double kClathrateMinP = 500.0;
inline constexpr double kClathrateMaxP = 2000.0;

/// The isochores of the report's table: MRK and Greenwood without salt, Bowers-Helgeson-1983
/// with it.
std::vector<eos::Isochore> isochores(const Result& result);

/// The point at T (C) of one of those isochores, as a table row there would give it.
std::optional<eos::IsochorePoint> isochore_point(const Observations& obs, const Result& result,
                                                 const eos::Isochore& isochore, double T);

}  // namespace modes::chn
