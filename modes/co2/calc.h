#pragma once
// The "co2" mode calculations: saturation properties of pure CO2 at the homogenization
// temperature and the liquid and vapour isochores, from the CO2 equation of state and
// from a modified Redlich-Kwong equation.

#include <vector>

namespace modes::co2 {

/// Highest accepted homogenization temperature, C (the critical temperature of CO2).
inline constexpr float kThMax = 31.06f;

/// True when Th (C) lies above the critical temperature: not a pure-CO2 inclusion.
bool above_critical(float Th);

/// Coexisting liquid and vapour at the homogenization temperature, double precision.
struct Saturation {
    double Thk;   // K
    double DL;    // g/cm3
    double DV;    // g/cm3
    double Psat;  // bar
    double SL;    // cm3/g, 1/DL
    double SV;    // cm3/g, 1/DV
};

/// Saturation state at Th (C, at most 31.06), from CO2SAT at Th + 273.15 formed in double.
Saturation saturation_at(float Th);

/// One isochore temperature: t in C (single precision, as printed) and the pressures
/// (bar) of the liquid and the vapour from PCO2 and from the MRK equation.
struct IsochoreRow {
    float t;
    double PL;
    double PV;
    double PML;
    double PMV;
};

/// The isochore table: -50 to 1300 C in steps of 50, only temperatures at or above Thk.
std::vector<IsochoreRow> isochores(const Saturation& s);

}  // namespace modes::co2
