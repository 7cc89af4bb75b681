#include "modes/h2o/mode.h"

#include "modes/h2o/calc.h"
#include "modes/h2o/dialogue.h"
#include "modes/h2o/report.h"

namespace modes::h2o {
namespace {

constexpr ModelEntry kModels[] = {{eos::Model::Kkhm1969}, {eos::Model::WaterMrk}};
constexpr IsochoreValue kIsochoreValues[] = {IsochoreValue::Density, IsochoreValue::MolarVolume};
constexpr std::string_view kInclusionColumns[] = {"TH_C", "Ph_bar"};

Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.TH = row.number(kTH);
    check(row, refusal(obs));
    return obs;
}

std::vector<std::string> values(const Observations& obs, const Result& r) {
    return {number_text(obs.TH), number_text(r.P)};
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion(row, request, read_row, calc, report, isochores, values);
}

}  // namespace

const ModeInfo kMode{"h2o",           "pure water",      "pure water", kColumns, kModels, true,
                     kIsochoreValues, kInclusionColumns, layouts,      RH2O,     compute};

}  // namespace modes::h2o
