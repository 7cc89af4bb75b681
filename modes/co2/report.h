#pragma once
// The "co2" mode report: saturation properties at the homogenization temperature and the
// isochore table with four pressure columns.

#include <span>
#include <string_view>

#include "driver/report.h"
#include "modes/co2/calc.h"

namespace modes::co2 {

/// The whole report of one inclusion; `label` is the 40-character label, Th in C as
/// entered.
driver::Report report(std::string_view label, const Observations& obs, const Result& result);

/// Every layout of the report's statements.
std::span<const std::string_view> layouts();

}  // namespace modes::co2
