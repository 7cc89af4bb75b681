#pragma once
// Molar volume and density of H2O-NaCl liquids: T. Driesner (2007), "The system H2O-NaCl.
// Part II: Correlations for molar volume, enthalpy, and isobaric heat capacity from 0 to
// 1000 C, 1 to 5000 bar, and 0 to 1 X_NaCl", Geochim. Cosmochim. Acta 71, 4902-4919.
// The solution has the molar volume of pure water (IAPWS-95) at the same pressure and a
// scaled temperature T*_V. Temperatures in C, pressures in bar, x the mole fraction of NaCl;
// double precision.

#include <optional>

#include "eos/common/phase.h"

namespace eos::h2o_nacl {

/// The scaled temperature T*_V = n1 + n2 T + D of eqs. 9 to 16, with its parts.
struct ScaledTemperature {
    double n1;  // C
    double n2;
    double D;       // C, the deviation function of eqs. 14 to 16
    double T_star;  // C
};

/// T*_V (C) at T (C), P (bar) and x; exactly T at x = 0.
ScaledTemperature scaled_temperature(double T, double P, double x);

/// The volume of the brine at one state.
struct BrineVolume {
    double V;       // cm3/mol
    double rho;     // g/cm3
    double T_star;  // C
    // Eq. 17 gave V: T*_V lies above the boiling temperature of water at P (below water's
    // critical pressure), where pure liquid water has no stable state. Below 0.5 bar such
    // states take the volume at 0.5 bar.
    bool low_pressure_extrapolation;
    // (T, P, x) lies in 0 to 1000 C, up to 5000 bar, 0 to 1, and the water state used (at
    // T*_V, or at its boiling point for eq. 17) in IAPWS-95's range of validity.
    bool in_range;
    // The branch of water at T*_V behind V: vapour for a vapour (see molar_volume), liquid
    // for a liquid and for the one fluid above the critical point of water.
    Phase phase;
};

/// Molar volume (cm3/mol) and density (g/cm3) of the brine at T (C), P (bar) and x, eqs. 7
/// and 17, as the liquid or the vapour. Without `phase`, the state's own: where T*_V lies
/// above the boiling temperature of water at P (below water's critical pressure), a brine
/// with no more NaCl than the vapour that coexists there with liquid (on the V + L surface
/// of Driesner & Heinrich 2007) or with halite (below the V + L + H pressure) is a vapour,
/// with the volume of water vapour at T*_V; any other state is the liquid (or the one
/// supercritical fluid). So at x = 0 it is pure IAPWS-95 water in its stable phase, to
/// rounding. With `phase` liquid, the liquid wherever eqs. 7 and 17 give one (a bubble-point
/// liquid and its isochore); with `phase` vapour, water vapour at T*_V.
/// It computes outside the model's range too, marked there by in_range. No value where the
/// water state has no root on the branch, below the triple-point pressure of water, for x
/// outside 0 to 1, and for a liquid at the high temperatures and low pressures of eq. 18
/// (above the temperature of the highest V + L + H pressure and below that pressure, with
/// more NaCl than the vapour there): the constraints that fix that equation's coefficients
/// could not be confirmed, so no number is given there.
std::optional<BrineVolume> molar_volume(double T, double P, double x,
                                        std::optional<Phase> phase = std::nullopt);

/// Pressure (bar) of water at the scaled temperature T*_V(T, P_scale, x) and the density of a
/// brine liquid of molar volume V (cm3/mol): eq. 7 read the other way. At its fixed point
/// P = liquid_pressure(T, V, x, P), molar_volume(T, P, x, liquid) is V. No value where eq. 7
/// does not give the liquid at (T, P_scale) (there eq. 17 or no equation applies), or where
/// that density is not on water's liquid branch below its critical temperature.
std::optional<double> liquid_pressure(double T, double V, double x, double P_scale);

/// True inside the stated range of the correlations: T from 0 to 1000 C, P above 0 and up
/// to 5000 bar, x from 0 to 1.
bool in_model_range(double T, double P, double x);

}  // namespace eos::h2o_nacl
