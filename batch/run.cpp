#include "batch/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "batch/csv_input.h"
#include "batch/files.h"
#include "batch/plot.h"
#include "batch/rows.h"
#include "batch/table.h"
#include "driver/fields.h"
#include "driver/safe_file.h"
#include "modes/registry.h"

namespace batch {
namespace {

constexpr std::size_t kFlushAt = std::size_t(1) << 20;

// False, with a message, when an output is the input or another output: the same regular
// file after every symbolic link, or the same name of a file still to be made. Devices,
// pipes and terminals may be shared, as nothing on them is replaced.
bool outputs_are_distinct(const Options& options, std::FILE* err) {
    std::vector<NamedFile> files;
    files.push_back(options.input == "-"
                        ? named_stream("the input - (standard input)", STDIN_FILENO)
                        : named_path("the input " + options.input, options.input));
    const struct {
        const char* option;
        const std::string* name;
    } outputs[] = {
        {"--reports", &options.reports}, {"--csv", &options.csv}, {"--plot", &options.plot}};
    for (const auto& o : outputs) {
        if (o.name->empty()) continue;
        if (*o.name != "-")
            files.push_back(named_path(std::string(o.option) + " " + *o.name, *o.name));
        else if (options.table_by_default)
            files.push_back(named_stream("the table on standard output", STDOUT_FILENO));
        else
            files.push_back(
                named_stream(std::string(o.option) + " - (standard output)", STDOUT_FILENO));
    }
    const std::string same = same_files(files);
    if (same.empty()) return true;
    // The input first, then the outputs in the order of the usage text.
    std::fprintf(err, "quardo-batch: %s\n", same.c_str());
    return false;
}

// Messages on standard error, clearing the progress line first when one is shown.
class Messages {
  public:
    Messages(std::FILE* err, std::string source, bool progress, std::size_t total)
        : err_(err),
          source_(std::move(source)),
          progress_(progress),
          total_(total),
          step_(total / 200 > 0 ? total / 200 : 1) {}

    void row(std::size_t line, std::string_view text) {
        clear();
        std::fprintf(err_, "%s:%zu: %.*s\n", source_.c_str(), line, int(text.size()), text.data());
    }
    void progress(std::size_t done) {
        if (!progress_ || (done % step_ != 0 && done != total_)) return;
        std::fprintf(err_, "\rquardo-batch: row %zu of %zu", done, total_);
        std::fflush(err_);
        shown_ = true;
    }
    void clear() {
        if (!shown_) return;
        std::fputs("\r\033[K", err_);
        shown_ = false;
    }

