// The "chm" mode in a batch: a label, the CO2 homogenization temperature and how it
// homogenized, the temperature of the volume estimation and the CO2 volume fraction.

#include "batch/co2_water.h"
#include "batch/mode.h"
#include "modes/chm/calc.h"
#include "modes/chm/report.h"

namespace batch {
namespace {

constexpr InputColumn kInputs[] = {{"label"}, {"TH"}, {"phase"}, {"TV"}, {"F"}};
// The order matters: the first number of each series in compute is a position in this list, 0 for
// PMRK and 1 for PHJG.
constexpr Model kModels[] = {Model::Co2WaterMrk, Model::Greenwood};
constexpr std::string_view kInclusionColumns[] = {"phase", "TH_C", "TV_C",     "F",
                                                  "XH2O",  "XCO2", "rho_gcm3", "V_cm3mol"};

Inclusion compute(const Row& row) {
    namespace chm = modes::chm;
    const std::string label = row.label(kLabel);
    chm::Observations obs;
    read_co2_water(row, obs, chm::refusal);
    const bool liquid = obs.phase == eos::Phase::liquid;

    const chm::Result res = chm::calc(obs);
    Inclusion inc;
    inc.report = chm::report(report_label(label), obs, res).text();
    inc.series = {{0, "", {}}, {1, "", {}}};
    for (const chm::SaltFreeRow& x : res.rows) {
        inc.T.push_back(x.T);
        // Each temperature adds two pressures, in the order of inc.series, so row k has its values
        // at P[2k] and P[2k+1]. A missing PHJG is stored as none because leaving it out would
        // shift the pressures of all later rows.
        inc.P.insert(inc.P.end(), {x.PMRK, x.PHJG ? Number(*x.PHJG) : Number::none()});
    }
    // Eight values in the order of kInclusionColumns; a column added there needs its value at the
    // same place here.
    inc.columns = {liquid ? "liquid" : "gas",    format_number(obs.TH),
                   format_number(obs.TV),        format_number(obs.F),
                   format_number(res.comp.XH2O), format_number(res.comp.XCO2),
                   format_number(res.comp.DB),   format_number(res.comp.VM)};
    return inc;
}

}  // namespace

const ModeInfo kChmMode{"chm", "CO2 and water",   kInputs, kModels, false,
                        {},    kInclusionColumns, compute};

}  // namespace batch
