#include "batch/cross_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "batch/csv_input.h"
#include "batch/rows.h"
#include "driver/fields.h"
#include "driver/read_double.h"
#include "modes/common/mode.h"
#include "modes/registry.h"

namespace batch {
namespace {

using modes::column_name;
using modes::TableColumn;

// The columns of a table that are read, in the order of kColumns.
enum Column : std::size_t {
    kLabel,
    kModel,
    kIsochore,
    kT,
    kP,
    kValid,
    kPHost,
    kP05,
    kP95,
    kTH,
    kPh
};

constexpr modes::ObservationColumn kColumns[] = {
    {column_name(TableColumn::label), false},   {column_name(TableColumn::model), false},
    {column_name(TableColumn::isochore), true}, {column_name(TableColumn::T), false},
    {column_name(TableColumn::P), false},       {column_name(TableColumn::valid), true},
    {column_name(TableColumn::P_host), true},   {column_name(TableColumn::P_p05), true},
    {column_name(TableColumn::P_p95), true},    {column_name(TableColumn::TH), true},
    {column_name(TableColumn::Ph), true},
};
static_assert(std::size(kColumns) == std::size_t(kPh) + 1, "one name per column");
constexpr TableColumn kTableColumns[] = {
    TableColumn::label, TableColumn::model, TableColumn::isochore, TableColumn::T,
    TableColumn::P,     TableColumn::valid, TableColumn::P_host,   TableColumn::P_p05,
    TableColumn::P_p95, TableColumn::TH,    TableColumn::Ph,
};
static_assert(std::size(kTableColumns) == std::size(kColumns), "one column per name");

// The units of each column read, as the header's names carry them.
using ColumnUnits = std::array<modes::Units, std::size(kColumns)>;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The values of a record in the order of kColumns; an absent column or field reads as empty.
std::vector<std::string_view> values_of(const Header& header, const Record& record) {
    // The result holds views into the record's fields, so the record must outlive it.
    std::vector<std::string_view> values(std::size(kColumns));
    for (std::size_t j = 0; j < values.size(); ++j) {
        const std::size_t k = header.index[j];
        if (k != Header::kAbsent && k < record.fields.size()) values[j] = record.fields[k];
    }
    return values;
}

// The text of a quantity written in `units`, rewritten exactly in C and bar (with a decimal
// point). A text that is no plain decimal stays as it is, for table_number to say why.
std::string in_celsius_and_bar(std::string_view text, modes::Quantity quantity,
                               const modes::Units& units, bool decimal_comma) {
    std::string t(driver::trim(text));
    if (units.is_default()) return t;
    if (decimal_comma) std::replace(t.begin(), t.end(), ',', '.');
    return modes::value_from_units(t, quantity, units);
}

// The same for a value of one of the table's columns, in the units of its column.
std::string in_celsius_and_bar(std::string_view text, std::size_t column, const ColumnUnits& units,
                               bool decimal_comma) {
    return in_celsius_and_bar(text, modes::column_info(kTableColumns[column]).quantity,
                              units[column], decimal_comma);
}

double number(const driver::Row& row, std::size_t column, bool decimal_comma,
              const ColumnUnits& units) {
    std::string reason;
    const std::optional<double> v = table_number(
        in_celsius_and_bar(row.text(column), column, units, decimal_comma), reason, decimal_comma);
    if (!v) {
        // The reason names the value as the table writes it, where that is no number either.
        std::string as_written;
        if (!table_number(row.text(column), as_written, decimal_comma)) reason = as_written;
        row.refuse(column, reason);
    }
    return *v;
}

// A value that may be empty.
std::optional<double> optional_number(const driver::Row& row, std::size_t column,
                                      bool decimal_comma, const ColumnUnits& units) {
    if (row.empty(column)) return std::nullopt;
    return number(row, column, decimal_comma, units);
}

// One row of a table as read: its key, temperature, pressure (none: a gap), band edges and
// the homogenization state of its inclusion.
struct TableRow {
    std::string label, model, isochore;
    double T = 0.0;
    std::optional<double> P, p05, p95;
    bool valid = true;
    std::optional<interpret::IsochorePoint> start;
};

// The words of the valid column, in the order of their meaning: false, true.
constexpr std::string_view kValidWords[] = {"false", "true"};

TableRow read_row(const driver::Row& row, std::size_t pressure, bool band, bool decimal_comma,
                  const ColumnUnits& units) {
    TableRow r;
    r.label = row.label(kLabel);
    if (row.empty(kModel)) row.refuse(kModel, "no value");
    r.model = driver::repaired_utf8(row.text(kModel));
    r.isochore = driver::repaired_utf8(row.text(kIsochore));
    r.T = number(row, kT, decimal_comma, units);
    if (!(r.T > -273.15))
        row.refuse(kT, std::string(row.text(kT)) + " is at or below absolute zero, -273.15 °C");
    r.P = optional_number(row, pressure, decimal_comma, units);
    // A table without the column, or a row without a value there, says nothing against it.
    if (!row.empty(kValid)) {
        const std::string_view v = row.text(kValid);
        if (driver::same_word(v, kValidWords[0]))
            r.valid = false;
        else if (!driver::same_word(v, kValidWords[1]))
            row.refuse(kValid, driver::quoted_value(v) + " is neither true nor false");
    }
    if (band && r.P) {
        r.p05 = optional_number(row, kP05, decimal_comma, units);
        r.p95 = optional_number(row, kP95, decimal_comma, units);
    }
    // The homogenization state only marks where a plot's line starts: a row keeps its
    // crossings without one.
    std::string unread;
    const std::optional<double> TH = table_number(
        in_celsius_and_bar(row.text(kTH), kTH, units, decimal_comma), unread, decimal_comma);
    const std::optional<double> Ph = table_number(
        in_celsius_and_bar(row.text(kPh), kPh, units, decimal_comma), unread, decimal_comma);
    if (TH && Ph) r.start = interpret::IsochorePoint{*TH, *Ph};
    return r;
}

// The column must be present in the header. Its index counts from 0 and the message from 1: index
// 3 reads "column 4".
std::string column_text(const Header& header, std::size_t column) {
    return "column " + std::to_string(header.index[column] + 1) + " (" + header.names[column] + ")";
}

std::string format_double(double v) { return modes::number_text(v); }

// The checks of the observations of a table's inclusions (modes/common/warnings.h). A row's
// mode is one whose observation columns the header has, each under its name or, for a
// temperature, with the unit after it as the table writes it (Tm as Tm_C or Tm_K), and one of whose
// models has the row's model name; of several, the one whose columns of values per inclusion
// the header has most of and lacks least; none where two tie. Each inclusion, its label with
// its observations, is checked on its first row whose mode is known.
class TableChecks {
  public:
    explicit TableChecks(const Record& header) : names_(header.fields) {
        const auto field_of = [this](std::string_view name) {
            for (std::size_t k = 0; k < names_.size(); ++k)
                if (driver::same_word(driver::trim(names_[k]), name)) return k;
            return Header::kAbsent;
        };
        // The table's columns, in whatever units it names them.
        std::set<modes::TableColumn> named;
        for (const std::string& name : names_)
            if (const auto c = modes::column_named(driver::trim(name))) named.insert(c->column);
        for (const modes::ModeInfo* mode : modes::all_modes()) {
            if (mode->warnings == nullptr) continue;
            Mapped m{mode, std::vector<std::size_t>(mode->columns.size(), Header::kAbsent),
                     std::vector<bool>(mode->columns.size(), false), 0};
            bool complete = true;
            for (std::size_t j = 1; j < mode->columns.size(); ++j) {
                const std::string name(mode->columns[j].name);
                m.fields[j] = field_of(name);
                if (m.fields[j] == Header::kAbsent) m.fields[j] = field_of(name + "_C");
                if (m.fields[j] == Header::kAbsent) {
                    m.fields[j] =
                        field_of(name + "_" + std::string(modes::unit_info(kKelvin).name));
                    m.kelvin[j] = m.fields[j] != Header::kAbsent;
                }
                complete =
                    complete && (m.fields[j] != Header::kAbsent || mode->columns[j].optional);
            }
            for (const modes::TableColumn c : mode->inclusion_columns)
                m.score += named.contains(c) ? 1 : -1;
            if (complete) mapped_.push_back(std::move(m));
        }
    }

