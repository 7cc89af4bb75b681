#pragma once
// Calculations of the "h2o" mode: saturation at the homogenization temperature and the
// isochores of the liquid and the vapour. Pure: no input or output.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "eos/common/isochore.h"
#include "eos/common/phase.h"
#include "modes/common/observations.h"
#include "modes/common/warnings.h"

namespace modes::h2o {

/// Highest homogenization temperature (C) the mode accepts: the critical temperature.
inline constexpr float kCriticalTH = 374.14f;

/// What is observed of one inclusion besides its label.
struct Observations {
    float TH = 0.0f;                                 // homogenization temperature, C
    std::optional<eos::Phase> phase = std::nullopt;  // the phase it homogenized into, where known
};

/// The observation columns: the label, TH, and the phase (may be left out).
enum Column : std::size_t { kLabel, kTH, kPhase };
inline constexpr ObservationColumn kColumns[] = {{"label"}, {"TH"}, {"phase", true}};
static_assert(std::size(kColumns) == kPhase + 1);

/// Why the observations are not computed: TH at or below absolute zero, or above the
/// critical temperature of water. None when they are computed.
std::optional<Refusal> refusal(const Observations& obs);

/// What the observations show that cannot be, compared in single precision (a TH that was
/// not read is NaN and not checked): a homogenization below the triple point of water.
/// Unlabelled.
std::vector<Warning> warnings(const Observations& obs);

/// One isochore row: pressures (bar) at t (C) along the liquid and the vapour density,
/// from the water equation of state and from the modified Redlich-Kwong equation.
struct IsochoreRow {
    float t;
    float liquid;
    float vapour;
    float liquid_mrk;
    float vapour_mrk;
};

/// Everything the report of one inclusion shows; single precision throughout.
struct Result {
    float THK;             // homogenization temperature, K
    float rhoL;            // g/cm3
    float rhoV;            // g/cm3
    float P;               // bar
    std::int16_t n;        // saturation solver iterations
    float max_correction;  // g/cm3
    float vL;              // specific volumes, cm3/g
    float vV;
    float VL;  // molar volumes, cm3/mol
    float VV;
    std::vector<IsochoreRow> rows;  // from TH (or the next multiple of 50 C) to 1300
    std::optional<eos::Phase> phase =
        std::nullopt;  // the phase observed, whose isochores alone are wanted
};

/// Saturation properties at TH (C, at most the critical temperature) and the isochores.
Result calc(const Observations& obs);

/// The isochore row at Tk (K) of the saturation state of the result, as the table computes
/// its rows.
IsochoreRow isochore_row(const Result& result, float Tk);

/// The four isochores of the report's table: the water equation of state (KKHM-1969) along
/// the liquid and the vapour density, then the modified Redlich-Kwong equation along both;
/// only the two of the phase observed when one is.
std::vector<eos::Isochore> isochores(const Result& result);

/// The point at T (C, rounded to single precision) of one of those isochores, as its table
/// row there would give it.
eos::IsochorePoint isochore_point(const Result& result, const eos::Isochore& isochore, double T);

}  // namespace modes::h2o
