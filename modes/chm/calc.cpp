#include "modes/chm/calc.h"

namespace modes::chm {

Results calculate(const Observations& obs) {
    Results r;
    r.co2 = chn::co2_phase(obs.TH, obs.phase, obs.TV);
    r.comp = chn::salt_free_composition(r.co2, obs.Fw);
    r.rows = chn::salt_free_isochores(r.co2.THK, obs.phase, r.comp);
    return r;
}

}  // namespace modes::chm
