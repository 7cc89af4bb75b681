#pragma once
// The liquid of a water-NaCl solution on its vapour curve, as the classic inclusion
// calculations take it: the vapour pressure at homogenization and the density, from
// closed-form fits and two small tables. Single precision, except the low-temperature density
// of the aqueous phase beside CO2, which is the same formula in double precision.

#include <cstddef>
#include <optional>

namespace eos::h2o_nacl {

/// Vapour pressure (bar) at homogenization: for TH (C) above 100 through the equivalent water
/// temperature at molality m (mol/kg), otherwise pure water's at THK (K). No value where the
/// formula has none (an equivalent water temperature above 647.27 K, or THK at or below 0 K).
std::optional<float> homogenization_pressure(float TH, float THK, float m);

/// Density (g/cm3) of the liquid at its homogenization temperature TH (C) and molality m:
/// above 100 C the 14-molality table of densities along the vapour curve fitted in molality,
/// otherwise low_temperature_density(TH, m).
float liquid_density(float TH, float m);

/// Density (g/cm3) of an NaCl solution of molality m at the j-th temperature (j = 0 to 3:
/// 0, 25, 50, 75 C) of the low-temperature table, from the density of pure water and the
/// apparent molar volume of NaCl there.
float solution_density(std::size_t j, float m);
double solution_density(std::size_t j, double m);

/// Density (g/cm3) at t (C) of an NaCl solution of molality m: the quadratic in t fitted to
/// the four densities of the low-temperature table (0 to 75 C), at any pressure.
float low_temperature_density(float t, float m);
double low_temperature_density(double t, double m);

}  // namespace eos::h2o_nacl
