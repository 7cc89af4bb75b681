/*
 * Feeds one input through the CSV reading, validation and computing of the batch programs and
 * returns the first broken property as text, or an empty string. One whole parse of the bytes is
 * the reference: the same bytes streamed from a file in small blocks must give the same records
 * and errors. The bytes are then read as a cross table, and after that each mode tries the first
 * record as its header. Rows that a mode accepts are computed and written out as table and summary
 * lines, which the same CSV parser must read back.
 */
#include "fuzz/csv_harness.h"

#include <cstdio>

#include "batch/cross.h"
#include "batch/cross_table.h"
#include "batch/csv_input.h"
#include "batch/rows.h"
#include "batch/table.h"
#include "driver/fields.h"
#include "modes/registry.h"

namespace fuzz {
namespace {

// Rows computed per mode: enough to reach every path of the row reader, few enough that an
// input of many short rows stays fast.
constexpr std::size_t kRowsPerMode = 4;

// Text counts as valid when the UTF-8 repair hands it back unchanged, byte for byte.
bool valid_utf8(std::string_view s) { return driver::repaired_utf8(s) == s; }

// Used where the front end reported a problem, so an empty message is itself a failure: the user
// would get no reason. The limit is inclusive: 600 bytes pass, 601 fail.
std::string check_message(std::string_view what, const std::string& message) {
    if (message.empty()) return std::string(what) + ": an empty message";
    if (message.size() > kCsvMessageBytes)
        return std::string(what) + ": a message of " + std::to_string(message.size()) + " bytes";
    if (message.find_first_of("\r\n") != std::string::npos)
        return std::string(what) + ": a message of more than one line";
    if (!valid_utf8(message)) return std::string(what) + ": a message that is not UTF-8";
    return {};
}

// The summary lines of one row, read back as CSV under the summary's header: as many fields
// as it names, the row's own fields among them as the row holds them.
std::string check_summary(const batch::TableShape& shape, const batch::Header& header,
                          const batch::Record& record, const modes::Inclusion& inc) {
    const batch::SummaryColumns columns = batch::summary_columns(shape);
    // Header and row lines go into one text, so that the parse below sees the header as record 0
    // and the row's lines from record 1 on.
    std::string text = batch::summary_header(shape, columns, header.columns);
    batch::SummaryRow row;
    row.line = record.line;
    row.fields = record.fields;
    row.inclusion = &inc;
    batch::append_summary_lines(text, shape, columns, header.fields, row);
    const batch::CsvText back = batch::parse_csv(text);
    if (!back.errors.empty())
        return "a summary line that does not read back: " + back.errors[0].reason;
    // The summary's header carries the input's own column names, and these must not make the
    // reader settle on anything but a comma.
    if (back.delimiter != ',') return "a summary whose header reads with another delimiter";
    const std::size_t width = back.records.empty() ? 0 : back.records[0].fields.size();
    for (std::size_t r = 1; r < back.records.size(); ++r) {
        const std::vector<std::string>& f = back.records[r].fields;
        if (f.size() != width) return "a summary line of another width than its header";
        // Field 0 of a summary line stands before the row's own fields, hence k + 1. A row shorter
        // than the header must come back padded: with 5 header fields and 3 in the row, k = 3 and
        // 4 expect empty text.
        for (std::size_t k = 0; k < header.fields; ++k)
            if (f[k + 1] != (k < record.fields.size() ? record.fields[k] : std::string()))
                return "a summary line whose field " + std::to_string(k + 1) +
                       " is not the row's own";
    }
    return {};
}

// The table lines of one inclusion, read back as CSV under the table's header.
std::string check_table(const modes::ModeInfo& mode, const std::string& label,
                        const modes::Inclusion& inc) {
    const std::string header = batch::table_header({&mode});
    std::string lines;
    batch::append_table_lines(lines, {&mode}, 2, label, inc);
    if (!valid_utf8(lines)) return "a table line that is not UTF-8";
    const batch::CsvText back = batch::parse_csv(header + lines);
    if (!back.errors.empty())
        return "a table line that does not read back: " + back.errors[0].reason;
    const std::size_t width = back.records.empty() ? 0 : back.records[0].fields.size();
    for (const batch::Record& r : back.records)
        if (r.fields.size() != width)
            return "table line " + std::to_string(r.line) + " has " +
                   std::to_string(r.fields.size()) + " fields, the header " + std::to_string(width);
    return {};
}

// The bytes as a table for quardo-cross: messages, counts, isochores with rising
// temperatures, and crossings of the first isochores within both their ranges.
std::string check_cross_table(std::string_view bytes, bool uncorrected) {
    std::string problem;
    const std::optional<batch::CrossTable> table =
        batch::read_cross_table(bytes, "in.csv", uncorrected, problem);
    // No table means the header was refused, and then the reason must be in problem.
    if (!table) return check_message("cross header", problem);
    for (const std::string& m : table->messages)
        if (std::string f = check_message("cross row", m); !f.empty()) return f;
    if (table->used + table->without_pressure > table->rows) return "cross rows miscounted";
    for (const batch::TableIsochore& iso : table->isochores) {
        for (const batch::IsochorePiece& piece : iso.pieces) {
            for (const auto* line : {&piece.P, &piece.p05, &piece.p95})
                if (!line->empty() && !interpret::is_isochore(*line))
                    return "an isochore piece whose temperatures do not rise";
            // The crossing check below takes front() and back() of P in the first and last pieces,
            // so a piece without P has to end the check here. Only p05 and p95 may be empty.
            if (piece.P.empty()) return "an empty isochore piece";
        }
    }
    // Four isochores give at most 6 pairs, which keeps a table of many isochores cheap.
    const std::size_t n = std::min<std::size_t>(table->isochores.size(), 4);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const batch::TableIsochore& a = table->isochores[i];
            const batch::TableIsochore& b = table->isochores[j];
            // Each range runs from the first temperature of the first piece to the last
            // temperature of the last piece. The condition is a negated conjunction, so a crossing
            // at NaN fails as well.
            for (const batch::PairCrossing& c : batch::pair_crossings(a, b))
                if (!(c.T >= a.pieces.front().P.front().T && c.T <= a.pieces.back().P.back().T &&
                      c.T >= b.pieces.front().P.front().T && c.T <= b.pieces.back().P.back().T))
                    return "a crossing outside the isochores' temperatures";
        }
    }
    return {};
}

