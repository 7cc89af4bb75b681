/*
 * Thin layer over the shared co2_water functions: calc feeds the CO2 phase into the composition
 * and both into the isochore rows, while refusal adds one test of its own.
 */
#include "modes/chm/calc.h"

#include "driver/promptio.h"

namespace modes::chm {

std::optional<Refusal> refusal(const Observations& obs) {
    if (std::optional<Refusal> r = co2_water::refusal(obs)) return r;
    // An absent TH_total passes, so an inclusion without one is still computed.
    if (obs.TH_total && !driver::above_absolute_zero(*obs.TH_total))
        return absolute_zero_refusal(kTHtot);
    return std::nullopt;
}

std::vector<Warning> warnings(const Observations& obs) { return co2_water::warnings(obs); }

Result calc(const Observations& obs) {
    Result r;
    r.co2 = co2_water::co2_phase(obs.TH, obs.phase, obs.TV);
    r.comp = co2_water::salt_free_composition(r.co2, obs.Fw);
    r.rows = co2_water::salt_free_isochores(r.co2.THK, obs.phase, r.comp);
    return r;
}

std::vector<eos::Isochore> isochores(const Result& result) {
    return co2_water::salt_free_isochore_pair(result.comp, result.rows);
}

}  // namespace modes::chm
