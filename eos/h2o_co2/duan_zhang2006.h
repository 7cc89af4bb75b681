#pragma once
// Water, carbon dioxide and their mixtures: the equation of state of Duan & Zhang (2006),
// Geochim. Cosmochim. Acta 70, 2311-2324, fitted to molecular dynamics with an ab initio
// potential, stated for 0 to 10 GPa and up to 2573.15 K. It has the virial form of Duan,
// Møller & Weare (1992), Geochim. Cosmochim. Acta 56, 2605-2617,
//
//   Z = PV/(RT) = 1 + B/Vr + C/Vr^2 + D/Vr^4 + E/Vr^5 + (F/Vr^2)(beta + gamma/Vr^2)
//   exp(-gamma/Vr^2),
//
// Vr = V/Vc with Vc = R Tc/Pc, explicit in P: an isochore needs no root. There are two sets
// of parameters, one for 0 to 2000 bar and one for 2000 bar to 10 GPa; a state takes the
// pressure of the low-pressure set where that is at most 2000 bar, else the pressure of the
// high-pressure set, so an isochore steps where it crosses 2000 bar. Mixtures take each
// coefficient scaled by its species' Vc and averaged by signed cube-root means, with
// temperature-dependent H2O-CO2 binary parameters.
//
// Double precision; T in K, V in cm3/mol, P in bar, XCO2 the mole fraction of CO2.

#include <optional>

