#include "eos/h2o_co2/pmrk.h"

#include <cmath>

#include "eos/common/constants.h"
#include "eos/common/pow_n.h"

namespace eos::h2o_co2 {
namespace {

// Water attraction before scaling by 1e6: four pieces, each only in its own range. The same
// pieces in single precision and another order of the terms serve pure water
// (eos/water/mrk.h); each keeps its own order, which shows in the last digit.
double water_attraction(double t) {
    if (t <= double(400.0f)) {
        return (double(0.2132f) * t - double(0.0004421f) * pow_n(t, 2) +
                double(2.8623e-7f) * pow_n(t, 3) + double(74.174f)) *
               double(0.987f);
    }
    if (t < double(600.0f)) {
        return double(0.087485f) * pow_n(t, 2) - double(31.227f) * t -
               double(0.000107295f) * pow_n(t, 3) + double(4.86111e-8f) * pow_n(t, 4) +
               double(4221.0f);
    }
    if (t <= double(1200.0f)) {
        return double(0.0001864f) * pow_n(t, 2) - double(0.19308f) * t -
               double(7.1288e-8f) * pow_n(t, 3) + double(166.8f);
    }
    return double(140.0f) - double(0.05f) * t;
}

}  // namespace

MrkAttraction mrk_attraction(double T) {
    const double t = T - double(kKelvinOffset);
    MrkAttraction a{};
    a.aCO2 = ((double(2.157e-5f) * t * t - double(0.0714f) * t) + double(73.03f)) * double(1e6f);
    a.aH2O = water_attraction(t) * double(1e6f);
    const double K = std::exp(double(5953.0f) / T - double(2.746e6f) / pow_n(T, 2) +
                              double(4.646e8f) / pow_n(T, 3) - double(11.071f));
    a.aHC = double(3366.1013f) * std::pow(T, double(2.5f)) * K + double(40124804.0f);
    return a;
}

double PMRK(double T, double XH2O, double XCO2, double V) {
    const MrkAttraction at = mrk_attraction(T);
    const double b = double(kCovolumeH2O) * XH2O + double(kCovolumeCO2) * XCO2;
    const double a =
        (pow_n(XCO2, 2) * at.aCO2 + 2.0 * XCO2 * XH2O * at.aHC + pow_n(XH2O, 2) * at.aH2O) /
        double(kAtmosphere);
    return double(kGasConstant) * T / (V - b) - a / ((V * b + pow_n(V, 2)) * std::sqrt(T));
}

}  // namespace eos::h2o_co2
