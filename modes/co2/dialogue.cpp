#include "modes/co2/dialogue.h"

namespace modes::co2 {

void RCO2(driver::Session& /*session*/) {}

}  // namespace modes::co2
