#pragma once
// Single-precision twins of the water equation of state of Keenan, Keyes, Hill and Moore
// (1969), eos/water/residual.h: the same coefficients, with every stored intermediate
// rounded to float. The saturation solver and the isochores of the "h2o" mode use these.

namespace modes::h2o {

/// Residual function Q (cm3/g) at T (K) and RHO (g/cm3), single precision.
float QFN4(float T, float RHO);
/// dQ/drho at constant T, single precision.
float DQFN4(float T, float RHO);
/// d2Q/drho2 at constant T, single precision.
float D2QFN4(float T, float RHO);
/// Pressure (bar) at T (K) and RHO (g/cm3): rho T (Q rho + rho^2 Q' + 1) R, single precision.
float P4(float T, float RHO);

}  // namespace modes::h2o
