#pragma once
// The "hal" mode as the registry holds it.

#include "modes/common/mode.h"

namespace modes::hal {

/// The registry entry of the mode.
extern const ModeInfo kMode;

}  // namespace modes::hal
