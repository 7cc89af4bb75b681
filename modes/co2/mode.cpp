#include "modes/co2/mode.h"

#include "modes/co2/calc.h"
#include "modes/co2/dialogue.h"
#include "modes/co2/report.h"

namespace modes::co2 {
namespace {

constexpr ModelEntry kModels[] = {{eos::Model::Iupac1976}, {eos::Model::Co2Mrk}};
constexpr IsochoreValue kIsochoreValues[] = {IsochoreValue::Density};
constexpr std::string_view kInclusionColumns[] = {"TH_C", "Ph_bar"};

Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.Th = row.number(kTH);
    check(row, refusal(obs));
    return obs;
}

std::vector<std::string> values(const Observations& obs, const Result& r) {
    return {number_text(obs.Th), number_text(r.s.Psat)};
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion(row, request, read_row, calc, report, isochores, values);
}

}  // namespace

const ModeInfo kMode{"co2",           "pure carbon dioxide", "pure CO2", kColumns, kModels, true,
                     kIsochoreValues, kInclusionColumns,     layouts,    RCO2,     compute};

}  // namespace modes::co2
