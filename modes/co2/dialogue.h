#pragma once
// The "co2" mode: dialogue of one inclusion after another.

#include "driver/report.h"

namespace modes::co2 {

/// Entry of the "co2" mode: runs inclusions until the user declines more data or
/// the mode refuses one.
driver::ModeEnd RCO2(driver::Session& session);

}  // namespace modes::co2
