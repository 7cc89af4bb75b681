#pragma once
// Calculations of the CO2-water mode: the CO2 phase at its homogenization, the bulk
// composition of CO2 and pure water from the estimated volume fraction, and the isochore
// with the modified Redlich-Kwong and Greenwood pressures. Pure functions: observations
// in, results out. The CO2-water pieces are those of the salt-free "chn" branch.

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "eos/common/isochore.h"
#include "modes/common/co2_water.h"

namespace modes::chm {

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

/// What is observed of one inclusion besides its label: the CO2 phase and its fraction, and
/// where the whole inclusion homogenized, which the classic calculation does not read.
struct Observations : co2_water::Observations {
    std::optional<float> TH_total;  // C, total homogenization; none where not observed
};

/// The observation columns: those of every CO2-water inclusion, then TH_total, which may be
/// left out or empty.
enum Column : std::size_t { kTHtot = co2_water::kF + 1 };
inline constexpr ObservationColumn kColumns[] = {{"label"}, {"TH"}, {"phase"},
                                                 {"TV"},    {"F"},  {"TH_total", true}};
static_assert(std::size(kColumns) == kTHtot + 1);

/// Why the observations are not computed: TH, TV or TH_total at or below absolute zero, TH
/// above the critical temperature of CO2, or F outside 0..1. None when they are computed.
std::optional<Refusal> refusal(const Observations& obs);

/// What the observations show that cannot be (co2_water::warnings). Unlabelled.
std::vector<Warning> warnings(const Observations& obs);

/// Everything the report shows for one inclusion.
struct Result {
    Co2Phase co2;                   // CO2 phase at TH, internal pressure at TV
    SaltFreeComposition comp;       // water at TV, mole fractions, VM and DB
    std::vector<SaltFreeRow> rows;  // isochore from TH (at most 14 rows, 0 to 1300 C)
};

/// The CO2 phase, the composition and the isochore of an inclusion whose TH is at most
/// 31.06 C and F in 0..1.
Result calc(const Observations& obs);

/// The two isochores of the report's table: MRK, then Greenwood.
std::vector<eos::Isochore> isochores(const Result& result);

}  // namespace modes::chm
