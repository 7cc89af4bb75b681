#pragma once
// The statements that the reports of a pure fluid at its saturation ("h2o" and "co2") share:
// the label, the properties of the coexisting liquid and vapour at the homogenization
// temperature, and the isochore row with four pressures.

#include <string_view>

#include "driver/report.h"

namespace modes::saturation {

inline constexpr std::string_view kLabelLine = "(//,1X,A40)";
inline constexpr std::string_view kHeading = "(1X,'PROPERTIES AT THE HOMOGENIZATION TEMPERATURE')";
inline constexpr std::string_view kTemperature = "(/,1X,'T DEG C ',F8.2)";
inline constexpr std::string_view kPressure = "(  1X,'P(BARS) ',F8.2)";
inline constexpr std::string_view kLiquidDensity = "(  1X,'LIQUID DENSITY (GM/CC):',F8.5)";
inline constexpr std::string_view kVapourDensity = "(  1X,'VAPOR DENSITY (GM/CC):',F8.5)";
inline constexpr std::string_view kLiquidVolume = "(  1X,'LIQUID SPECIFIC VOL. (CC/GM):',F10.2)";
inline constexpr std::string_view kVapourVolume = "(  1X,'VAPOR SPECIFIC VOL. (CC/GM):',F10.2)";
inline constexpr std::string_view kRow = "(1X,5(F7.0,3X))";

/// Puts the label and the properties at the homogenization temperature, each value in the
/// precision the mode computed it in: TH (C), P (bar), the liquid and vapour densities (g/cm3)
/// and specific volumes (cm3/g).
inline void put_properties(driver::Report& r, std::string_view label, driver::Value TH,
                           driver::Value P, driver::Value rhoL, driver::Value rhoV,
                           driver::Value vL, driver::Value vV) {
    r.put(kLabelLine, {label});
    r.put(kHeading);
    r.put(kTemperature, {TH});
    r.put(kPressure, {P});
    r.put(kLiquidDensity, {rhoL});
    r.put(kVapourDensity, {rhoV});
    r.put(kLiquidVolume, {vL});
    r.put(kVapourVolume, {vV});
}

}  // namespace modes::saturation
