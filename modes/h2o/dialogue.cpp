#include "modes/h2o/dialogue.h"

namespace modes::h2o {

void RH2O(driver::Session& /*session*/) {}

}  // namespace modes::h2o
