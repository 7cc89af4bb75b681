#include "batch/table.h"

#include <cmath>
#include <vector>

namespace batch {
namespace {

using modes::column_name;
using modes::TableColumn;

std::string_view value_name(modes::IsochoreValue v) {
    return column_name(v == modes::IsochoreValue::Density ? TableColumn::rho : TableColumn::V);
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

// The fields of the interpretation at point i of an isochore, each after a comma; empty
// fields where the interpretation has nothing there (the isochore of a classic model).
std::string interpretation_fields(const modes::ModeInfo& mode, const modes::Interpretation& how,
                                  bool densimeter, const modes::IsochoreInterpretation& it,
                                  std::size_t i) {
    std::string out;
    const auto add = [&out](const std::optional<double>& v) {
        (out += ',') += modes::number_text(v, eos::Precision::Double);
    };
    if (how.host) add(i < it.P_host.size() ? it.P_host[i] : std::nullopt);
    if (how.draws <= 0) return out;
    const modes::PointBand* b = i < it.band.size() ? &it.band[i] : nullptr;
    add(b ? b->p05 : std::nullopt);
    add(b ? b->p50 : std::nullopt);
    add(b ? b->p95 : std::nullopt);
    if (has_salinity(mode)) {
        add(b ? it.W_p05 : std::nullopt);
        add(b ? it.W_p95 : std::nullopt);
    }
    if (densimeter) {
        add(b ? it.rho_p05 : std::nullopt);
        add(b ? it.rho_p95 : std::nullopt);
    }
    out += ',';
    if (b) out += std::to_string(b->draws_out);
    return out;
}

}  // namespace

std::string csv_field(std::string_view text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                          text.back() == ' ' || text.back() == '\t'));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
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

std::string table_header(const modes::ModeInfo& mode, std::span<const eos::Model> models,
                         const modes::Interpretation& how, bool densimeter) {
    std::string out;
    const auto add = [&out](TableColumn c) {
        if (!out.empty()) out += ',';
        out += column_name(c);
    };
    for (const TableColumn c : {TableColumn::label, TableColumn::T, TableColumn::model}) add(c);
    if (mode.phase_column) add(TableColumn::isochore);
    add(TableColumn::P);
    add(TableColumn::valid);
    for (modes::IsochoreValue v : table_isochore_values(mode, models, densimeter))
        (out += ',') += value_name(v);
    for (const TableColumn c : densimeter ? mode.densimeter_columns : mode.inclusion_columns)
        add(c);
    if (how.host) add(TableColumn::P_host);
    if (how.draws > 0) {
        for (const TableColumn c : {TableColumn::P_p05, TableColumn::P_p50, TableColumn::P_p95})
            add(c);
        if (has_salinity(mode)) {
            add(TableColumn::W_p05);
            add(TableColumn::W_p95);
        }
        if (densimeter) {
            add(TableColumn::rho_p05);
            add(TableColumn::rho_p95);
        }
        add(TableColumn::draws_out);
    }
    return out + "\n";
}

void append_table_lines(std::string& out, const modes::ModeInfo& mode, std::string_view label,
                        const modes::Inclusion& inc, std::span<const eos::Model> models,
                        const modes::Interpretation& how, bool densimeter) {
    const std::string label_field = csv_field(label);
    const auto values_text = [](const std::vector<std::string>& values) {
        std::string text;
        for (const std::string& c : values) (text += ',') += csv_field(c);
        return text;
    };
    const std::string tail = values_text(inc.values);
    const std::vector<modes::IsochoreResult>& results = inc.results;
    // The part of each isochore's lines that follows its pressure.
    std::vector<std::string> beside(results.size());
    for (std::size_t s = 0; s < results.size(); ++s) {
        const eos::Isochore& iso = results[s].isochore;
        for (modes::IsochoreValue v : table_isochore_values(mode, models, densimeter)) {
            const std::optional<double>& x = v == modes::IsochoreValue::Density ? iso.rho : iso.V;
            (beside[s] += ',') += csv_field(modes::number_text(x, iso.precision));
        }
        beside[s] += results[s].values.empty() ? tail : values_text(results[s].values);
    }
    // The points of all isochores merged in increasing temperature, ties in isochore order,
    // each isochore's points in their own order.
    std::vector<std::size_t> next(results.size(), 0);
    const bool interpreted = how.host.has_value() || how.draws > 0;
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
        out += label_field;
        // The ladder temperatures carry the rounding of their single-precision sums
        // (300.00003): to 0.01 degree they are the round values the report shows.
        (out += ',') += modes::number_text(std::round(p.T * 100.0) / 100.0);
        (out += ',') += eos::model_name(iso.model);
        if (mode.phase_column) (out += ',') += isochore_name(iso);
        (out += ',') += modes::number_text(p.P, iso.precision);
        out += p.valid ? ",true" : ",false";
        out += beside[pick];
        if (interpreted)
            out += interpretation_fields(mode, how, densimeter, results[pick].interpretation, i);
        out += '\n';
    }
}

}  // namespace batch