    // The warnings of a record whose model column holds `model`, each as "warning: ...";
    // none where its inclusion was checked before or its mode is not known.
    std::vector<std::string> messages(const Record& record, std::size_t label_field,
                                      const std::string& model, bool decimal_comma) {
        const Mapped* m = mode_of(model);
        if (m == nullptr) return {};
        std::vector<std::string_view> values(m->fields.size());
        // The temperatures of columns in K, rewritten exactly in C as the checks read them.
        std::vector<std::string> celsius(m->fields.size());
        if (label_field < record.fields.size()) values[0] = record.fields[label_field];
        std::string key(m->mode->code);
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (j > 0 && m->fields[j] < record.fields.size())
                values[j] = record.fields[m->fields[j]];
            if (m->kelvin[j] && !values[j].empty()) {
                celsius[j] = in_celsius_and_bar(values[j], modes::Quantity::temperature,
                                                {modes::PressureUnit::bar, kKelvin}, decimal_comma);
                if (decimal_comma) std::replace(celsius[j].begin(), celsius[j].end(), '.', ',');
                values[j] = celsius[j];
            }
            ((key += '\x1f') += values[j]);
        }
        if (!checked_.insert(std::move(key)).second) return {};
        std::vector<std::string> out;
        for (const modes::Warning& w : m->mode->warnings(driver::Row(values, decimal_comma))) {
            // What explains a model's values in a report or table is no warning here.
            if (modes::warning_info(w.code).model) continue;
            std::string where;
            if (w.column && m->fields[*w.column] != Header::kAbsent) {
                const std::size_t k = m->fields[*w.column];
                where = "column " + std::to_string(k + 1) + " (" +
                        std::string(driver::trim(names_[k])) + ")";
            }
            out.push_back(modes::command_line_warning(w, where));
        }
        return out;
    }

