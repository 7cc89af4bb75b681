#pragma once
// The batch on a text held in memory, for the Python module and the web page: the same rows,
// reports, table and messages as quardo-batch gives for the same input and options, with no
// file, no signal and no terminal.
//
// A caller reads its options as quardo-batch reads its command line, so that every option
// of the program is there too:
//
//     const batch::Command c = batch::parse_options("hal", {"--csv", "-", "--model", "all"});
//     if (c.error) fail(c.message());  // quardo-batch prints "quardo-batch: ERROR (...)"
//     const batch::MemoryRun run = batch::run_in_memory(csv_text, c.options);
//     // run.table, run.reports, run.messages, run.errors, run.status

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_input.h"
#include "batch/run.h"
#include "batch/stream.h"
#include "plot/scene.h"

namespace batch {

/// What a batch gave, as quardo-batch would have written it.
struct MemoryRun {
    int status = kNotRun;              // quardo-batch's exit status
    std::string reports;               // as --reports writes it; "" when not asked for
    std::string table;                 // as --csv writes it; "" when not asked for
    std::string summary;               // as --summary writes it; "" when not asked for
    std::string svg;                   // the plot as plain SVG; "" when not asked for
    std::optional<plot::Scene> scene;  // the plot's scene, when asked for
    std::vector<RowMessage> messages;  // the rows left out and the notes, in input order
    std::string errors;                // standard error, the progress line apart
    RowCounts counts;
    /// Why the run could not start (its densimeter, its input's header) or did not end (a
    /// row that needs what the run lacks is the last of `messages`); none when it ran.
    std::vector<Message> problems;
};

/// The options of a batch in `mode` from the arguments quardo-batch takes after MODE and
/// INPUT.csv ("--model", "all", "--tstep=10", ...), read by the program's own parser: the
/// Command it gives, whose error is what the program refuses them for (none when they are
/// sound; help or version set for --help or --version). Naming an output (--csv NAME,
/// --summary NAME, --reports NAME, NAME unused; one of them may be "-") asks for it; none
/// named asks for the table alone, as in the program. `input` is the name the messages give the
/// input ("-":
/// "(standard input)").
Command parse_options(std::string_view mode, const std::vector<std::string>& args,
                      std::string_view input = "-");

/// Runs the batch of `options` on the rows of `input`: options.mode, options.jobs and the
/// options of the models as on the command line; a non-empty options.reports, options.csv or
/// options.summary asks for that output (the name itself is not used), a non-empty options.plot for
/// the plot of options.plot_options as a plain SVG document (plot::svg_document), whatever the
/// name's extension; options.input names the input in the messages ("-": "(standard input)").
MemoryRun run_in_memory(CsvReader& input, const Options& options);

/// The same for a CSV text.
MemoryRun run_in_memory(std::string_view csv, const Options& options);

}  // namespace batch
