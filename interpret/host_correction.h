#pragma once
// Isochores corrected for the thermal expansion and compression of the host mineral.
//
// The cavity of an inclusion follows the host's own molar volume, so the fluid's molar volume
// at (T, P) is V(T, P) = Vh * Vhost(T, P) / Vhost(TH, Ph), with Vh its molar volume at
// homogenization (TH, Ph). The corrected isochore is the pressure that solves this at each T;
// at T = TH it is Ph.
//
// Which root: near the alpha-beta transition of quartz the host's compressibility diverges, the
// residual is not monotonic in P and the corrected isochore can run flat, bend back and, a
// few tenths of a kelvin below the transition, fold: there the cavity equation has three
// roots. The middle one is unstable (the host yields more than the fluid under a rise of
// pressure); the outer two are stable, the alpha-quartz branch and the beta-quartz branch.
// Each pressure is therefore bracketed, never followed by a bare Newton step: the search
// starts at a pressure given by the caller and widens in doubling steps, alternately below and
// above it; the first interval with a change of sign through a stable root (the residual
// falling with P) is solved by Brent's method. So of several roots the stable one nearest the
// start is taken, to the resolution of the widening steps. Along an isochore each start is the
// previous corrected pressure moved by the change of the uncorrected isochore, so a heated
// inclusion stays on its branch until the branch ends at the fold, then drops to the other.
//
// Along an isochore most points need no search: where the host is stiff over the whole
// interval the search could look at (no mineral with a transition near it), the residual
// falls monotonically there and has one root, so a secant iteration from the correction
// extrapolated from the previous points, with the previous point's slope, finds the same
// root in a few evaluations. Every other point, and one where the iteration does not settle
// quickly inside that interval, is searched as above.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "eos/minerals/hp2011.h"

namespace interpret {

/// The fluid as its model gives it; at least one of the two must be set. With `pressure`
/// set it is used (one evaluation per trial pressure); otherwise `volume`.
struct FluidModel {
    /// Molar volume (cm3/mol) at T (K) and P (bar); no value outside the model.
    std::function<std::optional<double>(double T, double P)> volume;
    /// Pressure (bar) at T (K) and molar volume V (cm3/mol); no value outside the model.
    std::function<std::optional<double>(double T, double V)> pressure;
    /// Optional, for a model given by its volume: the pressure (bar) at T (K) and molar volume
    /// V (cm3/mol) with the model's pressure-dependent parameters taken at P (bar), so that
    /// P = pressure_at(T, V, P) exactly where volume(T, P) = V; no value where that does not
    /// hold. The isochore's secant iteration uses it instead of solving for the volume.
    std::function<std::optional<double>(double T, double V, double P)> pressure_at = {};
};

/// The state at homogenization: TH (K), Ph (bar), the fluid's molar volume Vh (cm3/mol).
struct Homogenization {
    double TH;
    double Ph;
    double Vh;
};

/// A corrected pressure: P (bar) is what callers use; steps (residual evaluations) and
/// converged (the bracket shrank below the tolerance) are there for tests.
struct HostSolution {
    double P;
    int steps;
    bool converged;
};

/// Lowest and highest pressures (bar) the root search looks at.
inline constexpr double kMinSearchPressure = 1e-6;
inline constexpr double kMaxSearchPressure = 1e5;

/// Host-corrected pressure (bar) at T (K), the stable root nearest P_start (bar). No value
/// when the search finds no stable root between kMinSearchPressure and kMaxSearchPressure or
/// before the fluid or host model leaves its range, or when no fluid function is set.
std::optional<HostSolution> host_corrected_pressure(const FluidModel& fluid,
                                                    const Homogenization& h,
                                                    const eos::minerals::Mineral& host, double T,
                                                    double P_start);

/// Host-corrected pressures (bar) at the temperatures T (K) of an isochore whose uncorrected
/// pressures (bar) are P_uncorrected (same length; no value where the model gave none),
/// continued from point to point: the pressures of host_corrected_pressure started from the
/// previous corrected pressure moved by the change of the uncorrected one, to its tolerance.
/// No value where the uncorrected isochore has none or no root is found.
std::vector<std::optional<HostSolution>> host_corrected_isochore(
    const FluidModel& fluid, const Homogenization& h, const eos::minerals::Mineral& host,
    std::span<const double> T, std::span<const std::optional<double>> P_uncorrected);

}  // namespace interpret
