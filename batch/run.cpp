#include "batch/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <string_view>

#include "batch/csv_input.h"
#include "batch/densimeter.h"
#include "batch/files.h"
#include "batch/plot.h"
#include "batch/progress.h"
#include "batch/rows.h"
#include "batch/run_common.h"
#include "batch/stream.h"
#include "batch/table.h"
#include "driver/fields.h"
#include "driver/safe_file.h"
#include "modes/registry.h"

namespace batch {
namespace {

// False, with a message, when an output is the input or another output: the same regular
// file after every symbolic link, or the same name of a file still to be made. Devices,
// pipes and terminals may be shared, as nothing on them is replaced.
bool outputs_are_distinct(const Options& options, std::FILE* err) {
    std::vector<NamedFile> files;
    files.push_back(options.input == "-"
                        ? named_stream("the input - (standard input)", STDIN_FILENO)
                        : named_path("the input " + options.input, options.input));
    if (!options.densimeter_choice && !options.densimeter.empty())
        files.push_back(
            named_path("the densimeter's standards " + options.densimeter, options.densimeter));
    const struct {
        const char* option;
        const std::string* name;
    } outputs[] = {{"--reports", &options.reports},
                   {"--csv", &options.csv},
                   {"--summary", &options.summary},
                   {"--plot", &options.plot}};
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

// Messages on standard error, clearing the progress line first when one is shown. The
// progress line names the row, the rows per second so far and, when the count of rows is
// known, the time left.
class Messages {
  public:
    Messages(std::FILE* err, std::string source, bool progress, std::optional<std::size_t> total)
        : err_(err),
          source_(std::move(source)),
          line_(err, "quardo-batch: row ", "rows", progress, total, kProgressRows) {}

    void row(std::size_t line, std::string_view text) {
        clear();
        const std::string m = row_message_line(source_, line, text);
        std::fwrite(m.data(), 1, m.size(), err_);
    }
    void progress(std::size_t done) { line_.update(done); }
    void clear() { line_.clear(); }

  private:
    std::FILE* err_;
    std::string source_;
    ProgressLine line_;
};

// The rows' results into the output files, the messages onto standard error.
class FileOutput final : public RowOutput {
  public:
    FileOutput(Messages& messages, Output& reports, Output& table, Output& summary,
               plot::PlotData* plot)
        : messages_(messages), reports_(reports), table_(table), summary_(summary), plot_(plot) {}
    void message(const RowMessage& m) override { messages_.row(m.line, m.text); }
    void reports(std::string_view text) override { reports_.write(text); }
    void table(std::string_view text) override { table_.write(text); }
    void summary(std::string_view text) override { summary_.write(text); }
    void plot(plot::PlotInclusion&& inclusion, std::size_t position) override {
        if (plot_ != nullptr) plot_->add(std::move(inclusion), position);
    }
    std::size_t plot_stride() const override { return plot_ != nullptr ? plot_->stride() : 1; }
    void progress(std::size_t done) override { messages_.progress(done); }
    bool failed() const override {
        return reports_.failed() || table_.failed() || summary_.failed();
    }

  private:
    Messages& messages_;
    Output& reports_;
    Output& table_;
    Output& summary_;
    plot::PlotData* plot_;
};

int run_unguarded(const Options& given, std::FILE* err, bool progress) {
    Options options = given;
    const modes::ModeInfo* mode = modes::find_mode(options.mode);
    if (mode == nullptr) {
        std::fputs(unknown_mode_message(options.mode).c_str(), err);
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
    const std::string source = source_name(options);
    // The densimeter before the input: a calibration whose standards cannot be used stops the
    // run before any work.
    if (!options.densimeter_choice && !options.densimeter.empty()) {
        const InputFile standards(options.densimeter);
        if (standards.get() == nullptr) {
            const Message why{.code = MessageCode::cannot_read_standards,
                              .name = options.densimeter,
                              .reason = std::strerror(errno)};
            std::fputs(problem_lines({&why, 1}).c_str(), err);
            return kNotRun;
        }
        CsvReader reader(standards.get());
        const std::vector<Message> why = choose_densimeter(options, &reader);
        if (!why.empty()) {
            std::fputs(problem_lines(why).c_str(), err);
            return kNotRun;
        }
    }
    if (options.densimeter_choice)
        std::fputs(densimeter_lines(*options.densimeter_choice).c_str(), err);

    const InputFile file(options.input);
    if (file.get() == nullptr) {
        std::fputs(read_error_message(source, std::strerror(errno)).c_str(), err);
        return kNotRun;
    }
    const auto cannot_read = [&](const CsvReader& input) {
        std::fputs(read_error_message(source, input.read_error()).c_str(), err);
    };
    // The count of rows for the progress line, where the input is a file that can be read
    // twice.
    const std::optional<std::size_t> total = progress ? rows_in_file(file.get()) : std::nullopt;
    CsvReader input(file.get());
    Message header_problem{MessageCode::no_header_row};
    const std::optional<Header> header = read_input_header(input, *mode, header_problem);
    if (!input.read_error().empty()) {
        cannot_read(input);
        return kNotRun;
    }
    if (!header) {
        std::fputs(header_message(source, header_problem).c_str(), err);
        return kNotRun;
    }

    // Every output is made before the first row is computed, so a name that cannot be
    // written stops the run before any work; until the end each is a temporary file.
    Output reports, table, summary, plot;
    Output* const outputs[] = {&reports, &table, &summary, &plot};
    const std::string* const names[] = {&options.reports, &options.csv, &options.summary,
                                        &options.plot};
    for (std::size_t k = 0; k < std::size(outputs); ++k) {
        if (names[k]->empty()) continue;
        const std::string why = outputs[k]->open(*names[k]);
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot write %s: %s\n", names[k]->c_str(),
                         why.c_str());
            return kNotRun;
        }
    }

    Messages messages(err, source, progress, total);
    const RowSettings settings = row_settings(*mode, options, *header);
    if (table.is_open()) table.write(table_header(settings.shape));
    if (summary.is_open())
        summary.write(summary_header(settings.shape, settings.summary_columns, header->columns));
    // The plot keeps an even share of the inclusions, however many rows there are.
    std::optional<plot::PlotData> plot_data;
    if (plot.is_open()) plot_data.emplace(header->group != Header::kAbsent);
    FileOutput output(messages, reports, table, summary, plot_data ? &*plot_data : nullptr);
    const RowCounts counts = run_rows(input, *header, settings, output);
    messages.clear();

    int status = rows_status(counts);
    if (!input.read_error().empty()) {
        cannot_read(input);
        status = kNotRun;
    }
    if (plot_data && !counts.stopped && status != kNotRun) {
        const plot::Scene scene = plot::build_scene(*mode, *plot_data, plot_options(options));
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
    // A signal from here on waits until every output is renamed: a run changes all of its
    // files or none.
    driver::TerminationHold hold;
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
            hold.renamed();
        }
    }
    hold.release();
    if (status == kNotRun) {
        if (counts.ended && !mode->densimeter_columns.empty())
            std::fprintf(err,
                         "quardo-batch: --densimeter NAME or --densimeter FILE gives the "
                         "densimeter (quardo-batch --help)\n");
        if (renamed == 0) std::fprintf(err, "quardo-batch: no output file was changed\n");
        return status;
    }
    std::fputs(summary_line(*mode, counts).c_str(), err);
    return status;
}

}  // namespace

int run_batch(const Options& options, std::FILE* err, bool progress) {
    try {
        return run_unguarded(options, err, progress);
    } catch (const std::bad_alloc&) {
        // The outputs' temporaries went with the run.
        std::fputs("quardo-batch: out of memory; no output file was changed\n", err);
        return kNotRun;
    }
}

}  // namespace batch
