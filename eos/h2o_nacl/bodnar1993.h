#pragma once
// Salinity of a water-NaCl inclusion from the final melting of ice.

#include <optional>

namespace eos::h2o_nacl {

/// Lowest final melting temperature of ice, C: the H2O-NaCl eutectic (Oakes, Bodnar &
/// Simonson 1990).
inline constexpr double kEutecticTemperature = -21.2;

/// Mass % NaCl of the liquid from the final melting temperature of ice Tm (C), Bodnar (1993);
/// no value outside the equation's range, from the eutectic (-21.2 C) to 0 C.
std::optional<double> ice_melting_salinity(double Tm);

}  // namespace eos::h2o_nacl
