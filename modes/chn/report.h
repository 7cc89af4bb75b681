#pragma once
// The two reports of the CO2-water-salt mode, one per branch, each with its isochore table.

#include <span>
#include <string_view>

#include "driver/report.h"
#include "modes/chn/calc.h"

namespace modes::chn {

/// The whole report of one inclusion: of CO2 and pure water with the MRK and Greenwood
/// isochore, or of CO2 and an NaCl solution with the Bowers-Helgeson isochore; `label` is
/// the 40-character label.
driver::Report report(std::string_view label, const Observations& obs, const Result& result);

/// Every layout of the statements of both reports.
std::span<const std::string_view> layouts();

}  // namespace modes::chn
