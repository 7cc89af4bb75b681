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
enum class Refusal { none, below_triple_point, above_critical_point, no_saturation_state };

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

/// The inclusion's isochore as every output reads it (eos/common/isochore.h), under the name
/// `model` of the fluid's equation: T in C, P in bar, density in g/cm3, double precision,
/// each point valid where it lies in the equation's range.
Isochore isochore(const Homogenization& h, Model model);

}  // namespace eos::helmholtz
