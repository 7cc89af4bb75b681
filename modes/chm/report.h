#pragma once
// The report of the CO2-water mode: composition, bulk density and molar volume, the two
// phases, and the isochore table with the MRK and Greenwood pressures.

#include "driver/report.h"
#include "modes/chm/calc.h"

namespace modes::chm {

/// The whole report of one inclusion, from its observations and results.
driver::Report chm_report(const Observations& obs, const Results& res);

}  // namespace modes::chm
