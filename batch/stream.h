#pragma once
// A batch as a stream of rows: each record of the input read as one mode's row and computed
// on the cores in parallel, and what the rows give handed on in input order while later rows
// are still being computed. A bounded number of rows is held at any time, however long the
// input.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_input.h"
#include "batch/rows.h"
#include "batch/table.h"
#include "modes/common/mode.h"
#include "plot/scene.h"

namespace batch {

/// A message about one input row: a row left out, a model asked for that refused a used
/// row, a note on a used row, or a warning on what the row's observations show; its code and
/// values, and its words on the command line, as standard error shows them after
/// "SOURCE:LINE: ".
struct RowMessage {
    std::size_t line = 0;    // the line on which the row starts
    std::size_t column = 0;  // the field the message names, counted from 1; 0: none
    std::string reason;      // the message without its column
    std::string text;        // the whole message: "column 3 (Tm): reason", "note: ..."
    bool used = false;       // the row was used, for the other models
    bool note = false;       // a remark, no fault of the row: it is not counted as refused
    /// row_left_out, needs_densimeter, model_refused, model_note or observation_warning.
    MessageCode code = MessageCode::row_left_out;
    std::string name = {};   // the header's name of the column; "" for none
    std::string value = {};  // the field's text, where the code names it
    /// The warning itself, for a warning (a note): its code and values for a front end to
    /// word in its own terms.
    std::optional<modes::Warning> warning = std::nullopt;
    /// The message with its values.
    Message message() const {
        return {.code = code,
                .line = line,
                .column = column,
                .name = name,
                .value = value,
                .other = warning ? warning->label : std::string(),
                .reason = reason};
    }
};

/// A row's message of `code` with its command line words.
RowMessage row_message(MessageCode code, std::size_t line, const RowProblem& problem,
                       bool used = false, std::string value = {});

/// Where the rows' results go: one call at a time, in input order, on whichever thread.
class RowOutput {
  public:
    virtual ~RowOutput() = default;
    /// A row left out, or a note or warning on a row; a row's warnings come before the rest
    /// of its messages.
    virtual void message(const RowMessage& message) = 0;
    /// The reports of the next rows, when the run computes them.
    virtual void reports(std::string_view text) = 0;
    /// The table lines of the next rows, when the run computes them.
    virtual void table(std::string_view text) = 0;
    /// The summary lines of the next rows, when the run computes them.
    virtual void summary(std::string_view text) = 0;
    /// A used row for the plot, when the run asks for one: its label ("line N" for a row
    /// without one), group and isochores, which the output may keep, and its position among
    /// the input's rows (from 0), by which the plot keeps its share.
    virtual void plot(plot::PlotInclusion&& inclusion, std::size_t position) = 0;
    /// The plot keeps no row whose position is not a multiple of this (a power of two that
    /// only grows): the rows elsewhere need no curves.
    virtual std::size_t plot_stride() const = 0;
    /// `done` rows handled so far, after each row.
    virtual void progress(std::size_t done) = 0;
    /// True once the results cannot be written any more: the run stops reading rows.
    virtual bool failed() const = 0;
};

/// What a run computes of each row and on how many threads.
struct RowSettings {
    const modes::ModeInfo* mode = nullptr;
    modes::Request request;  // report and values as the outputs need them
    TableShape shape;        // the columns of the table and the summary
    SummaryColumns summary_columns;
    bool table = false;
    bool summary = false;
    bool plot = false;
    int jobs = 0;  // 0: every core
};

/// How the rows went.
struct RowCounts {
    std::size_t rows = 0;  // handled: used or left out
    std::size_t used = 0;
    std::vector<std::size_t> refused;  // used rows a model asked for refused, per mode model
    bool stopped = false;              // the output failed before the input's end
    bool ended = false;  // a row needed what the run lacks (an option): the run failed there
};

/// The header of the input read as the mode's; none, with `problem` set to why, when it
/// cannot be used (no_header_row, header_unreadable, missing_column or column_twice).
std::optional<Header> read_input_header(CsvReader& input, const modes::ModeInfo& mode,
                                        Message& problem);

/// Runs the rows after the header through the mode, on `settings.jobs` threads, and hands
/// their results to `output` in input order. The results are the same whatever the number
/// of threads. A read error of the input ends the rows early (input.read_error() says it).
RowCounts run_rows(CsvReader& input, const Header& header, const RowSettings& settings,
                   RowOutput& output);

}  // namespace batch
