#pragma once
// The "co2" mode report: saturation properties at the homogenization temperature and the
// isochore table with four pressure columns.

#include <string>
#include <vector>

#include "driver/report.h"
#include "modes/co2/calc.h"

namespace modes::co2 {

/// The whole report of one inclusion; `label` is the 40-character label, Th in C as
/// entered.
driver::Report co2_report(const std::string& label, float Th, const Saturation& s,
                          const std::vector<IsochoreRow>& rows);

}  // namespace modes::co2
