#pragma once
// Modified Redlich-Kwong pressure of water-carbon dioxide mixtures, with temperature-
// dependent attraction parameters and an H2O-CO2 cross term that holds an exponential
// function of temperature.

namespace eos::h2o_co2 {

/// Attraction parameters of the mixture rule, bar cm6 K^0.5 / mol2, at one temperature.
struct MrkAttraction {
    double aCO2;  // carbon dioxide
    double aH2O;  // water
    double aHC;   // H2O-CO2 cross term
};

/// The three attraction parameters at T (K), double precision. The water parameter is
/// piecewise in t = T - 273.15 and jumps at 400, 600 and 1200 C.
MrkAttraction mrk_attraction(double T);

/// Pressure (bar, double) of an H2O-CO2 mixture at T (K) with mole fractions XH2O and XCO2
/// and mean molar volume V (cm3/mol). Valid for T > 0 and V above the mixed covolume
/// 14.6 XH2O + 29.7 XCO2; nothing is checked.
double PMRK(double T, double XH2O, double XCO2, double V);

}  // namespace eos::h2o_co2
