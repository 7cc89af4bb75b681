#include "batch/table.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace batch {
namespace {

using modes::column_info;
using modes::TableColumn;

TableColumn value_column(modes::IsochoreValue v) {
    return v == modes::IsochoreValue::Density ? TableColumn::rho : TableColumn::V;
}

std::string_view isochore_name(const eos::Isochore& iso) {
    if (iso.source == eos::DensitySource::Raman) return "raman";
    if (!iso.phase) return {};
    return *iso.phase == eos::Phase::liquid ? "liquid" : "vapour";
}

// True when the mode's inclusions have a salinity (its column W_wtpct).
bool has_salinity(const modes::ModeInfo& mode) {
    for (const TableColumn c : mode.inclusion_columns)
        if (c == TableColumn::W) return true;
    return false;
}

// The text of a value of a column in the shape's units.
std::string in_units(std::string_view text, TableColumn c, const TableShape& shape) {
    if (shape.units.is_default()) return std::string(text);
    return modes::value_in_units(text, column_info(c).quantity, shape.units);
}

// A number of a column in double precision, in the shape's units.
std::string number_in_units(const std::optional<double>& v, TableColumn c, const TableShape& shape,
                            eos::Precision precision = eos::Precision::Double) {
    return in_units(modes::number_text(v, precision), c, shape);
}

// The columns of the values per inclusion of the shape's lines.
std::span<const TableColumn> inclusion_columns(const TableShape& shape) {
    return shape.densimeter ? shape.mode->densimeter_columns : shape.mode->inclusion_columns;
}

// The value of an isochore of its own (density, molar volume) as its lines write it, in bar
// and C.
std::string own_value(const eos::Isochore& iso, modes::IsochoreValue v) {
    return modes::number_text(v == modes::IsochoreValue::Density ? iso.rho : iso.V, iso.precision);
}

// The values per inclusion of the lines of an isochore: the model's own, or the inclusion's.
const std::vector<std::string>& values_of(const modes::Inclusion& inc, std::size_t s) {
    return inc.results[s].values.empty() ? inc.values : inc.results[s].values;
}

// The fields of values per inclusion, each after a comma, in the shape's units.
std::string values_text(const std::vector<std::string>& values, const TableShape& shape) {
    const std::span<const TableColumn> columns = inclusion_columns(shape);
    std::string text;
    for (std::size_t k = 0; k < values.size(); ++k)
        (text += ',') +=
            csv_field(k < columns.size() ? in_units(values[k], columns[k], shape) : values[k]);
    return text;
}

// The fields of the interpretation at point i of an isochore, each after a comma; empty
// fields where the interpretation has nothing there (the isochore of a classic model).
std::string interpretation_fields(const TableShape& shape, const modes::IsochoreInterpretation& it,
                                  std::size_t i) {
    const modes::Interpretation& how = shape.how;
    std::string out;
    const auto add = [&](const std::optional<double>& v, TableColumn c) {
        (out += ',') += number_in_units(v, c, shape);
    };
    if (how.host) add(i < it.P_host.size() ? it.P_host[i] : std::nullopt, TableColumn::P_host);
    if (how.draws <= 0) return out;
    const modes::PointBand* b = i < it.band.size() ? &it.band[i] : nullptr;
    add(b ? b->p05 : std::nullopt, TableColumn::P_p05);
    add(b ? b->p50 : std::nullopt, TableColumn::P_p50);
    add(b ? b->p95 : std::nullopt, TableColumn::P_p95);
    if (has_salinity(*shape.mode)) {
        add(b ? it.W_p05 : std::nullopt, TableColumn::W_p05);
        add(b ? it.W_p95 : std::nullopt, TableColumn::W_p95);
    }
    if (shape.densimeter) {
        add(b ? it.rho_p05 : std::nullopt, TableColumn::rho_p05);
        add(b ? it.rho_p95 : std::nullopt, TableColumn::rho_p95);
    }
    out += ',';
    if (b) out += std::to_string(b->draws_out);
    return out;
}

// Appends a column's name to a header line, after a comma unless it starts it.
void add_name(std::string& out, TableColumn c, const TableShape& shape) {
    if (!out.empty()) out += ',';
    out += modes::column_name(c, shape.units);
}

// Why a model has no values on a line of the summary, where no refusal says it.
constexpr std::string_view kNoIsochore = "this model gives the row no isochore";
constexpr std::string_view kNoPressure = "this model gives the isochore no pressure";

// The rank of a value column in the summary: the composition first, then the state at
// homogenization (TH, Ph, density, molar volume), then the others in the table's order.
int summary_rank(TableColumn c) {
    switch (column_info(c).quantity) {
        case modes::Quantity::mass_percent:
        case modes::Quantity::mole_fraction:
        case modes::Quantity::molality:
            return 0;
        default:
            break;
    }
    switch (c) {
        case TableColumn::TH:
            return 1;
        case TableColumn::Ph:
            return 2;
        case TableColumn::rho:
            return 3;
        case TableColumn::V:
            return 4;
        default:
            return 5;
    }
}

// The interpretation columns of the summary, in its order.
std::vector<TableColumn> summary_interpretation(const TableShape& shape) {
    using enum TableColumn;
    const bool at = shape.at_T.has_value(), draws = shape.how.draws > 0;
    const struct {
        bool when;
        TableColumn column;
    } columns[] = {
        {at, P_at_T},
        {at, valid_at_T},
        {at && shape.how.host.has_value(), P_host},
        {at && draws, P_at_T_p05},
        {at && draws, P_at_T_p50},
        {at && draws, P_at_T_p95},
        {draws && has_salinity(*shape.mode), W_p05},
        {draws && has_salinity(*shape.mode), W_p95},
        {draws && shape.densimeter, rho_p05},
        {draws && shape.densimeter, rho_p95},
        {at && draws, draws_out},
    };
    std::vector<TableColumn> out;
    for (const auto& c : columns)
        if (c.when) out.push_back(c.column);
    return out;
}

// The field of an interpretation column of the summary for one isochore.
std::string summary_field(TableColumn c, const TableShape& shape, const modes::IsochoreResult& r) {
    const eos::Precision precision = r.isochore.precision;
    const modes::IsochoreInterpretation& at = r.at_T_interpretation;
    const modes::PointBand* band = at.band.empty() ? nullptr : &at.band.front();
    switch (c) {
        case TableColumn::P_at_T:
            return number_in_units(r.at_T ? r.at_T->P : std::nullopt, c, shape, precision);
        case TableColumn::valid_at_T:
            return !r.at_T ? "" : r.at_T->valid ? "true" : "false";
        case TableColumn::P_host:
            return number_in_units(at.P_host.empty() ? std::nullopt : at.P_host.front(), c, shape);
        case TableColumn::P_at_T_p05:
            return number_in_units(band ? band->p05 : std::nullopt, c, shape);
        case TableColumn::P_at_T_p50:
            return number_in_units(band ? band->p50 : std::nullopt, c, shape);
        case TableColumn::P_at_T_p95:
            return number_in_units(band ? band->p95 : std::nullopt, c, shape);
        case TableColumn::W_p05:
            return number_in_units(r.interpretation.W_p05, c, shape);
        case TableColumn::W_p95:
            return number_in_units(r.interpretation.W_p95, c, shape);
        case TableColumn::rho_p05:
            return number_in_units(r.interpretation.rho_p05, c, shape);
        case TableColumn::rho_p95:
            return number_in_units(r.interpretation.rho_p95, c, shape);
        case TableColumn::draws_out:
            return band ? std::to_string(band->draws_out) : std::string();
        default:
            return {};
    }
}

}  // namespace

