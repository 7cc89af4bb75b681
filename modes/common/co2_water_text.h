#pragma once
// The texts the dialogues and reports of both CO2-water modes ("chn" and "chm") write.

#include <string>
#include <string_view>

#include "eos/common/phase.h"

namespace modes::co2_water {

/// How the CO2 phase homogenized as the dialogue echoes it and the report prints it:
/// "LIQUID" or "GAS", blank-padded to 40 characters.
std::string phase_text(eos::Phase phase);

/// The messages of a refused TH and F in the dialogues.
inline constexpr std::string_view kTHRefused =
    "TH IS ABOVE THE CRITICAL TEMPERATURE OF CO2, 31.06 DEGREES.";
inline constexpr std::string_view kFRefused = "THE CO2 FRACTION MUST LIE BETWEEN 0 AND 1.";

}  // namespace modes::co2_water
