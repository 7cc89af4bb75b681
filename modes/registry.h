#pragma once
// Every mode, listed once: the dialogue, the batch, the benchmarks, the fuzz targets and the
// tests take the modes from here. A new mode is a folder modes/<code>/ in the shape of
// modes/common/mode.h and one line in each list of modes/registry.cpp.

#include <span>
#include <string_view>

#include "driver/quardo.h"
#include "modes/common/mode.h"

namespace modes {

/// Every mode, in the order the batch's usage text and tables list them.
std::span<const ModeInfo* const> all_modes();

/// The mode of a code, or nullptr.
const ModeInfo* find_mode(std::string_view code);

/// The entries of the interactive dialogues, in the order in which the program's mode table
/// holds their codes (h2o, co2, hal, chm, chn).
std::span<const driver::ModeEntry> dialogue_modes();

}  // namespace modes
