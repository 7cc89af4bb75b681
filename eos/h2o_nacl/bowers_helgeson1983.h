#pragma once
// The modified Redlich-Kwong equation of Bowers & Helgeson (1983), Geochim. Cosmochim. Acta
// 47, 1247-1275, for water-NaCl fluids and their mixtures with CO2: the covolume and the
// attraction of the water-NaCl pseudo-component depend on its NaCl content W (weight %).
// P = R T / (V - b) - a / (V (V + b) sqrt(T)).

#include <optional>

namespace eos::h2o_nacl {

/// Pressure (bar) at T (K) of a water-NaCl fluid of W weight % NaCl and molar volume V
/// (cm3/mol), single precision, as the isochores of salt water use it.
float mrk_pressure(float T, float W, float V);

/// Pressure (bar) at TK (K) of a mixture of CO2 and the water-NaCl pseudo-component of W weight
/// % NaCl (the aqueous phase), with mole fractions XH2O, XNACL, XCO2 of the whole mixture and
/// mean molar volume VM (cm3/mol), double precision from single-precision constants. No value
/// at or below the covolume of the mixture, where the equation has no physical root.
std::optional<double> mrk_pressure_with_co2(double TK, double W, double XH2O, double XNACL,
                                            double XCO2, double VM);

}  // namespace eos::h2o_nacl
