#pragma once
// The densimeter of a co2 batch with Raman splittings: a preset by its name, or a calibration
// fitted to the user's standards, a CSV of Raman splittings with the density of each
// standard (delta,rho in g/cm3) or the temperature and pressure of the gas cell it was
// measured in (delta,T_C,P_bar, the density from Span & Wagner 1996); and the lines that
// describe it on standard error.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_input.h"
#include "batch/messages.h"
#include "eos/co2/densimeter.h"

namespace batch {

/// The lowest and highest --densimeter-degree.
inline constexpr int kMinDensimeterDegree = 1;
inline constexpr int kMaxDensimeterDegree = 3;

/// A densimeter, or why there is none: the standards that cannot be used (standards_row),
/// then the fault, the last of the problems.
struct ChosenDensimeter {
    std::shared_ptr<const eos::co2::Densimeter> densimeter;
    std::vector<Message> problems;
};

/// The calibration of `degree` fitted to the standards that `input` holds, named `name` (the
/// file's name as given, for the messages and the table); every standard must be usable.
ChosenDensimeter calibration_from_standards(CsvReader& input, std::string_view name, int degree);

/// The lines of standard error that describe a densimeter, each after "quardo-batch: ": a
/// preset's source, range and the warning that it was made on another instrument; a
/// calibration's polynomial, coefficients with their standard errors, residual standard
/// deviation and range.
std::string densimeter_lines(const eos::co2::Densimeter& densimeter);

}  // namespace batch
