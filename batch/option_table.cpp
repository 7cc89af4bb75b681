#include "batch/option_table.h"

#include <algorithm>

#include "batch/arguments.h"
#include "driver/fields.h"

namespace batch {
namespace {

using driver::capped_value;
using driver::quoted_value;

// Edits (insertions, deletions, substitutions) that turn one word into the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The unit of a unit option's value, its name in any case.
template <class Units, class Unit>
std::optional<UsageError> unit_named(std::string_view option, const std::string& value,
                                     const Units& units, Unit& unit) {
    std::vector<std::string> names;
    for (const auto& u : units) {
        if (driver::same_word(driver::trim(value), u.name)) {
            unit = u.unit;
            return std::nullopt;
        }
        names.emplace_back(u.name);
    }
    return UsageError{
        UsageCode::unknown_unit, std::string(option), value, {}, joined(names, " or ")};
}

template <class Units>
std::vector<Choice> unit_choices(const Units& units) {
    std::vector<Choice> out;
    for (const auto& u : units) out.push_back({std::string(u.name), std::string(u.name)});
    return out;
}

// The built-in options every program has, beside its table.
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

}  // namespace

std::string joined(std::span<const std::string> words, std::string_view last) {
    std::string out;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0) out += k + 1 == words.size() ? last : ", ";
        out += words[k];
    }
    return out;
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        if (blank != 0) words.emplace_back(text.substr(0, blank));
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    return words;
}

std::string usage_message(const UsageError& e) {
    const std::string option = "option " + e.option;
    switch (e.code) {
        case UsageCode::unknown_option:
            return "unknown option " + capped_value(e.value) +
                   (e.other.empty() ? "" : "; did you mean " + e.other + "?");
        case UsageCode::given_twice:
            return option + " is given twice";
        case UsageCode::takes_no_value:
            return option + " takes no value";
        case UsageCode::needs_value:
            return option + " needs " + e.detail;
        case UsageCode::mode_and_input_needed:
            return "a mode and an input file are needed";
        case UsageCode::inputs_needed:
            return "one or two input files are needed";
        case UsageCode::both_inputs_standard_input:
            return "both inputs are standard input (-)";
        case UsageCode::unexpected_argument:
            return "unexpected argument " + capped_value(e.value);
        case UsageCode::unknown_mode:
            return "unknown mode " + quoted_value(e.value) + "; the modes are " + e.detail;
        case UsageCode::not_a_number:
            return option + ": " + e.detail;
        case UsageCode::step_below_resolution:
            return option + ": " + capped_value(e.value) + " is not at least " + e.other +
                   " °C, the table's resolution";
        case UsageCode::temperature_out_of_range:
            return option + ": " + capped_value(e.value) + " does not lie above -273.15 °C" +
                   (e.other.empty() ? "" : " and at most " + e.other + " °C");
        case UsageCode::at_absolute_zero:
            return option + ": " + capped_value(e.value) +
                   " is at or below absolute zero, -273.15 °C";
        case UsageCode::pressure_not_positive:
            return option + ": " + capped_value(e.value) + " is not a pressure above 0 bar";
        case UsageCode::not_positive:
            return option + " must be above 0, not " + quoted_value(e.value);
        case UsageCode::negative_deviation:
            return option + ": " + capped_value(e.value) +
                   ": a standard deviation cannot be negative";
        case UsageCode::bad_thread_count:
            return option + " needs a whole number " + e.detail +
                   (e.value.empty() ? "" : ", not " + quoted_value(e.value));
        case UsageCode::bad_whole_number:
            return option + " needs a whole number " + e.detail + ": " + quoted_value(e.value);
        case UsageCode::bad_plot_size:
            return option +
                   " needs the width and height in millimetres, each 20 to 1000, such as "
                   "120x100: " +
                   quoted_value(e.value);
        case UsageCode::unknown_host:
            return option + ": unknown host mineral " + quoted_value(e.value) + "; the hosts are " +
                   e.detail;
        case UsageCode::unknown_unit:
            return option + ": unknown unit " + quoted_value(e.value) + "; the units are " +
                   e.detail;
        case UsageCode::unknown_model:
            return "mode " + e.other + " has no model " + quoted_value(e.value) +
                   ": its models are " + e.detail;
        case UsageCode::no_modern_model:
            return "mode " + e.other + " has no modern model: its models are " + e.detail;
        case UsageCode::plot_needs_file:
            return "the plot needs a file name";
        case UsageCode::plot_format:
            return "the plot file name must end in .svg, .png or .pdf: " + capped_value(e.value);
        case UsageCode::needs_modern_model:
            return option +
                   " works on the isochores of the modern models: add --model modern (or all)";
        case UsageCode::mode_without_modern_model:
            return option + " works on the isochores of the modern models, and mode " + e.other +
                   " has none";
        case UsageCode::needs_plot:
            return option + " shapes the plot, which needs --plot FILE";
        case UsageCode::both_standard_output:
            return e.option + " and " + e.other + " both name standard output (-)";
        case UsageCode::exclusive:
            return e.option + " and " + e.other + " cannot both be given";
        case UsageCode::needs_option:
            return option + " needs " + e.other;
        case UsageCode::densimeter_not_in_mode:
            return option + " works on the Raman splittings (raman_delta) of mode " + e.detail +
                   ", and mode " + e.other + " has none";
        case UsageCode::densimeter_from_standard_input:
            return option + " needs a densimeter (" + e.detail +
                   ") or a file of standards, not standard input";
        case UsageCode::degree_needs_standards:
            return option +
                   " is the degree of a calibration from standards: give --densimeter FILE";
        case UsageCode::degree_of_published:
            return option +
                   " is the degree of a calibration from standards: a published densimeter has "
                   "its own";
        case UsageCode::deviation_needs_densimeter:
            return option + " is the standard deviation of raman_delta, which needs --densimeter";
    }
    return {};
}

