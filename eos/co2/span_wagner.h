#pragma once
// Carbon dioxide: Span & Wagner (1996), "A new equation of state for carbon dioxide covering
// the fluid region from the triple-point temperature to 1100 K at pressures up to 800 MPa",
// J. Phys. Chem. Ref. Data 25, 1509-1596.

#include "eos/helmholtz/helmholtz.h"

namespace eos::co2 {

/// The Span-Wagner equation of state of carbon dioxide, for the functions of eos::helmholtz.
const helmholtz::Fluid& span_wagner();

/// Melting pressure (MPa) at T (K) from the triple point (216.592 K) to 1100 K, Span &
/// Wagner (1996), eq. 3.10; +infinity outside.
double melting_pressure(double T);

}  // namespace eos::co2
