/*
 * Reads a command line against a program's option table and writes the texts that come from the
 * same table: messages, usage and the names other front ends use. read_line hands the arguments to
 * scan_arguments with two callbacks that look names up in the table, and keeps the raw text of
 * each option under its table index; the values are interpreted later, by each entry's own read
 * function. options_usage builds on option_syntax, option_help and filled to lay out the option
 * list. Nothing is remembered between calls, so results depend only on the table and the arguments
 * passed in.
 */
#include "batch/option_table.h"

#include <algorithm>

#include "batch/arguments.h"
#include "batch/messages.h"
#include "driver/fields.h"

namespace batch {
namespace {

// Edits (insertions, deletions, substitutions) that turn one word into the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough: before round i, row[j] is the distance from the first i
    // - 1 letters of a to the first j of b. It starts as j, the insertions that make those letters
    // out of nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, as it is the diagonal of the next
            // column. In the minimum, row[j] + 1 drops a letter of a, row[j - 1] + 1 adds one of
            // b, and the diagonal costs 1 only where the letters differ.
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
    // The names are gathered during the search so that a failure can list them. Blanks around the
    // value are ignored in the comparison, but the error carries it as given, and unit is left
    // unchanged.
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
        // The last separator replaces the comma, so three words give "a, b or c", two give "a or
        // b" and one stands alone.
        if (k > 0) out += k + 1 == words.size() ? last : ", ";
        out += words[k];
    }
    return out;
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        // A blank at the very start means a run of blanks or a leading one, and adds no empty
        // word. Only ' ' separates: a tab or line break stays inside its word.
        if (blank != 0) words.emplace_back(text.substr(0, blank));
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    return words;
}

std::string usage_message(const UsageError& e) { return message_words(e, Words::command_line, {}); }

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
    // Only the shown text gains the degree sign; the value stays "C", the name read_unit compares
    // with.
    for (Choice& c : out) c.text = c.value == "C" ? "°C" : c.value;
    return out;
}

std::string option_keyword(const OptionInfo& option) {
    // A keyword given in the table is taken as it is, without the dash replacement below.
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
        // Only a to z are raised, so a digit after "_" is kept and just the "_" goes:
        // "pressure_unit" becomes "pressureUnit".
        key += upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        upper = false;
    }
    return key;
}

std::string option_help(const OptionInfo& option) {
    std::string help(option.help);
    // Only the first "{choices}" is replaced; an option without a choices function gets an empty
    // text there.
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
    // The comparison below is strict, so on a tie the earlier option in the table wins, and --help
    // and --version come last. Two swapped letters count as two edits: "--hlep" still finds
    // "--help".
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
    // One slot per option, in table order: read_values pairs slots and entries by index.
    line.given.resize(options.size());
    // Gives options.size() for a name not in the table, which both callbacks test before they
    // index.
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
            // The order of the checks matters: an unknown name has no slot to look at, so it is
            // ruled out first. A flag is stored as an empty string, not as an empty optional,
            // which is how its second appearance is noticed. An option with an empty `needs` may
            // lack a value; it too is stored as "" and left to its read function.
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
        // The 1 is the blank before the word. At width 10, "alpha beta" just fits, and "gamma"
        // would make 16 and starts a new line. Without has_word, a word wider than the line would
        // push out a line of blanks before it.
        if (has_word && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.assign(indent, ' ');
            has_word = false;
        }
        if (has_word) line += ' ';
        line += word;
        has_word = true;
    }
    // With no head and no words the result is empty, not a lone line break.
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
                          std::span<const OptionGroup> groups, std::string_view program) {
    // The column of the help: two blanks after the longest name and value that stands beside
    // it; a longer one stands on its own line, its help under it.
    constexpr std::size_t kBeside = 20;
    // Starts from the built-in options, which are in no table but share the column.
    std::size_t column = std::max(kHelp.size(), kVersion.size());
    for (const OptionInfo* o : options) {
        const std::size_t n = option_syntax(*o, false).size();
        if (n <= kBeside) column = std::max(column, n);
    }
    // Two blanks of indent before the name and two after it. If the longest short syntax has 12
    // characters, the help starts after 16.
    column += 4;
    std::string out;
    // The help's lines beside the name, then under it.
    const auto entry = [&](const std::string& syntax, const std::string& help) {
        std::string head = "  " + syntax;
        // True just for a syntax longer than the widest one counted above, so the name gets its
        // own line and the help starts under it.
        if (head.size() + 2 > column) {
            out += head + "\n";
            head.clear();
        }
        // The padding makes the head end in a blank, so filled adds none of its own and the first
        // word falls exactly on the column.
        head.resize(column, ' ');
        out += filled(head, words_of(help), kUsageWidth, column);
    };
    // The order of the groups decides the order of the list; an option whose group is not among
    // them is not listed.
    for (const OptionGroup& group : groups)
        for (const OptionInfo* o : options)
            if (o->group == group.name) entry(option_syntax(*o, false), option_help(*o));
    entry(std::string(kHelp), "this text");
    entry(std::string(kVersion), "the version of " + std::string(program));
    return out;
}

}  // namespace batch
