/*
 * Computes inclusions from table rows and registers the mode. compute hands a set of callbacks to
 * compute_inclusion: read_row makes the observations, checked_calc the classic result, and modern
 * the Duan-Zhang isochore, which goes back to the row's decimal numbers. That isochore carries two
 * closures for later use, one giving the point at a single temperature and one, from
 * bulk_pressures, that solves the bulk again for the observations it is handed.
 */
#include "modes/chm/mode.h"

#include "eos/common/constants.h"
#include "eos/h2o_co2/inclusion.h"
#include "modes/chm/calc.h"
#include "modes/chm/dialogue.h"
#include "modes/chm/report.h"
#include "modes/common/co2_water_columns.h"

namespace modes::chm {
namespace {

namespace co2w = eos::h2o_co2;

// Only the Duan-Zhang entry needs a step and a maximum temperature, because its ladder is built
// from the request's options; calc takes no options for the other two.
constexpr ModelEntry kModels[] = {{eos::Model::Co2WaterMrk},
                                  {eos::Model::Greenwood},
                                  {eos::Model::DuanZhang2006, false, kNeedsStep | kNeedsTmax}};
// The order is shared with the lists built in values and in modern: nine entries, from the phase
// to the CO2 density. Adding or moving a column means changing all three together.
constexpr TableColumn kInclusionColumns[] = {
    TableColumn::phase, TableColumn::TH,  TableColumn::TV, TableColumn::F,      TableColumn::XH2O,
    TableColumn::XCO2,  TableColumn::rho, TableColumn::V,  TableColumn::rho_CO2};

Observations read_row(const driver::Row& row) {
    Observations obs;
    co2_water::read_columns(row, obs, refusal);
    // The refusal test is repeated here because the one handed to read_columns ran before TH_total
    // was set and could not judge it.
    if (!row.empty(kTHtot)) {
        obs.TH_total = row.number(kTHtot);
        check(row, refusal(obs));
    }
    return obs;
}

// Only TH is read from the row; the other observations keep their defaults when warnings looks at
// them.
std::vector<Warning> row_warnings(const driver::Row& row) {
    Observations obs;
    obs.TH = checked_temperature(row, kTH);
    return labelled(warnings(obs), checked_label(row));
}

// The last entry does not come from the result: the CO2 density is computed here from the row's
// decimal TH and the phase, and is written in double precision.
std::vector<std::string> values(const driver::Row& row, const Observations& obs, const Result& r) {
    return {co2_water::phase_word(obs.phase),
            number_text(obs.TH),
            number_text(obs.TV),
            number_text(obs.F),
            number_text(r.comp.XH2O),
            number_text(r.comp.XCO2),
            number_text(r.comp.DB),
            number_text(r.comp.VM),
            number_text(co2_water::span_wagner_density(row.decimal(kTH), obs.phase),
                        eos::Precision::Double)};
}

// The row's column of the observation a refusal of the bulk lies in.
std::size_t column_of(co2w::BulkObservation o) {
    // There is no default case, so a compiler can point out an enumerator added later; TH leaves
    // the switch and takes the final return.
    switch (o) {
        case co2w::BulkObservation::TV:
            return kTV;
        case co2w::BulkObservation::F:
            return kF;
        case co2w::BulkObservation::TH_total:
            return kTHtot;
        case co2w::BulkObservation::TH:
            break;
    }
    return kTH;
}

co2w::BulkObservations bulk_observations(const ChainObservations& o, eos::Phase phase) {
    return {o.TH, phase, o.TV, o.F, o.THtot};
}

// The pressures of an H2O-CO2 inclusion whose CO2 homogenized into `phase`, for the
// interpretation: the bulk from TH, TV and F, at and above TH_total the isochore of Duan &
// Zhang (2006) at the bulk's molar volume, below TH_total none (two fluids, whose pressure
// no model here gives); for the host correction the fluid's pressure at a volume, from
// (TH_total, Ph).
ModernPressures bulk_pressures(eos::Phase phase) {
    // Only the phase is captured. The bulk is solved on each call, since obs can differ from one
    // call to the next.
    return [phase](const ChainObservations& obs, std::span<const double> T,
                   std::span<std::optional<double>> P,
                   std::optional<double>&) -> std::optional<HostedFluid> {
        const co2w::BulkResult r = co2w::bulk_inclusion(bulk_observations(obs, phase));
        // Without a bulk, P is left untouched and no fluid is returned.
        if (!r.bulk) return std::nullopt;
        const co2w::Bulk& b = *r.bulk;
        // T.size() stands for no temperature at or above TH_total.
        std::size_t first_above = T.size();
        bool beyond_limit = false;
        // The loop relies on T rising, because a missing pressure also blanks every later entry.
        // With TH_total = 250 and T = 200, 300, 400, the first entry is skipped and first_above
        // becomes 1; if 300 gives no pressure, 400 is not evaluated and gets none either.
        for (std::size_t i = 0; i < T.size(); ++i) {
            if (T[i] < b.TH_total) continue;
            // As the isochore itself, which ends at its first pressure beyond the limit.
            const std::optional<double> p =
                beyond_limit ? std::nullopt : co2w::bulk_pressure(b, T[i]);
            beyond_limit = !p;
            P[i] = p;
            // Set by temperature alone, even when this entry has no pressure.
            if (first_above == T.size()) first_above = i;
        }
        interpret::FluidModel model;
        // Copied out because b refers into r, which ends with this call, while the model's closure
        // lives on in the returned fluid.
        const double XCO2 = b.XCO2;
        model.pressure = [XCO2](double TK, double V) {
            // The model is called with kelvins, but fluid_pressure takes degrees Celsius; the
            // starting point returned below is in kelvins too.
            return co2w::fluid_pressure(TK - eos::kCelsiusToKelvin, V, XCO2);
        };
        return HostedFluid{
            std::move(model), {b.TH_total + eos::kCelsiusToKelvin, b.Ph, b.V}, first_above};
    };
}

// Duan & Zhang (2006): the bulk from the CO2 phase at its Span-Wagner saturation density and
// IAPWS-95 water, and the isochore from the total homogenization up; the observations as the
// row writes them, in double precision.
ModelOutput modern(const driver::Row& row, const Observations& obs, const Result&, eos::Model model,
                   const Request& request) {
    ModelOutput out;
    if (model != eos::Model::DuanZhang2006) return out;
    if (!obs.TH_total) {
        out.refusal = ModelRefusal{
            model, kTHtot,
            "no TH_total, the total homogenization temperature, where the isochore of the "
            "H2O-CO2 fluid starts"};
        return out;
    }
    // The row is read again because TH_total in obs is a float, where 250.3 is held as about
    // 250.300003. Its cell is known to be filled here, since read_row sets TH_total only from a
    // filled cell.
    ChainObservations observed;
    observed.TH = row.decimal(kTH);
    observed.TV = row.decimal(kTV);
    observed.F = row.decimal(kF);
    observed.THtot = row.decimal(kTHtot);
    const co2w::BulkResult r = co2w::bulk_inclusion(bulk_observations(observed, obs.phase));
    if (!r.bulk) {
        // The refusal is tied to the column of the observation that caused it, so the message
        // points at a cell of the row.
        out.refusal = ModelRefusal{model, column_of(co2w::refused_observation(r.refusal)),
                                   std::string(co2w::bulk_refusal_reason(r.refusal))};
        return out;
    }
    const co2w::Bulk& b = *r.bulk;
    // A single temperature goes through bulk_isochore as a ladder of one, so it is computed by the
    // same routine as the tabulated isochore. The bulk is captured by copy because r ends with
    // this call.
    PointAt at = [b](double T) {
        const double ladder[] = {T};
        return point_of(co2w::bulk_isochore(b, ladder), T);
    };
    out.isochores.push_back({co2w::bulk_isochore(b, ladder_above(b.TH_total, request.options)),
                             {observed, bulk_pressures(obs.phase)},
                             std::move(at)});
    if (request.values) {
        out.values = {co2_water::phase_word(obs.phase),
                      number_text(observed.TH),
                      number_text(observed.TV),
                      number_text(observed.F),
                      number_text(b.XH2O),
                      number_text(b.XCO2),
                      number_text(b.rho),
                      number_text(b.V),
                      number_text(b.rho_CO2)};
    }
    return out;
}

std::optional<eos::IsochorePoint> curve_point(const Observations& obs, const Result& r,
                                              const eos::Isochore& iso, double T) {
    return co2_water::salt_free_point(r.comp, obs.phase, iso, T);
}

// A row's inclusion needs a bulk density above zero.
Result checked_calc(const Observations& obs) {
    // The density is known only after the calculation, so this check cannot be part of refusal,
    // which sees nothing but observations.
    Result r = calc(obs);
    co2_water::check_bulk_density(r.comp.DB, obs.TV, false);
    return r;
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion<Observations, Result>(row, request, read_row, warnings, checked_calc,
                                                   report, isochores, values, modern, curve_point);
}

}  // namespace

// The initialisers are positional: each empty pair of braces holds the place of a member this mode
// leaves empty, and dropping one would shift all that follow.
const ModeInfo kMode{"chm",
                     "carbon dioxide and water",
                     "CO2 and water",
                     kColumns,
                     kModels,
                     false,
                     {},
                     {},
                     kInclusionColumns,
                     layouts,
                     RCHMIX,
                     compute,
                     PhaseBoundary::none,
                     {},
                     "phase: liquid or gas (l, g), the phase the CO2 homogenized into; TH_total: "
                     "the total homogenization temperature, where the Duan-Zhang-2006 isochore "
                     "starts; a row without it gets none from that model",
                     {},
                     row_warnings};

}  // namespace modes::chm
