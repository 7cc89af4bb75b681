#include "batch/run.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

#include "batch/csv_input.h"
#include "batch/fields.h"
#include "batch/mode.h"
#include "batch/plot.h"
#include "batch/table.h"

namespace batch {
namespace {

constexpr std::size_t kAbsent = std::size_t(-1);
constexpr std::size_t kFlushAt = std::size_t(1) << 20;

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// An output file of the batch, or standard output for "-"; the first failure is kept.
class Output {
  public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (file_ != nullptr && file_ != stdout) std::fclose(file_);
    }

    // Opens (creates or replaces) the file; "" or the reason it cannot be written.
    std::string open(const std::string& name, const char* mode) {
        name_ = name;
        if (name == "-") {
            file_ = stdout;
            return {};
        }
        file_ = std::fopen(name.c_str(), mode);
        if (file_ == nullptr) return std::strerror(errno);
        return {};
    }
    bool is_open() const { return file_ != nullptr; }
    std::FILE* file() const { return file_; }
    const std::string& name() const { return name_; }

    void write(std::string_view text) {
        if (file_ == nullptr || error_ != 0 || text.empty()) return;
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
            error_ = errno != 0 ? errno : EIO;
    }
    // Flushes and closes; "" or the reason of the first failure.
    std::string close() {
        if (file_ == nullptr) return {};
        if (std::fflush(file_) != 0 && error_ == 0) error_ = errno;
        if (file_ != stdout && std::fclose(file_) != 0 && error_ == 0) error_ = errno;
        file_ = nullptr;
        return error_ == 0 ? std::string() : std::string(std::strerror(error_));
    }

  private:
    std::FILE* file_ = nullptr;
    std::string name_;
    int error_ = 0;
};

// The whole input text, or the reason it cannot be read.
std::optional<std::string> read_input(const std::string& name, std::string& reason) {
    std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    if (f != stdin) std::fclose(f);
    if (failed) {
        reason = std::strerror(err);
        return std::nullopt;
    }
    return text;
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

std::string column_text(std::size_t index, std::string_view name) {
    return "column " + std::to_string(index + 1) + " (" + std::string(name) + ")";
}

std::string mode_columns(const ModeInfo& mode) {
    std::string out;
    for (const InputColumn& c : mode.inputs) {
        if (!out.empty()) out += ", ";
        out += c.name;
        if (c.optional) out += " (may be left out)";
    }
    return out;
}

// Where each of the mode's input columns stands in the header.
struct Header {
    std::vector<std::size_t> index;  // per mode input: field number, or kAbsent
    std::vector<std::string> names;  // per mode input: the name as the header writes it
    std::size_t fields = 0;
};

std::optional<Header> read_header(const ModeInfo& mode, const Record& record,
                                  const std::string& source, std::FILE* err) {
    Header h;
    h.fields = record.fields.size();
    h.index.assign(mode.inputs.size(), kAbsent);
    h.names.resize(mode.inputs.size());
    for (std::size_t k = 0; k < record.fields.size(); ++k) {
        const std::string_view name = trim(record.fields[k]);
        for (std::size_t j = 0; j < mode.inputs.size(); ++j) {
            if (!same_word(name, mode.inputs[j].name)) continue;
            if (h.index[j] != kAbsent) {
                std::fprintf(err, "%s:%zu: column %zu: the header names %s a second time\n",
                             source.c_str(), record.line, k + 1, quoted(name).c_str());
                return std::nullopt;
            }
            h.index[j] = k;
            h.names[j] = std::string(name);
        }
    }
    for (std::size_t j = 0; j < mode.inputs.size(); ++j) {
        if (h.index[j] != kAbsent || mode.inputs[j].optional) continue;
        std::fprintf(err, "%s:%zu: the header has no column %s; mode %.*s reads the columns %s\n",
                     source.c_str(), record.line, quoted(mode.inputs[j].name).c_str(),
                     int(mode.code.size()), mode.code.data(), mode_columns(mode).c_str());
        return std::nullopt;
    }
    return h;
}

}  // namespace

int run_batch(const Options& options, std::FILE* err, bool progress) {
    const ModeInfo* mode = find_mode(options.mode);
    if (mode == nullptr) {
        std::fprintf(err, "quardo-batch: unknown mode %s (try --help)\n",
                     quoted(options.mode).c_str());
        return kNotRun;
    }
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
    const std::optional<Header> header = read_header(*mode, header_record, source, err);
    if (!header) return kNotRun;

    Output reports, table, plot;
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
    const struct {
        Output* out;
        const std::string* name;
        const char* mode;
    } outputs[] = {{&reports, &options.reports, "w"},
                   {&table, &options.csv, "w"},
                   {&plot, &options.plot, "wb"}};
    for (const auto& o : outputs) {
        if (o.name->empty()) continue;
        const std::string why = o.out->open(*o.name, o.mode);
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot write %s: %s\n", o.name->c_str(), why.c_str());
            return kNotRun;
        }
    }

