#include "batch/stream.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "batch/table.h"
#include "driver/fields.h"
#include "driver/parallel.h"

namespace batch {
namespace {

// Rows are handed between the steps in chunks, so the work of one chunk outweighs the
// scheduling; a few chunks per thread are in flight, which bounds the rows held.
constexpr std::size_t kChunkRows = 32;
// The factor on the thread count that limits the stream: 8 threads allow 32 chunks, or 1024 rows.
constexpr std::size_t kChunksPerJob = 4;

struct Row {
    CsvItem item;
    std::size_t position = 0;                   // among the input's rows, from 0
    std::optional<RowProblem> problem;          // the row is left out
    std::vector<modes::ModelRefusal> refusals;  // of a used row, by the models asked for
    std::vector<modes::Warning> warnings;       // what its observations show, used or not
    plot::PlotInclusion plot;                   // its label, group and isochores
};

struct Chunk {
    std::vector<Row> rows;  // the first `size` are this chunk's
    std::size_t size = 0;
    std::string reports;
    std::string table;
    std::string summary;
};

// The chunks made so far; one handed back is used again, with the room its texts had.
class ChunkPool {
  public:
    // Locked, as is give_back, because reading and writing may happen on different threads. The
    // chunk comes back with its old contents, which the caller must overwrite.
    Chunk* take() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty()) {
            all_.push_back(std::make_unique<Chunk>());
            all_.back()->rows.resize(kChunkRows);
            return all_.back().get();
        }
        Chunk* c = free_.back();
        free_.pop_back();
        return c;
    }
    void give_back(Chunk* c) {
        const std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(c);
    }

  private:
    std::mutex mutex_;
    // Owns the chunks. They are held by pointer so that their addresses stay valid when the vector
    // grows, while free_ merely points to them.
    std::vector<std::unique_ptr<Chunk>> all_;
    std::vector<Chunk*> free_;
};

// Why a row whose isochores have no pressure is left out.
constexpr std::string_view kNoPressure =
    "no isochore of the row has a pressure, so it gives no table line";

// True when some point of the inclusion's isochores has a finite pressure.
bool has_pressure(const modes::Inclusion& inc) {
    for (const modes::IsochoreResult& r : inc.results)
        for (const eos::IsochorePoint& p : r.isochore.points)
            if (p.P && std::isfinite(*p.P)) return true;
    return false;
}

// The summary lines of a row left out.
void summarize_left_out(const Header& header, const RowSettings& s, const Row& row, Chunk& chunk) {
    if (!s.summary) return;
    SummaryRow line;
    line.line = row.item.unreadable ? row.item.error.line : row.item.record.line;
    if (!row.item.unreadable) line.fields = row.item.record.fields;
    const std::string why = problem_text(*row.problem);
    line.left_out = why;
    const std::vector<SummaryWarning> warnings = summary_warnings(row.warnings);
    line.warnings = warnings;
    append_summary_lines(chunk.summary, s.shape, s.summary_columns, header.fields, line);
}

// A row's results; the curves of its isochores only where the plot, which keeps every
// `plot_stride`-th row, may keep it.
void compute(const Header& header, const RowSettings& s, char delimiter, std::size_t plot_stride,
             Row& row, Chunk& chunk) {
    row.problem.reset();
    row.refusals.clear();
    row.warnings.clear();
    row.plot = {};
    if (row.item.unreadable) {
        row.problem = RowProblem{row.item.error.column, {}, row.item.error.reason};
        summarize_left_out(header, s, row, chunk);
        return;
    }
    const Record& record = row.item.record;
    RowProblem problem;
    std::optional<modes::Request> uncurved;
    if (s.request.curve_points > 0 && row.position % plot_stride != 0) {
        uncurved = s.request;
        uncurved->curve_points = 0;
    }
    std::optional<modes::Inclusion> inc =
        read_row(*s.mode, header, record, delimiter, problem, uncurved ? *uncurved : s.request);
    if (!inc) {
        row.warnings = std::move(problem.warnings);
        row.problem = std::move(problem);
        summarize_left_out(header, s, row, chunk);
        return;
    }
    row.refusals = std::move(inc->refusals);
    row.warnings = inc->warnings;
    // A row whose isochores, asked for, hold no pressure at all would be used and give
    // nothing; unless a model asked for has said why (a refusal or a note), it is left out.
    if (s.request.isochores && row.refusals.empty() && !has_pressure(*inc)) {
        row.problem = RowProblem{0, {}, std::string(kNoPressure)};
        summarize_left_out(header, s, row, chunk);
        return;
    }
    const std::string label = row_label(header, record);
    chunk.reports += inc->report;
    if (s.table) append_table_lines(chunk.table, s.shape, record.line, label, *inc);
    if (s.summary) {
        std::vector<ModelMessage> refusals;
        for (const modes::ModelRefusal& why : row.refusals)
            refusals.push_back({why.model, refusal_message(header, why)});
        SummaryRow line;
        line.line = record.line;
        line.fields = record.fields;
        line.inclusion = &*inc;
        line.refusals = refusals;
        const std::vector<SummaryWarning> warnings = summary_warnings(row.warnings);
        line.warnings = warnings;
        append_summary_lines(chunk.summary, s.shape, s.summary_columns, header.fields, line);
    }
    if (s.plot)
        row.plot =
            plot::plot_inclusion(label.empty() ? "line " + std::to_string(record.line) : label,
                                 row_group(header, record), std::move(*inc));
}

