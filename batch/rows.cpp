/*
 * Finds a mode's columns in the header of a table and turns each record into an inclusion or a
 * reason for leaving it out. read_header runs first, and the Header it returns translates between
 * the mode's column numbers and the file's field numbers for the functions after it. read_row
 * refuses surplus fields, lines the values up in the mode's order, adds the row's standard
 * deviations to a copy of the request and calls the mode's compute. Field numbers are counted from
 * 0 inside and from 1 in problems. The overloads with a string problem wrap the others and put
 * their result into words.
 */
#include "batch/rows.h"

#include <exception>
#include <optional>
#include <string_view>

#include "driver/fields.h"
#include "driver/promptio.h"

namespace batch {
namespace {

using driver::repaired_utf8;
using driver::same_word;
using driver::trim;

// Lists the columns for the missing_column message, in the form "a, b (may be left out), c (or
// d)".
std::string column_list(std::span<const modes::ObservationColumn> inputs) {
    std::string out;
    for (const modes::ObservationColumn& c : inputs) {
        if (!out.empty()) out += ", ";
        out += c.name;
        if (c.optional) out += " (may be left out)";
        if (!c.instead.empty()) out += " (or " + std::string(c.instead) + ")";
    }
    return out;
}

// Whatever is neither a semicolon nor a tab is called a comma.
std::string delimiter_name(char delimiter) {
    return delimiter == ';' ? "a semicolon" : delimiter == '\t' ? "a tab" : "a comma";
}

// An empty field does not count as digits, so a number followed by an empty field is not taken for
// a split decimal.
bool all_digits(std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// A whole number as a field before a decimal comma holds it: digits after an optional sign.
bool whole_number(std::string_view t) {
    // One sign at most is taken off, and digits must follow it, so a lone sign is no number.
    if (t.starts_with('-') || t.starts_with('+'))
        t.remove_prefix(1);
    else if (t.starts_with(driver::kMinusSign))
        t.remove_prefix(driver::kMinusSign.size());
    return all_digits(t);
}

// The record as a file with decimal commas meant it when commas separate its fields: each
// whole number joined by a comma with the digits after it. No value when there is no such pair.
std::optional<Record> joined_decimal_commas(const Record& record) {
    Record joined{record.line, {}};
    for (std::size_t k = 0; k < record.fields.size(); ++k) {
        // Pairs are taken from left to right, and a field used as decimals is skipped: "A", "12",
        // "5", "-3", "25" becomes "A", "12,5", "-3,25". Three whole numbers 1, 2, 3 become "1,2"
        // and "3".
        if (k + 1 < record.fields.size() && whole_number(trim(record.fields[k])) &&
            all_digits(trim(record.fields[k + 1]))) {
            joined.fields.push_back(record.fields[k] + "," + record.fields[k + 1]);
            ++k;
        } else {
            joined.fields.push_back(record.fields[k]);
        }
    }
    // Each joined pair shortens the record by one field, so an equal count means that nothing was
    // joined.
    if (joined.fields.size() == record.fields.size()) return std::nullopt;
    return joined;
}

}  // namespace

// The mode's own columns are settled first by the overload below; the optional extra columns are
// then looked up in a second pass over the same fields.
std::optional<Header> read_header(const modes::ModeInfo& mode, const Record& record,
                                  Message& problem) {
    std::optional<Header> h =
        read_header(mode.columns, "mode " + std::string(mode.code), record, problem);
    if (!h) return h;
    // Each name is tied to the Header member that receives its field number. A new standard
    // deviation needs an entry here and another in the table of read_row.
    const struct {
        std::string_view name;
        std::size_t Header::*index;
    } extra[] = {{"group", &Header::group},
                 {"TH_sd", &Header::TH_sd},
                 {"Tm_sd", &Header::Tm_sd},
                 {"TV_sd", &Header::TV_sd},
                 {"F_sd", &Header::F_sd},
                 {"THtot_sd", &Header::THtot_sd},
                 {"raman_delta_sd", &Header::raman_delta_sd}};
    for (std::size_t k = 0; k < record.fields.size(); ++k) {
        const std::string_view name = trim(record.fields[k]);
        for (const auto& e : extra) {
            if (!same_word(name, e.name)) continue;
            if ((*h).*e.index != Header::kAbsent) {
                problem = {.code = MessageCode::column_twice,
                           .line = record.line,
                           .column = k + 1,
                           .name = std::string(name)};
                return std::nullopt;
            }
            (*h).*e.index = k;
        }
    }
    return h;
}

std::optional<Header> read_header(std::span<const modes::ObservationColumn> inputs,
                                  std::string_view reader, const Record& record, Message& problem) {
    Header h;
    h.fields = record.fields.size();
    h.columns = record.fields;
    // index and names run parallel to inputs. kAbsent is the largest size_t, so a test that a
    // field number is less than the record's field count also fails for an absent column.
    h.index.assign(inputs.size(), Header::kAbsent);
    h.names.resize(inputs.size());
    for (std::size_t k = 0; k < record.fields.size(); ++k) {
        // A header name that matches no input is no error; it stays in h.columns alone.
        const std::string_view name = trim(record.fields[k]);
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            if (!same_word(name, inputs[j].name)) continue;
            if (h.index[j] != Header::kAbsent) {
                problem = {.code = MessageCode::column_twice,
                           .line = record.line,
                           .column = k + 1,
                           .name = std::string(name)};
                return std::nullopt;
            }
            h.index[j] = k;
            h.names[j] = std::string(name);
        }
    }
    // Looks a column up by the name the inputs give it, not the header's spelling. A name that is
    // not among the inputs counts as absent.
    const auto has = [&](std::string_view name) {
        for (std::size_t j = 0; j < inputs.size(); ++j)
            if (inputs[j].name == name) return h.index[j] != Header::kAbsent;
        return false;
    };
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (h.index[j] != Header::kAbsent || inputs[j].optional) continue;
        // A required column may be missing when its substitute is there. This works in one
        // direction: if c names d as its substitute, a header with c alone passes only if d is
        // optional or names c in turn.
        if (!inputs[j].instead.empty() && has(inputs[j].instead)) continue;
        problem = {.code = MessageCode::missing_column,
                   .line = record.line,
                   .name = std::string(inputs[j].name),
                   .value = std::string(reader),
                   .other = std::string(inputs[j].instead),
                   .detail = column_list(inputs)};
        return std::nullopt;
    }
    return h;
}

