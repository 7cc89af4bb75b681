#pragma once
// Constants shared by the equations of state. Those of the classic equations are the
// single-precision values of the decimals as the equations were written; double-precision
// code widens them where it uses them: double(kKelvinOffset) is 273.149993896484375, as the
// classic equations expect.

namespace eos {

/// 0 C in kelvin, as the classic equations take it: the single-precision 273.15.
inline constexpr float kKelvinOffset = 273.15f;
/// 0 C in kelvin exactly (ITS-90), as the reference equations take it.
inline constexpr double kCelsiusToKelvin = 273.15;

// Molar masses (g/mol) from the atomic weights of 1961 (H 1.00797, C 12.01115, O 15.9994,
// Na 22.9898, Cl 35.453; Cameron & Wichers 1962, J. Am. Chem. Soc. 84, 4175-4197).
/// Water, 2 H + O.
inline constexpr float kMolarMassH2O = 18.01534f;
/// Sodium chloride, Na + Cl.
inline constexpr float kMolarMassNaCl = 58.4428f;
/// Carbon dioxide, C + 2 O, as the clathrate composition takes it.
inline constexpr float kMolarMassCO2 = 44.00995f;
/// Carbon dioxide cut to three decimals, as every other CO2 calculation takes it. Both are
/// the published constants of their formulas and round to different single-precision
/// values, so each formula keeps its own.
inline constexpr float kMolarMassCO2Short = 44.009f;
/// Moles of water in 1000 g, 1000 / 18.01534.
inline constexpr float kMolesH2OPerKg = 55.50825f;

/// Gas constant, bar cm3/(mol K), as the modified Redlich-Kwong equations take it.
inline constexpr float kGasConstant = 83.143f;
/// Divisor of the Redlich-Kwong attraction parameters, from their fitted units to
/// bar cm6 K^0.5 / mol2 (1.013 bar to the atmosphere).
inline constexpr float kAtmosphere = 1.013f;
/// Covolumes b of the modified Redlich-Kwong equations, cm3/mol.
inline constexpr float kCovolumeH2O = 14.6f;
inline constexpr float kCovolumeCO2 = 29.7f;

}  // namespace eos
