/*
 * Turns one computed result into the printed report: the saturation properties at the
 * homogenization temperature, then the isochore heading, then one line per temperature. The
 * layouts are Fortran-style format strings, all but the isochore heading taken from the shared
 * saturation layouts.
 */
#include "modes/co2/report.h"

#include "modes/common/saturation_report.h"

namespace modes::co2 {
namespace {

using saturation::kHeading;
using saturation::kLabelLine;
using saturation::kLiquidDensity;
using saturation::kLiquidVolume;
using saturation::kPressure;
using saturation::kRow;
using saturation::kTemperature;
using saturation::kVapourDensity;
using saturation::kVapourVolume;

constexpr std::string_view kIsochoreHeading =
    "(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         "
    "/,1X,'THE FIRST SET ARE EXTRAPOLATIONS BEYOND THE DATA',          "
    "/,1X,'FOR PRESSURES ABOVE 1000 BARS.'                             "
    "/,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                "
    "4X,'P(BARS)')";

// A layout newly used in report() needs an entry here too, since layouts() hands out this array as
// the complete list.
constexpr std::string_view kLayouts[] = {
    kLabelLine,     kHeading,      kTemperature,  kPressure,        kLiquidDensity,
    kVapourDensity, kLiquidVolume, kVapourVolume, kIsochoreHeading, kRow,
};

}  // namespace

driver::Report report(std::string_view label, const Observations& obs, const Result& res) {
    const Saturation& s = res.s;
    driver::Report r;
    saturation::put_properties(r, label, obs.Th, s.Psat, s.DL, s.DV, s.SL, s.SV);
    r.put(kIsochoreHeading);
    for (const IsochoreRow& row : res.rows) {
        // Order matters: temperature, then the liquid and vapour pressures of the first set, then
        // those of the MRK set, as the heading announces.
        r.put(kRow, {row.t, row.PL, row.PV, row.PML, row.PMV});
    }
    return r;
}

std::span<const std::string_view> layouts() { return kLayouts; }

}  // namespace modes::co2
