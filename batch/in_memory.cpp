#include "batch/in_memory.h"

#include "batch/run_common.h"
#include "batch/table.h"
#include "modes/registry.h"

namespace batch {
namespace {

// The rows' results appended to the texts of a MemoryRun.
class MemoryOutput final : public RowOutput {
  public:
    MemoryOutput(MemoryRun& run, std::string source) : run_(run), source_(std::move(source)) {}
    void message(const RowMessage& m) override {
        run_.errors += row_message_line(source_, m.line, m.text);
        run_.messages.push_back(m);
    }
    void reports(std::string_view text) override { run_.reports += text; }
    void table(std::string_view text) override { run_.table += text; }
    void plot(plot::PlotInclusion&&) override {}
    void progress(std::size_t) override {}
    bool failed() const override { return false; }

  private:
    MemoryRun& run_;
    std::string source_;
};

}  // namespace

Command parse_options(std::string_view mode, const std::vector<std::string>& args,
                      std::string_view input) {
    // "-" holds the place of the input: before every option, it is no option's value.
    std::vector<std::string> line = {std::string(mode), "-"};
    line.insert(line.end(), args.begin(), args.end());
    Command c = parse_command(line);
    c.options.input = input;
    return c;
}

MemoryRun run_in_memory(CsvReader& input, const Options& options) {
    MemoryRun run;
    const modes::ModeInfo* mode = modes::find_mode(options.mode);
    if (mode == nullptr) {
        run.errors = unknown_mode_message(options.mode);
        return run;
    }
    const std::string source = source_name(options);
    HeaderProblem problem;
    const std::optional<Header> header = read_input_header(input, *mode, problem);
    if (!input.read_error().empty()) {
        run.errors = read_error_message(source, input.read_error());
        return run;
    }
    if (!header) {
        run.errors = header_message(source, problem);
        return run;
    }
    Options wanted = options;
    wanted.plot.clear();
    if (!wanted.csv.empty()) run.table = table_header(*mode, wanted.models);
    MemoryOutput output(run, source);
    run.counts = run_rows(input, *header, row_settings(*mode, wanted), output);
    if (!input.read_error().empty()) {
        run.errors += read_error_message(source, input.read_error());
        return run;
    }
    run.errors += summary_line(*mode, run.counts);
    run.status = rows_status(run.counts);
    return run;
}

MemoryRun run_in_memory(std::string_view csv, const Options& options) {
    CsvReader input(csv);
    return run_in_memory(input, options);
}

}  // namespace batch
