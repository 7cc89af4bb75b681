/*
 * Lays out one inclusion as text: the shared saturation block, a line on the solver, then the
 * pressure table. Each line pairs a format with its values, and layouts gives out the same formats
 * without any values.
 */
#include "modes/h2o/report.h"

#include <iterator>

#include "modes/common/saturation_report.h"

namespace modes::h2o {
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

constexpr std::string_view kIterations =
    "(  1X,'NUMBER OF ITERATIONS ',I5,1X,'MAXIMUM CORRECTION ',  E12.4)";
constexpr std::string_view kIsochoreHeading =
    "(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         "
    "/,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                4X,'P(BARS)')";

// Keeps the order in which report uses the formats; one added there belongs here too.
constexpr std::string_view kLayouts[] = {
    kLabelLine,    kHeading,      kTemperature, kPressure,        kLiquidDensity, kVapourDensity,
    kLiquidVolume, kVapourVolume, kIterations,  kIsochoreHeading, kRow,
};

}  // namespace

driver::Report report(std::string_view label, const Observations& obs, const Result& r) {
    driver::Report report;
    saturation::put_properties(report, label, obs.TH, r.P, r.rhoL, r.rhoV, r.vL, r.vV);
    report.put(kIterations, {int(r.n), r.max_correction});
    report.put(kIsochoreHeading);
    // Both phases are printed even when one was observed. Rows below TH are absent from r.rows, so
    // a TH of 320 starts the table at 350.
    for (const IsochoreRow& row : r.rows)
        report.put(kRow, {row.t, row.liquid, row.vapour, row.liquid_mrk, row.vapour_mrk});
    return report;
}

std::span<const std::string_view> layouts() { return kLayouts; }

}  // namespace modes::h2o
