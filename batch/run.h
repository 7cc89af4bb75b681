#pragma once
// The batch run: the command line, and one mode's calculation over every row of a CSV file
// with the reports, the isochore table and the plot as outputs.

#include <cstdio>
#include <string>
#include <vector>

#include "modes/common/mode.h"
#include "plot/scene.h"

namespace batch {

/// Exit statuses of quardo-batch.
inline constexpr int kAllRowsUsed = 0;
inline constexpr int kNotRun = 1;       // the command line, the input or an output failed
inline constexpr int kRowsLeftOut = 2;  // or refused by a model asked for

/// The smallest --tstep (C): the table gives temperatures to 0.01 degree.
inline constexpr double kSmallestStep = 0.01;
/// The highest --tmax (C).
inline constexpr double kHighestTmax = 2000.0;

struct Options {
    std::string mode;
    std::string input;                  // "-": standard input
    std::string reports;                // "": none; "-": standard output
    std::string csv;                    // "": none; "-": standard output
    std::string plot;                   // "": none
    bool table_by_default = false;      // no output was named, so the table goes to standard output
    std::vector<eos::Model> models;     // the equations of state asked for; empty: the report's
    modes::ModelOptions model_options;  // the ladder of the models outside the report
    int jobs = 0;                       // threads computing the rows; 0: every core
    plot::PlotOptions plot_options;     // the plot's size and axes
    /// The host and the Monte Carlo of the modern isochores: draws 0 unless --draws was
    /// given, the standard deviations of the --sd-* options (0 without them).
    modes::Interpretation interpretation;
    bool sd_given = false;  // an --sd-* option was given
};

/// The most draws --draws allows.
inline constexpr int kMostDraws = 1000000;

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

/// Runs the batch; messages go to `err`, and a progress line too when `progress` (standard
/// error is a terminal). Every output is written under a temporary name and renamed over
/// its file only when all of them were written. Returns the exit status.
int run_batch(const Options& options, std::FILE* err, bool progress);

}  // namespace batch
