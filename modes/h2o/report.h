#pragma once
// The report of the "h2o" mode: saturation properties and the isochore table.

#include <span>
#include <string_view>

#include "driver/report.h"
#include "modes/h2o/calc.h"

namespace modes::h2o {

/// The whole report of one inclusion; `label` is the 40-character label as entered.
driver::Report report(std::string_view label, const Observations& obs, const Result& result);

/// Every layout of the report's statements.
std::span<const std::string_view> layouts();

}  // namespace modes::h2o
