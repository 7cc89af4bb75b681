#pragma once
// The first five observation columns that the "chn" and "chm" rows share: label, TH, phase,
// TV and F, and the words of the phase column.

#include <string>
#include <string_view>

#include "modes/common/co2_water.h"

namespace modes::co2_water {

/// The words of the phase column: liquid, gas, or their first letters.
inline constexpr std::string_view kPhaseWords[] = {"liquid", "gas", "l", "g"};

/// The phase as the table writes it.
inline std::string phase_word(eos::Phase phase) {
    return phase == eos::Phase::liquid ? "liquid" : "gas";
}

/// Reads the shared columns of a row into `obs` (refused where `refusal_of` says, as each is
/// read).
template <typename Obs, typename RefusalOf>
void read_columns(const driver::Row& row, Obs& obs, RefusalOf refusal_of) {
    obs.TH = row.number(kTH);
    check(row, refusal_of(obs));
    obs.phase = row.choice(kPhase, kPhaseWords) % 2 == 0 ? eos::Phase::liquid : eos::Phase::vapour;
    obs.TV = row.number(kTV);
    check(row, refusal_of(obs));
    obs.F = row.number(kF);
    check(row, refusal_of(obs));
    obs.Fw = 1.0f - obs.F;
}

}  // namespace modes::co2_water
