#include "modes/hal/mode.h"

#include <limits>

#include "eos/common/constants.h"
#include "eos/h2o_nacl/bodnar1993.h"
#include "eos/h2o_nacl/brine_inclusion.h"
#include "eos/h2o_nacl/driesner2007.h"
#include "modes/common/interpretation.h"
#include "modes/common/reference_isochores.h"
#include "modes/hal/calc.h"
#include "modes/hal/dialogue.h"
#include "modes/hal/report.h"

namespace modes::hal {
namespace {

constexpr ModelEntry kModels[] = {{eos::Model::PotterBrown1977},
                                  {eos::Model::BowersHelgeson1983},
                                  {eos::Model::Driesner2007, false, kNeedsStep | kNeedsTmax}};
constexpr TableColumn kInclusionColumns[] = {
    TableColumn::solid, TableColumn::Tm,  TableColumn::TH, TableColumn::W, TableColumn::X_NaCl,
    TableColumn::m,     TableColumn::rho, TableColumn::V,  TableColumn::Ph};
// The words of the solid column as the table writes them, in the order of LastSolid.
constexpr std::string_view kSolidWords[] = {"ice", "nacl", "clat"};
// The words it reads: those, then the names of the solids they stand for.
constexpr std::string_view kSolidAnswers[] = {"ice", "nacl", "clat", "halite", "clathrate"};
static_assert(std::size(kSolidAnswers) == std::size(kSolidWords) + 2);

LastSolid solid_answer(std::size_t k) {
    return LastSolid(k < std::size(kSolidWords) ? k : k - std::size(kSolidWords) + 1);
}

Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.solid = solid_answer(row.choice(kSolid, kSolidAnswers));
    obs.Tm = row.number(kTm);
    check(row, refusal(obs));
    obs.TH = row.number(kTH);
    check(row, refusal(obs));
    obs.phase = phase_of(row, kPhase);
    return obs;
}

// The checks of a row's observations; a solid that cannot be read leaves Tm unchecked.
std::vector<Warning> row_warnings(const driver::Row& row) {
    Observations obs;
    obs.Tm = checked_temperature(row, kTm);
    obs.TH = checked_temperature(row, kTH);
    try {
        obs.solid = solid_answer(row.choice(kSolid, kSolidAnswers));
    } catch (const driver::Refused&) {
        obs.Tm = std::numeric_limits<float>::quiet_NaN();
    }
    return labelled(warnings(obs), checked_label(row));
}

std::vector<std::string> values(const driver::Row&, const Observations& obs, const Result& r) {
    const Properties& p = r.p;
    return {std::string(kSolidWords[std::size_t(obs.solid)]),
            number_text(obs.Tm),
            number_text(obs.TH),
            number_text(p.W),
            number_text(p.X),
            number_text(p.m),
            number_text(p.rho),
            number_text(p.V),
            p.Ph ? number_text(*p.Ph) : std::string()};
}

// The column whose value a refusal of the Driesner model names, and whether it is a note:
// halite dissolving last and clathrate melting are inclusions the model is not for.
ModelRefusal driesner_refusal(eos::h2o_nacl::Refusal why) {
    using eos::h2o_nacl::Refusal;
    std::size_t column = kTH;
    bool counted = true;
    switch (why) {
        case Refusal::no_clathrate_model:
            column = kSolid;
            counted = false;
            break;
        case Refusal::halite_dissolves_last:
            column = kTm;
            counted = false;
            break;
        case Refusal::melting_out_of_range:
            column = kTm;
            break;
        default:
            break;
    }
    return {eos::Model::Driesner2007, column, std::string(eos::h2o_nacl::refusal_reason(why)),
            counted};
}

// The pressures of a water-NaCl inclusion whose last solid to melt is `solid` and that
// homogenizes into `phase`, for the interpretation: the salinity from Tm, at and above TH the
// isochore at the molar volume of the bubble-point liquid or the dew-point vapour, below TH
// the pressure of that phase of that salinity on the V + L surface; for the host correction
// the volume of that phase at a pressure, from (TH, Ph).
ModernPressures brine_pressures(LastSolid solid, eos::Phase phase) {
    return [solid, phase](const ChainObservations& obs, std::span<const double> T,
                          std::span<std::optional<double>> P,
                          std::optional<double>& W) -> std::optional<HostedFluid> {
        namespace nacl = eos::h2o_nacl;
        const nacl::BrineResult r = nacl::brine_inclusion({solid, obs.Tm, obs.TH, phase});
        if (!r.inclusion) return std::nullopt;
        const nacl::BrineInclusion& b = *r.inclusion;
        W = b.salinity.W;
        std::size_t first_above = T.size();
        std::vector<double> ladder;
        for (std::size_t i = 0; i < T.size(); ++i) {
            if (T[i] < b.TH) {
                const nacl::BrineResult below = nacl::homogenize(b.salinity, T[i], phase);
                if (below.inclusion) P[i] = below.inclusion->Ph;
                continue;
            }
            if (first_above == T.size()) first_above = i;
            if (T[i] > b.TH) ladder.push_back(T[i]);
        }
        interpret::FluidModel model;
        const double x = b.salinity.x;
        model.volume = [x, phase](double TK, double Pbar) -> std::optional<double> {
            const std::optional<nacl::BrineVolume> v =
                nacl::molar_volume(TK - eos::kCelsiusToKelvin, Pbar, x, phase);
            if (!v) return std::nullopt;
            return v->V;
        };
        // The shortcut of eq. 7 read the other way holds for the liquid; a vapour is solved
        // for its volume.
        if (phase == eos::Phase::liquid)
            model.pressure_at = [x](double TK, double V, double Pbar) -> std::optional<double> {
                return nacl::liquid_pressure(TK - eos::kCelsiusToKelvin, V, x, Pbar);
            };
        HostedFluid hosted{
            std::move(model), {b.TH + eos::kCelsiusToKelvin, b.Ph, b.V}, first_above};
        if (first_above == T.size()) return hosted;
        // The isochore starts with (TH, Ph), which stands for a temperature equal to TH.
        const std::vector<nacl::IsochorePoint> points = nacl::brine_isochore(b, ladder);
        const std::size_t skip = T[first_above] > b.TH ? 1 : 0;
        for (std::size_t k = skip; k < points.size() && first_above + k - skip < T.size(); ++k)
            P[first_above + k - skip] = points[k].P;
        return hosted;
    };
}

// Driesner & Heinrich (2007) and Driesner (2007): salinity, homogenization pressure, density
// and the isochore at that molar volume, of the liquid or, for an inclusion observed to
// homogenize into the vapour, of the vapour.
ModelOutput modern(const driver::Row& row, const Observations& obs, const Result&, eos::Model model,
                   const Request& request) {
    namespace nacl = eos::h2o_nacl;
    ModelOutput out;
    if (model != eos::Model::Driesner2007) return out;
    const double Tm = row.decimal(kTm);
    const double TH = row.decimal(kTH);
    const eos::Phase phase = obs.phase.value_or(eos::Phase::liquid);
    const nacl::BrineResult r = nacl::brine_inclusion({obs.solid, Tm, TH, phase});
    if (!r.inclusion) {
        out.refusal = driesner_refusal(r.refusal);
        // Ice below the eutectic is no water-NaCl inclusion at all; the refusal says so.
        if (r.refusal == nacl::Refusal::melting_out_of_range && obs.solid == LastSolid::ice &&
            Tm < nacl::kEutecticTemperature)
            out.refusal->reason = warning_reason(
                {WarningCode::ice_below_eutectic, kTm, obs.Tm, float(nacl::kEutecticTemperature)});
        return out;
    }
    const nacl::BrineInclusion& b = *r.inclusion;
    const std::vector<nacl::IsochorePoint> points =
        nacl::brine_isochore(b, ladder_above(b.TH, request.options));
    ChainObservations observed;
    observed.TH = TH;
    observed.Tm = Tm;
    // A point elsewhere on the isochore is found as the points of its ladder are.
    PointAt at = [b](double T) {
        const double ladder[] = {T};
        return point_of(nacl::isochore(b, nacl::brine_isochore(b, ladder)), T);
    };
    out.isochores.push_back(
        {nacl::isochore(b, points), {observed, brine_pressures(obs.solid, phase)}, std::move(at)});
    if (request.values) {
        out.values = {std::string(kSolidWords[std::size_t(obs.solid)]),
                      number_text(Tm),
                      number_text(TH),
                      number_text(b.salinity.W),
                      number_text(b.salinity.x),
                      number_text(b.salinity.m),
                      number_text(b.rho),
                      number_text(b.V),
                      number_text(b.Ph)};
    }
    return out;
}

Inclusion compute(const driver::Row& row, const Request& request) {
    Inclusion inc = compute_inclusion(row, request, read_row, warnings, calc, report, isochores,
                                      values, modern, isochore_point, table_warnings);
    // The classic equations treat the liquid only: an inclusion that homogenized into the
    // vapour has none of their isochores, which each model asked for says, as a note of the
    // kind of inclusion it is not for.
    if (!request.isochores || phase_of(row, kPhase) != eos::Phase::vapour) return inc;
    std::vector<ModelRefusal> notes;
    for (const ModelEntry& m : kModels) {
        if (!m.in_report || !requested(request, m.model)) continue;
        notes.push_back(model_refusal(
            row, {m.model, kPhase, "the classic equations treat homogenization to the liquid only",
                  false}));
    }
    inc.refusals.insert(inc.refusals.begin(), notes.begin(), notes.end());
    return inc;
}

}  // namespace

const ModeInfo kMode{"hal",
                     "water with sodium chloride",
                     "water with NaCl",
                     kColumns,
                     kModels,
                     true,
                     {},
                     {},
                     kInclusionColumns,
                     layouts,
                     RHALWAT,
                     compute,
                     PhaseBoundary::pure_water,
                     {},
                     "solid: ice, nacl or halite, clat or clathrate, the solid that melted "
                     "last; phase: liquid or vapour (l, v, gas, g), the phase the inclusion "
                     "homogenized into; vapour: the Driesner isochore of the vapour and none of "
                     "the classic equations, which treat the liquid; empty or left out: the "
                     "liquid",
                     {},
                     row_warnings};

}  // namespace modes::hal
