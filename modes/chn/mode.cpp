/*
 * Turns one table row of a CO2-water-salt inclusion into a checked result, its isochores and its
 * printed cells, and ties these steps to the dialogue in a single registry record. compute hands
 * the steps to a shared template as functions, so they meet only through Observations and Result.
 * For a computed row, read_row settles whether there is a Tm, and the later steps tell the two
 * cases apart by the branch type held in the result.
 */
#include "modes/chn/mode.h"

#include "modes/chn/calc.h"
#include "modes/chn/dialogue.h"
#include "modes/chn/report.h"
#include "modes/common/co2_water_columns.h"

namespace modes::chn {
namespace {

constexpr ModelEntry kModels[] = {
    {eos::Model::Co2WaterMrk}, {eos::Model::Greenwood}, {eos::Model::BowersHelgeson1983}};
// values must return its 13 cells in this order, since nothing but position links a cell to its
// column.
constexpr TableColumn kInclusionColumns[] = {
    TableColumn::phase, TableColumn::TH,   TableColumn::TV,     TableColumn::F, TableColumn::Tm,
    TableColumn::XH2O,  TableColumn::XCO2, TableColumn::XNaCl,  TableColumn::W, TableColumn::m,
    TableColumn::rho,   TableColumn::V,    TableColumn::rho_CO2};

Observations read_row(const driver::Row& row) {
    Observations obs;
    co2_water::read_columns(row, obs, refusal);
    obs.clathrate = !row.empty(kTm);
    // refusal is handed to read_columns before Tm is known, so it is applied again here once the
    // melting temperature is set.
    if (obs.clathrate) {
        obs.Tm = row.number(kTm);
        check(row, refusal(obs));
    }
    return obs;
}

std::vector<Warning> row_warnings(const driver::Row& row) {
    Observations obs;
    obs.TH = checked_temperature(row, kTH);
    obs.clathrate = !row.empty(kTm);
    obs.Tm = checked_temperature(row, kTm);
    return labelled(warnings(obs), checked_label(row));
}

std::vector<std::string> values(const driver::Row& row, const Observations& obs, const Result& r) {
    const std::string phase = co2_water::phase_word(obs.phase);
    // TH is read again in double precision for this density, which comes from the Span-Wagner
    // equation and not from the branch's own calculation.
    std::string rho_co2 = number_text(co2_water::span_wagner_density(row.decimal(kTH), obs.phase),
                                      eos::Precision::Double);
    // Without a clathrate the cells of Tm, XNaCl, W and m stay blank but keep their places, so the
    // later columns do not shift.
    if (const SaltFree* b = std::get_if<SaltFree>(&r.branch)) {
        return {phase,
                number_text(obs.TH),
                number_text(obs.TV),
                number_text(obs.F),
                "",
                number_text(b->comp.XH2O),
                number_text(b->comp.XCO2),
                "",
                "",
                "",
                number_text(b->comp.DB),
                number_text(b->comp.VM),
                std::move(rho_co2)};
    }
    const ClathrateComposition& c = std::get<Clathrate>(r.branch).comp;
    return {phase,
            number_text(obs.TH),
            number_text(obs.TV),
            number_text(obs.F),
            number_text(obs.Tm),
            number_text(c.XH2O),
            number_text(c.XCO2),
            number_text(c.XNACL),
            number_text(c.W),
            number_text(c.MS),
            number_text(c.DB),
            number_text(c.VM),
            std::move(rho_co2)};
}

// A row's inclusion needs a bulk density above zero.
Result checked_calc(const Observations& obs) {
    // The bulk density exists only after calc, so this check cannot join the refusals made while
    // the row is read.
    Result r = calc(obs);
    if (const SaltFree* b = std::get_if<SaltFree>(&r.branch))
        co2_water::check_bulk_density(b->comp.DB, obs.TV, false);
    else
        co2_water::check_bulk_density(std::get<Clathrate>(r.branch).comp.DB, obs.TV, true);
    return r;
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion<Observations, Result>(row, request, read_row, warnings, checked_calc,
                                                   report, isochores, values, nullptr,
                                                   isochore_point);
}

}  // namespace

const ModeInfo kMode{
    "chn",
    "carbon dioxide, water and sodium chloride",
    "CO2, water and NaCl",
    kColumns,
    kModels,
    false,
    {},
    {},
    kInclusionColumns,
    layouts,
    RZUVUDI,
    compute,
    PhaseBoundary::none,
    {},
    "phase: liquid or gas (l, g), the phase the CO2 homogenized into; Tm: the clathrate "
    "melting temperature, empty for CO2 with pure water",
    "Bowers-Helgeson-1983 for a row with a clathrate melting temperature",
    row_warnings};

}  // namespace modes::chn
