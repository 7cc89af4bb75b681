#pragma once
// The "h2o" mode as the registry holds it.

#include "modes/common/mode.h"

namespace modes::h2o {

/// The registry entry of the mode.
extern const ModeInfo kMode;

}  // namespace modes::h2o
