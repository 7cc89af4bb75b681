#pragma once
// The phase a fluid homogenizes into, or whose density an isochore follows.

namespace eos {

/// Liquid or vapour (for a CO2 phase that homogenized to a gas: vapour).
enum class Phase { liquid, vapour };

}  // namespace eos
