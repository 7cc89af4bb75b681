#pragma once
// What quardo-batch and the batch in memory share of a run, so that both give the same: what
// each row computes for the outputs asked for, the exit status, and the texts of the
// messages on standard error.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_input.h"
#include "batch/run.h"
#include "batch/stream.h"
#include "modes/common/mode.h"

namespace batch {

/// The interpretation of a run's rows: the options', with the default number of draws
/// (modes::kDefaultDraws) when no --draws was given but a standard deviation was, by option
/// or by a column of the input (`sd_columns`); only where a modern model is asked for.
modes::Interpretation run_interpretation(const modes::ModeInfo& mode, const Options& options,
                                         bool sd_columns);

/// What each row of a run computes for the outputs the options name, with the interpretation
/// of its modern isochores, and on how many threads.
RowSettings row_settings(const modes::ModeInfo& mode, const Options& options, const Header& header);

/// Chooses the densimeter of options that name a file of standards: the calibration fitted
/// to `standards` (the file read), or to options.densimeter_standards when `standards` is
/// null. Returns nothing when the densimeter is chosen (or none is asked for), otherwise
/// the messages that say why not, the fault last.
std::vector<Message> choose_densimeter(Options& options, CsvReader* standards);

/// Messages that stop a run as standard error shows them, each on its line: a message
/// about a line of a file as it is ("NAME:LINE: ..."), any other after "quardo-batch: ".
std::string problem_lines(std::span<const Message> problems);

/// The options of the plot, its axes in the options' units.
plot::PlotOptions plot_options(const Options& options);

/// How messages name the input: "(standard input)" for "-", else its name.
std::string source_name(const Options& options);

/// A message of standard error about a row: "SOURCE:LINE: TEXT" and a line end.
std::string row_message_line(std::string_view source, std::size_t line, std::string_view text);

/// The message of standard error for a header that cannot be used: "SOURCE:LINE: TEXT", or
/// "SOURCE: TEXT" where it names no line.
std::string header_message(std::string_view source, const Message& problem);

/// The message of an input that cannot be read, named `source`.
Message read_error(std::string_view source, std::string_view reason);

/// The message of standard error for an input that cannot be read.
std::string read_error_message(std::string_view source, std::string_view reason);

/// The message of standard error for a mode that no mode has.
std::string unknown_mode_message(std::string_view mode);

/// How the rows of a run went (run_summary): how many, used and left out, and
/// "; K refused by MODEL" for the models asked for that refused rows.
Message summary_message(const modes::ModeInfo& mode, const RowCounts& counts);

/// The last line of standard error after a run: "quardo-batch: N rows, U used, L left out",
/// then "; K refused by MODEL" for the models asked for that refused rows.
std::string summary_line(const modes::ModeInfo& mode, const RowCounts& counts);

/// The exit status of a run whose rows went as counted: kAllRowsUsed, or kRowsLeftOut when
/// a row was left out or refused by a model asked for; kNotRun when a row ended the run.
int rows_status(const RowCounts& counts);

}  // namespace batch
