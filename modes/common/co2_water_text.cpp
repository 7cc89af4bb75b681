/*
 * Gives the homogenization phase as fixed-width capitals for the dialogues and reports.
 */
#include "modes/common/co2_water_text.h"

#include "driver/promptio.h"

namespace modes::co2_water {

std::string phase_text(eos::Phase phase) {
    return driver::pad40(phase == eos::Phase::liquid ? "LIQUID" : "GAS");
}

}  // namespace modes::co2_water
