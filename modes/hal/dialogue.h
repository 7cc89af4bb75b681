#pragma once
// The "hal" mode: dialogue of one inclusion after another.

#include <string_view>

#include "driver/report.h"

namespace modes::hal {

/// Entry of the "hal" mode: runs inclusions until the user declines more data.
driver::ModeEnd RHALWAT(driver::Session& session);

/// Which solid melted last: asks until the answer begins with n, N or h, H (the NaCl-rich
/// solid, "nacl" or "halite": true) or i, I (ice, false).
bool ASKNI(driver::Console& console, std::string_view prompt);

/// The line written when a melting temperature gives no usable salinity.
inline constexpr std::string_view kSalinityRefused =
    "THAT TEMPERATURE GIVES NO SALINITY FROM 0 TO 100 WT PERCENT NACL. TRY AGAIN.";

}  // namespace modes::hal
