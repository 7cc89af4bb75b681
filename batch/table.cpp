#include "batch/table.h"

#include <cmath>

namespace batch {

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

std::string table_header(const ModeInfo& mode) {
    std::string out = "label,T_C,model";
    if (mode.isochore_column) out += ",isochore";
    out += ",P_bar";
    for (std::string_view c : mode.series_columns) (out += ',') += c;
    for (std::string_view c : mode.inclusion_columns) (out += ',') += c;
    return out + "\n";
}

void append_table_lines(std::string& out, const ModeInfo& mode, std::string_view label,
                        const Inclusion& inc) {
    const std::string label_field = csv_field(label);
    std::string tail;
    for (const std::string& c : inc.columns) (tail += ',') += csv_field(c);
    for (std::size_t row = 0; row < inc.T.size(); ++row) {
        // The ladder temperatures carry the rounding of their single-precision sums (300.00003):
        // to 0.01 degree they are the round values the report shows.
        const std::string T = format_number(
            inc.T[row].present() ? Number(std::round(inc.T[row].value * 100.0) / 100.0) : Number());
        for (std::size_t s = 0; s < inc.series.size(); ++s) {
            const Number& P = inc.pressure(row, s);
            if (!P.present() || !std::isfinite(P.value)) continue;
            const Series& series = inc.series[s];
            out += label_field;
            (out += ',') += T;
            (out += ',') += model_name(mode.models[series.model]);
            if (mode.isochore_column) (out += ',') += series.isochore;
            (out += ',') += format_number(P);
            for (const std::string& c : series.columns) (out += ',') += csv_field(c);
            out += tail;
            out += '\n';
        }
    }
}

}  // namespace batch
