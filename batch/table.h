#pragma once
// The isochore table of a batch: one CSV line per inclusion, isochore point and equation of
// state, with the inclusion's composition and density beside it.

#include <string>
#include <string_view>

#include "modes/common/mode.h"

namespace batch {

/// The header line: label, T_C, model, (isochore,) P_bar, the mode's values per isochore and
/// its values per inclusion. T_C is the temperature to 0.01 degree, the others in full.
std::string table_header(const modes::ModeInfo& mode);

/// Appends the lines of one inclusion: its isochores' points in increasing temperature, and at
/// one temperature in the order of the report's columns, each point that has a finite value.
void append_table_lines(std::string& out, const modes::ModeInfo& mode, std::string_view label,
                        const modes::Inclusion& inclusion);

/// A field as a CSV writer writes it: quoted (quotes doubled) when it holds a comma, a
/// quote, a line break or blanks at either end.
std::string csv_field(std::string_view text);

}  // namespace batch
