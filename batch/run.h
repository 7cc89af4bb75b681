#pragma once
// The batch run: the command line, and one mode's calculation over every row of a CSV file
// with the reports, the isochore table and the plot as outputs.

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/option_table.h"
#include "eos/co2/densimeter.h"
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
    std::string summary;                // "": none; "-": standard output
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
    /// --densimeter: a preset's name or the file of a calibration's standards; "" for none.
    std::string densimeter;
    int densimeter_degree = 2;  // --densimeter-degree, of a calibration
    /// The densimeter itself once it is known: a preset from the command line, or the
    /// calibration a front end fitted; empty while `densimeter` names a file still to read.
    std::shared_ptr<const eos::co2::Densimeter> densimeter_choice;
    /// The standards as a CSV text, read instead of the file `densimeter` names (the page's
    /// pasted standards, which may be empty); none where the file is to be read.
    std::optional<std::string> densimeter_standards;
    /// --at-t: the temperature (C) of the summary's pressure on each isochore; none: no such
    /// column.
    std::optional<double> at_T;
    /// The units of the pressures and temperatures of the table, the summary and the plot.
    modes::Units units;
};

/// The most draws --draws allows.
inline constexpr int kMostDraws = 1000000;

struct Command {
    bool help = false;
    bool version = false;
    std::optional<UsageError> error;  // what is wrong with the command line; none when sound
    Options options;
    /// The error's message in the words of the command line; "" when there is none.
    std::string message() const;
};

/// Reads the arguments after the program name.
Command parse_command(const std::vector<std::string>& args);

/// The text of --help.
std::string usage();

/// Every option of quardo-batch, in the order of its synopsis.
std::span<const OptionInfo* const> batch_options();

/// The groups of the options of quardo-batch, in the order of its usage.
std::span<const OptionGroup> batch_option_groups();

/// Why an option of quardo-batch does nothing with the other options as they are, as the
/// reading of a command line that gives it refuses it: an option of the Raman splittings in
/// a mode without them, a densimeter's degree without standards, --sd-delta without a
/// densimeter, the host and the uncertainty without a modern model, --at-t without a
/// summary. None where it applies.
std::optional<UsageError> inapplicable(const OptionInfo& option, const Options& options);

/// The same for every option of quardo-batch, in the order of its synopsis, with the
/// options of `args` (as after MODE and INPUT.csv): every value that can be read, whatever
/// the others.
std::vector<std::optional<UsageError>> inapplicable_options(std::string_view mode,
                                                            const std::vector<std::string>& args);

/// Inputs longer than this many rows get a progress line when `progress` is allowed.
inline constexpr std::size_t kProgressRows = 300;

/// True when the options ask for a densimeter, chosen or still to be read.
inline bool has_densimeter(const Options& options) {
    return options.densimeter_choice != nullptr || !options.densimeter.empty();
}

/// Runs the batch; messages go to `err`, and a progress line too when `progress` (standard
/// error is a terminal). Every output is written under a temporary name and renamed over
/// its file only when all of them were written. Returns the exit status.
int run_batch(const Options& options, std::FILE* err, bool progress);

}  // namespace batch
