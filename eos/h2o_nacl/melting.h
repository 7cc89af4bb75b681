#pragma once
// Salinity of a water-NaCl liquid from the final melting of its last solid, as the classic
// inclusion calculations take it: weight % NaCl from the melting temperature Tm (C) of ice
// (the freezing-point depression of Potter, Clynne & Brown 1978), of halite (the solubility of
// Potter, Babcock & Brown 1977) or of CO2 clathrate. Single precision; the clathrate formula
// also in double precision, with the same operations, for the aqueous phase beside CO2.

namespace eos::h2o_nacl {

/// The solid whose final melting gives the salinity.
enum class LastSolid { ice, halite, clathrate };

/// Weight % NaCl from the final melting of ice at Tm (C): -1.76958 Tm - 0.042384 Tm^2 -
/// 0.00052778 Tm^3.
float ice_melting_W(float Tm);

/// Weight % NaCl from the dissolution of halite at Tm (C): 26.218 + 0.0072 Tm + 0.000106 Tm^2.
float halite_dissolution_W(float Tm);

/// Weight % NaCl from the final melting of CO2 clathrate at Tm (C): 0.05286 (10 - Tm)
/// (Tm + 29.361), zero at 10 C and at -29.361 C.
template <class Real>
Real clathrate_melting_W(Real Tm) {
    return (Real(0.05286f) * (Real(10.0f) - Tm)) * (Tm + Real(29.361f));
}

}  // namespace eos::h2o_nacl