std::optional<UsageError> read_unit(std::string_view option, const std::string& value,
                                    modes::PressureUnit& unit) {
    return unit_named(option, value, modes::kPressureUnits, unit);
}

std::optional<UsageError> read_unit(std::string_view option, const std::string& value,
                                    modes::TemperatureUnit& unit) {
    return unit_named(option, value, modes::kTemperatureUnits, unit);
}

std::vector<Choice> pressure_unit_choices() { return unit_choices(modes::kPressureUnits); }

std::vector<Choice> temperature_unit_choices() {
    std::vector<Choice> out = unit_choices(modes::kTemperatureUnits);
    for (Choice& c : out) c.text = c.value == "C" ? "°C" : c.value;
    return out;
}

std::string option_keyword(const OptionInfo& option) {
    if (!option.keyword.empty()) return std::string(option.keyword);
    std::string_view name = option.name;
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    std::string keyword(name);
    std::replace(keyword.begin(), keyword.end(), '-', '_');
    return keyword;
}

std::string page_key(const OptionInfo& option) {
    std::string key;
    bool upper = false;
    for (const char c : option_keyword(option)) {
        if (c == '_') {
            upper = true;
            continue;
        }
        key += upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        upper = false;
    }
    return key;
}

std::string option_help(const OptionInfo& option) {
    std::string help(option.help);
    if (const std::size_t at = help.find("{choices}"); at != std::string::npos) {
        std::vector<std::string> words;
        if (option.choices != nullptr)
            for (const Choice& c : option.choices()) words.push_back(c.value);
        help.replace(at, std::string_view("{choices}").size(), joined(words, " or "));
    }
    if (!option.default_value.empty())
        help += " (default " + std::string(option.default_value) + ")";
    return help;
}

