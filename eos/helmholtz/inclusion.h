#pragma once
// A one-component fluid inclusion with a reference equation of state: the homogenization
// state at TH and the isochore at the homogenized density.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "eos/common/isochore.h"
#include "eos/helmholtz/helmholtz.h"

namespace eos::helmholtz {

/// One isochore point: T (K), p (MPa), and whether (T, p) lies in the equation's range of
/// validity (false: extrapolated).
struct IsochorePoint {
    double T;
    double p;
    bool in_range;
};

/// The inclusion at homogenization: TH (K), Ph = p_sat(TH) (MPa), density (kg/m3) and molar
/// volume (cm3/mol) of the homogenization phase at TH, and the isochore p(rho, T).
struct Homogenization {
    double TH;
    double Ph;
    double rho;
    double V;
    Phase phase;
    std::vector<IsochorePoint> isochore;
};

/// Why an inclusion has no value.
enum class Refusal {
    none,
    below_triple_point,
    above_critical_point,
    no_saturation_state,
    above_triple_liquid_density,  // denser than the liquid at the triple point
    below_triple_vapour_density,  // thinner than the vapour at the triple point
};

struct InclusionResult {
    std::optional<Homogenization> value;
    Refusal refusal;
    std::string reason;  // one line for the user, empty when there is a value
};

/// The inclusion homogenizing at TH (K) into `phase`: the saturation state of the full
/// equation at TH and the isochore at the temperatures given (K), in their order, ending
/// before the first point whose pressure would exceed p_limit (MPa). TH below the triple
/// point or at or above the critical temperature: no value, with the reason.
InclusionResult homogenize(const Fluid& fluid, double TH, Phase phase,
                           std::span<const double> temperatures, double p_limit);

/// The inclusion of density rho (kg/m3), measured rather than derived from its TH: it
/// homogenizes where the saturated liquid (rho at or above the critical density) or the
/// saturated vapour density equals rho (saturation_at_density), into that phase, at TH with
/// Ph = p_sat(TH), and its isochore is p(rho, T) at the temperatures given (K), ending as
/// homogenize() ends it. A density above the liquid's or below the vapour's at the triple
/// point has no homogenization: no value, with the reason.
InclusionResult homogenize_at_density(const Fluid& fluid, double rho,
                                      std::span<const double> temperatures, double p_limit);

/// The isochore p(rho, T) of density rho (kg/m3) at the temperatures given (K), in their
/// order, ending before the first point whose pressure would exceed p_limit (MPa).
std::vector<IsochorePoint> isochore_points(const Fluid& fluid, double rho,
                                           std::span<const double> temperatures, double p_limit);

/// The inclusion's isochore as every output reads it (eos/common/isochore.h), under the name
/// `model` of the fluid's equation: T in C, P in bar, density in g/cm3, double precision,
/// each point valid where it lies in the equation's range.
Isochore isochore(const Homogenization& h, Model model);

}  // namespace eos::helmholtz
