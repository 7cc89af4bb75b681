#pragma once
// The "hal" mode: dialogue of one inclusion after another.

#include "driver/report.h"

namespace modes::hal {

/// Entry of the "hal" mode: runs inclusions until the user declines more data.
void RHALWAT(driver::Session& session);

}  // namespace modes::hal