  private:
    std::FILE* err_;
    std::string source_;
    bool progress_;
    std::size_t total_;
    std::size_t step_;
    bool shown_ = false;
};

}  // namespace

modes::Interpretation run_interpretation(const modes::ModeInfo& mode, const Options& options,
                                         bool sd_columns) {
    bool modern = false;
    for (const eos::Model m : options.models) {
        const std::size_t k = modes::model_index(mode, m);
        modern = modern || (k < mode.models.size() && !mode.models[k].in_report);
    }
    if (!modern) return {};
    modes::Interpretation how = options.interpretation;
    if (how.draws == 0 && (options.sd_given || sd_columns)) how.draws = modes::kDefaultDraws;
    return how;
}

int run_batch(const Options& options, std::FILE* err, bool progress) {
    const modes::ModeInfo* mode = modes::find_mode(options.mode);
    if (mode == nullptr) {
        std::fprintf(err, "quardo-batch: unknown mode %s\n",
                     driver::quoted_value(options.mode).c_str());
        return kNotRun;
    }
    std::optional<PlotFormat> format;
    if (!options.plot.empty()) {
        format = plot_format(options.plot);
        if (!format) {
            std::fprintf(err,
                         "quardo-batch: the plot file name must end in .svg, .png or .pdf: %s\n",
                         options.plot.c_str());
            return kNotRun;
        }
    }
    if (!outputs_are_distinct(options, err)) return kNotRun;
    const std::string source = options.input == "-" ? "(standard input)" : options.input;

    std::string reason;
    const std::optional<std::string> text = read_input(options.input, reason);
    if (!text) {
        std::fprintf(err, "quardo-batch: cannot read %s: %s\n", source.c_str(), reason.c_str());
        return kNotRun;
    }
    const CsvText csv = parse_csv(*text);
    if (csv.records.empty()) {
        std::fprintf(err, "%s: no header row: the input holds no record\n", source.c_str());
        return kNotRun;
    }
    const Record& header_record = csv.records.front();
    if (!csv.errors.empty() && csv.errors.front().line <= header_record.line) {
        std::fprintf(err, "%s:%zu: the header row cannot be read: %s\n", source.c_str(),
                     csv.errors.front().line, csv.errors.front().reason.c_str());
        return kNotRun;
    }
    std::string problem;
    const std::optional<Header> header = read_header(*mode, header_record, problem);
    if (!header) {
        std::fprintf(err, "%s:%zu: %s\n", source.c_str(), header_record.line, problem.c_str());
        return kNotRun;
    }

    // Every output is made before the first row is computed, so a name that cannot be
    // written stops the run before any work; until the end each is a temporary file.
    Output reports, table, plot;
    Output* const outputs[] = {&reports, &table, &plot};
    const std::string* const names[] = {&options.reports, &options.csv, &options.plot};
    for (std::size_t k = 0; k < std::size(outputs); ++k) {
        if (names[k]->empty()) continue;
        const std::string why = outputs[k]->open(*names[k]);
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot write %s: %s\n", names[k]->c_str(),
                         why.c_str());
            return kNotRun;
        }
    }

    const std::size_t total = csv.records.size() - 1 + csv.errors.size();
    Messages messages(err, source, progress && total > kProgressRows, total);
    const modes::Interpretation how = run_interpretation(
        *mode, options, header->TH_sd != Header::kAbsent || header->Tm_sd != Header::kAbsent);
    std::string table_text =
        table.is_open() ? table_header(*mode, options.models, how) : std::string();
    // Each row computes what the outputs show.
    modes::Request request;
    request.interpretation = how;
    request.report = reports.is_open();
    request.values = table.is_open();
    request.models = options.models;
    request.options = options.model_options;
    // Rows refused by a model asked for, per model in the mode's order.
    std::vector<std::size_t> refused(mode->models.size(), 0);
    // The plot keeps an even share of the inclusions, however many rows there are.
    plot::PlotData plot_data(header->group != Header::kAbsent);
    std::size_t done = 0, used = 0;

    std::size_t next_error = 0;
    for (std::size_t r = 1; r <= csv.records.size(); ++r) {
        // A write that failed (a closed pipe, a full disk) ends the run: nothing will be kept.
        if (reports.failed() || table.failed()) break;
        // Unreadable records in line order among the others.
        const std::size_t line = r < csv.records.size() ? csv.records[r].line : std::size_t(-1);
        while (next_error < csv.errors.size() && csv.errors[next_error].line < line) {
            const SyntaxError& e = csv.errors[next_error++];
            messages.row(e.line, "column " + std::to_string(e.column) + ": " + e.reason);
            messages.progress(++done);
        }
        if (r == csv.records.size()) break;
        const Record& record = csv.records[r];

        std::optional<modes::Inclusion> inc =
            read_row(*mode, *header, record, csv.delimiter, problem, request);
        if (!inc) {
            messages.row(record.line, problem);
            messages.progress(++done);
            continue;
        }

        ++used;
        for (const modes::ModelRefusal& why : inc->refusals) {
            messages.row(record.line, refusal_message(*header, why));
            if (why.counted) ++refused[modes::model_index(*mode, why.model)];
        }
        const std::string label = row_label(*header, record);
        reports.write(inc->report);
        if (table.is_open()) {
            append_table_lines(table_text, *mode, label, *inc, options.models, how);
            if (table_text.size() >= kFlushAt) {
                table.write(table_text);
                table_text.clear();
            }
        }
        if (plot.is_open())
            plot_data.add(
                plot::plot_inclusion(label.empty() ? "line " + std::to_string(record.line) : label,
                                     row_group(*header, record), std::move(*inc)));
        messages.progress(++done);
    }
    table.write(table_text);
    messages.clear();
    const bool all_rows = done == total;

    // A row refused by a model is used for the others, but not all that was asked was done.
    std::string refusals;
    for (std::size_t k = 0; k < refused.size(); ++k) {
        if (refused[k] == 0) continue;
        refusals += (refusals.empty() ? "; " : ", ") + std::to_string(refused[k]) + " refused by " +
                    std::string(eos::model_name(mode->models[k].model));
    }
    int status = used == total && refusals.empty() ? kAllRowsUsed : kRowsLeftOut;
    if (plot.is_open() && all_rows) {
        const plot::Scene scene = plot::build_scene(*mode, plot_data, options.plot_options);
        const std::string why = draw_plot(plot.stream(), *format, scene);
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot draw %s: %s\n", options.plot.c_str(),
                         why.c_str());
            status = kNotRun;
        }
    }
    // Every output written out first; only when all of them are whole are the files renamed.
    for (Output* o : outputs) {
        const std::string why = o->flush();
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot write %s: %s\n", output_name(o->name()).c_str(),
                         why.c_str());
            status = kNotRun;
        }
    }
    std::size_t renamed = 0;
    for (Output* o : outputs) {
        if (status == kNotRun) break;
        const std::string why = o->commit();
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot write %s: %s\n", o->name().c_str(),
                         why.c_str());
            status = kNotRun;
        } else if (!o->name().empty() && o->name() != "-") {
            ++renamed;
        }
    }
    if (status == kNotRun) {
        if (renamed == 0) std::fprintf(err, "quardo-batch: no output file was changed\n");
        return status;
    }
    std::fprintf(err, "quardo-batch: %zu %s, %zu used, %zu left out%s\n", total,
                 total == 1 ? "row" : "rows", used, total - used, refusals.c_str());
    return status;
}

}  // namespace batch
