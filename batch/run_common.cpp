/*
 * Settles what each row must compute from the options, the mode and the header, and words what
 * standard error shows before and after the rows. run_unguarded calls choose_densimeter before
 * row_settings, since the settings take their densimeter from options.densimeter_choice; run_rows
 * works from those settings, and its counts come back to rows_status and summary_line. Nothing is
 * kept between calls: choose_densimeter changes the Options it is given, and the other functions
 * only build values from their arguments.
 */
#include "batch/run_common.h"

#include <optional>

#include "batch/densimeter.h"
#include "driver/fields.h"

namespace batch {

modes::Interpretation run_interpretation(const modes::ModeInfo& mode, const Options& options,
                                         bool sd_columns) {
    // The isochores of Raman splittings are modern too.
    bool modern = has_densimeter(options);
    for (const eos::Model m : options.models) {
        // The index may lie past the end of mode.models for a model the mode lacks, so the bound
        // is tested before the entry is read; such a model does not make the run modern.
        const std::size_t k = modes::model_index(mode, m);
        modern = modern || (k < mode.models.size() && !mode.models[k].in_report);
    }
    // Without a modern model the host, draws and deviations of the options are dropped, not passed
    // on.
    if (!modern) return {};
    modes::Interpretation how = options.interpretation;
    // Zero draws stands for no number given: 500 stays 500, while 0 becomes kDefaultDraws once a
    // deviation is known and otherwise stays 0.
    if (how.draws == 0 && (options.sd_given || sd_columns)) how.draws = modes::kDefaultDraws;
    return how;
}

RowSettings row_settings(const modes::ModeInfo& mode, const Options& options,
                         const Header& header) {
    RowSettings s;
    s.mode = &mode;
    bool sd_columns = false;
    for (const std::size_t k :
         {header.TH_sd, header.Tm_sd, header.TV_sd, header.F_sd, header.THtot_sd})
        sd_columns = sd_columns || k != Header::kAbsent;
    // A splitting's deviation counts where there are splittings to draw.
    sd_columns =
        sd_columns || (has_densimeter(options) && header.raman_delta_sd != Header::kAbsent);
    s.request.interpretation = run_interpretation(mode, options, sd_columns);
    // Each row computes what the outputs show.
    s.table = !options.csv.empty();
    s.summary = !options.summary.empty();
    s.request.report = !options.reports.empty();
    // With --reports alone, values and isochores both stay false, and compute() then does not
    // leave a row out for having no pressure.
    s.request.values = s.table || s.summary;
    s.request.isochores = s.table || s.summary || !options.plot.empty();
    s.request.models = options.models;
    s.request.options = options.model_options;
    // A borrowed pointer: the shared pointer in `options` must stay alive while rows are computed.
    // It is null while the options name standards not yet fitted.
    s.request.options.densimeter = options.densimeter_choice.get();
    s.request.slope = s.summary;
    if (s.summary) s.request.at_T = options.at_T;
    // Built from the request, so the interpretation, densimeter and at_T must be set above;
    // summary_columns in turn needs the finished shape.
    s.shape = {&mode,
               options.models,
               s.request.interpretation,
               s.request.options.densimeter != nullptr,
               options.units,
               s.request.at_T};
    s.summary_columns = summary_columns(s.shape);
    s.plot = !options.plot.empty();
    // The plot draws the classic isochores through the points of their equations between
    // the table's rows, as closely as the modern ones.
    s.request.curve_points = s.plot ? plot::kMaxIsochorePoints : 0;
    s.jobs = options.jobs;
    return s;
}

std::vector<Message> choose_densimeter(Options& options, CsvReader* standards) {
    if (options.densimeter_choice || options.densimeter.empty()) return {};
    // Declared out here because `standards` may point into it until the calibration is done.
    std::optional<CsvReader> text;
    if (standards == nullptr) {
        if (!options.densimeter_standards)
            return {{.code = MessageCode::standards_not_read, .name = options.densimeter}};
        standards = &text.emplace(*options.densimeter_standards);
    }
    ChosenDensimeter chosen =
        calibration_from_standards(*standards, options.densimeter, options.densimeter_degree);
    // On failure the options are left as they were, still without a densimeter.
    if (!chosen.densimeter) return std::move(chosen.problems);
    options.densimeter_choice = chosen.densimeter;
    return {};
}

std::string problem_lines(std::span<const Message> problems) {
    std::string out;
    for (const Message& m : problems) {
        if (m.code != MessageCode::standards_row) out += "quardo-batch: ";
        (out += message_words(m, Words::command_line)) += '\n';
    }
    return out;
}

plot::PlotOptions plot_options(const Options& options) {
    plot::PlotOptions p = options.plot_options;
    p.units = options.units;
    return p;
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

std::string header_message(std::string_view source, const Message& problem) {
    const std::string words = message_words(problem, Words::command_line);
    if (problem.line > 0) return row_message_line(source, problem.line, words);
    return std::string(source) + ": " + words + "\n";
}

Message read_error(std::string_view source, std::string_view reason) {
    return {.code = MessageCode::cannot_read,
            .name = std::string(source),
            .reason = std::string(reason)};
}

std::string read_error_message(std::string_view source, std::string_view reason) {
    return "quardo-batch: " + message_words(read_error(source, reason), Words::command_line) + "\n";
}

std::string unknown_mode_message(std::string_view mode) {
    return "quardo-batch: unknown mode " + driver::quoted_value(mode) + "\n";
}

Message summary_message(const modes::ModeInfo& mode, const RowCounts& counts) {
    // A row refused by a model is used for the others, but not all that was asked was done.
    std::string refusals;
    // Both lists follow the order of mode.models, as run_rows sizes and fills the counts by
    // model_index.
    for (std::size_t k = 0; k < counts.refused.size() && k < mode.models.size(); ++k) {
        if (counts.refused[k] == 0) continue;
        // The first refusal opens with "; " and later ones with ", ", as in "; 3 refused by A, 1
        // refused by B".
        refusals += (refusals.empty() ? "; " : ", ") + std::to_string(counts.refused[k]) +
                    " refused by " + std::string(eos::model_name(mode.models[k].model));
    }
    return {.code = MessageCode::run_summary,
            .value = std::to_string(counts.rows),
            .other = std::to_string(counts.used),
            .detail = std::to_string(counts.rows - counts.used),
            .reason = refusals};
}

std::string summary_line(const modes::ModeInfo& mode, const RowCounts& counts) {
    return "quardo-batch: " + message_words(summary_message(mode, counts), Words::command_line) +
           "\n";
}

int rows_status(const RowCounts& counts) {
    // Tested first, so a run ended by a row is kNotRun whatever the other counts say.
    if (counts.ended) return kNotRun;
    bool refused = false;
    for (const std::size_t n : counts.refused) refused = refused || n > 0;
    // With 10 rows all used but one refusal the status is kRowsLeftOut; an input with a header and
    // no rows has 0 == 0 and gives kAllRowsUsed.
    return counts.used == counts.rows && !refused ? kAllRowsUsed : kRowsLeftOut;
}

}  // namespace batch
