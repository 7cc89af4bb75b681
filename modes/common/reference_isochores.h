#pragma once
// The inclusion of a pure fluid from a reference equation of state (IAPWS-95 for water,
// Span-Wagner for CO2), which the "h2o" and "co2" modes give beside their classic equations:
// the saturation state of the full equation at the homogenization temperature, and the
// isochore at the density of the phase it homogenized into.

#include <cstddef>
#include <optional>
#include <string_view>

#include "eos/common/phase.h"
#include "eos/helmholtz/helmholtz.h"
#include "modes/common/interpretation.h"
#include "modes/common/mode.h"

namespace modes {

/// The isochores of an inclusion of `fluid` (named `substance` in reasons) that homogenized
/// at TH (C) into `phase`, or one each for the liquid and the vapour when no phase is known,
/// from the equation `model`: the point (TH, Ph = p_sat(TH)), then one at each temperature of
/// ladder_above(TH, request.options) up to the equation's pressure limit (valid where it is
/// in the equation's range, extrapolated above its temperature limit). The values are TH and
/// Ph (bar) for the columns TH_C and Ph_bar. TH below the triple point or not below the
/// critical temperature: no isochore, refused in `TH_column`.
ModelOutput reference_isochores(const eos::helmholtz::Fluid& fluid, std::string_view substance,
                                eos::Model model, double TH, std::optional<eos::Phase> phase,
                                std::size_t TH_column, const Request& request);

/// The point of the isochore of `fluid` at the density rho (kg/m3) at a temperature (C), as
/// reference_isochores gives its points: none above the equation's pressure limit.
PointAt reference_point(const eos::helmholtz::Fluid& fluid, double rho);

/// The pressures of an inclusion of `fluid` that homogenized into `phase`, for the
/// interpretation: at a temperature at or above TH the isochore's at the density of `phase`
/// at saturation (up to the equation's pressure limit, as reference_isochores gives it),
/// below TH the saturation pressure; for the host correction the fluid's pressure at a
/// volume, from (TH, Ph). Outside the model: TH below the triple point, not below the
/// critical temperature, or without a saturation state. Tm is not read.
ModernPressures reference_pressures(const eos::helmholtz::Fluid& fluid, eos::Phase phase);

/// The pressures of an inclusion of `fluid` whose density is measured, for the
/// interpretation: as reference_pressures for the phase on the density's side of the
/// critical density, from the TH where its saturated density is the one given. Outside the
/// model: a density beyond the triple point's liquid or vapour.
DensityPressures density_pressures(const eos::helmholtz::Fluid& fluid);

/// The words of a phase column of a one-component inclusion: liquid, vapour and gas, and
/// their first letters, in any case.
std::optional<eos::Phase> phase_of(const driver::Row& row, std::size_t column);

/// The isochores of the one phase given, all of them when none is.
std::vector<eos::Isochore> of_phase(std::vector<eos::Isochore> isochores,
                                    std::optional<eos::Phase> phase);

}  // namespace modes
