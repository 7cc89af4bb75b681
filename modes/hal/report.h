#pragma once
// The "hal" mode report: properties of one inclusion and its isochore table.

#include <span>
#include <string>
#include <string_view>

#include "driver/report.h"
#include "modes/hal/calc.h"

namespace modes::hal {

/// The code of the last solid as the dialogue echoes it and the report prints it: "ICE",
/// "NACL" or "CLAT", blank-padded to 40 characters.
std::string solid_code(LastSolid solid);

/// The whole report of one inclusion; `label` is the 40-character label.
driver::Report report(std::string_view label, const Observations& obs, const Result& result);

/// Every layout of the report's statements.
std::span<const std::string_view> layouts();

}  // namespace modes::hal
