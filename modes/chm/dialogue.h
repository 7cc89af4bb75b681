#pragma once
// The "chm" mode: dialogue of one inclusion after another.

#include "driver/report.h"

namespace modes::chm {

/// Entry of the "chm" mode: runs inclusions until the user declines more data.
driver::ModeEnd RCHMIX(driver::Session& session);

}  // namespace modes::chm