// The message of a row left out. A row that ends the run needs what the run lacks: in a
// mode with Raman splittings, a densimeter for its splitting.
RowMessage problem_message(const modes::ModeInfo& mode, const Row& row, std::size_t line) {
    const RowProblem& p = *row.problem;
    const Record& record = row.item.record;
    if (!p.ends_run || mode.densimeter_columns.empty() || row.item.unreadable || p.column == 0 ||
        p.column > record.fields.size())
        return row_message(MessageCode::row_left_out, line, p);
    return row_message(MessageCode::needs_densimeter, line, p, false,
                       std::string(driver::trim(record.fields[p.column - 1])));
}

// A warning on what a row's observations show, as its message (a note).
RowMessage warning_row_message(const Header& header, std::size_t line, modes::Warning warning,
                               bool used) {
    RowMessage m;
    const RowProblem p = warning_problem(header, warning);
    m.line = line;
    m.column = p.column;
    m.reason = p.reason;
    m.used = used;
    m.note = true;
    m.code = MessageCode::observation_warning;
    m.name = p.name;
    m.warning = std::move(warning);
    m.text = message_words(m.message(), Words::command_line);
    return m;
}

}  // namespace

RowMessage row_message(MessageCode code, std::size_t line, const RowProblem& problem, bool used,
                       std::string value) {
    RowMessage m;
    m.line = line;
    m.column = problem.column;
    m.reason = problem.reason;
    m.used = used;
    m.note = code == MessageCode::model_note;
    m.code = code;
    m.name = problem.name;
    m.value = std::move(value);
    m.text = message_words(m.message(), Words::command_line);
    return m;
}

std::optional<Header> read_input_header(CsvReader& input, const modes::ModeInfo& mode,
                                        Message& problem) {
    // The first record is the header; one that cannot be read ends the reading there, since
    // what follows it may never end (a line of /dev/zero).
    CsvItem item;
    if (!input.next(item)) {
        problem = {.code = MessageCode::no_header_row};
        return std::nullopt;
    }
    if (item.unreadable) {
        problem = {.code = MessageCode::header_unreadable,
                   .line = item.error.line,
                   .reason = item.error.reason};
        return std::nullopt;
    }
    return read_header(mode, item.record, problem);
}

RowCounts run_rows(CsvReader& input, const Header& header, const RowSettings& settings,
                   RowOutput& output) {
    const modes::ModeInfo* s_mode = settings.mode;
    driver::Workers workers(settings.jobs);
    const char delimiter = input.delimiter();
    ChunkPool pool;
    RowCounts counts;
    counts.refused.assign(settings.mode->models.size(), 0);
    std::atomic<bool> stop{false};
    bool input_ended = false;
    std::size_t positions = 0;
    // What the plot may still keep, as the rows are written; it only grows, so a row it has
    // passed over when computed is not kept later.
    std::atomic<std::size_t> plot_stride{1};

    driver::StreamSteps<Chunk> steps;
    steps.read = [&]() -> Chunk* {
        if (input_ended || stop.load()) return nullptr;
        Chunk* chunk = pool.take();
        chunk->size = 0;
        while (chunk->size < kChunkRows && input.next(chunk->rows[chunk->size].item))
            chunk->rows[chunk->size++].position = positions++;
        if (chunk->size < kChunkRows) input_ended = true;
        if (chunk->size > 0) return chunk;
        pool.give_back(chunk);
        return nullptr;
    };
    steps.work = [&](Chunk& chunk) {
        chunk.reports.clear();
        chunk.table.clear();
        chunk.summary.clear();
        const std::size_t stride = plot_stride.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < chunk.size; ++i)
            compute(header, settings, delimiter, stride, chunk.rows[i], chunk);
    };
    steps.write = [&](Chunk& chunk) {
        if (stop.load()) {
            pool.give_back(&chunk);
            return;
        }
        for (std::size_t i = 0; i < chunk.size; ++i) {
            Row& row = chunk.rows[i];
            for (modes::Warning& w : row.warnings)
                output.message(
                    warning_row_message(header, row.item.record.line, std::move(w), !row.problem));
            if (row.problem) {
                const std::size_t line =
                    row.item.unreadable ? row.item.error.line : row.item.record.line;
                output.message(problem_message(*s_mode, row, line));
                if (row.problem->ends_run) {
                    // The rows after it are not read: the run changes nothing.
                    counts.ended = true;
                    stop.store(true);
                    output.progress(++counts.rows);
                    break;
                }
            } else {
                ++counts.used;
                for (const modes::ModelRefusal& why : row.refusals) {
                    output.message(row_message(
                        why.counted ? MessageCode::model_refused : MessageCode::model_note,
                        row.item.record.line, refusal_problem(header, why), true));
                    const std::size_t k = modes::model_index(*settings.mode, why.model);
                    if (why.counted && k < counts.refused.size()) ++counts.refused[k];
                }
                if (settings.plot) {
                    output.plot(std::move(row.plot), row.position);
                    plot_stride.store(output.plot_stride(), std::memory_order_relaxed);
                }
            }
            output.progress(++counts.rows);
        }
        if (!counts.ended) {
            output.reports(chunk.reports);
            output.table(chunk.table);
            output.summary(chunk.summary);
        }
        pool.give_back(&chunk);
        if (output.failed()) {
            counts.stopped = true;
            stop.store(true);
        }
    };
    workers.run(
        [&] { driver::ordered_stream(kChunksPerJob * std::size_t(workers.jobs()), steps); });
    return counts;
}

}  // namespace batch
