#pragma once
// The "chn" mode: dialogue of one inclusion after another.

#include "driver/report.h"

namespace modes::chn {

/// Entry of the "chn" mode: runs inclusions until the user declines more data.
driver::ModeEnd RZUVUDI(driver::Session& session);

}  // namespace modes::chn
