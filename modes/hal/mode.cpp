#include "modes/hal/mode.h"

#include "eos/common/constants.h"
#include "eos/h2o_nacl/brine_inclusion.h"
#include "eos/h2o_nacl/driesner2007.h"
#include "modes/common/interpretation.h"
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
// The words of the solid column, in the order of LastSolid.
constexpr std::string_view kSolidWords[] = {"ice", "nacl", "clat"};

Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.solid = LastSolid(row.choice(kSolid, kSolidWords));
    obs.Tm = row.number(kTm);
    check(row, refusal(obs));
    obs.TH = row.number(kTH);
    check(row, refusal(obs));
    return obs;
}

std::vector<std::string> values(const Observations& obs, const Result& r) {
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

// The pressures of a water-NaCl inclusion whose last solid to melt is `solid`, for the
// interpretation: the salinity from Tm, at and above TH the isochore at the molar volume of
// the bubble-point liquid, below TH the pressure of the liquid of that salinity on the
// V + L surface; for the host correction the liquid's volume at a pressure, from (TH, Ph).
ModernPressures brine_pressures(LastSolid solid) {
    return [solid](const ChainObservations& obs, std::span<const double> T,
                   std::span<std::optional<double>> P,
                   std::optional<double>& W) -> std::optional<HostedFluid> {
        namespace nacl = eos::h2o_nacl;
        const nacl::BrineResult r = nacl::brine_inclusion({solid, obs.Tm, obs.TH});
        if (!r.inclusion) return std::nullopt;
        const nacl::BrineInclusion& b = *r.inclusion;
        W = b.salinity.W;
        std::size_t first_above = T.size();
        std::vector<double> ladder;
        for (std::size_t i = 0; i < T.size(); ++i) {
            if (T[i] < b.TH) {
                const nacl::BrineResult below = nacl::homogenize(b.salinity, T[i]);
                if (below.inclusion) P[i] = below.inclusion->Ph;
                continue;
            }
            if (first_above == T.size()) first_above = i;
            if (T[i] > b.TH) ladder.push_back(T[i]);
        }
        interpret::FluidModel model;
        const double x = b.salinity.x;
        model.volume = [x](double TK, double Pbar) -> std::optional<double> {
            const std::optional<nacl::BrineVolume> v =
                nacl::molar_volume(TK - eos::kCelsiusToKelvin, Pbar, x, eos::Phase::liquid);
            if (!v) return std::nullopt;
            return v->V;
        };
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
// and the isochore at that molar volume.
ModelOutput modern(const Observations& obs, const Result&, eos::Model model,
                   const Request& request) {
    namespace nacl = eos::h2o_nacl;
    ModelOutput out;
    if (model != eos::Model::Driesner2007) return out;
    const nacl::BrineResult r = nacl::brine_inclusion({obs.solid, double(obs.Tm), double(obs.TH)});
    if (!r.inclusion) {
        out.refusal = driesner_refusal(r.refusal);
        return out;
    }
    const nacl::BrineInclusion& b = *r.inclusion;
    const std::vector<nacl::IsochorePoint> points =
        nacl::brine_isochore(b, ladder_above(b.TH, request.options));
    ChainObservations observed;
    observed.TH = double(obs.TH);
    observed.Tm = double(obs.Tm);
    out.isochores.push_back({nacl::isochore(b, points), {observed, brine_pressures(obs.solid)}});
    if (request.values) {
        out.values = {std::string(kSolidWords[std::size_t(obs.solid)]),
                      number_text(obs.Tm),
                      number_text(obs.TH),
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
    return compute_inclusion(row, request, read_row, calc, report, isochores, values, modern,
                             isochore_point);
}

}  // namespace

const ModeInfo kMode{"hal",
                     "water with sodium chloride",
                     "water with NaCl",
                     kColumns,
                     kModels,
                     false,
                     {},
                     {},
                     kInclusionColumns,
                     layouts,
                     RHALWAT,
                     compute,
                     PhaseBoundary::pure_water,
                     {},
                     "solid: ice, nacl or clat (clathrate), the solid that melted last"};

}  // namespace modes::hal
