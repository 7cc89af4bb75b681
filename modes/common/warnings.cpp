/*
 * Turns typed warnings into text by filling the placeholders of the message table, and reads
 * temperatures and labels from rows without passing on a refusal. The command line and dialogue
 * forms each put their own prefix, with the inclusion's label where there is one, before the same
 * reason from warning_reason. Nothing here decides whether a warning is raised; it arrives with
 * its code and values set.
 */
#include "modes/common/warnings.h"

#include <algorithm>
#include <limits>

#include "driver/promptio.h"
#include "modes/common/mode.h"

namespace modes {

std::string warning_reason(const Warning& warning) {
    const std::string_view text = warning_info(warning.code).text;
    std::string out;
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t open = text.find('{', k);
        // With no brace left, open is npos and substr clamps the huge count to the rest of the
        // text.
        out += text.substr(k, open - k);
        if (open == std::string_view::npos) break;
        // Each opening brace needs its closing one: npos + 1 is 0, which would start the scan
        // over.
        const std::size_t close = text.find('}', open);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (name == "range")
            out += warning.value == warning.limit
                       ? number_text(warning.value)
                       : number_text(warning.value) + " to " + number_text(warning.limit);
        else
            out += number_text(name == "value" ? warning.value : warning.limit);
        k = close + 1;
    }
    return out;
}

namespace {

// "inclusion "A"", or "" for a row without a label.
std::string inclusion_of(const Warning& warning) {
    if (warning.label.empty()) return {};
    return "inclusion " + driver::quoted_value(warning.label);
}

}  // namespace

std::string command_line_warning(const Warning& warning, std::string_view where) {
    std::string named = inclusion_of(warning);
    if (!where.empty()) (named += named.empty() ? "" : ", ") += where;
    return "warning: " + (named.empty() ? named : named + ": ") + warning_reason(warning);
}

std::string dialogue_warning(const Warning& warning) {
    std::string out = "quardo: warning: ";
    if (const std::string who = inclusion_of(warning); !who.empty()) (out += who) += ": ";
    return out + warning_reason(warning) + "\n";
}

void write_warnings(std::ostream& errors, std::string_view label, std::span<const Warning> warnings,
                    std::optional<std::size_t> column) {
    // Taken by copy, since the label is replaced.
    for (Warning w : warnings) {
        // A warning without a column never equals a given one, so it is passed over too.
        if (column && w.column != column) continue;
        w.label = std::string(driver::trim(label));
        errors << dialogue_warning(w);
    }
    errors.flush();
}

bool invalidates_classic(std::span<const Warning> warnings) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [](const Warning& w) { return warning_info(w.code).invalidates_classic; });
}

std::vector<Warning> labelled(std::vector<Warning> warnings, std::string_view label) {
    for (Warning& w : warnings) w.label = std::string(label);
    return warnings;
}

// NaN stands for empty, refused and too cold cells alike, because an ordered comparison with it is
// false.
float checked_temperature(const driver::Row& row, std::size_t column) {
    constexpr float kUnread = std::numeric_limits<float>::quiet_NaN();
    if (row.empty(column)) return kUnread;
    try {
        const float t = row.number(column);
        return driver::above_absolute_zero(t) ? t : kUnread;
    } catch (const driver::Refused&) {
        return kUnread;
    }
}

std::string checked_label(const driver::Row& row) {
    try {
        return row.label(0);
    } catch (const driver::Refused&) {
        return driver::repaired_utf8(row.text(0));
    }
}

}  // namespace modes
