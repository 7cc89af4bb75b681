#include "eos/h2o_nacl/liquid_curve.h"

#include <cmath>
#include <iterator>

#include "eos/common/constants.h"
#include "eos/common/pow_n.h"
#include "eos/h2o_nacl/least_squares.h"

namespace eos::h2o_nacl {
namespace {

// Density of the liquid on its liquid-vapour curve at molality 0.5 i (i = 1 to 14):
// rho(Th) = A + B Th + C Th^2, Th in C, g/cm3.
struct LiquidDensityRow {
    float A;
    float B;
    float C;
};
// clang-format off
inline constexpr LiquidDensityRow kLIQRHO[] = {
    {1.0059f, 3.18E-5f, -3.099E-6f},
    {1.0312f, -7.43E-5f, -2.661E-6f},
    {1.049f, -1.028E-4f, -2.413E-6f},
    {1.077f, -2.769E-4f, -1.888E-6f},
    {1.099f, -3.602E-4f, -1.601E-6f},
    {1.117f, -4.136E-4f, -1.378E-6f},
    {1.137f, -4.746E-4f, -1.174E-6f},
    {1.155f, -5.106E-4f, -1.033E-6f},
    {1.168f, -5.084E-4f, -9.8E-7f},
    {1.184f, -5.334E-4f, -8.87E-7f},
    {1.198f, -5.292E-4f, -8.58E-7f},
    {1.213f, -5.428E-4f, -8.05E-7f},
    {1.225f, -5.242E-4f, -8.25E-7f},
    {1.238f, -5.094E-4f, -8.43E-7f},
};
// clang-format on
static_assert(std::size(kLIQRHO) == 14, "14 molalities");

// Pure water's density and the apparent molar volume of NaCl, phi(m) = V0 + Av sqrt(m) + Bv m
// (cm3/mol), at t = 0, 25, 50 and 75 C.
struct LowTemperatureRow {
    float t;
    float rhow;
    float V0;
    float Av;
    float Bv;
};
// clang-format off
inline constexpr LowTemperatureRow kLOWRHO[] = {
    {0.0f, 0.999839f, 12.43f, 3.07f, -0.02f},
    {25.0f, 0.997047f, 16.62f, 1.773f, 0.098f},
    {50.0f, 0.988038f, 18.0f, 1.66f, 0.002f},
    {75.0f, 0.974844f, 18.18f, 1.19f, 0.12f},
};
// clang-format on
static_assert(std::size(kLOWRHO) == 4, "4 temperatures");

// 10^u, formed as exp(u ln 10) as the vapour-pressure fit was made.
float pow10(float u) { return std::exp(u * std::log(10.0f)); }

// The mass of a kilogram of water with m moles of NaCl over its volume.
template <class Real>
Real density_at(const LowTemperatureRow& row, Real m) {
    const Real rhow = Real(row.rhow);
    const Real phi = (Real(row.V0) + Real(row.Av) * std::sqrt(m)) + Real(row.Bv) * m;
    return (rhow * (Real(1000.0f) + Real(kMolarMassNaCl) * m)) / (Real(1000.0f) + (rhow * m) * phi);
}

template <class Real>
Real fitted_density(Real t, Real m) {
    Real tj[4], rhoj[4];
    for (std::size_t j = 0; j < 4; ++j) {
        tj[j] = Real(kLOWRHO[j].t);
        rhoj[j] = density_at(kLOWRHO[j], m);
    }
    return evaluate(Basis::Temperature, least_squares3(Basis::Temperature, tj, rhoj), t);
}

}  // namespace

std::optional<float> homogenization_pressure(float TH, float THK, float m) {
    if (TH > 100.0f) {
        const float h1 =
            ((1.0f + 5.93582E-6f * m) - 5.19386E-5f * pow_n(m, 2)) + 1.23156E-5f * pow_n(m, 3);
        const float h2 = m * ((((1.1542E-6f + 1.41254E-7f * m) - 1.92476E-8f * pow_n(m, 2)) -
                               1.70717E-9f * pow_n(m, 3)) +
                              1.0539E-10f * pow_n(m, 4));
        const float T0 = std::exp(std::log(THK) / (h1 + h2 * THK));
        const float x = T0 + 0.01f;
        // Beyond the critical temperature of the fit the power has no real value.
        const float below_critical = 647.27f - T0;
        if (!(below_critical >= 0.0f)) return std::nullopt;
        const float y = std::pow(below_critical, 1.25f);
        const float z = pow_n(x, 2) - 293700.0f;
        const float L = ((12.50849f - 4616.913f / x) +
                         (3.193455E-4f * (z / x)) * (pow10(1.1965E-11f * pow_n(z, 2)) - 1.0f)) -
                        1.013137E-2f * pow10(-5.7148E-3f * y);
        return std::exp(L);
    }
    const float x = THK + 0.01f;
    if (!(x > 0.0f)) return std::nullopt;  // no logarithm at or below absolute zero
    const float L = ((65.832085f - 8.2f * std::log(x)) + 0.00571133f * x) - 7235.436f / x;
    return std::exp(L);
}

float liquid_density(float TH, float m) {
    if (TH > 100.0f) {
        float mi[14], rhoi[14];
        for (std::size_t i = 0; i < 14; ++i) {
            const LiquidDensityRow& row = kLIQRHO[i];
            mi[i] = 0.5f * float(i + 1);
            rhoi[i] = (row.A + row.B * TH) + row.C * pow_n(TH, 2);
        }
        return evaluate(Basis::Molality, least_squares3(Basis::Molality, mi, rhoi), m);
    }
    return low_temperature_density(TH, m);
}

float solution_density(std::size_t j, float m) { return density_at(kLOWRHO[j], m); }
double solution_density(std::size_t j, double m) { return density_at(kLOWRHO[j], m); }

float low_temperature_density(float t, float m) { return fitted_density(t, m); }
double low_temperature_density(double t, double m) { return fitted_density(t, m); }

}  // namespace eos::h2o_nacl
