/*
 * Computes liquid and vapour isochores of a pure fluid from its Helmholtz equation, and hands out
 * functions that give pressures along them later. The equation works in K, MPa and kg/m3 while
 * callers use C and bar, so temperatures gain 273.15 on the way in and pressures a factor of 10 on
 * the way out. A homogenization temperature or a measured density is first turned into a
 * saturation state, and pressures_from then fills in pressures on both sides of it. The returned
 * functions hold the fluid by reference, so it must outlive them.
 */
#include "modes/common/reference_isochores.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "eos/common/constants.h"
#include "eos/helmholtz/inclusion.h"

namespace modes {
namespace {

using eos::kCelsiusToKelvin;

// A temperature given in kelvin as a reason shows it: in C, to the millikelvin of the
// equations' constants, without trailing zeros (0.01 C, 373.946 C).
std::string celsius_text(double TK) {
    // Rounding to three decimals removes the noise of the subtraction: 273.16 - 273.15 is not
    // exactly 0.01 in binary, but times 1000 it rounds to 10 and comes back as 0.01.
    std::string text = number_text(std::round((TK - kCelsiusToKelvin) * 1000.0) / 1000.0);
    return text + " °C";
}

std::string reason(const eos::helmholtz::Fluid& fluid, std::string_view substance,
                   const eos::helmholtz::InclusionResult& r) {
    const std::string of = " of " + std::string(substance) + ", ";
    switch (r.refusal) {
        case eos::helmholtz::Refusal::below_triple_point:
            return "TH lies below the triple point" + of + celsius_text(fluid.Tt);
        case eos::helmholtz::Refusal::above_critical_point:
            return "TH is not below the critical temperature" + of + celsius_text(fluid.Tc);
        case eos::helmholtz::Refusal::none:
        case eos::helmholtz::Refusal::no_saturation_state:
        case eos::helmholtz::Refusal::above_triple_liquid_density:
        case eos::helmholtz::Refusal::below_triple_vapour_density:
            break;
    }
    // The comma and blank that end the phrase are cut: " of water, " becomes " of water".
    return "the saturation state" + of.substr(0, of.size() - 2) + " has no value at TH";
}

// The words of a phase column, in the order: liquid ones, then vapour ones.
constexpr std::string_view kPhaseWords[] = {"liquid", "l", "vapour", "v", "gas", "g"};

}  // namespace

ModelOutput reference_isochores(const eos::helmholtz::Fluid& fluid, std::string_view substance,
                                eos::Model model, double TH, std::optional<eos::Phase> phase,
                                std::size_t TH_column, const Request& request) {
    ModelOutput out;
    const double THK = TH + kCelsiusToKelvin;
    std::vector<double> temperatures = ladder_above(TH, request.options);
    for (double& T : temperatures) T += kCelsiusToKelvin;
    for (const eos::Phase p : {eos::Phase::liquid, eos::Phase::vapour}) {
        if (phase && *phase != p) continue;
        eos::helmholtz::InclusionResult r =
            eos::helmholtz::homogenize(fluid, THK, p, temperatures, fluid.p_max);
        if (!r.value) {
            // All or nothing: when the vapour fails after the liquid succeeded, the liquid's
            // isochore goes too, so a refusal never comes with isochores.
            out.isochores.clear();
            out.refusal = ModelRefusal{model, TH_column, reason(fluid, substance, r)};
            return out;
        }
        eos::helmholtz::Homogenization& h = *r.value;
        // The first point is the homogenization itself, at the saturation pressure.
        h.isochore.insert(h.isochore.begin(),
                          {THK, h.Ph, eos::helmholtz::in_range(fluid, THK, h.Ph)});
        ChainObservations observed;
        observed.TH = TH;
        out.isochores.push_back({eos::helmholtz::isochore(h, model),
                                 {observed, reference_pressures(fluid, p)},
                                 reference_point(fluid, h.rho)});
        // Both phases share one saturation pressure, so the first one computed supplies the
        // values: a Ph of 0.5 MPa is written as 5 bar.
        if (request.values && out.values.empty())
            out.values = {number_text(TH), number_text(10.0 * h.Ph)};
    }
    return out;
}

PointAt reference_point(const eos::helmholtz::Fluid& fluid, double rho) {
    return [&fluid, rho](double T) -> std::optional<eos::IsochorePoint> {
        const double TK[] = {T + kCelsiusToKelvin};
        const std::vector<eos::helmholtz::IsochorePoint> p =
            eos::helmholtz::isochore_points(fluid, rho, TK, fluid.p_max);
        if (p.empty()) return std::nullopt;
        return eos::IsochorePoint{T, 10.0 * p.front().p, p.front().in_range};
    };
}

namespace {

// The pressures (bar) at the temperatures T (C) of an inclusion of `fluid` that homogenized at
// THK (K) and Ph (MPa) with the density rho (kg/m3): below THK the saturation pressure, at and
// above it the isochore's (up to the equation's pressure limit, as reference_isochores gives
// it); for the host correction the fluid's pressure at a volume, from (THK, Ph).
HostedFluid pressures_from(const eos::helmholtz::Fluid& fluid, double THK, double Ph, double rho,
                           std::span<const double> T, std::span<std::optional<double>> P) {
    namespace hz = eos::helmholtz;
    // T.size() means that no temperature reaches THK.
    std::size_t first_above = T.size();
    bool beyond_limit = false;
    for (std::size_t i = 0; i < T.size(); ++i) {
        const double TK = T[i] + kCelsiusToKelvin;
        if (TK < THK) {
            const std::optional<hz::Saturation> below = hz::saturation(fluid, TK);
            if (below) P[i] = 10.0 * below->p;
            continue;
        }
        // As the isochore itself, which ends at its first pressure above the limit.
        const double p = hz::pressure(fluid, rho, TK);
        // Once a pressure exceeds the limit or is NaN, which the negated comparison also catches,
        // later entries at or above THK are left as the caller passed them, so the order of T
        // matters. With a limit of 1000 MPa, pressures of 900, 1010 and 990 give 9000 bar and two
        // entries not written.
        beyond_limit = beyond_limit || !(p <= fluid.p_max);
        if (!beyond_limit) P[i] = 10.0 * p;
        if (first_above == T.size()) first_above = i;
    }
    interpret::FluidModel model;
    // V in cm3/mol becomes kg/m3 through 1e3 * M / V: M = 18 g/mol and V = 20 give 900. The state
    // returned below uses the inverse. The pressure limit is not applied here.
    model.pressure = [&fluid](double TK, double V) -> std::optional<double> {
        return 10.0 * hz::pressure(fluid, 1e3 * fluid.M / V, TK);
    };
    return HostedFluid{std::move(model), {THK, 10.0 * Ph, 1e3 * fluid.M / rho}, first_above};
}

}  // namespace

ModernPressures reference_pressures(const eos::helmholtz::Fluid& fluid, eos::Phase phase) {
    return [&fluid, phase](const ChainObservations& obs, std::span<const double> T,
                           std::span<std::optional<double>> P,
                           std::optional<double>&) -> std::optional<HostedFluid> {
        const double THK =
            eos::helmholtz::snapped_to_triple_point(fluid, obs.TH + kCelsiusToKelvin);
        // Written as a negation so that a NaN temperature is rejected too; the triple point itself
        // passes, the critical temperature does not.
        if (!(THK >= fluid.Tt && THK < fluid.Tc)) return std::nullopt;
        const std::optional<eos::helmholtz::Saturation> s = eos::helmholtz::saturation(fluid, THK);
        if (!s) return std::nullopt;
        const double rho = phase == eos::Phase::liquid ? s->rho_liquid : s->rho_vapour;
        return pressures_from(fluid, THK, s->p, rho, T, P);
    };
}

DensityPressures density_pressures(const eos::helmholtz::Fluid& fluid) {
    return [&fluid](double rho, std::span<const double> T,
                    std::span<std::optional<double>> P) -> std::optional<HostedFluid> {
        const double rho_kg = 1e3 * rho;
        // The same density can fall on either side: 0.4 g/cm3 is 400 kg/m3, a liquid for water
        // (critical density 322) but a vapour for CO2 (about 468).
        const eos::Phase phase = rho_kg >= fluid.rhoc ? eos::Phase::liquid : eos::Phase::vapour;
        const std::optional<eos::helmholtz::Saturation> s =
            eos::helmholtz::saturation_at_density(fluid, rho_kg, phase);
        if (!s) return std::nullopt;
        return pressures_from(fluid, s->T, s->p, rho_kg, T, P);
    };
}

std::optional<eos::Phase> phase_of(const driver::Row& row, std::size_t column) {
    if (row.empty(column)) return std::nullopt;
    // The index counts in kPhaseWords, whose first two entries are the liquid words: "l" is 1 and
    // gives liquid, "gas" is 4 and gives vapour. Adding a liquid word there means moving this
    // bound.
    return row.choice(column, kPhaseWords) < 2 ? eos::Phase::liquid : eos::Phase::vapour;
}

std::vector<eos::Isochore> of_phase(std::vector<eos::Isochore> isochores,
                                    std::optional<eos::Phase> phase) {
    if (!phase) return isochores;
    std::erase_if(isochores, [&](const eos::Isochore& iso) { return iso.phase != phase; });
    return isochores;
}

}  // namespace modes
