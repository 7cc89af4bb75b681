#pragma once
// Water: the IAPWS-95 formulation, Wagner & Pruss (2002), J. Phys. Chem. Ref. Data 31,
// 387-535 (IAPWS R6-95, revised 2016/2018). Valid from the melting line (273.16 K) to
// 1273 K at pressures up to 1000 MPa.

#include "eos/helmholtz/helmholtz.h"

namespace eos::water {

/// The IAPWS-95 equation of state of water, for the functions of eos::helmholtz.
const helmholtz::Fluid& iapws95();

/// Melting pressure (MPa) of the ices V, VI and VII bordering liquid water at T (K) from
/// 256.164 K to 715 K, Wagner, Riethmann, Feistel & Harvey (2011), J. Phys. Chem. Ref.
/// Data 40, 043103, eqs. 3-5; +infinity outside, where no solid borders the liquid at
/// pressures up to 1000 MPa (the ice Ih line lies below 273.16 K).
double melting_pressure(double T);

}  // namespace eos::water
