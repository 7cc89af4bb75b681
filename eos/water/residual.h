#pragma once
// The equation of state of water of Keenan, Keyes, Hill and Moore (1969) in its residual
// form: Helmholtz function = ideal part + R T rho Q(rho, tau), tau = 1000 K / T. Double
// precision throughout.

namespace eos::water {

/// Residual function Q (cm3/g) at T (K) and density RHO (g/cm3).
double QFN(double T, double RHO);
/// dQ/drho at constant T, in closed form.
double DQFN(double T, double RHO);
/// d2Q/drho2 at constant T, in closed form.
double D2QFN(double T, double RHO);
/// Pressure (bar) at T (K) and RHO (g/cm3): rho T (1 + rho Q + rho^2 Q') R.
double P(double T, double RHO);

}  // namespace eos::water
