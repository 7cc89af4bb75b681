#pragma once
// The observations that the "chn" and "chm" rows share, in the same first five columns:
// label, TH, phase, TV and F.

#include <string_view>

#include "batch/mode.h"
#include "modes/common/co2_water.h"

namespace batch {

using modes::co2_water::kF;
using modes::co2_water::kLabel;
using modes::co2_water::kPhase;
using modes::co2_water::kTH;
using modes::co2_water::kTV;
inline constexpr std::string_view kPhaseWords[] = {"liquid", "gas", "l", "g"};

/// Reads the shared columns of a row into `obs`, refused as `refusal` says.
template <typename Observations, typename RefusalOf>
void read_co2_water(const Row& row, Observations& obs, RefusalOf refusal) {
    obs.TH = row.number(kTH);
    modes::check(row, refusal(obs));
    const bool liquid = row.choice(kPhase, kPhaseWords) % 2 == 0;
    obs.phase = liquid ? eos::Phase::liquid : eos::Phase::vapour;
    obs.TV = row.number(kTV);
    modes::check(row, refusal(obs));
    obs.F = row.number(kF);
    modes::check(row, refusal(obs));
    obs.Fw = 1.0f - obs.F;
}

}  // namespace batch
