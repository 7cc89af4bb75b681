#pragma once
// The "hal" mode calculations: salinity, density, molar volume and homogenization pressure
// of a water-NaCl inclusion, and its isochore table. Everything is single precision. Pure:
// no input or output.

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "eos/common/isochore.h"
#include "eos/common/phase.h"
#include "eos/h2o_nacl/melting.h"
#include "modes/common/observations.h"
#include "modes/common/warnings.h"

namespace modes::hal {

using eos::h2o_nacl::LastSolid;

/// True when two texts are equal once the shorter is padded with blanks ("ICE" equals
/// "ICE" followed by blanks).
bool code_is(std::string_view code, std::string_view word);

/// The solid a code names: "ICE", "NACL" (halite), and any other code the clathrate.
LastSolid solid_of(std::string_view code);

/// Weight percent NaCl from the melting temperature (C) of the last solid: the
/// freezing-point depression for ice, the halite solubility, the clathrate formula.
float salinity_W(LastSolid solid, float Tm);

/// True when a weight percent gives a real composition: 0 <= W < 100 (a negative W has a
/// negative molality, W of 100 or more a mole fraction of 1 or more).
bool salinity_usable(float W);

/// What is observed of one inclusion besides its label.
struct Observations {
    LastSolid solid = LastSolid::ice;  // the solid that melted last
    float Tm = 0.0f;                   // its melting temperature, C
    float TH = 0.0f;                   // homogenization temperature, C
    // The phase it homogenized into, where known; the classic calculations take the liquid.
    std::optional<eos::Phase> phase = std::nullopt;
};

/// The observation columns: the label, the solid, Tm, TH and the phase (may be left out).
enum Column : std::size_t { kLabel, kSolid, kTm, kTH, kPhase };
inline constexpr ObservationColumn kColumns[] = {
    {"label"}, {"solid"}, {"Tm"}, {"TH"}, {"phase", true}};
static_assert(std::size(kColumns) == kPhase + 1);

/// Why the observations are not computed: a temperature at or below absolute zero, or a
/// melting temperature that gives no usable salinity for the solid. None when they are
/// computed.
std::optional<Refusal> refusal(const Observations& obs);

/// What the observations show that cannot be, compared in single precision (a value that
/// was not read is NaN and not checked): ice melting below the H2O-NaCl eutectic or above
/// 0 C, a homogenization below the final melting of ice, clathrate melting above the limit
/// of pure CO2 hydrate, and halite dissolving above TH. Unlabelled.
std::vector<Warning> warnings(const Observations& obs);

/// The inclusion's liquid at homogenization.
struct Properties {
    float THK = 0.0f;         // K
    float W = 0.0f;           // wt% NaCl
    float X = 0.0f;           // mole fraction NaCl
    float m = 0.0f;           // mol NaCl per kg water
    float M = 0.0f;           // mean molar mass, g/mol
    std::optional<float> Ph;  // bars; empty when it has no value
    float rho = 0.0f;         // g/cm3
    float V = 0.0f;           // cm3/mol
};

/// All properties, in the order each needs the earlier ones. The salinity must be usable.
Properties compute_properties(const Observations& obs);

/// Where the density-table pressure of a row comes from.
enum class PpbSource { Spline, Line, None };

struct IsochoreRow {
    float t = 0.0f;            // C
    std::optional<float> Ppb;  // density-table model, bars; empty when it has no value
    float Pmrk = 0.0f;         // modified Redlich-Kwong, bars
    PpbSource source = PpbSource::None;
    bool in_fit = false;  // the row entered the straight-line sums
};

/// The isochore rows from 0 to 1300 C in steps of 100, those at or above homogenization.
std::vector<IsochoreRow> isochore_table(const Observations& obs, const Properties& p);

/// Everything the report of one inclusion shows.
struct Result {
    Properties p;
    std::vector<IsochoreRow> rows;
    std::optional<eos::Phase> phase = std::nullopt;  // the phase observed
};

/// The properties and the isochore table of an inclusion whose salinity is usable.
Result calc(const Observations& obs);

/// For an inclusion whose halite dissolves above TH, the reasons of the blanks of the density
/// table's column of its result: one warning per run of blank rows with one reason (below the
/// table's lowest level, above its highest with no straight line, or a failed spline); none
/// for another. Unlabelled.
std::vector<Warning> table_warnings(const Observations& obs, const Result& result);

/// Highest pressure (bar) of the density table; the report calls both isochores
/// extrapolated above it.
inline constexpr double kTableLimit = 2000.0;

/// The two isochores of the report's table, of the liquid: Potter-Brown-1977, then
/// Bowers-Helgeson-1983. None for an inclusion observed to homogenize into the vapour, which
/// these equations do not treat.
std::vector<eos::Isochore> isochores(const Result& result);

/// The point at T (C, rounded to single precision) of one of those isochores, as a table row
/// there would give it: Bowers-Helgeson's pressure, or the density table's, on the straight
/// line of the rows below T where the isochore lies above the table's levels.
std::optional<eos::IsochorePoint> isochore_point(const Observations& obs, const Result& result,
                                                 const eos::Isochore& isochore, double T);

}  // namespace modes::hal
