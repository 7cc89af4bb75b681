#pragma once
// The "h2o" mode: dialogue of one inclusion after another.

#include "driver/report.h"

namespace modes::h2o {

/// Entry of the "h2o" mode: runs inclusions until the user declines more data or
/// the mode refuses one.
driver::ModeEnd RH2O(driver::Session& session);

}  // namespace modes::h2o
