#pragma once
// The batch run: the command line, and one mode's calculation over every row of a CSV file
// with the reports, the isochore table and the plot as outputs.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/stream.h"

namespace batch {

/// Exit statuses of quardo-batch.
inline constexpr int kAllRowsUsed = 0;
inline constexpr int kNotRun = 1;  // the command line, the input or an output failed
inline constexpr int kRowsLeftOut = 2;

struct Options {
    std::string mode;
    std::string input;              // "-": standard input
    std::string reports;            // "": none; "-": standard output
    std::string csv;                // "": none; "-": standard output
    std::string plot;               // "": none
    bool table_by_default = false;  // no output was named, so the table goes to standard output
    int jobs = 0;                   // threads computing the rows; 0: every core
};

struct Command {
    bool help = false;
    bool version = false;
    std::string error;  // a usage error, "" when the command line is sound
    Options options;
};

/// Reads the arguments after the program name.
Command parse_command(const std::vector<std::string>& args);

/// The text of --help.
std::string usage();

/// Inputs longer than this many rows get a progress line when `progress` is allowed.
inline constexpr std::size_t kProgressRows = 300;

/// What each row of a run computes for the outputs the options name, and on how many threads.
RowSettings row_settings(const modes::ModeInfo& mode, const Options& options);

/// How messages name the input: "(standard input)" for "-", else its name.
std::string source_name(const Options& options);

/// A message of standard error about a row: "SOURCE:LINE: TEXT" and a line end.
std::string row_message_line(std::string_view source, std::size_t line, std::string_view text);

/// The message of standard error for a header that cannot be used: "SOURCE:LINE: TEXT", or
/// "SOURCE: TEXT" where it names no line.
std::string header_message(std::string_view source, const HeaderProblem& problem);

/// The message of standard error for an input that cannot be read.
std::string read_error_message(std::string_view source, std::string_view reason);

/// The message of standard error for a mode that no mode has.
std::string unknown_mode_message(std::string_view mode);

/// The last line of standard error after a run: "quardo-batch: N rows, U used, L left out".
std::string summary_line(const RowCounts& counts);

/// Runs the batch; messages go to `err`, and a progress line too when `progress` (standard
/// error is a terminal). Every output is written under a temporary name and renamed over
/// its file only when all of them were written. Returns the exit status.
int run_batch(const Options& options, std::FILE* err, bool progress);

}  // namespace batch