std::string csv_field(std::string_view text) {
    // Blanks at the ends are quoted too. The emptiness test must come before front() and back(),
    // which need at least one character.
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                          text.back() == ' ' || text.back() == '\t'));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // An inner quote is written twice: a,"b" becomes "a,""b""".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::span<const modes::IsochoreValue> table_isochore_values(const modes::ModeInfo& mode,
                                                            std::span<const eos::Model> models,
                                                            bool densimeter) {
    if (densimeter) return mode.model_isochore_values;
    for (const eos::Model m : models) {
        const std::size_t k = modes::model_index(mode, m);
        if (k < mode.models.size() && !mode.models[k].in_report) return mode.model_isochore_values;
    }
    return mode.isochore_values;
}

std::string table_header(const TableShape& shape) {
    const modes::ModeInfo& mode = *shape.mode;
    const modes::Interpretation& how = shape.how;
    std::string out;
    const auto add = [&](TableColumn c) { add_name(out, c, shape); };
    for (const TableColumn c :
         {TableColumn::row, TableColumn::label, TableColumn::T, TableColumn::model})
        add(c);
    if (mode.phase_column) add(TableColumn::isochore);
    add(TableColumn::P);
    add(TableColumn::valid);
    for (const modes::IsochoreValue v : table_isochore_values(mode, shape.models, shape.densimeter))
        add(value_column(v));
    for (const TableColumn c : inclusion_columns(shape)) add(c);
    if (how.host) add(TableColumn::P_host);
    if (how.draws > 0) {
        for (const TableColumn c : {TableColumn::P_p05, TableColumn::P_p50, TableColumn::P_p95})
            add(c);
        if (has_salinity(mode)) {
            add(TableColumn::W_p05);
            add(TableColumn::W_p95);
        }
        if (shape.densimeter) {
            add(TableColumn::rho_p05);
            add(TableColumn::rho_p95);
        }
        add(TableColumn::draws_out);
    }
    return out + "\n";
}

