/*
 * Turns a homogenization temperature or a measured density into the state at homogenization and
 * the isochore that leaves it. Both entry points solve for the saturation state first, since its
 * density or temperature fills the result, and then walk the requested temperatures at that one
 * fixed density. A failed solve or an input outside the two-phase range comes back as a refusal
 * with a sentence for the user. The last function converts a finished result to the output units
 * and needs no fluid.
 */
#include "eos/helmholtz/inclusion.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "eos/common/constants.h"

namespace eos::helmholtz {

namespace {

// snprintf cuts the text to 31 characters, so an absurdly large T loses its tail, unit included.
std::string kelvin_text(double T) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f K", T);
    return text;
}

// Six significant digits rather than fixed decimals keep thin vapours readable: 0.004854 stays as
// it is, where three decimals would give 0.005.
std::string density_text(double rho) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g kg/m3", rho);
    return text;
}

InclusionResult refused(Refusal why, std::string reason) {
    return {std::nullopt, why, std::move(reason)};
}

}  // namespace

std::vector<IsochorePoint> isochore_points(const Fluid& fluid, double rho,
                                           std::span<const double> temperatures, double p_limit) {
    std::vector<IsochorePoint> points;
    points.reserve(temperatures.size());
    for (const double T : temperatures) {
        const double p = pressure(fluid, rho, T);
        // Stops rather than skips: pressures of 50, 250 and 150 MPa against a limit of 200 keep
        // only the first point. The negated test also stops at a NaN pressure.
        if (!(p <= p_limit)) break;
        points.push_back({T, p, in_range(fluid, T, p)});
    }
    return points;
}

InclusionResult homogenize(const Fluid& fluid, double TH, Phase phase,
                           std::span<const double> temperatures, double p_limit) {
    const std::string name(fluid.name);
    // Snapping comes before the range checks, so they, the messages and the stored TH all use the
    // same value.
    TH = snapped_to_triple_point(fluid, TH);
    if (!(TH >= fluid.Tt)) {
        return refused(Refusal::below_triple_point, "TH " + kelvin_text(TH) +
                                                        " lies below the triple point of " + name +
                                                        " (" + kelvin_text(fluid.Tt) + ")");
    }
    if (!(TH < fluid.Tc)) {
        return refused(Refusal::above_critical_point,
                       "TH " + kelvin_text(TH) + " is not below the critical temperature of " +
                           name + " (" + kelvin_text(fluid.Tc) +
                           "): no liquid-vapour homogenization");
    }
    const std::optional<Saturation> s = saturation(fluid, TH);
    if (!s) {
        return refused(Refusal::no_saturation_state,
                       "no saturation state of " + name + " at TH " + kelvin_text(TH));
    }
    Homogenization h{};
    h.TH = TH;
    h.Ph = s->p;
    h.phase = phase;
    h.rho = phase == Phase::liquid ? s->rho_liquid : s->rho_vapour;
    // With M in g/mol and rho in kg/m3 the factor gives cm3/mol: 44 / 800 * 1e3 = 55.
    h.V = 1e3 * fluid.M / h.rho;
    h.isochore = isochore_points(fluid, h.rho, temperatures, p_limit);
    return {std::move(h), Refusal::none, {}};
}

InclusionResult homogenize_at_density(const Fluid& fluid, double rho,
                                      std::span<const double> temperatures, double p_limit) {
    const std::string name(fluid.name);
    // The critical density itself counts as liquid, which saturation_at_density() accepts.
    const Phase phase = rho >= fluid.rhoc ? Phase::liquid : Phase::vapour;
    const std::optional<Saturation> s = saturation_at_density(fluid, rho, phase);
    if (!s) {
        // Solved only after a failure, to tell a density beyond the triple point from a solver
        // that found no state.
        const std::optional<Saturation> triple = saturation(fluid, fluid.Tt);
        if (triple && phase == Phase::liquid && rho > triple->rho_liquid) {
            return refused(Refusal::above_triple_liquid_density,
                           "the density " + density_text(rho) +
                               " lies above that of the liquid at the triple point of " + name +
                               " (" + density_text(triple->rho_liquid) + ")");
        }
        // Negated so that a NaN density, classed as vapour above, is refused here too.
        if (triple && phase == Phase::vapour && !(rho >= triple->rho_vapour)) {
            return refused(Refusal::below_triple_vapour_density,
                           "the density " + density_text(rho) +
                               " lies below that of the vapour at the triple point of " + name +
                               " (" + density_text(triple->rho_vapour) + ")");
        }
        return refused(Refusal::no_saturation_state,
                       "no saturation state of " + name + " at the density " + density_text(rho));
    }
    Homogenization h{};
    h.TH = s->T;
    h.Ph = s->p;
    h.phase = phase;
    // The given density is kept, not the solver's, which near Tc may match it only approximately.
    h.rho = rho;
    h.V = 1e3 * fluid.M / rho;
    h.isochore = isochore_points(fluid, rho, temperatures, p_limit);
    return {std::move(h), Refusal::none, {}};
}

// Converts, for example, 800 kg/m3 to 0.8 g/cm3 and 25 MPa to 250 bar; extrapolated points stay,
// carrying their flag.
Isochore isochore(const Homogenization& h, Model model) {
    Isochore iso{model,
                 h.phase,
                 Precision::Double,
                 {},
                 1e-3 * h.rho,
                 h.V,
                 StatePoint{h.TH - kCelsiusToKelvin, 10.0 * h.Ph}};
    iso.points.reserve(h.isochore.size());
    for (const IsochorePoint& p : h.isochore)
        iso.points.push_back({p.T - kCelsiusToKelvin, 10.0 * p.p, p.in_range});
    return iso;
}

}  // namespace eos::helmholtz
