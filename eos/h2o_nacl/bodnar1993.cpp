#include "eos/h2o_nacl/bodnar1993.h"

#include <iterator>

namespace eos::h2o_nacl {

namespace {

// Freezing-point depression theta (C) to mass % NaCl, W = a1 theta + a2 theta^2 + a3 theta^3:
// R.J. Bodnar (1993), Geochim. Cosmochim. Acta 57, 683-684.
inline constexpr double kBodnar[] = {1.78, -0.0442, 0.000557};
static_assert(std::size(kBodnar) == 3, "three coefficients as published");

}  // namespace

std::optional<double> ice_melting_salinity(double Tm) {
    if (!(Tm >= kEutecticTemperature && Tm <= 0.0)) return std::nullopt;
    double theta = 0.0 - Tm;  // not -Tm, which makes W = -0 at Tm = 0
    return theta * (kBodnar[0] + theta * (kBodnar[1] + theta * kBodnar[2]));
}

}  // namespace eos::h2o_nacl
