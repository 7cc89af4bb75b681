// The "h2o" mode in a batch: a label and the homogenization temperature per row.

#include "batch/mode.h"
#include "modes/h2o/calc.h"
#include "modes/h2o/report.h"

namespace batch {
namespace {

// These values index the row's cells, so their order must be that of kInputs.
enum Input : std::size_t { kLabel, kTH };
constexpr InputColumn kInputs[] = {{"label"}, {"TH"}};
constexpr Model kModels[] = {Model::Kkhm1969, Model::WaterMrk};
constexpr std::string_view kSeriesColumns[] = {"rho_gcm3", "V_cm3mol"};
constexpr std::string_view kInclusionColumns[] = {"TH_C", "Ph_bar"};

Inclusion compute(const Row& row) {
    namespace h2o = modes::h2o;
    const std::string label = row.label(kLabel);
    h2o::Observations obs;
    obs.TH = row.number(kTH);
    // The mode's own check of the temperature comes before calc() works with it.
    modes::check(row, h2o::refusal(obs));
    const float TH = obs.TH;
    const h2o::Result r = h2o::calc(obs);

    Inclusion inc;
    inc.report = h2o::report(report_label(label), obs, r).text();
    const std::string liquid[] = {format_number(r.rhoL), format_number(r.VL)};
    const std::string vapour[] = {format_number(r.rhoV), format_number(r.VV)};
    // The order here must match the four pressures added per row below, because
    // Inclusion::pressure() finds them by position: row 2, series 3 is P[2 * 4 + 3], the
    // vapour_mrk value. The first number of each entry is an index into kModels, and both models
    // repeat the same density and volume for a phase.
    inc.series = {{0, "liquid", {liquid[0], liquid[1]}},
                  {0, "vapour", {vapour[0], vapour[1]}},
                  {1, "liquid", {liquid[0], liquid[1]}},
                  {1, "vapour", {vapour[0], vapour[1]}}};
    for (const h2o::IsochoreRow& x : r.rows) {
        inc.T.push_back(x.t);
        inc.P.insert(inc.P.end(), {x.liquid, x.vapour, x.liquid_mrk, x.vapour_mrk});
    }
    // In the order of kInclusionColumns.
    inc.columns = {format_number(TH), format_number(r.P)};
    return inc;
}

}  // namespace

const ModeInfo kH2oMode{"h2o", "pure water",   kInputs,           kModels,
                        true,  kSeriesColumns, kInclusionColumns, compute};

}  // namespace batch
