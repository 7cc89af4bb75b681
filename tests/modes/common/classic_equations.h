#pragma once
// Two classic equations evaluated straight from their inclusion's state, for the tests that
// check the curves drawn of them: the 1969 water equation along the liquid of water
// homogenized at 150 C, and Bowers and Helgeson's along a brine of Tm -3.5 C (ice) and TH
// 185.2 C. Each gives the pressure (bar) at T (C), in the model's single precision.

#include "eos/common/constants.h"
#include "eos/h2o_nacl/bowers_helgeson1983.h"
#include "eos/water/h2osat.h"
#include "eos/water/residual.h"
#include "modes/hal/calc.h"

namespace classic {

inline constexpr float kWaterTH = 150.0f;

inline const eos::water::WaterSaturation& water_at_150() {
    static const eos::water::WaterSaturation s = eos::water::H2OSAT(kWaterTH + eos::kKelvinOffset);
    return s;
}

inline double water_1969(double T) {
    return double(eos::water::P4(float(T) + eos::kKelvinOffset, water_at_150().rhoL));
}

inline double brine_bowers_helgeson(double T) {
    modes::hal::Observations obs;
    obs.solid = modes::hal::LastSolid::ice;
    obs.Tm = -3.5f;
    obs.TH = 185.2f;
    const modes::hal::Properties p = modes::hal::compute_properties(obs);
    return double(eos::h2o_nacl::mrk_pressure(float(T) + eos::kKelvinOffset, p.W, p.V));
}

}  // namespace classic