void append_table_lines(std::string& out, const TableShape& shape, std::size_t row,
                        std::string_view label, const modes::Inclusion& inc) {
    const modes::ModeInfo& mode = *shape.mode;
    const std::string lead = std::to_string(row) + ',' + csv_field(label);
    const std::vector<modes::IsochoreResult>& results = inc.results;
    const std::string tail = values_text(inc.values, shape);
    // The part of each isochore's lines that follows its pressure.
    std::vector<std::string> beside(results.size());
    for (std::size_t s = 0; s < results.size(); ++s) {
        const eos::Isochore& iso = results[s].isochore;
        for (const modes::IsochoreValue v :
             table_isochore_values(mode, shape.models, shape.densimeter))
            (beside[s] += ',') += csv_field(in_units(own_value(iso, v), value_column(v), shape));
        beside[s] += results[s].values.empty() ? tail : values_text(results[s].values, shape);
    }
    // The points of all isochores merged in increasing temperature, ties in isochore order,
    // each isochore's points in their own order.
    std::vector<std::size_t> next(results.size(), 0);
    const bool interpreted = shape.how.host.has_value() || shape.how.draws > 0;
    while (true) {
        std::size_t pick = results.size();
        for (std::size_t s = 0; s < results.size(); ++s) {
            if (next[s] >= results[s].isochore.points.size()) continue;
            if (pick == results.size() ||
                results[s].isochore.points[next[s]].T < results[pick].isochore.points[next[pick]].T)
                pick = s;
        }
        if (pick == results.size()) break;
        const eos::Isochore& iso = results[pick].isochore;
        const std::size_t i = next[pick]++;
        const eos::IsochorePoint& p = iso.points[i];
        if (!p.P || !std::isfinite(*p.P)) continue;
        out += lead;
        // The ladder temperatures carry the rounding of their single-precision sums
        // (300.00003): to 0.01 degree they are the round values the report shows.
        (out += ',') += number_in_units(std::round(p.T * 100.0) / 100.0, TableColumn::T, shape);
        (out += ',') += eos::model_name(iso.model);
        if (mode.phase_column) (out += ',') += isochore_name(iso);
        (out += ',') += number_in_units(p.P, TableColumn::P, shape, iso.precision);
        out += p.valid ? ",true" : ",false";
        out += beside[pick];
        if (interpreted) out += interpretation_fields(shape, results[pick].interpretation, i);
        out += '\n';
    }
}

std::vector<SummaryWarning> summary_warnings(std::span<const modes::Warning> warnings) {
    std::vector<SummaryWarning> out;
    for (const modes::Warning& w : warnings)
        out.push_back({modes::warning_info(w.code).model, modes::warning_reason(w)});
    return out;
}

SummaryColumns summary_columns(const TableShape& shape) {
    const modes::ModeInfo& mode = *shape.mode;
    SummaryColumns c;
    for (const modes::IsochoreValue v : table_isochore_values(mode, shape.models, shape.densimeter))
        c.values.push_back({value_column(v), v, 0});
    const std::span<const TableColumn> per_inclusion = inclusion_columns(shape);
    for (std::size_t k = 0; k < per_inclusion.size(); ++k)
        if (!column_info(per_inclusion[k]).echo)
            c.values.push_back({per_inclusion[k], std::nullopt, k});
    std::stable_sort(c.values.begin(), c.values.end(),
                     [](const SummaryColumns::Value& a, const SummaryColumns::Value& b) {
                         return summary_rank(a.column) < summary_rank(b.column);
                     });
    c.interpretation = summary_interpretation(shape);
    for (const modes::ModelEntry& m : mode.models)
        if (shape.models.empty() ? m.in_report
                                 : std::find(shape.models.begin(), shape.models.end(), m.model) !=
                                       shape.models.end())
            c.models.push_back(m.model);
    return c;
}

std::string summary_header(const TableShape& shape, const SummaryColumns& columns,
                           std::span<const std::string> input) {
    std::string out(modes::column_name(TableColumn::row));
    // A name that holds another delimiter is quoted too, so that the header reads with
    // commas between its fields whatever the input's names hold.
    for (const std::string& name : input) {
        const bool other = name.find_first_of(";\t") != std::string::npos;
        std::string field = csv_field(name);
        if (other && field.front() != '"') field = '"' + field + '"';
        (out += ',') += field;
    }
    add_name(out, TableColumn::model, shape);
    if (shape.mode->phase_column) add_name(out, TableColumn::isochore, shape);
    for (const SummaryColumns::Value& v : columns.values) add_name(out, v.column, shape);
    add_name(out, TableColumn::dPdT, shape);
    for (const TableColumn c : columns.interpretation) add_name(out, c, shape);
    add_name(out, TableColumn::refused, shape);
    add_name(out, TableColumn::warnings, shape);
    return out + "\n";
}

