#include "eos/minerals/hp2011.h"

#include <array>
#include <cmath>
#include <iterator>

namespace eos::minerals {
namespace {

// Reference state of the dataset.
constexpr double kT0 = 298.15;  // K
constexpr double kP0 = 1.0;     // bar

// Volume parameters of the internally consistent dataset ds62 of Holland & Powell (2011),
// J. Metamorph. Geol. 29, 333-383, doi:10.1111/j.1525-1314.2010.00923.x, as listed with the
// dataset (V0 in J/bar there, K0 in kbar, K'' in 1/kbar; here cm3/mol, GPa and 1/GPa).
// The Landau parameters of quartz and calcite belong to the same dataset. Quartz has
// alpha0 = 0: its thermal expansion is carried by the Landau term alone, so its n and S0
// do not enter the volume. Pyrope takes K'' = -K'/K0, the dataset's rule for minerals
// without a measured K''.
// clang-format off
inline constexpr Mineral kMinerals[] = {
    // name        V0      a0        K0     K'    K''            n   S0     Tc0     S_D   V_D
    {"quartz",    22.69,  0.0,      73.0,  6.0,  -0.082,         3,  41.43, 847.0,  4.95, 1.188},
    {"calcite",   36.89,  2.52e-5,  73.3,  4.06, -0.055,         5,  92.5,  1240.0, 10.0, 0.4},
    {"halite",    27.02,  1.147e-4, 23.8,  5.0,  -0.21,          2,  72.1,  0.0,    0.0,  0.0},
    {"almandine", 115.25, 2.12e-5,  190.0, 2.98, -0.016,         20, 342.0, 0.0,    0.0,  0.0},
    {"grossular", 125.35, 2.20e-5,  172.0, 5.53, -0.032,         20, 255.0, 0.0,    0.0,  0.0},
    {"pyrope",    113.13, 2.37e-5,  174.3, 4.05, -4.05 / 174.3,  20, 269.5, 0.0,    0.0,  0.0},
};
// clang-format on
static_assert(std::size(kMinerals) == 6, "the six host minerals offered");

constexpr double kBarPerGPa = 1e4;
constexpr double kCm3PerJoulePerBar = 10.0;  // 1 J/bar = 10 cm3

// Einstein temperature (K) from the entropy per atom, Holland & Powell (2011).
double einstein_temperature(const Mineral& m) { return 10636.0 / (m.S0 / double(m.n) + 6.44); }

// Thermal pressure (bar) relative to 298.15 K: alpha0 K0 (theta/xi0) [1/(e^(theta/T) - 1) -
// 1/(e^(theta/T0) - 1)], with xi0 the Einstein heat capacity at T0 over 3nR.
double thermal_pressure(const Mineral& m, double T) {
    if (m.a0 == 0.0) return 0.0;
    const double theta = einstein_temperature(m);
    const double u0 = theta / kT0;
    const double e0 = std::expm1(u0);
    const double xi0 = u0 * u0 * (e0 + 1.0) / (e0 * e0);
    return m.a0 * (m.K0 * kBarPerGPa) * (theta / xi0) * (1.0 / std::expm1(theta / T) - 1.0 / e0);
}

// Square of the Landau order parameter, Q^2 = sqrt((Tc - T)/Tc0) below Tc and 0 above.
double landau_Q2(const Mineral& m, double Tc, double T) {
    return T < Tc ? std::sqrt((Tc - T) / m.Tc0) : 0.0;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::optional<double> transition_temperature(const Mineral& m, double P) {
    if (m.Tc0 == 0.0 || !std::isfinite(P)) return std::nullopt;
    // Tc(P) = Tc0 + (V_D/S_D)(P - P0); V_D/S_D in K/bar once V_D is in J/bar.
    return m.Tc0 + (m.V_D / kCm3PerJoulePerBar) / m.S_D * (P - kP0);
}

Isotherm::Isotherm(const Mineral& m, double T)
    : m_(&m), T_(T), defined_(T > 0.0 && std::isfinite(T)) {
    const double K0 = m.K0 * kBarPerGPa;
    const double Kpp = m.Kpp / kBarPerGPa;
    a_ = (1.0 + m.Kp) / (1.0 + m.Kp + K0 * Kpp);
    b_ = m.Kp / K0 - Kpp / (1.0 + m.Kp);
    c_ = (1.0 + m.Kp + K0 * Kpp) / (m.Kp * m.Kp + m.Kp - K0 * Kpp);
    Pth_ = defined_ ? thermal_pressure(m, T) : 0.0;
    Q2_ref_ = m.Tc0 > 0.0 ? landau_Q2(m, m.Tc0, kT0) : 0.0;
}

std::optional<double> Isotherm::molar_volume(double P) const {
    if (!defined_ || !std::isfinite(P)) return std::nullopt;
    const Mineral& m = *m_;
    const double base = 1.0 + b_ * (P - kP0 - Pth_);
    if (!(base > 0.0) || !std::isfinite(base)) return std::nullopt;
    double V = m.V0 * (1.0 - a_ * (1.0 - std::pow(base, -c_)));
    if (m.Tc0 > 0.0) {
        const double Tc = *transition_temperature(m, P);
        V += m.V_D * (Q2_ref_ - landau_Q2(m, Tc, T_));
    }
    return V;
}

std::optional<double> molar_volume(const Mineral& m, double T, double P) {
    return Isotherm(m, T).molar_volume(P);
}

std::optional<Mineral> mineral(std::string_view name) {
    for (const Mineral& m : kMinerals) {
        if (m.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == m.name[i];
        if (same) return m;
    }
    return std::nullopt;
}

std::string mineral_names(std::string_view separator) {
    std::string names;
    for (const Mineral& m : kMinerals) {
        if (!names.empty()) names += separator;
        names += m.name;
    }
    return names;
}

}  // namespace eos::minerals
