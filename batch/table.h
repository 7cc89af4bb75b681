#pragma once
// The isochore table of a batch: one CSV line per inclusion, isochore row and equation of
// state, with the inclusion's composition and density beside it.

#include <string>
#include <string_view>

#include "batch/mode.h"

namespace batch {

/// The header line: label, T_C, model, (isochore,) P_bar and the mode's own columns. T_C is
/// the row temperature to 0.01 degree, the others are written in full.
std::string table_header(const ModeInfo& mode);

/// Appends the lines of one inclusion: for each isochore row, in the order of the report's
/// columns, every equation of state that has a finite value there.
void append_table_lines(std::string& out, const ModeInfo& mode, std::string_view label,
                        const Inclusion& inclusion);

/// A field as a CSV writer writes it: quoted (quotes doubled) when it holds a comma, a
/// quote, a line break or blanks at either end.
std::string csv_field(std::string_view text);

}  // namespace batch
