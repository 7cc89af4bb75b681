#pragma once
// The modified Redlich-Kwong equation of pure water as the isochores of pure water use it:
// P = R T / (V - b) - a(t) / ((b V + V^2) sqrt(T)), b = 14.6 cm3/mol, with the attraction
// a(t) fitted in four pieces of t (C). Single precision. The same four pieces in double
// precision, summed in another order, are the water term of the H2O-CO2 equation
// (eos/h2o_co2/pmrk.h): each keeps the order in which it was written, as its rounding shows
// in the last digit of the tables.

namespace eos::water {

/// Attraction parameter a(t) (bar cm6 K^0.5 / mol2) at t (C), single precision; the pieces
/// meet at 400, 600 and 1200 C with jumps, 400 and 1200 belonging to the lower piece.
float mrk_attraction(float t);

/// Pressure (bar) at Tk (K), t the same temperature in C, and molar volume V (cm3/mol), with
/// a = mrk_attraction(t); single precision.
float mrk_pressure(float Tk, float t, float V);

}  // namespace eos::water
