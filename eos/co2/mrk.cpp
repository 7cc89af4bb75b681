/*
 * Computes pressure in one stateless step, as repulsion minus attraction.
 */
#include "eos/co2/mrk.h"

#include <cmath>

#include "eos/common/constants.h"

namespace eos::co2 {

double mrk_pressure(double T, float t, double V) {
    const double tc = double(t);
    const double a = ((double(2.157e-5f) * tc * tc - double(0.0714f) * tc) + double(73.03f)) *
                     double(1e6f) / double(kAtmosphere);
    const double b = double(kCovolumeCO2);
    // V equal to b divides by zero; below b the repulsion turns negative.
    return double(kGasConstant) * T / (V - b) - a / ((V * V + b * V) * std::sqrt(T));
}

}  // namespace eos::co2
