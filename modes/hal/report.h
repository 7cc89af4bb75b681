#pragma once
// The "hal" mode report: properties of one inclusion and its isochore table.

#include <string>
#include <vector>

#include "driver/report.h"
#include "modes/hal/calc.h"

namespace modes::hal {

/// The whole report of one inclusion; `label` is the 40-character label.
driver::Report hal_report(const std::string& label, const Observations& obs, const Properties& p,
                          const std::vector<IsochoreRow>& rows);

}  // namespace modes::hal
