#pragma once
// The two reports of the CO2-water-salt mode, one per branch, each with its isochore table.

#include <vector>

#include "driver/report.h"
#include "modes/chn/calc.h"

namespace modes::chn {

/// Report of an inclusion of CO2 and pure water, with the MRK and Greenwood isochore.
driver::Report salt_free_report(const Observations& obs, const Co2Phase& co2,
                                const SaltFreeComposition& comp,
                                const std::vector<SaltFreeRow>& rows);

/// Report of an inclusion of CO2 and an NaCl solution, with the Bowers-Helgeson isochore.
driver::Report clathrate_report(const Observations& obs, const Co2Phase& co2,
                                const ClathrateComposition& comp,
                                const std::vector<ClathrateRow>& rows);

}  // namespace modes::chn
