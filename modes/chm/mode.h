#pragma once
// The "chm" mode as the registry holds it.

#include "modes/common/mode.h"

namespace modes::chm {

/// The registry entry of the mode.
extern const ModeInfo kMode;

}  // namespace modes::chm
