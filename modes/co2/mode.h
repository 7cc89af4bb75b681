#pragma once
// The "co2" mode as the registry holds it.

#include "modes/common/mode.h"

namespace modes::co2 {

/// The registry entry of the mode.
extern const ModeInfo kMode;

}  // namespace modes::co2
