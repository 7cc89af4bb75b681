#include "batch/run_common.h"

#include "driver/fields.h"

namespace batch {

RowSettings row_settings(const modes::ModeInfo& mode, const Options& options) {
    RowSettings s;
    s.mode = &mode;
    // Each row computes what the outputs show.
    s.request.report = !options.reports.empty();
    s.request.values = !options.csv.empty();
    s.request.isochores = !options.csv.empty() || !options.plot.empty();
    s.plot = !options.plot.empty();
    s.jobs = options.jobs;
    return s;
}

std::string source_name(const Options& options) {
    return options.input == "-" ? "(standard input)" : options.input;
}

std::string row_message_line(std::string_view source, std::size_t line, std::string_view text) {
    std::string m(source);
    ((m += ':') += std::to_string(line)) += ": ";
    (m += text) += '\n';
    return m;
}

std::string header_message(std::string_view source, const HeaderProblem& problem) {
    if (problem.line > 0) return row_message_line(source, problem.line, problem.text);
    return std::string(source) + ": " + problem.text + "\n";
}

std::string read_error_message(std::string_view source, std::string_view reason) {
    return "quardo-batch: cannot read " + std::string(source) + ": " + std::string(reason) + "\n";
}

std::string unknown_mode_message(std::string_view mode) {
    return "quardo-batch: unknown mode " + driver::quoted_value(mode) + "\n";
}

std::string summary_line(const RowCounts& counts) {
    return "quardo-batch: " + std::to_string(counts.rows) +
           (counts.rows == 1 ? " row, " : " rows, ") + std::to_string(counts.used) + " used, " +
           std::to_string(counts.rows - counts.used) + " left out\n";
}

int rows_status(const RowCounts& counts) {
    return counts.used == counts.rows ? kAllRowsUsed : kRowsLeftOut;
}

}  // namespace batch
