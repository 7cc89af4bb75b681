#pragma once
// The "chn" mode as the registry holds it.

#include "modes/common/mode.h"

namespace modes::chn {

/// The registry entry of the mode.
extern const ModeInfo kMode;

}  // namespace modes::chn
