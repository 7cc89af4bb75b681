#include "modes/hal/dialogue.h"

namespace modes::hal {

void RHALWAT(driver::Session& /*session*/) {}

}  // namespace modes::hal
