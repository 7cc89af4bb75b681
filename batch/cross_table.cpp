#include "batch/cross_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <span>
#include <tuple>

#include "batch/csv_input.h"
#include "batch/rows.h"
#include "driver/fields.h"
#include "driver/read_double.h"
#include "modes/common/mode.h"

namespace batch {
namespace {

// The columns of a table, in the order of kColumns.
enum Column : std::size_t { kLabel, kModel, kIsochore, kT, kP, kPHost, kP05, kP95, kTH, kPh };

constexpr modes::ObservationColumn kColumns[] = {
    {"label", false},     {"model", false}, {"isochore", true}, {"T_C", false}, {"P_bar", false},
    {"P_host_bar", true}, {"P_p05", true},  {"P_p95", true},    {"TH_C", true}, {"Ph_bar", true},
};
static_assert(std::size(kColumns) == std::size_t(kPh) + 1, "one name per column");

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The values of a record in the order of kColumns; an absent column or field reads as empty.
std::vector<std::string_view> values_of(const Header& header, const Record& record) {
    std::vector<std::string_view> values(std::size(kColumns));
    for (std::size_t j = 0; j < values.size(); ++j) {
        const std::size_t k = header.index[j];
        if (k != Header::kAbsent && k < record.fields.size()) values[j] = record.fields[k];
    }
    return values;
}

double number(const driver::Row& row, std::size_t column, bool decimal_comma) {
    std::string reason;
    const std::optional<double> v = table_number(row.text(column), reason, decimal_comma);
    if (!v) row.refuse(column, reason);
    return *v;
}

// A value that may be empty.
std::optional<double> optional_number(const driver::Row& row, std::size_t column,
                                      bool decimal_comma) {
    if (row.empty(column)) return std::nullopt;
    return number(row, column, decimal_comma);
}

// One row of a table as read: its key, temperature, pressure (none: a gap), band edges and
// the homogenization state of its inclusion.
struct TableRow {
    std::string label, model, isochore;
    double T = 0.0;
    std::optional<double> P, p05, p95;
    std::optional<interpret::IsochorePoint> start;
};

TableRow read_row(const driver::Row& row, std::size_t pressure, bool band, bool decimal_comma) {
    TableRow r;
    r.label = row.label(kLabel);
    if (row.empty(kModel)) row.refuse(kModel, "no value");
    r.model = driver::repaired_utf8(row.text(kModel));
    r.isochore = driver::repaired_utf8(row.text(kIsochore));
    r.T = number(row, kT, decimal_comma);
    if (!(r.T > -273.15))
        row.refuse(kT, std::string(row.text(kT)) + " is at or below absolute zero, -273.15 °C");
    r.P = optional_number(row, pressure, decimal_comma);
    if (band && r.P) {
        r.p05 = optional_number(row, kP05, decimal_comma);
        r.p95 = optional_number(row, kP95, decimal_comma);
    }
    // The homogenization state only marks where a plot's line starts: a row keeps its
    // crossings without one.
    std::string unread;
    const std::optional<double> TH = table_number(row.text(kTH), unread, decimal_comma);
    const std::optional<double> Ph = table_number(row.text(kPh), unread, decimal_comma);
    if (TH && Ph) r.start = interpret::IsochorePoint{*TH, *Ph};
    return r;
}

std::string column_text(const Header& header, std::size_t column) {
    return "column " + std::to_string(header.index[column] + 1) + " (" + header.names[column] + ")";
}

// True when some record after the header has a value in the column.
bool column_has_value(const Header& header, std::size_t column, std::span<const Record> records) {
    const std::size_t k = header.index[column];
    if (k == Header::kAbsent) return false;
    return std::any_of(records.begin() + 1, records.end(), [k](const Record& r) {
        return k < r.fields.size() && !driver::trim(r.fields[k]).empty();
    });
}

std::string format_double(double v) { return modes::number_text(v); }

}  // namespace

std::optional<double> table_number(std::string_view text, std::string& reason, bool decimal_comma) {
    const std::string_view t = driver::trim(text);
    if (t.empty()) {
        reason = "no value";
        return std::nullopt;
    }
    std::string s(t);
    if (decimal_comma) std::replace(s.begin(), s.end(), ',', '.');
    // A double's reading takes no plus sign, and it reads inf, nan and hexadecimal words, which
    // no table holds: a number starts with a digit or a point and a digit after its sign.
    const std::size_t sign = s[0] == '+' || s[0] == '-' ? 1 : 0;
    const bool starts_well =
        sign < s.size() &&
        (is_digit(s[sign]) || (s[sign] == '.' && sign + 1 < s.size() && is_digit(s[sign + 1])));
    const std::size_t start = s[0] == '+' ? 1 : 0;
    double value = 0.0;
    const char* const end = s.data() + s.size();
    const std::from_chars_result r = driver::read_double(s.data() + start, end, value);
    if (!starts_well || (r.ec == std::errc() && r.ptr != end) ||
        r.ec == std::errc::invalid_argument) {
        reason = "not a number: " + driver::quoted_value(t);
        if (!decimal_comma && t.find(',') != std::string_view::npos)
            reason += " (the decimal mark is a point)";
        return std::nullopt;
    }
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(value)) {
        reason = "beyond double precision: " + driver::quoted_value(t);
        return std::nullopt;
    }
    return value;
}

