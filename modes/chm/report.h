#pragma once
// The report of the CO2-water mode: composition, bulk density and molar volume, the two
// phases, and the isochore table with the MRK and Greenwood pressures.

#include <span>
#include <string_view>

#include "driver/report.h"
#include "modes/chm/calc.h"

namespace modes::chm {

/// The whole report of one inclusion, from its 40-character label, observations and results.
driver::Report report(std::string_view label, const Observations& obs, const Result& res);

/// Every layout of the report's statements.
std::span<const std::string_view> layouts();

}  // namespace modes::chm