void append_summary_lines(std::string& out, const TableShape& shape, const SummaryColumns& columns,
                          std::size_t fields, const SummaryRow& row) {
    const bool phase_column = shape.mode->phase_column;
    std::string lead = std::to_string(row.line);
    for (std::size_t k = 0; k < fields; ++k) {
        lead += ',';
        if (k < row.fields.size()) lead += csv_field(row.fields[k]);
    }
    // The last field and the line's end: the warnings on every model's lines, and with
    // them, on a model's own, those on its values.
    const auto warnings_of = [&](std::optional<eos::Model> model) {
        std::string text;
        for (const SummaryWarning& w : row.warnings)
            if (!w.model || w.model == model) (text += text.empty() ? "" : "; ") += w.text;
        return ',' + csv_field(text) + '\n';
    };
    const std::string common = warnings_of(std::nullopt);
    const bool by_model = std::any_of(row.warnings.begin(), row.warnings.end(),
                                      [](const SummaryWarning& w) { return w.model.has_value(); });
    const auto tail = [&](eos::Model model) { return by_model ? warnings_of(model) : common; };

    // A line of a model without values: why it has none.
    const auto refused = [&](eos::Model model, std::string_view isochore, std::string_view why) {
        out += lead;
        (out += ',') += eos::model_name(model);
        if (phase_column) (out += ',') += isochore;
        // The fields of the values, the slope and the interpretation, empty.
        out.append(columns.values.size() + 1 + columns.interpretation.size(), ',');
        (out += ',') += csv_field(why);
        out += tail(model);
    };
    // The line of isochore s.
    const modes::Inclusion* inc = row.inclusion;
    // The fields of the values at homogenization last written, and what they were written from.
    struct Shown {
        const std::vector<std::string>* values;
        std::optional<double> rho, V;
        eos::Precision precision;
        std::string text;
    } shown{nullptr, std::nullopt, std::nullopt, eos::Precision::Double, {}};
    const auto line = [&](std::size_t s) {
        const modes::IsochoreResult& r = inc->results[s];
        const eos::Isochore& iso = r.isochore;
        // An isochore the table has no line of has no values here either.
        if (std::none_of(iso.points.begin(), iso.points.end(),
                         [](const eos::IsochorePoint& p) { return p.P && std::isfinite(*p.P); })) {
            refused(iso.model, isochore_name(iso), kNoPressure);
            return;
        }
        const std::vector<std::string>& values = values_of(*inc, s);
        out += lead;
        (out += ',') += eos::model_name(iso.model);
        if (phase_column) (out += ',') += isochore_name(iso);
        // The models of an inclusion most often share its values and its density: their
        // fields are written once.
        if (&values != shown.values || iso.rho != shown.rho || iso.V != shown.V ||
            iso.precision != shown.precision) {
            shown = {&values, iso.rho, iso.V, iso.precision, {}};
            for (const SummaryColumns::Value& v : columns.values) {
                shown.text += ',';
                if (v.own)
                    shown.text += csv_field(in_units(own_value(iso, *v.own), v.column, shape));
                else if (v.index < values.size())
                    shown.text += csv_field(in_units(values[v.index], v.column, shape));
            }
        }
        out += shown.text;
        (out += ',') += number_in_units(r.dPdT, TableColumn::dPdT, shape, iso.precision);
        for (const TableColumn c : columns.interpretation)
            (out += ',') += summary_field(c, shape, r);
        out += ',';
        out += tail(iso.model);
    };

    const std::size_t n = inc ? inc->results.size() : 0;
    std::vector<bool> written(n, false);
    for (const eos::Model model : columns.models) {
        bool any = false;
        for (std::size_t s = 0; s < n; ++s) {
            if (inc->results[s].isochore.model != model) continue;
            line(s);
            written[s] = any = true;
        }
        if (any) continue;
        if (!inc) {
            refused(model, {}, row.left_out);
            continue;
        }
        const auto why = std::find_if(row.refusals.begin(), row.refusals.end(),
                                      [&](const ModelMessage& m) { return m.model == model; });
        refused(model, {}, why != row.refusals.end() ? std::string_view(why->text) : kNoIsochore);
    }
    for (std::size_t s = 0; s < n; ++s)
        if (!written[s]) line(s);
}

}  // namespace batch