std::optional<CrossTable> read_cross_table(std::string_view text, const std::string& source,
                                           bool uncorrected, std::string& problem) {
    const CsvText csv = parse_csv(text);
    // A header that cannot be read leaves no record in its place: the first error that comes
    // before the first record is the header's.
    if (!csv.errors.empty() &&
        (csv.records.empty() || csv.errors.front().line <= csv.records.front().line)) {
        problem = source + ":" + std::to_string(csv.errors.front().line) +
                  ": the header row cannot be read: " + csv.errors.front().reason;
        return std::nullopt;
    }
    if (csv.records.empty()) {
        problem = source + ": no header row: the input holds no record";
        return std::nullopt;
    }
    const Record& header_record = csv.records.front();
    const std::string at_header = source + ":" + std::to_string(header_record.line) + ": ";
    std::string why;
    const std::optional<Header> header = read_header(kColumns, "quardo-cross", header_record, why);
    if (!header) {
        problem = at_header + why;
        return std::nullopt;
    }

    CrossTable table;
    const std::string note = "quardo-cross: " + source + ": ";
    const bool host_values = column_has_value(*header, kPHost, csv.records);
    table.host = host_values && !uncorrected;
    const bool band_columns =
        header->index[kP05] != Header::kAbsent && header->index[kP95] != Header::kAbsent;
    // The band of a host-corrected table is the band of the corrected pressure.
    table.band = band_columns && (table.host || !host_values);
    if (table.host)
        table.messages.push_back(note + "the pressures are the host-corrected " +
                                 header->names[kPHost] + " (--uncorrected takes " +
                                 header->names[kP] + ")");
    else if (header->index[kPHost] != Header::kAbsent && !host_values)
        table.messages.push_back(note + header->names[kPHost] +
                                 " has no value; the pressures are " + header->names[kP]);
    if (band_columns && !table.band)
        table.messages.push_back(note + "the band columns belong to " + header->names[kPHost] +
                                 " and are not used with --uncorrected");
    const std::size_t pressure = table.host ? kPHost : kP;
    const bool decimal_comma = csv.delimiter != ',';

    // Per isochore key: its index, the last temperature and line, and whether the last row
    // had a pressure (a row without one ends the piece).
    struct Last {
        std::size_t index;
        double T;
        std::size_t line;
        bool open;
    };
    std::map<std::tuple<std::string, std::string, std::string>, Last> seen;
    const auto left_out = [&](std::size_t line, const std::string& why_left) {
        table.messages.push_back(source + ":" + std::to_string(line) + ": " + why_left);
    };

    table.rows = csv.records.size() - 1 + csv.errors.size();
    std::size_t next_error = 0;
    for (std::size_t k = 1; k <= csv.records.size(); ++k) {
        // Unreadable records in line order among the others.
        const std::size_t line = k < csv.records.size() ? csv.records[k].line : std::size_t(-1);
        while (next_error < csv.errors.size() && csv.errors[next_error].line < line) {
            const SyntaxError& e = csv.errors[next_error++];
            left_out(e.line, "column " + std::to_string(e.column) + ": " + e.reason);
        }
        if (k == csv.records.size()) break;
        const Record& record = csv.records[k];

        const std::string beyond = beyond_header(header->fields, record, csv.delimiter);
        if (!beyond.empty()) {
            left_out(line, beyond);
            continue;
        }
        const std::vector<std::string_view> values = values_of(*header, record);
        TableRow r;
        try {
            r = read_row(driver::Row(values, decimal_comma), pressure, table.band, decimal_comma);
        } catch (const driver::Refused& refused) {
            left_out(line, column_text(*header, refused.column) + ": " + refused.reason);
            continue;
        }

        auto key = std::make_tuple(r.label, r.model, r.isochore);
        auto found = seen.find(key);
        if (found != seen.end() && !(r.T > found->second.T)) {
            left_out(line, column_text(*header, kT) + ": " + format_double(r.T) +
                               " does not rise above " + format_double(found->second.T) +
                               " of line " + std::to_string(found->second.line) +
                               " on the isochore " + driver::quoted_value(r.label) + ", " +
                               driver::quoted_value(r.model) +
                               (r.isochore.empty() ? "" : ", " + driver::quoted_value(r.isochore)) +
                               " (two inclusions with one label?)");
            continue;
        }
        if (found == seen.end()) {
            found =
                seen.emplace(std::move(key), Last{table.isochores.size(), r.T, line, false}).first;
            table.isochores.push_back({r.label, r.model, r.isochore, {}, std::nullopt});
        }
        Last& last = found->second;
        if (!table.isochores[last.index].start) table.isochores[last.index].start = r.start;
        last.T = r.T;
        last.line = line;
        if (!r.P) {
            ++table.without_pressure;
            last.open = false;
            continue;
        }
        ++table.used;
        std::vector<IsochorePiece>& pieces = table.isochores[last.index].pieces;
        if (!last.open) pieces.emplace_back();
        last.open = true;
        IsochorePiece& piece = pieces.back();
        piece.P.push_back({r.T, *r.P});
        if (r.p05) piece.p05.push_back({r.T, *r.p05});
        if (r.p95) piece.p95.push_back({r.T, *r.p95});
    }
    return table;
}

}  // namespace batch