  private:
    // A mode with the fields of its observation columns (kAbsent where the header has none),
    // and how many of its columns of values the header has less how many it lacks.
    struct Mapped {
        const modes::ModeInfo* mode;
        std::vector<std::size_t> fields;
        std::vector<bool> kelvin;  // the field's name says K
        int score;
    };
    static constexpr modes::TemperatureUnit kKelvin = modes::TemperatureUnit::K;

    const Mapped* mode_of(const std::string& model) {
        const auto known = by_model_.find(model);
        if (known != by_model_.end()) return known->second;
        const Mapped* best = nullptr;
        bool tie = false;
        for (const Mapped& m : mapped_) {
            bool has = false;
            for (const modes::ModelEntry& e : m.mode->models)
                has = has || driver::same_word(eos::model_name(e.model), model);
            if (!has) continue;
            if (best == nullptr || m.score > best->score) {
                best = &m;
                tie = false;
            } else if (m.score == best->score) {
                tie = true;
            }
        }
        const Mapped* chosen = tie ? nullptr : best;
        by_model_.emplace(model, chosen);
        return chosen;
    }

    std::vector<std::string> names_;
    std::vector<Mapped> mapped_;
    std::map<std::string, const Mapped*> by_model_;
    std::set<std::string> checked_;
};

}  // namespace

bool IsochorePiece::valid_row(double T) const {
    return !std::binary_search(extrapolated.begin(), extrapolated.end(), T);
}

bool valid_at(const TableIsochore& isochore, double T) {
    for (const IsochorePiece& piece : isochore.pieces) {
        if (piece.P.empty()) continue;
        // A crossing interpolated at a piece's end may fall a rounding beyond it.
        const double slack = 1e-9 * (std::abs(T) + 1.0);
        if (T < piece.P.front().T - slack || T > piece.P.back().T + slack) continue;
        T = std::clamp(T, piece.P.front().T, piece.P.back().T);
        const auto above =
            std::lower_bound(piece.P.begin(), piece.P.end(), T,
                             [](const interpret::IsochorePoint& p, double t) { return p.T < t; });
        if (above->T == T) return piece.valid_row(T);
        return piece.valid_row(above->T) && piece.valid_row(std::prev(above)->T);
    }
    return false;
}

std::span<const modes::ObservationColumn> cross_table_columns() { return kColumns; }

