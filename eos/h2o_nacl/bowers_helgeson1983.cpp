#include "eos/h2o_nacl/bowers_helgeson1983.h"

#include <cmath>
#include <iterator>

#include "eos/common/constants.h"
#include "eos/common/pow_n.h"

namespace eos::h2o_nacl {
namespace {

// Attraction of the water-NaCl pseudo-component: A = a0 + a1 T + a2 T^2 + a3 T^3 (T in C),
// Bowers and Helgeson (1983).
struct Cubic {
    float a0, a1, a2, a3;
};
// clang-format off
inline constexpr Cubic kA[] = {
    {4.881243f, 0.001823047f, -1.712269e-05f, 6.479419e-09f},
    {0.02636494f, -0.000536994f, 2.687074e-06f, -4.321741e-09f},
    {0.006802827f, -9.48023e-05f, 3.770339e-07f, -5.075318e-10f},
    {5.235827e-05f, -3.505272e-08f, 0.0f, 0.0f},
};
// clang-format on
static_assert(std::size(kA) == 4, "A1 to A4");

double cubic(const Cubic& c, double T) {
    return double(c.a0) + double(c.a1) * T + double(c.a2) * pow_n(T, 2) +
           double(c.a3) * pow_n(T, 3);
}

}  // namespace

float mrk_pressure(float T, float W, float V) {
    const float t = T - kKelvinOffset;
    const float e = std::exp(-0.00982646f * t);
    const float a_mrk = ((111.3057f + 50.70033f * e) - (8.05658f * e) * W) * 1000000.0f;
    const float b_mrk = kCovolumeH2O - 0.04420283f * W;
    return (kGasConstant * T) / (V - b_mrk) - a_mrk / (((V + b_mrk) * std::sqrt(T)) * V);
}

std::optional<double> mrk_pressure_with_co2(double TK, double W, double XH2O, double XNACL,
                                            double XCO2, double VM) {
    const double T = TK - double(kKelvinOffset);
    const double A1 = cubic(kA[0], T);
    const double A2 = cubic(kA[1], T);
    const double A3 = cubic(kA[2], T);
    const double A4 = cubic(kA[3], T);
    const double aS0 = double(1e6f) * std::exp(A1 + A2 * W + A3 * pow_n(W, 2) + A4 * pow_n(W, 3));
    // The decay of the water term is 0.00982647 and that of the salt term 0.00982646, as the
    // mixture's equation is written; they round to different single-precision values. The
    // equation of salt water alone (mrk_pressure above) has 0.00982646 in both.
    const double aS = double(1e6f) * (double(111.3057f) +
                                      double(50.70033f) * std::exp(-double(0.00982647f) * T)) -
                      double(1e6f) * double(8.05658f) * std::exp(-double(0.00982646f) * T) * W;
    const double bS = double(kCovolumeH2O) - double(0.04420283f) * W;
    // The attraction of CO2 of eos/co2/mrk.h and eos/h2o_co2/pmrk.h, summed here in the order
    // of the mixture's equation; the order shows in the last digits of the pressures.
    const double aCO2 =
        double(1e6f) * (double(73.03f) - double(0.0714f) * T + double(2.157e-5f) * pow_n(T, 2));
    const double K =
        std::exp(-double(11.071f) + double(5953.0f) / TK - double(2746000.0f) / pow_n(TK, 2) +
                 double(464600000.0f) / pow_n(TK, 3));
    const double aX =
        double(3366.1013f) * std::pow(TK, double(2.5f)) * K + std::sqrt(double(46000000.0f) * aS0);
    const double XAQ = XH2O + XNACL;
    const double b = double(kCovolumeCO2) * XCO2 + bS * XAQ;
    const double a =
        (pow_n(XCO2, 2) * aCO2 + pow_n(XAQ, 2) * aS + 2.0 * XCO2 * XAQ * aX) / double(kAtmosphere);
    if (!(VM > b)) return std::nullopt;
    return double(kGasConstant) * TK / (VM - b) - a / ((b * VM + pow_n(VM, 2)) * std::sqrt(TK));
}

}  // namespace eos::h2o_nacl
