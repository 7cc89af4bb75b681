/*
 * Runs a batch wholly in memory, gathering every text and message in one MemoryRun. run_in_memory
 * checks the mode, the densimeter and the header in that order, and the first that fails ends the
 * run with its words in `errors` and the status still kNotRun. Then run_rows drives the rows and
 * hands each result to MemoryOutput, which appends to that same MemoryRun. The row counts decide
 * at the end whether the texts are kept and whether a plot is built.
 */
#include "batch/in_memory.h"

#include "batch/densimeter.h"
#include "batch/run_common.h"
#include "batch/table.h"
#include "modes/registry.h"
#include "plot/svg.h"

namespace batch {
namespace {

// The rows' results appended to the texts of a MemoryRun.
class MemoryOutput final : public RowOutput {
  public:
    MemoryOutput(MemoryRun& run, std::string source, plot::PlotData* plot)
        : run_(run), source_(std::move(source)), plot_(plot) {}
    void message(const RowMessage& m) override {
        // A message is kept twice: as a printed line in `errors` and as the structure itself in
        // `messages`.
        run_.errors += row_message_line(source_, m.line, m.text);
        run_.messages.push_back(m);
    }
    void reports(std::string_view text) override { run_.reports += text; }
    void table(std::string_view text) override { run_.table += text; }
    void summary(std::string_view text) override { run_.summary += text; }
    void plot(plot::PlotInclusion&& inclusion, std::size_t position) override {
        // Without a plot the inclusion is dropped here; plot_stride() then answers 1.
        if (plot_ != nullptr) plot_->add(std::move(inclusion), position);
    }
    std::size_t plot_stride() const override { return plot_ != nullptr ? plot_->stride() : 1; }
    void progress(std::size_t) override {}
    bool failed() const override { return false; }

  private:
    MemoryRun& run_;
    std::string source_;
    plot::PlotData* plot_;
};

}  // namespace

Command parse_options(std::string_view mode, const std::vector<std::string>& args,
                      std::string_view input) {
    // "-" holds the place of the input: before every option, it is no option's value.
    std::vector<std::string> line = {std::string(mode), "-"};
    line.insert(line.end(), args.begin(), args.end());
    Command c = parse_command(line);
    // The name is set after parsing, so one that starts with a dash is never taken for an option.
    c.options.input = input;
    return c;
}

MemoryRun run_in_memory(CsvReader& input, const Options& given) {
    MemoryRun run;
    const modes::ModeInfo* mode = modes::find_mode(given.mode);
    if (mode == nullptr) {
        run.errors = unknown_mode_message(given.mode);
        return run;
    }
    // A copy, because `given` is const; the densimeter choice below is read from the copy.
    Options options = given;
    run.problems = choose_densimeter(options, nullptr);
    if (!run.problems.empty()) {
        run.errors = problem_lines(run.problems);
        return run;
    }
    if (options.densimeter_choice) run.errors = densimeter_lines(*options.densimeter_choice);
    const std::string source = source_name(options);
    const auto cannot_read = [&] {
        run.problems.push_back(read_error(source, input.read_error()));
        run.errors += problem_lines(run.problems);
    };
    Message problem{MessageCode::no_header_row};
    const std::optional<Header> header = read_input_header(input, *mode, problem);
    // A failed read is looked for before a missing header, so that it is not reported as an empty
    // table.
    if (!input.read_error().empty()) {
        cannot_read();
        return run;
    }
    if (!header) {
        run.errors += header_message(source, problem);
        // The move comes last, as header_message() still needs the problem's fields.
        run.problems.push_back(std::move(problem));
        return run;
    }
    const RowSettings settings = row_settings(*mode, options, *header);
    if (settings.table) run.table = table_header(settings.shape);
    if (settings.summary)
        run.summary = summary_header(settings.shape, settings.summary_columns, header->columns);
    std::optional<plot::PlotData> plot_data;
    if (!options.plot.empty()) plot_data.emplace(header->group != Header::kAbsent);
    // The output keeps a reference to `run` and a pointer into `plot_data`, so both must outlive
    // run_rows().
    MemoryOutput output(run, source, plot_data ? &*plot_data : nullptr);
    run.counts = run_rows(input, *header, settings, output);
    // Checked again, as the reader can also fail partway through the rows.
    if (!input.read_error().empty()) {
        cannot_read();
        return run;
    }
    run.status = rows_status(run.counts);
    if (run.status == kNotRun) {
        // As quardo-batch, which then writes no output.
        run.table.clear();
        run.summary.clear();
        run.reports.clear();
        return run;
    }
    run.errors += summary_line(*mode, run.counts);
    // As quardo-batch, a plot of every row read.
    if (plot_data && !run.counts.stopped) {
        run.scene = plot::build_scene(*mode, *plot_data, plot_options(options));
        run.svg = plot::svg_document(*run.scene);
    }
    return run;
}

MemoryRun run_in_memory(std::string_view csv, const Options& options) {
    CsvReader input(csv);
    return run_in_memory(input, options);
}

}  // namespace batch
