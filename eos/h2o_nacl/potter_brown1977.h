#pragma once
// Density of NaCl solutions of Potter & Brown (1977) as a table: at 14 pressure levels from
// 100 to 2000 bar and 12 molalities from 0.5 to 6 mol/kg, a quadratic in temperature. An
// isochore through the table interpolates the level pressures in density (eos/h2o_nacl/spline.h).
// Single precision.

#include <array>
#include <cstddef>
#include <iterator>

namespace eos::h2o_nacl {

/// Pressure levels of the density table, bars.
inline constexpr float kPLEVEL[] = {100.0f, 200.0f, 300.0f,  400.0f,  500.0f,  600.0f,  700.0f,
                                    800.0f, 900.0f, 1000.0f, 1250.0f, 1500.0f, 1750.0f, 2000.0f};
static_assert(std::size(kPLEVEL) == 14, "14 pressure levels");

/// The density (g/cm3) of the solution at t (C) and molality m at pressure level j (0 to
/// 13), from the 12-molality fit of the density table at that level.
float level_density(float t, float m, std::size_t j);

/// Densities (g/cm3) of the solution at t (C) and molality m at the 14 pressure levels, each
/// as level_density gives it.
std::array<float, 14> level_densities(float t, float m);

}  // namespace eos::h2o_nacl
