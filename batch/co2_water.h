#pragma once
// The observations that the "chn" and "chm" rows share, in the same first five columns:
// label, TH, phase, TV and F, with the dialogues' refusals of TH and F.

#include <string>
#include <string_view>

#include "batch/mode.h"
#include "modes/chn/co2_water.h"

namespace batch {

enum Co2WaterInput : std::size_t { kLabel, kTH, kPhase, kTV, kF };
inline constexpr std::string_view kPhaseWords[] = {"liquid", "gas", "l", "g"};

/// Reads the shared columns of a row into `obs` (a chn or chm observation record).
template <typename Observations>
void read_co2_water(const Row& row, Observations& obs) {
    namespace chn = modes::chn;
    obs.label = report_label(row.label(kLabel));
    obs.TH = row.temperature(kTH);
    if (!chn::TH_accepted(obs.TH))
        row.refuse(kTH, std::string(row.text(kTH)) +
                            " is above the critical temperature of CO2, 31.06 °C");
    const bool liquid = row.choice(kPhase, kPhaseWords) % 2 == 0;
    obs.phase = liquid ? chn::Homogenization::Liquid : chn::Homogenization::Gas;
    obs.TV = row.temperature(kTV);
    obs.F = row.number(kF);
    if (!chn::F_accepted(obs.F))
        row.refuse(
            kF, "the CO2 fraction " + std::string(row.text(kF)) + " does not lie between 0 and 1");
    obs.Fw = 1.0f - obs.F;
}

}  // namespace batch
