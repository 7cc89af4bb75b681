#include "modes/h2o/report.h"

#include <iterator>

namespace modes::h2o {
namespace {

constexpr std::string_view kLabelLine = "(//,1X,A40)";
constexpr std::string_view kHeading = "(1X,'PROPERTIES AT THE HOMOGENIZATION TEMPERATURE')";
constexpr std::string_view kTemperature = "(/,1X,'T DEG C ',F8.2)";
constexpr std::string_view kPressure = "(  1X,'P(BARS) ',F8.2)";
constexpr std::string_view kLiquidDensity = "(  1X,'LIQUID DENSITY (GM/CC):',F8.5)";
constexpr std::string_view kVapourDensity = "(  1X,'VAPOR DENSITY (GM/CC):',F8.5)";
constexpr std::string_view kLiquidVolume = "(  1X,'LIQUID SPECIFIC VOL. (CC/GM):',F10.2)";
constexpr std::string_view kVapourVolume = "(  1X,'VAPOR SPECIFIC VOL. (CC/GM):',F10.2)";
constexpr std::string_view kIterations =
    "(  1X,'NUMBER OF ITERATIONS ',I5,1X,'MAXIMUM CORRECTION ',  E12.4)";
constexpr std::string_view kIsochoreHeading =
    "(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         "
    "/,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                4X,'P(BARS)')";
constexpr std::string_view kRow = "(1X,5(F7.0,3X))";

constexpr std::string_view kLayouts[] = {
    kLabelLine,    kHeading,      kTemperature, kPressure,        kLiquidDensity, kVapourDensity,
    kLiquidVolume, kVapourVolume, kIterations,  kIsochoreHeading, kRow,
};

}  // namespace

driver::Report report(std::string_view label, const Observations& obs, const Result& r) {
    driver::Report report;
    report.put(kLabelLine, {label});
    report.put(kHeading);
    report.put(kTemperature, {obs.TH});
    report.put(kPressure, {r.P});
    report.put(kLiquidDensity, {r.rhoL});
    report.put(kVapourDensity, {r.rhoV});
    report.put(kLiquidVolume, {r.vL});
    report.put(kVapourVolume, {r.vV});
    report.put(kIterations, {int(r.n), r.max_correction});
    report.put(kIsochoreHeading);
    for (const IsochoreRow& row : r.rows)
        report.put(kRow, {row.t, row.liquid, row.vapour, row.liquid_mrk, row.vapour_mrk});
    return report;
}

std::span<const std::string_view> layouts() { return kLayouts; }

}  // namespace modes::h2o