std::string nearest_option(std::span<const OptionInfo* const> options, std::string_view name) {
    std::string nearest;
    std::size_t best = 3;  // more edits than two is another word
    const auto consider = [&](std::string_view candidate) {
        const std::size_t d = edit_distance(name, candidate);
        if (d < best) {
            best = d;
            nearest = std::string(candidate);
        }
    };
    for (const OptionInfo* o : options) consider(o->name);
    consider(kHelp);
    consider(kVersion);
    return nearest;
}

ReadLine read_line(std::span<const OptionInfo* const> options,
                   const std::vector<std::string>& args) {
    ReadLine line;
    line.given.resize(options.size());
    const auto index_of = [&](std::string_view name) {
        std::size_t k = 0;
        while (k < options.size() && options[k]->name != name) ++k;
        return k;
    };
    std::optional<UsageError> error;
    const ScannedArguments scanned = scan_arguments(
        args,
        [&](std::string_view name) {
            const std::size_t k = index_of(name);
            return k < options.size() && options[k]->kind != OptionKind::flag;
        },
        [&](const std::string& name, const std::string& argument,
            const std::optional<std::string>& value) -> std::string {
            const std::size_t k = index_of(name);
            if (k == options.size())
                error = UsageError{
                    UsageCode::unknown_option, {}, argument, nearest_option(options, name)};
            else if (line.given[k])
                error = UsageError{UsageCode::given_twice, name};
            else if (options[k]->kind == OptionKind::flag && value)
                error = UsageError{UsageCode::takes_no_value, name};
            else if (options[k]->kind != OptionKind::flag && !options[k]->needs.empty() &&
                     (!value || value->empty()))
                error = UsageError{
                    UsageCode::needs_value, name, {}, {}, std::string(options[k]->needs)};
            else
                line.given[k] = value.value_or(std::string());
            // scan_arguments ends its reading at the first error.
            return error ? usage_message(*error) : std::string();
        });
    line.help = scanned.help;
    line.version = scanned.version;
    line.error = std::move(error);
    line.positional = scanned.positional;
    return line;
}

std::string filled(std::string head, std::span<const std::string> words, std::size_t width,
                   std::size_t indent) {
    std::string out;
    std::string line = std::move(head);
    // A head that does not end in a blank is a word of the first line.
    bool has_word = !line.empty() && line.back() != ' ';
    for (const std::string& word : words) {
        if (has_word && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.assign(indent, ' ');
            has_word = false;
        }
        if (has_word) line += ' ';
        line += word;
        has_word = true;
    }
    if (has_word) out += line + "\n";
    return out;
}

std::string wrapped(std::string_view text, std::size_t width, std::size_t indent) {
    return filled({}, words_of(text), width, indent);
}

std::string option_syntax(const OptionInfo& option, bool optional) {
    std::string s(option.name);
    if (!option.value.empty()) (s += ' ') += option.value;
    return optional ? "[" + s + "]" : s;
}

std::string options_usage(std::span<const OptionInfo* const> options,
                          std::span<const std::string_view> groups, std::string_view program) {
    // The column of the help: two blanks after the longest name and value that stands beside
    // it; a longer one stands on its own line, its help under it.
    constexpr std::size_t kBeside = 20;
    std::size_t column = std::max(kHelp.size(), kVersion.size());
    for (const OptionInfo* o : options) {
        const std::size_t n = option_syntax(*o, false).size();
        if (n <= kBeside) column = std::max(column, n);
    }
    column += 4;
    std::string out;
    // The help's lines beside the name, then under it.
    const auto entry = [&](const std::string& syntax, const std::string& help) {
        std::string head = "  " + syntax;
        if (head.size() + 2 > column) {
            out += head + "\n";
            head.clear();
        }
        head.resize(column, ' ');
        out += filled(head, words_of(help), kUsageWidth, column);
    };
    for (const std::string_view group : groups)
        for (const OptionInfo* o : options)
            if (o->group == group) entry(option_syntax(*o, false), option_help(*o));
    entry(std::string(kHelp), "this text");
    entry(std::string(kVersion), "the version of " + std::string(program));
    return out;
}

}  // namespace batch