    const std::size_t total = csv.records.size() - 1 + csv.errors.size();
    Messages messages(err, source, progress && total > kProgressRows, total);
    std::string table_text = table.is_open() ? table_header(*mode) : std::string();
    std::vector<std::string> labels;
    std::vector<Inclusion> kept;
    std::size_t done = 0, used = 0;
    std::vector<std::string_view> values(mode->inputs.size());

    std::size_t next_error = 0;
    for (std::size_t r = 1; r <= csv.records.size(); ++r) {
        // Unreadable records in line order among the others.
        const std::size_t line = r < csv.records.size() ? csv.records[r].line : std::size_t(-1);
        while (next_error < csv.errors.size() && csv.errors[next_error].line < line) {
            const SyntaxError& e = csv.errors[next_error++];
            messages.row(e.line, "column " + std::to_string(e.column) + ": " + e.reason);
            messages.progress(++done);
        }
        if (r == csv.records.size()) break;
        const Record& record = csv.records[r];

        std::string problem;
        // Fields beyond the header are allowed when empty (a spreadsheet's trailing commas);
        // a value there most often means an unquoted comma in a label.
        std::size_t beyond = header->fields;
        while (beyond < record.fields.size() && trim(record.fields[beyond]).empty()) ++beyond;
        if (beyond < record.fields.size()) {
            problem = "column " + std::to_string(beyond + 1) +
                      ": more fields than the header has (" + std::to_string(header->fields) +
                      "); a label that holds a comma must be quoted";
        }
        for (std::size_t j = 0; j < values.size() && problem.empty(); ++j) {
            const std::size_t k = header->index[j];
            if (k != kAbsent && k < record.fields.size()) {
                values[j] = record.fields[k];
            } else if (k == kAbsent || mode->inputs[j].optional) {
                values[j] = {};
            } else {
                problem = column_text(k, header->names[j]) + ": missing: the row has only " +
                          std::to_string(record.fields.size()) + " fields";
            }
        }
        std::optional<Inclusion> inc;
        if (problem.empty()) {
            try {
                inc = mode->compute(Row(values));
            } catch (const Refused& refused) {
                problem =
                    column_text(header->index[refused.column], header->names[refused.column]) +
                    ": " + refused.reason;
            } catch (const std::exception& e) {
                problem = std::string("the calculation failed: ") + e.what();
            }
        }
        if (!problem.empty()) {
            messages.row(record.line, problem);
            messages.progress(++done);
            continue;
        }

        ++used;
        const std::string_view label = values[0];
        reports.write(inc->report);
        if (table.is_open()) {
            append_table_lines(table_text, *mode, label, *inc);
            if (table_text.size() >= kFlushAt) {
                table.write(table_text);
                table_text.clear();
            }
        }
        if (plot.is_open()) {
            inc->report.clear();
            labels.push_back(label.empty() ? "line " + std::to_string(record.line)
                                           : std::string(label));
            kept.push_back(std::move(*inc));
        }
        messages.progress(++done);
    }
    table.write(table_text);
    messages.clear();

    int status = used == total ? kAllRowsUsed : kRowsLeftOut;
    if (plot.is_open()) {
        std::vector<PlotItem> items;
        items.reserve(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) items.push_back({labels[i], &kept[i]});
        const std::string why = draw_plot(plot.file(), *format, *mode, items);
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot draw %s: %s\n", options.plot.c_str(),
                         why.c_str());
            status = kNotRun;
        }
    }
    for (Output* o : {&reports, &table, &plot}) {
        const std::string why = o->close();
        if (!why.empty()) {
            std::fprintf(err, "quardo-batch: cannot write %s: %s\n", o->name().c_str(),
                         why.c_str());
            status = kNotRun;
        }
    }
    std::fprintf(err, "quardo-batch: %zu %s, %zu used, %zu left out\n", total,
                 total == 1 ? "row" : "rows", used, total - used);
    return status;
}

}  // namespace batch