std::optional<double> table_number(std::string_view text, std::string& reason, bool decimal_comma) {
    const std::string_view t = driver::trim(text);
    if (t.empty()) {
        reason = "no value";
        return std::nullopt;
    }
    std::string s(t);
    // Every comma is replaced, so "1.234,5" becomes "1.234.5" and is refused below for its second
    // point instead of being read as a grouped number.
    if (decimal_comma) std::replace(s.begin(), s.end(), ',', '.');
    // A double's reading takes no plus sign, and it reads inf, nan and hexadecimal words, which
    // no table holds: a number starts with a digit or a point and a digit after its sign.
    const std::size_t sign = s[0] == '+' || s[0] == '-' ? 1 : 0;
    const bool starts_well =
        sign < s.size() &&
        (is_digit(s[sign]) || (s[sign] == '.' && sign + 1 < s.size() && is_digit(s[sign + 1])));
    // Only a plus is skipped; a minus stays for read_double. In "+-5" the skip would leave "-5",
    // but starts_well is false there and refuses it.
    const std::size_t start = s[0] == '+' ? 1 : 0;
    double value = 0.0;
    const char* const end = s.data() + s.size();
    const std::from_chars_result r = driver::read_double(s.data() + start, end, value);
    // The whole text must be used up: "12.5 bar" stops after 12.5 and is refused.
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

namespace {

// The header of a table, its first record, with the units of its columns; no value, with
// `problem` set, when there is none or it cannot be used.
std::optional<Header> read_table_header(CsvReader& reader, const std::string& source,
                                        Record& record, std::string& problem, ColumnUnits& units) {
    CsvItem item;
    if (!reader.next(item)) {
        problem = !reader.read_error().empty()
                      ? "quardo-cross: cannot read " + source + ": " + reader.read_error()
                      : source + ": no header row: the input holds no record";
        return std::nullopt;
    }
    // A header that cannot be read ends the reading: what follows it may never end.
    if (item.unreadable) {
        problem = source + ":" + std::to_string(item.error.line) +
                  ": the header row cannot be read: " + item.error.reason;
        return std::nullopt;
    }
    // A name in other units stands for the column's name in C and bar, which the header is
    // read by; the names as written are kept for the messages.
    Record names = item.record;
    std::array<std::size_t, std::size(kColumns)> at;
    at.fill(Header::kAbsent);
    units.fill({});
    const std::string where = source + ":" + std::to_string(item.record.line) + ": ";
    for (std::size_t k = 0; k < names.fields.size(); ++k) {
        const std::optional<modes::NamedColumn> named =
            modes::column_named(driver::trim(names.fields[k]));
        if (!named) continue;
        const auto* found =
            std::find(std::begin(kTableColumns), std::end(kTableColumns), named->column);
        if (found == std::end(kTableColumns) || named->units.is_default()) continue;
        const std::size_t j = std::size_t(found - std::begin(kTableColumns));
        if (at[j] != Header::kAbsent) {
            problem = where + "column " + std::to_string(k + 1) + ": the header names " +
                      driver::quoted_value(driver::trim(names.fields[k])) + " beside " +
                      driver::quoted_value(driver::trim(item.record.fields[at[j]])) +
                      ", the same column in another unit";
            return std::nullopt;
        }
        at[j] = k;
        units[j] = named->units;
        names.fields[k] = std::string(kColumns[j].name);
    }
    std::string why;
    std::optional<Header> header = read_header(kColumns, "quardo-cross", names, why);
    if (!header) {
        // A column named in C and bar beside one named in another unit.
        for (std::size_t j = 0; j < std::size(kColumns) && header == std::nullopt; ++j) {
            if (at[j] == Header::kAbsent) continue;
            for (std::size_t k = 0; k < item.record.fields.size(); ++k) {
                if (k == at[j] ||
                    !driver::same_word(driver::trim(item.record.fields[k]), kColumns[j].name))
                    continue;
                problem =
                    where + "column " + std::to_string(std::max(k, at[j]) + 1) +
                    ": the header names " +
                    driver::quoted_value(driver::trim(item.record.fields[std::max(k, at[j])])) +
                    " beside " +
                    driver::quoted_value(driver::trim(item.record.fields[std::min(k, at[j])])) +
                    ", the same column in another unit";
                return std::nullopt;
            }
        }
        problem = where + why;
        return header;
    }
    for (std::size_t j = 0; j < std::size(kColumns); ++j)
        if (header->index[j] != Header::kAbsent)
            header->names[j] = std::string(driver::trim(item.record.fields[header->index[j]]));
    record = std::move(item.record);
    return header;
}

// The units of the temperatures and pressures of a table, as its T and P columns name them.
modes::Units table_units(const ColumnUnits& units) {
    return {units[kP].pressure, units[kT].temperature};
}

// The note on a table whose units are not bar and C, or not those of the crossings: which
// it was read in; "" for none.
std::string units_note(const Header& header, const ColumnUnits& units, const modes::Units& output) {
    const modes::Units read = table_units(units);
    if (read.is_default() && read == output) return {};
    const auto P = [](const modes::Units& u) {
        return std::string(modes::unit_info(u.pressure).name);
    };
    const auto T = [](const modes::Units& u) {
        return u.temperature == modes::TemperatureUnit::C
                   ? std::string("°C")
                   : std::string(modes::unit_info(u.temperature).name);
    };
    return "the table's pressures are in " + P(read) + " (" + header.names[kP] +
           ") and its temperatures in " + T(read) + " (" + header.names[kT] +
           "); the crossings are written in " + P(output) + " and " + T(output);
}

// One way of taking a table's rows: the column of the pressures and whether the band
// columns count; the isochores it gives and its messages, held back while it is not yet
// known whether it is the way the table is read.
class Way {
  public:
    Way(const Header& header, const Record& header_record, const std::string& source,
        char delimiter, std::size_t pressure, bool band, const ColumnUnits& units)
        : header_(header),
          source_(source),
          delimiter_(delimiter),
          pressure_(pressure),
          band_(band),
          units_(units),
          checks_(header_record) {
        table_.band = band;
        table_.host = pressure == kPHost;
        table_.units = table_units(units);
        // The band's columns carry no unit: they are in that of the pressures they spread.
        units_[kP05] = units_[kP95] = units_[pressure];
    }

    // Takes one item after the header; a message goes to `send`, or is held without one.
    void take(const CsvItem& item, const std::function<void(const std::string&)>* send) {
        // A row left out, or a warning on it.
        const auto say = [&](std::size_t line, const std::string& why) {
            std::string m = source_ + ":" + std::to_string(line) + ": " + why;
            if (send != nullptr)
                (*send)(m);
            else
                held_.push_back(std::move(m));
        };
        if (item.unreadable) {
            const SyntaxError& e = item.error;
            say(e.line,
                e.column == 0 ? e.reason : "column " + std::to_string(e.column) + ": " + e.reason);
            return;
        }
        const Record& record = item.record;
        const std::size_t line = record.line;
        const std::string beyond = beyond_header(header_.fields, record, delimiter_);
        if (!beyond.empty()) {
            say(line, beyond);
            return;
        }
        const std::vector<std::string_view> values = values_of(header_, record);
        const bool decimal_comma = delimiter_ != ',';
        TableRow r;
        const std::size_t label_field = header_.index[kLabel];
        const std::string model(driver::trim(values[kModel]));
        for (const std::string& warning :
             checks_.messages(record, label_field, model, decimal_comma))
            say(line, warning);
        try {
            r = read_row(driver::Row(values, decimal_comma), pressure_, band_, decimal_comma,
                         units_);
        } catch (const driver::Refused& refused) {
            say(line, column_text(header_, refused.column) + ": " + refused.reason);
            return;
        }

        auto key = std::make_tuple(r.label, r.model, r.isochore);
        auto found = seen_.find(key);
        if (found != seen_.end() && !(r.T > found->second.T)) {
            say(line, column_text(header_, kT) + ": " + format_double(r.T) +
                          " does not rise above " + format_double(found->second.T) + " of line " +
                          std::to_string(found->second.line) + " on the isochore " +
                          driver::quoted_value(r.label) + ", " + driver::quoted_value(r.model) +
                          (r.isochore.empty() ? "" : ", " + driver::quoted_value(r.isochore)) +
                          " (two inclusions with one label?)");
            return;
        }
        if (found == seen_.end()) {
            found = seen_.emplace(std::move(key), Last{table_.isochores.size(), r.T, line, false})
                        .first;
            table_.isochores.push_back({std::move(r.label),
                                        std::move(r.model),
                                        std::move(r.isochore),
                                        {},
                                        std::nullopt,
                                        line});
        }
        Last& last = found->second;
        if (!table_.isochores[last.index].start) table_.isochores[last.index].start = r.start;
        last.T = r.T;
        last.line = line;
        if (!r.P) {
            ++table_.without_pressure;
            last.open = false;
            return;
        }
        ++table_.used;
        std::vector<IsochorePiece>& pieces = table_.isochores[last.index].pieces;
        if (!last.open) pieces.emplace_back();
        last.open = true;
        IsochorePiece& piece = pieces.back();
        piece.P.push_back({r.T, *r.P});
        if (!r.valid) piece.extrapolated.push_back(r.T);
        if (r.p05) piece.p05.push_back({r.T, *r.p05});
        if (r.p95) piece.p95.push_back({r.T, *r.p95});
    }

    // The messages held back, handed on in order.
    void send_held(const std::function<void(const std::string&)>& send) {
        for (const std::string& m : held_) send(m);
        held_ = {};
    }
    CrossTable take_table() { return std::move(table_); }

  private:
    // Per isochore key: its index, the last temperature and line, and whether the last row
    // had a pressure (a row without one ends the piece).
    struct Last {
        std::size_t index;
        double T;
        std::size_t line;
        bool open;
    };

    const Header& header_;
    const std::string& source_;
    char delimiter_;
    std::size_t pressure_;
    bool band_;
    ColumnUnits units_;
    CrossTable table_;
    std::map<std::tuple<std::string, std::string, std::string>, Last> seen_;
    std::vector<std::string> held_;
    TableChecks checks_;
};

}  // namespace

std::optional<CrossTable> read_cross_table(const CrossReading& reading, std::string& problem) {
    const std::string& source = reading.source;
    CsvReader& reader = *reading.reader;
    ColumnUnits units;
    Record header_record;
    const std::optional<Header> header =
        read_table_header(reader, source, header_record, problem, units);
    if (!header) return std::nullopt;

    std::vector<std::string> kept;
    const std::function<void(const std::string&)> send =
        reading.message ? reading.message
                        : std::function<void(const std::string&)>(
                              [&kept](const std::string& m) { kept.push_back(m); });
    const std::string note = "quardo-cross: " + source + ": ";
    if (const std::string n = units_note(*header, units, reading.output); !n.empty())
        send(note + n);
    const bool band_columns =
        header->index[kP05] != Header::kAbsent && header->index[kP95] != Header::kAbsent;
    const std::size_t host_column = header->index[kPHost];
    // The pressures are P_host_bar when that column holds a value in any row: until one is
    // read, the rows are taken both ways, each way's messages held back.
    std::optional<Way> plain(std::in_place, *header, header_record, source, reader.delimiter(), kP,
                             band_columns, units);
    std::optional<Way> host;
    if (host_column != Header::kAbsent)
        // With --uncorrected P_bar is taken, and the band columns, which belong to
        // P_host_bar, are not.
        host.emplace(*header, header_record, source, reader.delimiter(),
                     reading.uncorrected ? kP : kPHost, band_columns && !reading.uncorrected,
                     units);
    Way* way = host ? nullptr : &*plain;  // the way the table is read, once it is known

    std::size_t rows = 0;
    CsvItem item;
    while (reader.next(item)) {
        ++rows;
        if (reading.progress) reading.progress(rows);
        if (way == nullptr && !item.unreadable && host_column < item.record.fields.size() &&
            !driver::trim(item.record.fields[host_column]).empty()) {
            way = &*host;
            plain.reset();
            if (!reading.uncorrected)
                send(note + "the pressures are the host-corrected " + header->names[kPHost] +
                     " (--uncorrected takes " + header->names[kP] + ")");
            else if (band_columns)
                send(note + "the band columns belong to " + header->names[kPHost] +
                     " and are not used with --uncorrected");
            host->send_held(send);
        }
        if (way != nullptr) {
            way->take(item, &send);
        } else {
            plain->take(item, nullptr);
            host->take(item, nullptr);
        }
    }
    if (!reader.read_error().empty()) {
        problem = "quardo-cross: cannot read " + source + ": " + reader.read_error();
        return std::nullopt;
    }
    if (way == nullptr) {
        way = &*plain;
        send(note + header->names[kPHost] + " has no value; the pressures are " +
             header->names[kP]);
        plain->send_held(send);
    }
    CrossTable table = way->take_table();
    table.rows = rows;
    table.messages = std::move(kept);
    return table;
}

std::optional<CrossTable> read_cross_table(std::string_view text, const std::string& source,
                                           bool uncorrected, std::string& problem,
                                           const modes::Units& output) {
    CsvReader reader(text);
    CrossReading reading;
    reading.reader = &reader;
    reading.source = source;
    reading.uncorrected = uncorrected;
    reading.output = output;
    return read_cross_table(reading, problem);
}

}  // namespace batch
