#include "modes/co2/report.h"

namespace modes::co2 {
namespace {

constexpr std::string_view kLabelLine = "(//,1X,A40)";
constexpr std::string_view kHeading = "(1X,'PROPERTIES AT THE HOMOGENIZATION TEMPERATURE')";
constexpr std::string_view kTemperature = "(/,1X,'T DEG C ',F8.2)";
constexpr std::string_view kPressure = "(  1X,'P(BARS) ',F8.2)";
constexpr std::string_view kLiquidDensity = "(  1X,'LIQUID DENSITY (GM/CC):',F8.5)";
constexpr std::string_view kVapourDensity = "(  1X,'VAPOR DENSITY (GM/CC):',F8.5)";
constexpr std::string_view kLiquidVolume = "(  1X,'LIQUID SPECIFIC VOL. (CC/GM):',F10.2)";
constexpr std::string_view kVapourVolume = "(  1X,'VAPOR SPECIFIC VOL. (CC/GM):',F10.2)";
constexpr std::string_view kIsochoreHeading =
    "(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         "
    "/,1X,'THE FIRST SET ARE EXTRAPOLATIONS BEYOND THE DATA',          "
    "/,1X,'FOR PRESSURES ABOVE 1000 BARS.'                             "
    "/,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                "
    "4X,'P(BARS)')";
constexpr std::string_view kRow = "(1X,5(F7.0,3X))";

constexpr std::string_view kLayouts[] = {
    kLabelLine,     kHeading,      kTemperature,  kPressure,        kLiquidDensity,
    kVapourDensity, kLiquidVolume, kVapourVolume, kIsochoreHeading, kRow,
};

}  // namespace

driver::Report report(std::string_view label, const Observations& obs, const Result& res) {
    const Saturation& s = res.s;
    driver::Report r;
    r.put(kLabelLine, {label});
    r.put(kHeading);
    r.put(kTemperature, {obs.Th});
    r.put(kPressure, {s.Psat});
    r.put(kLiquidDensity, {s.DL});
    r.put(kVapourDensity, {s.DV});
    r.put(kLiquidVolume, {s.SL});
    r.put(kVapourVolume, {s.SV});
    r.put(kIsochoreHeading);
    for (const IsochoreRow& row : res.rows) {
        r.put(kRow, {row.t, row.PL, row.PV, row.PML, row.PMV});
    }
    return r;
}

std::span<const std::string_view> layouts() { return kLayouts; }

}  // namespace modes::co2