// The bytes read from a file in small blocks, cut at other places for other inputs: the
// records and unreadable records the text gives.
std::string check_stream(std::string_view bytes, const batch::CsvText& csv) {
    if (bytes.empty()) return {};
    // fmemopen takes a writable buffer, so the stream gets a copy, which must live until f is
    // closed.
    std::string copy(bytes);
    std::FILE* f = ::fmemopen(copy.data(), copy.size(), "rb");
    if (f == nullptr) return {};
    // The first byte picks a block of 1 to 8 bytes: 'T' is 84 and 84 % 8 = 4, so 5 bytes at a
    // time. Blocks this small make quoted fields and line ends fall across block borders.
    const std::size_t block = 1 + std::size_t(static_cast<unsigned char>(bytes[0])) % 8;
    std::string failure;
    {
        // The reader works on f, so the inner block ends its life before fclose.
        batch::CsvReader reader(f, block);
        if (reader.delimiter() != csv.delimiter) failure = "streamed: another delimiter";
        std::size_t record = 0, error = 0;
        batch::CsvItem item;
        while (failure.empty() && reader.next(item)) {
            if (item.unreadable) {
                if (error >= csv.errors.size() || item.error.line != csv.errors[error].line ||
                    item.error.column != csv.errors[error].column ||
                    item.error.reason != csv.errors[error].reason)
                    failure = "streamed: another syntax error";
                ++error;
            } else {
                if (record >= csv.records.size() || item.record.line != csv.records[record].line ||
                    item.record.fields != csv.records[record].fields)
                    failure = "streamed: another record";
                ++record;
            }
        }
        // A surplus item has already failed in the loop as an index past the end; what is left to
        // find here is a stream that ended too early.
        if (failure.empty() && (record != csv.records.size() || error != csv.errors.size()))
            failure = "streamed: records missing";
    }
    std::fclose(f);
    return failure;
}

}  // namespace

std::string check_csv(std::string_view bytes) {
    const batch::CsvText csv = batch::parse_csv(bytes);
    if (std::string f = check_stream(bytes, csv); !f.empty()) return f;
    if (csv.delimiter != ',' && csv.delimiter != ';' && csv.delimiter != '\t')
        return "delimiter " + std::to_string(int(csv.delimiter));
    for (std::size_t i = 1; i < csv.records.size(); ++i)
        if (csv.records[i].line <= csv.records[i - 1].line) return "records out of line order";
    for (std::size_t i = 1; i < csv.errors.size(); ++i)
        if (csv.errors[i].line <= csv.errors[i - 1].line) return "syntax errors out of line order";
    // Without a record there is no header to try. The streamed comparison has run by now, so
    // inputs that give nothing but syntax errors are still compared.
    if (csv.records.empty()) return {};
    for (const bool uncorrected : {false, true})
        if (std::string f = check_cross_table(bytes, uncorrected); !f.empty()) return f;

    for (const modes::ModeInfo* mode : modes::all_modes()) {
        std::string problem;
        const std::optional<batch::Header> header =
            batch::read_header(*mode, csv.records[0], problem);
        if (!header) {
            if (std::string f = check_message("header", problem); !f.empty()) return f;
            continue;
        }
        // One more than kRowsPerMode because record 0 is the header: with 10 records, rows is 5
        // and r runs from 1 to 4.
        const std::size_t rows = std::min(csv.records.size(), kRowsPerMode + 1);
        for (std::size_t r = 1; r < rows; ++r) {
            const batch::Record& record = csv.records[r];
            const std::string where =
                std::string(mode->code) + " line " + std::to_string(record.line);
            // The rows share problem, so the reason for one refused row must not be left standing
            // for the next.
            problem.clear();
            const std::optional<modes::Inclusion> inc =
                batch::read_row(*mode, *header, record, csv.delimiter, problem);
            if (!inc) {
                if (std::string f = check_message(where, problem); !f.empty()) return f;
                continue;
            }
            if (!valid_utf8(inc->report)) return where + ": a report that is not UTF-8";
            const std::string label = batch::row_label(*header, record);
            if (std::string f = check_table(*mode, label, *inc); !f.empty())
                return where + ": " + f;
            if (std::string f = check_summary({mode}, *header, record, *inc); !f.empty())
                return where + ": " + f;
        }
    }
    return {};
}

}  // namespace fuzz
