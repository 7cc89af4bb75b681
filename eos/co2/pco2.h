#pragma once
// Pressure of carbon dioxide everywhere: the general equation PAN blended with the scaled
// near-critical equation PSP by a crossover weight that depends on PSP's distance r from
// the critical point.

namespace eos::co2 {

/// Weight of PAN in the blend for a scaled distance r: 1 - (1 - exp(-(0.01/r)^1.5)) *
/// (1 - exp(-(0.05/r)^3)) for r > 0.005698, else exactly 0. Tends to 1 far from the
/// critical point (exactly 1 above r of about 120).
double crossover_weight(double r);

/// Pressure (bar, double) of CO2 at T (K) and RHO (g/cm3), both > 0:
/// w PAN + (1 - w) PSP with w = crossover_weight(r of PSP). 0 (no value) for T <= 0.
double PCO2(double T, double RHO);

}  // namespace eos::co2
