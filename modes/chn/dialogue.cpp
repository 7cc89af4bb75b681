#include "modes/chn/dialogue.h"

namespace modes::chn {

void RZUVUDI(driver::Session& /*session*/) {}

}  // namespace modes::chn
