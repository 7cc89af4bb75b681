#pragma once
// The equation of state of water of Keenan, Keyes, Hill and Moore (1969) in its residual
// form: Helmholtz function = ideal part + R T rho Q(rho, tau), tau = 1000 K / T. Two
// families from the same single-precision coefficients (eos/water/kkhm_table.h): QFN, DQFN,
// D2QFN and P in double precision, and their single-precision twins QFN4, DQFN4, D2QFN4 and
// P4, the same steps with every stored intermediate rounded to float, as the saturation
// solver and the isochores of pure water use them.

namespace eos::water {

/// Residual function Q (cm3/g) at T (K) and density RHO (g/cm3).
double QFN(double T, double RHO);
/// dQ/drho at constant T, in closed form.
double DQFN(double T, double RHO);
/// d2Q/drho2 at constant T, in closed form.
double D2QFN(double T, double RHO);
/// Pressure (bar) at T (K) and RHO (g/cm3): rho T (1 + rho Q + rho^2 Q') R.
double P(double T, double RHO);

/// Residual function Q (cm3/g) at T (K) and RHO (g/cm3), single precision.
float QFN4(float T, float RHO);
/// dQ/drho at constant T, single precision.
float DQFN4(float T, float RHO);
/// d2Q/drho2 at constant T, single precision.
float D2QFN4(float T, float RHO);
/// Pressure (bar) at T (K) and RHO (g/cm3): rho T (Q rho + rho^2 Q' + 1) R, single precision.
float P4(float T, float RHO);

}  // namespace eos::water
