/*
 * Gives the pressure of pure water from temperature and molar volume in float: a piecewise
 * polynomial in t supplies the attraction, which the pressure function divides by sqrt(Tk) and
 * subtracts from the repulsion.
 */
#include "eos/water/mrk.h"

#include <cmath>

#include "eos/common/constants.h"

namespace eos::water {

float mrk_attraction(float t) {
    float a;
    if (t <= 400.0f) {
        a = (74.174f + 0.2132f * t - 0.0004421f * (t * t) + 2.8623e-7f * (t * t * t)) * 0.987f;
    } else if (t < 600.0f) {
        a = 4221.0f - 31.227f * t + 0.087485f * (t * t) - 0.000107295f * (t * t * t) +
            4.86111e-8f * (t * t * t * t);
    } else if (t <= 1200.0f) {
        a = 166.8f - 0.19308f * t + 0.0001864f * (t * t) - 7.1288e-8f * (t * t * t);
    } else {
        // Reaches 0 at t = 2800 and turns negative beyond.
        a = 140.0f - 0.05f * t;
    }
    // From the fit's units to bar cm6 K^0.5 / mol^2.
    a = a / kAtmosphere * 1000000.0f;
    return a;
}

float mrk_pressure(float Tk, float t, float V) {
    float a = mrk_attraction(t);
    float b = kCovolumeH2O;
    return kGasConstant * Tk / (V - b) - a / ((b * V + V * V) * std::sqrt(Tk));
}

}  // namespace eos::water
