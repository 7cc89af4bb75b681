#include "eos/co2/pco2.h"

#include <cmath>

#include "eos/co2/pan.h"
#include "eos/co2/psp.h"
#include "eos/common/pow_n.h"

namespace eos::co2 {

double crossover_weight(double r) {
    // Below the threshold the scaled equation alone holds; the blend jumps there.
    if (!(r > double(0.005698f))) return 0.0;
    return 1.0 - (1.0 - std::exp(-std::pow(double(0.01f) / r, double(1.5f)))) *
                     (1.0 - std::exp(-pow_n(double(0.05f) / r, 3)));
}

double PCO2(double T, double RHO) {
    // No temperature, no pressure (and no division by a zero T in PAN).
    if (!(T > 0.0)) return 0.0;
    const double P1 = PAN(T, RHO);
    const PspSolution psp = PSP(T, RHO);
    const double w = crossover_weight(psp.R);
    return w * P1 + (1.0 - w) * psp.P;
}

}  // namespace eos::co2
