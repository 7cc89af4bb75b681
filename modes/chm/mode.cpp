#include "modes/chm/mode.h"

#include "modes/chm/calc.h"
#include "modes/chm/dialogue.h"
#include "modes/chm/report.h"
#include "modes/common/co2_water_columns.h"

namespace modes::chm {
namespace {

constexpr ModelEntry kModels[] = {{eos::Model::Co2WaterMrk}, {eos::Model::Greenwood}};
constexpr std::string_view kInclusionColumns[] = {
    "phase", "TH_C", "TV_C", "F", "XH2O", "XCO2", "rho_gcm3", "V_cm3mol", "rhoCO2_SW_gcm3"};

Observations read_row(const driver::Row& row) {
    Observations obs;
    co2_water::read_columns(row, obs, refusal);
    return obs;
}

std::vector<std::string> values(const driver::Row& row, const Observations& obs, const Result& r) {
    return {co2_water::phase_word(obs.phase),
            number_text(obs.TH),
            number_text(obs.TV),
            number_text(obs.F),
            number_text(r.comp.XH2O),
            number_text(r.comp.XCO2),
            number_text(r.comp.DB),
            number_text(r.comp.VM),
            number_text(co2_water::span_wagner_density(row.exact(kTH), obs.phase),
                        eos::Precision::Double)};
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion(row, request, read_row, calc, report, isochores, values);
}

}  // namespace

const ModeInfo kMode{
    "chm", "carbon dioxide and water", "CO2 and water", kColumns, kModels, false, {},
    {},    kInclusionColumns,          layouts,         RCHMIX,   compute};

}  // namespace modes::chm
