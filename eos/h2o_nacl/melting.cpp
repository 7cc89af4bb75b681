/*
 * Fixed polynomials give the salinity, with no range check on Tm: ice at -10 C yields about 13.99
 * %.
 */
#include "eos/h2o_nacl/melting.h"

#include "eos/common/pow_n.h"

namespace eos::h2o_nacl {

float ice_melting_W(float Tm) {
    return (-1.76958f * Tm - 0.042384f * pow_n(Tm, 2)) - 0.00052778f * pow_n(Tm, 3);
}

float halite_dissolution_W(float Tm) { return (26.218f + 0.0072f * Tm) + 0.000106f * pow_n(Tm, 2); }

}  // namespace eos::h2o_nacl
