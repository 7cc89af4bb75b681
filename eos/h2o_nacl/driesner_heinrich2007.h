#pragma once
// Phase relations of H2O-NaCl from 0 to 1000 C, 0 to 5000 bar and 0 to 1 x_NaCl:
// T. Driesner, C.A. Heinrich (2007), "The system H2O-NaCl. Part I: Correlation formulae for
// phase relations in temperature-pressure-composition space from 0 to 1000 C, 0 to 5000
// bar, and 0 to 1 X_NaCl", Geochim. Cosmochim. Acta 71, 4880-4901.
// Temperatures in C, pressures in bar, compositions as mole fraction x of NaCl; double
// precision. Water's own boiling pressure, where the formulae need it, comes from IAPWS-95.

#include <optional>

#include "eos/common/root.h"

namespace eos::h2o_nacl {

/// Critical point of water the correlations are written around (IAPS-84): C and bar.
inline constexpr double kCriticalTemperatureH2O = 373.976;
inline constexpr double kCriticalPressureH2O = 220.54915;
/// Triple point of NaCl: C and bar.
inline constexpr double kTripleTemperatureNaCl = 800.7;
inline constexpr double kTriplePressureNaCl = 5.0e-4;

/// Melting temperature of halite (C) at P (bar), eq. 1.
double halite_melting_temperature(double P);

/// Sublimation pressure of halite (bar) at T (C), eq. 2; below the triple point.
double halite_sublimation_pressure(double T);

/// Vapour pressure of liquid NaCl (bar) at T (C), eq. 3; above the triple point.
double liquid_nacl_vapour_pressure(double T);

/// Critical pressure of the solution (bar) at T (C), eqs. 5b and 5c, for T from the critical
/// temperature of water (373.976 C) to 1000 C; no value elsewhere.
std::optional<double> critical_pressure(double T);

/// Critical composition (x) at T (C), eqs. 7a and 7b, from 373.976 C to 1000 C; no value
/// elsewhere.
std::optional<double> critical_composition(double T);

/// NaCl mole fraction of the halite-saturated liquid at T (C) and P (bar), eq. 8, for T from
/// 0 C to the melting temperature of halite at P and P up to 5000 bar; no value elsewhere.
std::optional<double> halite_liquidus(double T, double P);

/// Pressure (bar) of vapour + liquid + halite at T (C), eq. 10, from 0 C to the triple point
/// of NaCl (800.7 C); no value elsewhere.
std::optional<double> vlh_pressure(double T);

/// The highest pressure of vapour + liquid + halite: temperature (C) and pressure (bar).
struct VLHMaximum {
    double T;
    double P;
};

/// Where eq. 10 has its maximum (near 594.6 C and 390.15 bar), to machine precision.
VLHMaximum vlh_maximum();

/// The liquid branch of the vapour + liquid surface at one temperature, eq. 11: the
/// composition falls from x_low at P_low (halite saturation below 800.7 C, pure NaCl boiling
/// above) to x_high at P_high (the critical point, or pure water boiling below the critical
/// temperature of water).
struct VLLiquidBranch {
    double T;      // C
    double P_low;  // bar
    double x_low;
    double P_high;  // bar
    double x_high;
    double P_crit;  // bar: eq. 5 at T (5a below the critical temperature of water)
    double P_w;     // bar: boiling pressure of water at T below its critical temperature
    double g0;
    double g1;
    double g2;
    bool subcritical;  // T below the critical temperature of water
};

/// The liquid branch of V + L at T (C), from 0 C to 1000 C. No value below 0.01 C (no
/// liquid water), and just under the critical temperature of water, where the boiling
/// pressure of IAPWS-95 reaches or passes the eq. 5a pressure the correlation is built on
/// (from 373.517 C to 373.976 C: IAPWS-95 water boils up to 220.64 bar, the IAPS-84 water
/// of the correlation up to 220.549 bar).
std::optional<VLLiquidBranch> vl_liquid_branch(double T);

/// x on the branch at P (bar), for P from P_low to P_high; no value outside.
std::optional<double> vl_liquid_composition(const VLLiquidBranch& branch, double P);

/// x of the liquid on the V + L surface at T (C) and P (bar); no value where the branch has
/// none or P lies outside it.
std::optional<double> vl_liquid_composition(double T, double P);

/// Pressure (bar) of the liquid with NaCl fraction x on the V + L surface at T (C): the
/// bubble point, between P_low and P_high of the branch, by a bracketed root. No value when
/// x lies outside [x_high, x_low] (halite-saturated above x_low, no bubble point below the
/// critical composition).
std::optional<Solution> vl_liquid_pressure(const VLLiquidBranch& branch, double x);

/// NaCl fraction of vapour saturated with halite at T (C) and P (bar), eqs. 9 and 14 to 17,
/// for T from 0 C to 800.7 C and P up to the V + L + H pressure; no value elsewhere.
std::optional<double> halite_saturated_vapour_composition(double T, double P);

/// NaCl fraction of the vapour on the V + L surface at T (C) and P (bar), eqs. 11 and 15 to
/// 17; no value where the liquid branch has none.
std::optional<double> vl_vapour_composition(double T, double P);

/// The same on the liquid branch of its temperature, for P from P_low to P_high.
std::optional<double> vl_vapour_composition(const VLLiquidBranch& branch, double P);

/// Pressure (bar) on the vapour branch of the V + L surface at the branch's temperature where
/// the vapour holds the NaCl fraction x: the dew point of a vapour of composition x, by a
/// bracketed root. Of several such pressures the highest, the one reached from the critical
/// point (above the critical temperature of water) or from pure water boiling at P_w (below
/// it, where x = 0 gives P_w): followed down from P_high on a grid in the square root of
/// P_crit - P, the first change of sign is closed. No value above the critical composition
/// (where only the NaCl-rich vapours of boiling NaCl lie), nor for a composition no vapour
/// of the branch holds: more than it holds anywhere below P_w, or less than the least it
/// holds above the critical temperature of water.
std::optional<Solution> vl_vapour_pressure(const VLLiquidBranch& branch, double x);

/// The ratio of the NaCl fractions of vapour and liquid on the V + L surface at T (C) and P
/// (bar), (P_NaCl / P) / K' of eqs. 15 to 17: x_VL,vap = ratio x_VL,liq. It needs no water
/// properties.
double vl_vapour_liquid_ratio(double T, double P);

}  // namespace eos::h2o_nacl
