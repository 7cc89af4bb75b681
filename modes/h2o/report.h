#pragma once
// The report of the "h2o" mode: saturation properties and the isochore table.

#include <string>

#include "driver/report.h"
#include "modes/h2o/calc.h"

namespace modes::h2o {

/// The whole report of one inclusion; `label` is the 40-character label as entered.
driver::Report build_report(const std::string& label, const InclusionResult& result);

}  // namespace modes::h2o
