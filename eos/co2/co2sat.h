#pragma once
// Liquid-vapour saturation of carbon dioxide: closed-form correlations of the coexisting
// densities and the vapour pressure in the distance from the critical temperature.

namespace eos::co2 {

/// Saturated vapour density DV and liquid density DL (g/cm3) and vapour pressure P (bar).
struct CO2Saturation {
    double DV;
    double DL;
    double P;
};

/// Saturation state at T (K), double precision; meant for 0 < T < 304.21 K. At and above
/// 304.21 K the point is taken as the critical point: DV = DL = 0.4660553 and P from the
/// temperature terms of the vapour-pressure equation alone. At and below 0 K it is the
/// state at 0 K: the densities at x = 1 and P = 0.
CO2Saturation CO2SAT(double T);

}  // namespace eos::co2