std::optional<Header> read_header(const modes::ModeInfo& mode, const Record& record,
                                  std::string& problem) {
    // The code is just a starting value; a refusal overwrites the whole message before it is put
    // into words.
    Message why{MessageCode::column_twice};
    std::optional<Header> h = read_header(mode, record, why);
    problem = h ? std::string() : message_words(why, Words::command_line);
    return h;
}

std::optional<Header> read_header(std::span<const modes::ObservationColumn> inputs,
                                  std::string_view reader, const Record& record,
                                  std::string& problem) {
    Message why{MessageCode::column_twice};
    std::optional<Header> h = read_header(inputs, reader, record, why);
    problem = h ? std::string() : message_words(why, Words::command_line);
    return h;
}

std::string problem_text(const RowProblem& problem) {
    // Column 0 marks a reason that belongs to no field.
    if (problem.column == 0) return problem.reason;
    std::string text = "column " + std::to_string(problem.column);
    if (!problem.name.empty()) text += " (" + problem.name + ")";
    return text + ": " + problem.reason;
}

std::optional<RowProblem> beyond_header_problem(std::size_t fields, const Record& record,
                                                char delimiter) {
    // Fields beyond the header are allowed when empty (a spreadsheet's trailing delimiters);
    // a value there most often means an unquoted delimiter in a label.
    std::size_t beyond = fields;
    while (beyond < record.fields.size() && trim(record.fields[beyond]).empty()) ++beyond;
    // The scan stopped at the first field with content past the header. With 3 header columns and
    // the fields "a", "b", "c", "", "x" it stops at index 4, reported as column 5 without a name.
    if (beyond >= record.fields.size()) return std::nullopt;
    return RowProblem{beyond + 1,
                      {},
                      "more fields than the header has (" + std::to_string(fields) +
                          "); a label that holds " + delimiter_name(delimiter) + " must be quoted"};
}

