#pragma once
// The isochore table of a batch: one CSV line per inclusion, isochore point and equation of
// state, with the inclusion's composition and density beside it.

#include <span>
#include <string>
#include <string_view>

#include "modes/common/mode.h"

namespace batch {

/// The values per isochore on each line of a table of the given models (none: the report's):
/// the mode's, or, with a model outside the report or a densimeter (whose isochores are
/// modern), those the modern models have.
std::span<const modes::IsochoreValue> table_isochore_values(const modes::ModeInfo& mode,
                                                            std::span<const eos::Model> models,
                                                            bool densimeter = false);

/// The header line: label, T_C, model, (isochore: the phase, or "raman" for the density of
/// a Raman splitting,) P_bar, valid, the mode's values per isochore and its values per
/// inclusion (with a densimeter, those with the splitting), then what `how` asks of the
/// interpretation: P_host_bar with a host; P_p05, P_p50, P_p95, then W_p05, W_p95 where the
/// mode has a salinity, rho_p05, rho_p95 with a densimeter, and draws_out with draws. T_C is
/// the temperature to 0.01 degree, the others in full; valid is true where the point lies in
/// its model's stated range, false where the pressure is extrapolated (or below zero).
std::string table_header(const modes::ModeInfo& mode, std::span<const eos::Model> models = {},
                         const modes::Interpretation& how = {}, bool densimeter = false);

/// Appends the lines of one inclusion: its isochores' points in increasing temperature, and at
/// one temperature in the order of the report's columns, each point that has a finite value.
/// The values per inclusion are the model's own on the lines of a model outside the report;
/// the interpretation's are empty on the lines of the report's models.
void append_table_lines(std::string& out, const modes::ModeInfo& mode, std::string_view label,
                        const modes::Inclusion& inclusion, std::span<const eos::Model> models = {},
                        const modes::Interpretation& how = {}, bool densimeter = false);

/// A field as a CSV writer writes it: quoted (quotes doubled) when it holds a comma, a
/// quote, a line break or blanks at either end.
std::string csv_field(std::string_view text);

}  // namespace batch
