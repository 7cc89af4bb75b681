/*
 * Computes a table row of pure CO2 by up to two routes and merges them into one Inclusion. TH
 * leads through the shared template to the report, the isochores of the report's models and those
 * of Span-Wagner; a Raman splitting leads through the densimeter to one more Span-Wagner isochore.
 * compute chooses the routes, refuses a row that has neither input, and pads the value cells so
 * that both kinds of line fit the same columns. The order of its steps matters, because the
 * padding must touch only what the TH route made.
 */
#include "modes/co2/mode.h"

#include "eos/co2/densimeter.h"
#include "eos/co2/span_wagner.h"
#include "modes/co2/calc.h"
#include "modes/co2/dialogue.h"
#include "modes/co2/raman.h"
#include "modes/co2/report.h"
#include "modes/common/reference_isochores.h"

namespace modes::co2 {
namespace {

// The first two models use the fixed ladder of the report's table. Span-Wagner has none of its
// own, so a request must supply the step and the highest temperature.
constexpr ModelEntry kModels[] = {{eos::Model::Iupac1976},
                                  {eos::Model::Co2Mrk},
                                  {eos::Model::SpanWagner1996, false, kNeedsStep | kNeedsTmax}};
constexpr IsochoreValue kIsochoreValues[] = {IsochoreValue::Density};
// The classic table has the density alone; the modern models give the molar volume too.
constexpr IsochoreValue kModelIsochoreValues[] = {IsochoreValue::Density,
                                                  IsochoreValue::MolarVolume};
constexpr TableColumn kInclusionColumns[] = {TableColumn::TH, TableColumn::Ph};
// Begins with the same two columns as kInclusionColumns, which lets compute widen a finished row
// by appending one cell.
constexpr TableColumn kDensimeterColumns[] = {TableColumn::TH, TableColumn::Ph,
                                              TableColumn::raman_delta};

Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.Th = row.number(kTH);
    check(row, refusal(obs));
    obs.phase = phase_of(row, kPhase);
    return obs;
}

std::vector<Warning> row_warnings(const driver::Row& row) {
    Observations obs;
    obs.Th = checked_temperature(row, kTH);
    return labelled(warnings(obs), checked_label(row));
}

std::vector<std::string> values(const driver::Row&, const Observations& obs, const Result& r) {
    return {number_text(obs.Th), number_text(r.s.Psat)};
}

// Span & Wagner (1996): the saturation state at TH and the isochores from there.
ModelOutput modern(const driver::Row& row, const Observations& obs, const Result&, eos::Model model,
                   const Request& request) {
    // The other two models come from isochores, so they get an empty output here.
    if (model != eos::Model::SpanWagner1996) return {};
    return reference_isochores(eos::co2::span_wagner(), "CO2", model, row.decimal(kTH), obs.phase,
                               kTH, request);
}

std::optional<eos::IsochorePoint> curve_point(const Observations&, const Result& r,
                                              const eos::Isochore& iso, double T) {
    return isochore_point(r, iso, T);
}

// A row has TH, a Raman splitting or both. The report and the isochores of the report's
// models come from TH; the splitting gives its own isochore when a table or a plot is asked
// and the run has a densimeter.
Inclusion compute(const driver::Row& row, const Request& request) {
    const bool has_TH = !row.empty(kTH);
    const std::optional<double> delta = raman_delta(row);
    const bool tabled = request.isochores || request.values;
    if (!has_TH && !delta) row.refuse(kTH, "no TH and no raman_delta: a row needs one or both");
    if (!has_TH && !tabled)
        row.refuse(kTH,
                   "no value: the report is computed from TH; raman_delta alone gives the "
                   "isochores of the table");
    const eos::co2::Densimeter* densimeter = request.options.densimeter;
    // Reached without a densimeter only matters when a table or plot is wanted: a row with TH and
    // a splitting that asks for the report alone goes through, its splitting unused.
    if (delta && tabled && densimeter == nullptr)
        throw driver::Refused{kRamanDelta, densimeter_needed(row), true};
    Inclusion inc = has_TH ? compute_inclusion(row, request, read_row, warnings, calc, report,
                                               isochores, values, modern, curve_point)
                           : Inclusion{};
    // A run without a densimeter keeps the two cells of kInclusionColumns, so it leaves before the
    // padding below.
    if (!tabled || densimeter == nullptr) return inc;
    // A disagreement is added as a note and stops neither route; both sets of isochores are still
    // given.
    if (has_TH && delta) {
        if (std::optional<ModelRefusal> note =
                density_disagreement(row, *delta, row.number(kTH), phase_of(row, kPhase),
                                     *densimeter, request.interpretation.sd_delta))
            inc.refusals.push_back(std::move(*note));
    }
    // Here the report was asked for together with a table, so its absence is noted while the table
    // goes on; a report asked for alone was refused above.
    if (!has_TH && request.report)
        inc.refusals.push_back({eos::Model::SpanWagner1996, kTH,
                                "no report: the report is computed from TH, and this row has "
                                "the Raman splitting alone",
                                false, true});
    // Each line of the table takes the splitting where it made the line's density.
    if (request.values) {
        // A row with TH goes from two cells to three. A row with the splitting alone has no cells
        // yet, so it first gets two blanks and then the third.
        if (inc.values.empty()) inc.values.resize(std::size(kInclusionColumns));
        inc.values.emplace_back();
        // These lines took their density from TH, so their raman_delta cell is blank. This must
        // precede the Raman isochore, which brings its own three cells and would otherwise get a
        // fourth.
        for (IsochoreResult& r : inc.results)
            if (!r.values.empty()) r.values.emplace_back();
    }
    // A row without a splitting leaves only now, after the padding, so that it is as wide as the
    // other rows of the run.
    if (!delta) return inc;
    std::vector<ModelRefusal> notes;
    if (request.isochores) {
        add_model_output(inc, row, raman_isochores(row, *delta, request, notes), request);
        for (IsochoreResult& r : inc.results) flag_negative_pressures(r.isochore);
    }
    // The notes are kept apart until now so that they follow whatever add_model_output has
    // recorded.
    for (ModelRefusal& note : notes) inc.refusals.push_back(std::move(note));
    return inc;
}

}  // namespace

const ModeInfo kMode{
    "co2",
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
    PhaseBoundary::co2,
    kDensimeterColumns,
    "phase: liquid or vapour (l, v, gas, g), the phase the inclusion homogenized into: its "
    "isochores alone; empty or left out: both phases; raman_delta: the splitting of the Fermi "
    "diad of a Raman spectrum, cm-1 (needs --densimeter); a row has TH, raman_delta or both",
    {},
    row_warnings};

}  // namespace modes::co2
