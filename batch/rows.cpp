#include "batch/rows.h"

#include <exception>
#include <string_view>

#include "driver/fields.h"

namespace batch {
namespace {

using driver::quoted_value;
using driver::repaired_utf8;
using driver::same_word;
using driver::trim;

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

std::string delimiter_name(char delimiter) {
    return delimiter == ';' ? "a semicolon" : delimiter == '\t' ? "a tab" : "a comma";
}

}  // namespace

std::optional<Header> read_header(const modes::ModeInfo& mode, const Record& record,
                                  std::string& problem) {
    std::optional<Header> h =
        read_header(mode.columns, "mode " + std::string(mode.code), record, problem);
    if (!h) return h;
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
                problem = "column " + std::to_string(k + 1) + ": the header names " +
                          quoted_value(name) + " a second time";
                return std::nullopt;
            }
            (*h).*e.index = k;
        }
    }
    return h;
}

std::optional<Header> read_header(std::span<const modes::ObservationColumn> inputs,
                                  std::string_view reader, const Record& record,
                                  std::string& problem) {
    Header h;
    h.fields = record.fields.size();
    h.index.assign(inputs.size(), Header::kAbsent);
    h.names.resize(inputs.size());
    for (std::size_t k = 0; k < record.fields.size(); ++k) {
        const std::string_view name = trim(record.fields[k]);
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            if (!same_word(name, inputs[j].name)) continue;
            if (h.index[j] != Header::kAbsent) {
                problem = "column " + std::to_string(k + 1) + ": the header names " +
                          quoted_value(name) + " a second time";
                return std::nullopt;
            }
            h.index[j] = k;
            h.names[j] = std::string(name);
        }
    }
    const auto has = [&](std::string_view name) {
        for (std::size_t j = 0; j < inputs.size(); ++j)
            if (inputs[j].name == name) return h.index[j] != Header::kAbsent;
        return false;
    };
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (h.index[j] != Header::kAbsent || inputs[j].optional) continue;
        if (!inputs[j].instead.empty() && has(inputs[j].instead)) continue;
        problem = "the header has no column " + quoted_value(inputs[j].name) +
                  (inputs[j].instead.empty() ? "" : " or " + quoted_value(inputs[j].instead)) +
                  "; " + std::string(reader) + " reads the columns " + column_list(inputs);
        return std::nullopt;
    }
    return h;
}

std::string problem_text(const RowProblem& problem) {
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

std::optional<modes::Inclusion> read_row(const modes::ModeInfo& mode, const Header& header,
                                         const Record& record, char delimiter, RowProblem& problem,
                                         const modes::Request& request) {
    if (std::optional<RowProblem> beyond =
            beyond_header_problem(header.fields, record, delimiter)) {
        problem = std::move(*beyond);
        return std::nullopt;
    }
    std::vector<std::string_view> values(mode.columns.size());
    for (std::size_t j = 0; j < values.size(); ++j) {
        const std::size_t k = header.index[j];
        if (k != Header::kAbsent && k < record.fields.size()) {
            values[j] = record.fields[k];
        } else if (k != Header::kAbsent && !mode.columns[j].optional) {
            problem = {
                k + 1, header.names[j],
                "missing: the row has only " + std::to_string(record.fields.size()) + " fields"};
            return std::nullopt;
        }
    }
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
            if (d.index >= record.fields.size() || trim(record.fields[d.index]).empty()) continue;
            std::string reason;
            const std::string_view text = record.fields[d.index];
            const std::optional<float> sd = driver::strict_real(text, reason, delimiter != ',');
            if (sd && !(*sd >= 0.0f))
                reason =
                    driver::capped_value(trim(text)) + ": a standard deviation cannot be negative";
            if (!sd || !(*sd >= 0.0f)) {
                problem = {d.index + 1, std::string(d.name), reason};
                return std::nullopt;
            }
            // A splitting's deviation is read as written, as the splitting itself is.
            *d.sd = d.sd == &how.sd_delta ? *driver::strict_decimal(text, reason, delimiter != ',')
                                          : double(*sd);
        }
    }
    try {
        return mode.compute(driver::Row(values, delimiter != ','), row_request);
    } catch (const driver::Refused& refused) {
        problem = {header.index[refused.column] + 1, header.names[refused.column], refused.reason,
                   refused.ends_run};
    } catch (const std::exception& e) {
        problem = {0, {}, std::string("the calculation failed: ") + e.what()};
    }
    return std::nullopt;
}

std::optional<modes::Inclusion> read_row(const modes::ModeInfo& mode, const Header& header,
                                         const Record& record, char delimiter, std::string& problem,
                                         const modes::Request& request) {
    RowProblem why;
    std::optional<modes::Inclusion> inc = read_row(mode, header, record, delimiter, why, request);
    problem = inc ? std::string() : problem_text(why);
    return inc;
}

RowProblem refusal_problem(const Header& header, const modes::ModelRefusal& refusal) {
    return {header.index[refusal.column] + 1, header.names[refusal.column], refusal.reason};
}

std::string refusal_message(const Header& header, const modes::ModelRefusal& refusal) {
    return (refusal.counted ? "" : "note: ") + problem_text(refusal_problem(header, refusal));
}

std::string row_label(const Header& header, const Record& record) {
    const std::size_t k = header.index[0];
    return k < record.fields.size() ? repaired_utf8(record.fields[k]) : std::string();
}

std::string row_group(const Header& header, const Record& record) {
    return header.group < record.fields.size() ? repaired_utf8(record.fields[header.group])
                                               : std::string();
}

}  // namespace batch