std::string beyond_header(std::size_t fields, const Record& record, char delimiter) {
    const std::optional<RowProblem> problem = beyond_header_problem(fields, record, delimiter);
    return problem ? problem_text(*problem) : std::string();
}

// The header must come from read_header for the same mode, since header.index is read by the
// mode's column numbers. The steps run from cheap to costly: surplus fields, missing values,
// standard deviations, then the calculation.
std::optional<modes::Inclusion> read_row(const modes::ModeInfo& mode, const Header& header,
                                         const Record& record, char delimiter, RowProblem& problem,
                                         const modes::Request& request) {
    if (std::optional<RowProblem> beyond =
            beyond_header_problem(header.fields, record, delimiter)) {
        // Numbers with a decimal comma split in two where commas separate the fields: when
        // the record joined again is a row the mode takes, that is the likely cause.
        const std::optional<Record> joined =
            delimiter == ',' ? joined_decimal_commas(record) : std::nullopt;
        // Nothing but the reading and the refusals is asked of the mode for that.
        modes::Request check;
        check.report = check.isochores = check.values = false;
        RowProblem ignored;
        // A trial reading of the joined record. The delimiter ';' makes decimal commas acceptable
        // and also rules out another joining, so the recursion goes one level deep. The record
        // "A", "12", "5" under two columns is tried as "A", "12,5"; if the mode refuses that too,
        // the plain reason about a quoted label stays.
        if (joined && read_row(mode, header, *joined, ';', ignored, check))
            beyond->reason = "more fields than the header has (" + std::to_string(header.fields) +
                             "): the numbers seem to have decimal commas; save the file with ; "
                             "or tabs between the fields";
        problem = std::move(*beyond);
        return std::nullopt;
    }
    // Views into the record's fields, in the mode's column order, so the record must outlive the
    // row built from them. A column the header lacks, or an optional one the record is too short
    // for, stays empty here.
    std::vector<std::string_view> values(mode.columns.size());
    for (std::size_t j = 0; j < values.size(); ++j) {
        const std::size_t k = header.index[j];
        if (k != Header::kAbsent && k < record.fields.size()) {
            values[j] = record.fields[k];
        } else if (k != Header::kAbsent && !mode.columns[j].optional) {
            // For a required column at index 4 and a record of 3 fields this names column 5 and
            // says that the row has only 3 fields.
            problem = {
                k + 1, header.names[j],
                "missing: the row has only " + std::to_string(record.fields.size()) + " fields"};
            return std::nullopt;
        }
    }
    // A copy, so that one row's deviations do not carry over to the next. Without draws the
    // deviation columns are not read at all, so a bad value there refuses nothing.
    modes::Request row_request = request;
    if (request.interpretation.draws > 0) {
        modes::Interpretation& how = row_request.interpretation;
        how.row = record.line;
        const struct {
            std::size_t index;
            std::string_view name;
            double* sd;
        } deviations[] = {{header.TH_sd, "TH_sd", &how.sd_TH},
                          {header.Tm_sd, "Tm_sd", &how.sd_Tm},
                          {header.TV_sd, "TV_sd", &how.sd_TV},
                          {header.F_sd, "F_sd", &how.sd_F},
                          {header.THtot_sd, "THtot_sd", &how.sd_THtot},
                          {header.raman_delta_sd, "raman_delta_sd", &how.sd_delta}};
        for (const auto& d : deviations) {
            // The bound also covers a column the header lacks, whose index is kAbsent. A blank
            // field leaves the deviation that the request came with.
            if (d.index >= record.fields.size() || trim(record.fields[d.index]).empty()) continue;
            std::string reason;
            const std::string_view text = record.fields[d.index];
            // In double precision, as the modern models take the observations.
            const std::optional<double> sd = driver::strict_decimal(text, reason, delimiter != ',');
            // Written as "not at least zero" so that NaN is caught too; a plain "less than zero"
            // would let it through.
            if (sd && !(*sd >= 0.0))
                reason =
                    driver::capped_value(trim(text)) + ": a standard deviation cannot be negative";
            // Reached by a text that is no number, with the reason from strict_decimal, and by a
            // refused value, with the reason set just above.
            if (!sd || !(*sd >= 0.0)) {
                problem = {d.index + 1, std::string(d.name), reason};
                return std::nullopt;
            }
            *d.sd = *sd;
        }
    }
    // A comma may stand for the decimal point only where it does not separate the fields.
    const driver::Row row(values, delimiter != ',');
    try {
        return mode.compute(row, row_request);
    } catch (const driver::Refused& refused) {
        // The refusal counts in the mode's columns, and header.index turns that into the file's.
        // For a column the header lacks, kAbsent + 1 wraps round to 0, the mark for no column.
        problem = {header.index[refused.column] + 1, header.names[refused.column], refused.reason,
                   refused.ends_run};
    } catch (const std::exception& e) {
        // Other standard exceptions also end as a problem of this row instead of leaving the
        // function.
        problem = {0, {}, std::string("the calculation failed: ") + e.what()};
    }
    // A row left out still gets what its observations show, but no word on the values of a
    // model it does not give.
    if (mode.warnings != nullptr) {
        // Must come after the assignments above, which replace the whole problem and would wipe
        // the warnings. Rows refused before the calculation return earlier and carry none.
        problem.warnings = mode.warnings(row);
        std::erase_if(problem.warnings, [](const modes::Warning& w) {
            return modes::warning_info(w.code).model.has_value();
        });
    }
    return std::nullopt;
}

