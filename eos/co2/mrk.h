#pragma once
// The modified Redlich-Kwong equation of pure CO2 as the isochores of pure CO2 use it:
// P = R T / (V - b) - a(t) / ((V^2 + b V) sqrt(T)), b = 29.7 cm3/mol, with the attraction
// a(t) = (2.157e-5 t^2 - 0.0714 t + 73.03) 1e6 / 1.013 (t in C). Double precision from
// single-precision constants. The H2O-CO2 equation (eos/h2o_co2/pmrk.h) reduces to it for
// pure CO2, in another order of the operations.

namespace eos::co2 {

/// Pressure (bar) at T (K), with t = T - 273.15 (C, single precision, as the isochore table
/// prints it) in the attraction term, and molar volume V (cm3/mol) above the covolume.
double mrk_pressure(double T, float t, double V);

}  // namespace eos::co2
