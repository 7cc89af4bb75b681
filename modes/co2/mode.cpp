#include "modes/co2/mode.h"

#include "eos/co2/span_wagner.h"
#include "modes/co2/calc.h"
#include "modes/co2/dialogue.h"
#include "modes/co2/report.h"
#include "modes/common/reference_isochores.h"

namespace modes::co2 {
namespace {

constexpr ModelEntry kModels[] = {{eos::Model::Iupac1976},
                                  {eos::Model::Co2Mrk},
                                  {eos::Model::SpanWagner1996, false, kNeedsStep | kNeedsTmax}};
constexpr IsochoreValue kIsochoreValues[] = {IsochoreValue::Density};
// The classic table has the density alone; the modern models give the molar volume too.
constexpr IsochoreValue kModelIsochoreValues[] = {IsochoreValue::Density,
                                                  IsochoreValue::MolarVolume};
constexpr std::string_view kInclusionColumns[] = {"TH_C", "Ph_bar"};

Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.Th = row.number(kTH);
    check(row, refusal(obs));
    obs.phase = phase_of(row, kPhase);
    return obs;
}

std::vector<std::string> values(const driver::Row&, const Observations& obs, const Result& r) {
    return {number_text(obs.Th), number_text(r.s.Psat)};
}

// Span & Wagner (1996): the saturation state at TH and the isochores from there.
ModelOutput modern(const driver::Row& row, const Observations& obs, const Result&, eos::Model model,
                   const Request& request) {
    if (model != eos::Model::SpanWagner1996) return {};
    return reference_isochores(eos::co2::span_wagner(), "CO2", model, row.exact(kTH), obs.phase,
                               kTH, request);
}

std::optional<eos::IsochorePoint> curve_point(const Observations&, const Result& r,
                                              const eos::Isochore& iso, double T) {
    return isochore_point(r, iso, T);
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion(row, request, read_row, calc, report, isochores, values, modern,
                             curve_point);
}

}  // namespace

const ModeInfo kMode{"co2",
                     "pure carbon dioxide",
                     "pure CO2",
                     kColumns,
                     kModels,
                     true,
                     kIsochoreValues,
                     kModelIsochoreValues,
                     kInclusionColumns,
                     layouts,
                     RCO2,
                     compute,
                     PhaseBoundary::co2};

}  // namespace modes::co2