// The text keeps the column, name and reason but loses ends_run and the warnings; a caller that
// has to stop the run needs the RowProblem overload.
std::optional<modes::Inclusion> read_row(const modes::ModeInfo& mode, const Header& header,
                                         const Record& record, char delimiter, std::string& problem,
                                         const modes::Request& request) {
    RowProblem why;
    std::optional<modes::Inclusion> inc = read_row(mode, header, record, delimiter, why, request);
    problem = inc ? std::string() : problem_text(why);
    return inc;
}

// refusal.column is not checked, so it must be a valid column number of the mode the header was
// read for.
RowProblem refusal_problem(const Header& header, const modes::ModelRefusal& refusal) {
    return {header.index[refusal.column] + 1, header.names[refusal.column], refusal.reason};
}

// A refusal that is not counted is marked as a note.
std::string refusal_message(const Header& header, const modes::ModelRefusal& refusal) {
    return (refusal.counted ? "" : "note: ") + problem_text(refusal_problem(header, refusal));
}

RowProblem warning_problem(const Header& header, const modes::Warning& warning) {
    RowProblem p{0, {}, modes::warning_reason(warning)};
    // Unlike a refusal, a warning may name no column, or one the header lacks; it then keeps
    // column 0 and an empty name, and problem_text gives the bare reason.
    if (warning.column && *warning.column < header.index.size() &&
        header.index[*warning.column] != Header::kAbsent) {
        p.column = header.index[*warning.column] + 1;
        p.name = header.names[*warning.column];
    }
    return p;
}

std::string row_label(const Header& header, const Record& record) {
    // The label is the mode's first input column, so the mode needs at least one. A label column
    // that is absent, or that a short record does not reach, gives an empty label.
    const std::size_t k = header.index[0];
    return k < record.fields.size() ? repaired_utf8(record.fields[k]) : std::string();
}

std::string row_group(const Header& header, const Record& record) {
    // Without a group column the index is kAbsent, which fails this test just as a record that is
    // too short does.
    return header.group < record.fields.size() ? repaired_utf8(record.fields[header.group])
                                               : std::string();
}

}  // namespace batch
