#pragma once
// The Raman isochore of a "co2" row: the density that the splitting of its Fermi diad gives
// through the run's densimeter, the inclusion of that density by Span & Wagner (1996),
// homogenizing where its saturated liquid or vapour density is the one measured, and its
// isochore from there; with TH too, whether the two densities agree.

#include <optional>

#include "driver/fields.h"
#include "modes/co2/calc.h"
#include "modes/common/mode.h"

namespace modes::co2 {

/// The Raman splitting of a row (cm-1) in double precision; none when the field is empty.
/// Refuses a value that is not a decimal number.
std::optional<double> raman_delta(const driver::Row& row);

/// The message of a row with a splitting in a run without a densimeter.
std::string densimeter_needed(const driver::Row& row);

/// The Raman isochore of the splitting `delta` (cm-1) with the densimeter of the request:
/// one Span-Wagner isochore marked DensitySource::Raman at the measured density, its first
/// point at TH and Ph, then at every multiple of the request's step above TH up to its tmax
/// or the equation's pressure limit; every point not valid, with a note, where delta lies
/// outside the densimeter's range. The values are TH, Ph (bar) and delta for the columns
/// TH_C, Ph_bar and raman_delta. A density beyond the triple point's liquid or vapour has no
/// homogenization: no isochore, refused in column raman_delta.
ModelOutput raman_isochores(const driver::Row& row, double delta, const Request& request,
                            std::vector<ModelRefusal>& notes);

/// The note, in column raman_delta, when the densimeter's density at `delta` and that of the
/// Span-Wagner saturation state at TH (of `phase`, or of the side of the critical density
/// the measured one lies on) differ by more than the densimeter's uncertainty, with that of
/// delta (`sd_delta`, cm-1) added; none when they agree or TH has no saturation state.
std::optional<ModelRefusal> density_disagreement(const driver::Row& row, double delta, float TH,
                                                 std::optional<eos::Phase> phase,
                                                 const eos::co2::Densimeter& densimeter,
                                                 double sd_delta);

}  // namespace modes::co2
