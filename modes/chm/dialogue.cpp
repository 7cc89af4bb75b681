#include "modes/chm/dialogue.h"

namespace modes::chm {

void RCHMIX(driver::Session& /*session*/) {}

}  // namespace modes::chm
