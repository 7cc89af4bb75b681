#include "batch/table.h"

#include <cmath>
#include <vector>

namespace batch {
namespace {

std::string_view value_name(modes::IsochoreValue v) {
    return v == modes::IsochoreValue::Density ? "rho_gcm3" : "V_cm3mol";
}

std::string_view isochore_name(const eos::Isochore& iso) {
    if (iso.source == eos::DensitySource::Raman) return "raman";
    if (!iso.phase) return {};
    return *iso.phase == eos::Phase::liquid ? "liquid" : "vapour";
}

// True when the mode's inclusions have a salinity (its column W_wtpct).
bool has_salinity(const modes::ModeInfo& mode) {
    for (std::string_view c : mode.inclusion_columns)
        if (c == "W_wtpct") return true;
    return false;
}

// The fields of the interpretation at point i of an isochore, each after a comma.
std::string interpretation_fields(const modes::ModeInfo& mode, const modes::Interpretation& how,
                                  bool densimeter, const modes::IsochoreInterpretation* it,
                                  std::size_t i) {
    std::string out;
    const auto add = [&out](const std::optional<double>& v) {
        (out += ',') += modes::number_text(v, eos::Precision::Double);
    };
    if (how.host) add(it != nullptr && i < it->P_host.size() ? it->P_host[i] : std::nullopt);
    if (how.draws <= 0) return out;
    const modes::PointBand* b = it != nullptr && i < it->band.size() ? &it->band[i] : nullptr;
    add(b ? b->p05 : std::nullopt);
    add(b ? b->p50 : std::nullopt);
    add(b ? b->p95 : std::nullopt);
    if (has_salinity(mode)) {
        add(b ? it->W_p05 : std::nullopt);
        add(b ? it->W_p95 : std::nullopt);
    }
    if (densimeter) {
        add(b ? it->rho_p05 : std::nullopt);
        add(b ? it->rho_p95 : std::nullopt);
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
    std::string out = "label,T_C,model";
    if (mode.phase_column) out += ",isochore";
    out += ",P_bar,valid";
    for (modes::IsochoreValue v : table_isochore_values(mode, models, densimeter))
        (out += ',') += value_name(v);
    for (std::string_view c : densimeter ? mode.densimeter_columns : mode.inclusion_columns)
        (out += ',') += c;
    if (how.host) out += ",P_host_bar";
    if (how.draws > 0) {
        out += ",P_p05,P_p50,P_p95";
        if (has_salinity(mode)) out += ",W_p05,W_p95";
        if (densimeter) out += ",rho_p05,rho_p95";
        out += ",draws_out";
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
    // The part of each isochore's lines that follows its pressure.
    std::vector<std::string> beside(inc.isochores.size());
    for (std::size_t s = 0; s < inc.isochores.size(); ++s) {
        const eos::Isochore& iso = inc.isochores[s];
        for (modes::IsochoreValue v : table_isochore_values(mode, models, densimeter)) {
            const std::optional<double>& x = v == modes::IsochoreValue::Density ? iso.rho : iso.V;
            (beside[s] += ',') += csv_field(modes::number_text(x, iso.precision));
        }
        if (s < inc.model_values.size() && !inc.model_values[s].empty())
            beside[s] += values_text(inc.model_values[s]);
        else
            beside[s] += tail;
    }
    // The points of all isochores merged in increasing temperature, ties in isochore order,
    // each isochore's points in their own order.
    std::vector<std::size_t> next(inc.isochores.size(), 0);
    const bool interpreted = how.host.has_value() || how.draws > 0;
    while (true) {
        std::size_t pick = inc.isochores.size();
        for (std::size_t s = 0; s < inc.isochores.size(); ++s) {
            if (next[s] >= inc.isochores[s].points.size()) continue;
            if (pick == inc.isochores.size() ||
                inc.isochores[s].points[next[s]].T < inc.isochores[pick].points[next[pick]].T)
                pick = s;
        }
        if (pick == inc.isochores.size()) break;
        const eos::Isochore& iso = inc.isochores[pick];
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
            out += interpretation_fields(
                mode, how, densimeter,
                pick < inc.interpretation.size() ? &inc.interpretation[pick] : nullptr, i);
        out += '\n';
    }
}

}  // namespace batch
