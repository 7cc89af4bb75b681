/*
 * Ties the pure-water calculation to the program's common mode interface. The table entry at the
 * end carries the mode's columns, models, dialogue and compute function. For a table row, compute
 * passes compute_inclusion the functions that read, calculate and present it.
 */
#include "modes/h2o/mode.h"

#include "eos/water/iapws95.h"
#include "modes/common/reference_isochores.h"
#include "modes/h2o/calc.h"
#include "modes/h2o/dialogue.h"
#include "modes/h2o/report.h"

namespace modes::h2o {
namespace {

constexpr ModelEntry kModels[] = {{eos::Model::Kkhm1969},
                                  {eos::Model::WaterMrk},
                                  {eos::Model::Iapws95, false, kNeedsStep | kNeedsTmax}};
constexpr IsochoreValue kIsochoreValues[] = {IsochoreValue::Density, IsochoreValue::MolarVolume};
constexpr TableColumn kInclusionColumns[] = {TableColumn::TH, TableColumn::Ph};

// TH is checked before the phase is looked at.
Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.TH = row.number(kTH);
    check(row, refusal(obs));
    obs.phase = phase_of(row, kPhase);
    return obs;
}

// Reads only TH and the label, so the phase column plays no part here.
std::vector<Warning> row_warnings(const driver::Row& row) {
    Observations obs;
    obs.TH = checked_temperature(row, kTH);
    return labelled(warnings(obs), checked_label(row));
}

// The order must match kInclusionColumns: TH, then the saturation pressure under Ph.
std::vector<std::string> values(const driver::Row&, const Observations& obs, const Result& r) {
    return {number_text(obs.TH), number_text(r.P)};
}

// IAPWS-95 (Wagner & Pruss 2002): the saturation state at TH and the isochores from there.
ModelOutput modern(const driver::Row& row, const Observations& obs, const Result&, eos::Model model,
                   const Request& request) {
    // The other two models get their curves from isochores, so they add nothing here.
    if (model != eos::Model::Iapws95) return {};
    // TH is taken from the row again because obs.TH is already rounded to float.
    return reference_isochores(eos::water::iapws95(), "water", model, row.decimal(kTH), obs.phase,
                               kTH, request);
}

std::optional<eos::IsochorePoint> curve_point(const Observations&, const Result& r,
                                              const eos::Isochore& iso, double T) {
    // Recomputes the row at T from the stored densities, so T need not be a table temperature.
    return isochore_point(r, iso, T);
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion(row, request, read_row, warnings, calc, report, isochores, values,
                             modern, curve_point);
}

}  // namespace

// Initialised by position: entries must keep the order of ModeInfo's fields.
const ModeInfo kMode{
    "h2o",
    "pure water",
    "pure water",
    kColumns,
    kModels,
    true,
    kIsochoreValues,
    kIsochoreValues,
    kInclusionColumns,
    layouts,
    RH2O,
    compute,
    PhaseBoundary::water,
    {},
    "phase: liquid or vapour (l, v, gas, g), the phase the inclusion homogenized into: its "
    "isochores alone; empty or left out: both phases",
    {},
    row_warnings};

}  // namespace modes::h2o
