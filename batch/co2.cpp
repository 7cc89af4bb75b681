// The "co2" mode in a batch: a label and the homogenization temperature per row.

#include "batch/mode.h"
#include "modes/co2/calc.h"
#include "modes/co2/report.h"

namespace batch {
namespace {

// The enumerators index kInputs, so both lists must keep the same order.
enum Input : std::size_t { kLabel, kTH };
constexpr InputColumn kInputs[] = {{"label"}, {"TH"}};
constexpr Model kModels[] = {Model::Iupac1976, Model::Co2Mrk};
constexpr std::string_view kSeriesColumns[] = {"rho_gcm3"};
constexpr std::string_view kInclusionColumns[] = {"TH_C", "Ph_bar"};

Inclusion compute(const Row& row) {
    namespace co2 = modes::co2;
    const std::string label = row.label(kLabel);
    co2::Observations obs;
    obs.Th = row.number(kTH);
    modes::check(row, co2::refusal(obs));
    const float Th = obs.Th;
    const co2::Result res = co2::calc(obs);
    const co2::Saturation& s = res.s;
    const std::vector<co2::IsochoreRow>& rows = res.rows;

    Inclusion inc;
    inc.report = co2::report(report_label(label), obs, res).text();
    const std::string DL = format_number(s.DL), DV = format_number(s.DV);
    // Four series, two models by two phases. The text in braces fills kSeriesColumns: both models
    // take the liquid density DL and the vapour density DV from the same saturation state.
    inc.series = {
        {0, "liquid", {DL}}, {0, "vapour", {DV}}, {1, "liquid", {DL}}, {1, "vapour", {DV}}};
    for (const co2::IsochoreRow& x : rows) {
        inc.T.push_back(x.t);
        // The order must be that of inc.series: PL and PV belong to model 0, PML and PMV to model
        // 1. Five temperatures thus give twenty pressures, four in a row for each temperature.
        inc.P.insert(inc.P.end(), {x.PL, x.PV, x.PML, x.PMV});
    }
    inc.columns = {format_number(Th), format_number(s.Psat)};
    return inc;
}

}  // namespace

const ModeInfo kCo2Mode{"co2", "pure CO2",     kInputs,           kModels,
                        true,  kSeriesColumns, kInclusionColumns, compute};

}  // namespace batch
