#pragma once
// Composition of a water-NaCl fluid: mass percent, mole fraction and molality.

namespace eos::h2o_nacl {

/// Molar mass of NaCl, g/mol, the value Driesner & Heinrich (2007) give their compositions in.
inline constexpr double kMolarMassNaCl = 58.4428;
/// Molar mass of water, g/mol, IAPWS-95 (Wagner & Pruss 2002, Table 1).
inline constexpr double kMolarMassH2O = 18.015268;

/// Mole fraction of NaCl (0 to 1) of a fluid with W mass % NaCl (0 to 100).
double mole_fraction(double W);

/// Mass % NaCl (0 to 100) of a fluid with mole fraction x of NaCl (0 to 1).
double mass_percent(double x);

/// Molality, mol NaCl per kg water, of a fluid with mole fraction x of NaCl (0 <= x < 1).
double molality(double x);

/// Mean molar mass, g/mol, of a fluid with mole fraction x of NaCl.
double mean_molar_mass(double x);

}  // namespace eos::h2o_nacl