namespace eos::h2o_co2 {

/// The parameter sets: low_pressure for 0 to 2000 bar, high_pressure above.
enum class DuanZhangSet { low_pressure, high_pressure };

/// The species of the equation.
enum class DuanZhangSpecies { H2O, CO2 };

/// The pressure (bar) at which a state passes from the low- to the high-pressure set.
inline constexpr double kDuanZhangSwitchPressure = 2000.0;
/// The highest pressure (bar) of the equation's stated range, 10 GPa.
inline constexpr double kDuanZhangMaxPressure = 100000.0;
/// The highest temperature (K) of the equation's stated range.
inline constexpr double kDuanZhangMaxTemperature = 2573.15;
/// The lowest temperature (K) at which the mixture is taken as valid, 400 C. Below it the
/// binary parameters give dense water-rich mixtures pressures of many kilobars, and an
/// isochore from a total homogenization there falls with temperature.
inline constexpr double kDuanZhangMinTemperature = 673.15;

/// The gas constant of the equation, bar dm3/(K mol).
inline constexpr double kDuanZhangR = 0.08314467;

/// The parameters of one species in one set: a1..a12 of the virial coefficients B, C, D, E,
/// and alpha, beta, gamma of the exponential term.
struct DuanZhangParameters {
    double a[12];
    double alpha;
    double beta;
    double gamma;
};

/// The critical constants by which the equation reduces T and V: Tc (K), Pc (bar).
struct DuanZhangCritical {
    double Tc;
    double Pc;
};

/// The published parameters of a species in a set.
const DuanZhangParameters& duan_zhang_parameters(DuanZhangSpecies species, DuanZhangSet set);
/// The critical constants of a species as the equation takes them.
DuanZhangCritical duan_zhang_critical(DuanZhangSpecies species);

/// The coefficients of Z in V (dm3/mol) at one temperature and composition:
/// Z = 1 + b/V + c/V^2 + d/V^4 + e/V^5 + (f/V^2)(beta + g/V^2) exp(-g/V^2).
struct DuanZhangVirial {
    double b;  // dm3/mol
    double c;  // (dm3/mol)^2
    double d;  // (dm3/mol)^4
    double e;  // (dm3/mol)^5
    double f;  // (dm3/mol)^2
    double g;  // (dm3/mol)^2
    double beta;
};

/// The coefficients of a pure species in a set at T (K): b = B Vc, c = C Vc^2, d = D Vc^4,
/// e = E Vc^5, f = F Vc^2, g = gamma Vc^2.
DuanZhangVirial duan_zhang_pure_virial(DuanZhangSpecies species, DuanZhangSet set, double T);

/// The H2O-CO2 binary parameters k1, k2, k3 of a set at T (K): the 2006 values at every
/// temperature.
struct DuanZhangBinary {
    double k1;
    double k2;
    double k3;
};
DuanZhangBinary duan_zhang_binary(DuanZhangSet set, double T);

/// The coefficients of the mixture with CO2 mole fraction XCO2 (0..1) in a set at T (K), by
/// the mixing rules: b, c, d, e and g from the signed cube-root means of the species'
/// reduced coefficients and of their Vc over every pair, triple, ... of species indices,
/// with k1 on b, k2 on c and k3 on g for index sets that hold both species, beta linear in
/// the mole fractions. At XCO2 = 0 and 1 the coefficients are those of the pure species,
/// bit for bit.
DuanZhangVirial duan_zhang_virial(DuanZhangSet set, double T, double XCO2);

/// Z at molar volume V (dm3/mol) from the coefficients; no check.
double duan_zhang_Z(const DuanZhangVirial& v, double V);

/// The residual Helmholtz energy A_res/(RT) = integral from V to infinity of (Z - 1)/V' dV'
/// at V (dm3/mol), in closed form.
double duan_zhang_residual_helmholtz(const DuanZhangVirial& v, double V);

/// The pressure (bar) of one set at T (K), V (cm3/mol) and XCO2; no range check (T > 0,
/// V > 0, XCO2 in 0..1 assumed).
double duan_zhang_set_pressure(DuanZhangSet set, double T, double V, double XCO2);

/// A pressure of the equation and the set it comes from.
struct DuanZhangPressure {
    double P;  // bar
    DuanZhangSet set;
};

/// V^2/(RT) dP/dV at V (dm3/mol) from the coefficients: negative where the pressure falls
/// with volume. Unlike dP/dV it does not underflow at vanishing densities. No check.
double duan_zhang_reduced_slope(const DuanZhangVirial& v, double V);

/// dP/dV (bar mol/dm3) at T (K) and V (dm3/mol) from the coefficients; no check.
double duan_zhang_pressure_slope(const DuanZhangVirial& v, double T, double V);

/// The pressure (bar) at T (K), V (cm3/mol) and XCO2: the low-pressure set's where it is at
/// most 2000 bar and falls with volume, else the high-pressure set's. (Denser than it was
/// fitted for, the low-pressure set's pressure passes a maximum and falls through 2000 bar
/// and below zero as the volume shrinks: water at 14 cm3/mol and 1000 C would have -1700
/// bar from it, 49 500 bar from the high-pressure set.) No range check.
DuanZhangPressure duan_zhang_pressure(double T, double V, double XCO2);

/// True when (T, P) lies in the range this product takes the equation as valid for: from
/// 673.15 K to 2573.15 K, above 0 and up to 10 GPa.
bool duan_zhang_in_range(double T, double P);

/// A molar volume of the equation: V (cm3/mol), the set whose pressure it has, how many
/// mechanically stable roots that set has at (T, P), and whether the root's bracket shrank
/// below the tolerance.
struct DuanZhangVolume {
    double V;
    DuanZhangSet set;
    int stable_roots;
    bool converged;
};

/// The molar volume (cm3/mol) at T (K), P (bar, > 0) and XCO2 (0..1) on the stable branch:
/// of the volumes where the set of P (low-pressure to 2000 bar, high-pressure above) has
/// the pressure P and where that pressure falls with volume, the one of lowest Gibbs energy.
/// Searched between 5 cm3/mol and 100 times the ideal-gas volume RT/P (no value where that
/// is beyond the largest double). Where the two sets' pressures differ at 2000 bar,
/// duan_zhang_pressure at that volume can give the other set's: a narrow band of pressures
/// above 2000 bar has volumes whose low-pressure pressure is at most 2000 bar, or none of
/// them does. No value for T, P or XCO2 outside those bounds or where no such volume exists;
/// no range check otherwise.
std::optional<DuanZhangVolume> duan_zhang_volume(double T, double P, double XCO2);

}  // namespace eos::h2o_co2
