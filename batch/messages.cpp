/*
 * Turns a message code and its fields into a sentence for the command line, Python or the page.
 * Two constant tables hold the texts, one for usage errors and one for messages, and a code's
 * number is its index in its table. message_words() picks the text with words_of(), and render()
 * expands the braces in it, asking a Field function for each value. Compile-time checks tie the
 * tables to their enums, while a mistake inside a text shows only when it is rendered, as a
 * std::logic_error.
 */
#include "batch/messages.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "batch/run.h"
#include "driver/fields.h"

namespace batch {
namespace {

using driver::capped_value;
using driver::quoted_value;

// Words that several entries share, "{%name}" in them, in each front end: where a row's
// message lies, the command line's "column 3 (Tm): " and the page's ", column Tm" (", field 5"
// where the header names none); and what the standards of a densimeter hold.
struct Snippet {
    // Matched against what follows the percent sign, so "{%forms}" finds "forms".
    std::string_view name;
    // Serves Python too: render() takes the other text for the page alone.
    std::string_view command_line;
    std::string_view page;
};
// The texts here are rendered with the fields of the message that uses them. With column 3 and
// name Tm, "field" gives "column 3 (Tm): " on the command line and ", column Tm" on the page. With
// column 5 and no name it gives "column 5: " and ", field 5". With neither, both come out empty,
// so an entry can put "{%field}" before its reason without a test of its own.
constexpr Snippet kSnippets[] = {
    {"field", "{column?column {column}{name? ({name})}: }",
     "{name?, column {name}}{name!{column?, field {column}}}"},
    {"forms", "standards have the columns delta,rho (g/cm3) or delta,T_C,P_bar (a gas cell)",
     "their first line is delta,rho (g/cm³) or delta,T_C,P_bar (a gas cell)"},
};

// An entry's Python words may be "" where they are the command line's: the words of the
// table's columns and lines, which Python's tables have too. Python's snippets are the
// command line's.
constexpr MessageEntry<UsageCode> kUsageEntries[] = {
    {UsageCode::unknown_option, "unknown_option",
     "unknown option {value:c}{other?; did you mean {other:option}?}",
     "unknown keyword {value:option}{other?; did you mean {other:option}?}",
     "There is no option {value:option}{other?; did you mean {other:option}?}"},
    {UsageCode::given_twice, "given_twice", "option {option} is given twice",
     "option {option} is given twice", "{option} is given twice"},
    {UsageCode::takes_no_value, "takes_no_value", "option {option} takes no value",
     "option {option} is True or False", "{option} is on or off, it takes no value"},
    {UsageCode::needs_value, "needs_value", "option {option} needs {detail}",
     "option {option} needs {detail}", "{option} needs {detail}"},
    {UsageCode::mode_and_input_needed, "mode_and_input_needed",
     "a mode and an input file are needed", "a mode and a table are needed",
     "A chemical system and a table are needed"},
    {UsageCode::inputs_needed, "inputs_needed", "one or two input files are needed",
     "one or two tables are needed", "One or two tables are needed"},
    {UsageCode::both_inputs_standard_input, "both_inputs_standard_input",
     "both inputs are standard input (-)", "both tables are the same standard input",
     "Both tables come from the same place"},
    {UsageCode::unexpected_argument, "unexpected_argument", "unexpected argument {value:c}",
     "unexpected argument {value:c}", "Unexpected {value:q}"},
    {UsageCode::unknown_mode, "unknown_mode", "unknown mode {value:q}; the modes are {detail}",
     "unknown mode {value:q}; the modes are {detail}",
     "There is no chemical system {value:q}; the systems are {detail}"},
    {UsageCode::not_a_number, "not_a_number", "option {option}: {detail}",
     "option {option}: {detail}", "{option}: {detail}"},
    {UsageCode::step_below_resolution, "step_below_resolution",
     "option {option}: {value:c} is not at least {other} °C, the table's resolution",
     "option {option}: {value:c} is not at least {other} °C, the table's resolution",
     "{option}: {value:c} is not at least {other} °C, the table's resolution"},
    {UsageCode::temperature_out_of_range, "temperature_out_of_range",
     "option {option}: {value:c} does not lie above -273.15 °C{other? and at most {other} °C}",
     "option {option}: {value:c} does not lie above -273.15 °C{other? and at most {other} °C}",
     "{option}: {value:c} does not lie above -273.15 °C{other? and at most {other} °C}"},
    {UsageCode::at_absolute_zero, "at_absolute_zero",
     "option {option}: {value:c} is at or below absolute zero, -273.15 °C",
     "option {option}: {value:c} is at or below absolute zero, -273.15 °C",
     "{option}: {value:c} is at or below absolute zero, -273.15 °C"},
    {UsageCode::pressure_not_positive, "pressure_not_positive",
     "option {option}: {value:c} is not a pressure above 0 bar",
     "option {option}: {value:c} is not a pressure above 0 bar",
     "{option}: {value:c} is not a pressure above 0 bar"},
    {UsageCode::not_positive, "not_positive", "option {option} must be above 0, not {value:q}",
     "option {option} must be above 0, not {value:q}", "{option} must be above 0, not {value:q}"},
    {UsageCode::negative_deviation, "negative_deviation",
     "option {option}: {value:c}: a standard deviation cannot be negative",
     "option {option}: {value:c}: a standard deviation cannot be negative",
     "{option}: {value:c}: a standard deviation cannot be negative"},
    {UsageCode::bad_thread_count, "bad_thread_count",
     "option {option} needs a whole number {detail}{value?, not {value:q}}",
     "option {option} needs a whole number {detail}{value?, not {value:q}}",
     "{option} needs a whole number {detail}{value?, not {value:q}}"},
    {UsageCode::bad_whole_number, "bad_whole_number",
     "option {option} needs a whole number {detail}: {value:q}",
     "option {option} needs a whole number {detail}: {value:q}",
     "{option} needs a whole number {detail}, not {value:q}"},
    {UsageCode::bad_plot_size, "bad_plot_size",
     "option {option} needs the width and height in millimetres, each 20 to 1000, such as "
     "120x100: {value:q}",
     "option {option} needs the width and height in millimetres, each 20 to 1000, such as "
     "\"120x100\": {value:q}",
     "{option} needs the width and height in millimetres, each 20 to 1000, such as 120x100, "
     "not {value:q}"},
    {UsageCode::unknown_host, "unknown_host",
     "option {option}: unknown host mineral {value:q}; the hosts are {detail}",
     "option {option}: unknown host mineral {value:q}; the hosts are {detail}",
     "{option}: there is no host mineral {value:q}; the hosts are {detail}"},
    {UsageCode::unknown_unit, "unknown_unit",
     "option {option}: unknown unit {value:q}; the units are {detail}",
     "option {option}: unknown unit {value:q}; the units are {detail}",
     "{option}: there is no unit {value:q}; the units are {detail}"},
    {UsageCode::unknown_model, "unknown_model",
     "mode {other} has no model {value:q}: its models are {detail}",
     "mode {other} has no model {value:q}: its models are {detail}",
     "{@--model}: {other} has no model {value:q}; its models are {detail}"},
    {UsageCode::no_modern_model, "no_modern_model",
     "mode {other} has no modern model: its models are {detail}",
     "mode {other} has no modern model: its models are {detail}",
     "{@--model}: {other} has no modern model; its models are {detail}"},
    {UsageCode::plot_needs_file, "plot_needs_file", "the plot needs a file name",
     "the plot needs a file name", "The plot needs a file name"},
    {UsageCode::plot_format, "plot_format",
     "the plot file name must end in .svg, .png or .pdf: {value:c}",
     "the plot's file name must end in .svg, .png or .pdf: {value:c}",
     "The plot's file name must end in .svg, .png or .pdf: {value:c}"},
    {UsageCode::needs_modern_model, "needs_modern_model",
     "option {option} works on the isochores of the modern models: add {@--model} modern (or "
     "all)",
     "option {option} works on the isochores of the modern models: give "
     "{@--model}=\"modern\" (or \"all\")",
     "{option} needs a modern model: choose modern or all under {@--model}"},
    {UsageCode::mode_without_modern_model, "mode_without_modern_model",
     "option {option} works on the isochores of the modern models, and mode {other} has none",
     "option {option} works on the isochores of the modern models, and mode {other} has "
     "none",
     "{option} works on the isochores of the modern models, and {other} has none"},
    {UsageCode::needs_plot, "needs_plot",
     "option {option} shapes the plot, which needs {@--plot} FILE",
     "option {option} shapes the plot, which plot(FILE) draws",
     "{option} shapes the plot, and no plot is drawn"},
    {UsageCode::both_standard_output, "both_standard_output",
     "{option} and {other:option} both name standard output (-)",
     "{option} and {other:option} both name standard output",
     "{option} and {other:option} cannot both be shown here"},
    {UsageCode::exclusive, "exclusive", "{option} and {other:option} cannot both be given",
     "{option} and {other:option} cannot both be given",
     "{option} and {other:option} cannot both be given"},
    {UsageCode::needs_option, "needs_option", "option {option} needs {other:option}",
     "option {option} needs {other:option}", "{option} needs {other:option}"},
    {UsageCode::densimeter_not_in_mode, "densimeter_not_in_mode",
     "option {option} works on the Raman splittings (raman_delta) of mode {detail}, and mode "
     "{other} has none",
     "option {option} works on the Raman splittings (raman_delta) of mode {detail}, and "
     "mode {other} has none",
     "{option} works on the Raman splittings (raman_delta) of {detail}, and {other} has none"},
    {UsageCode::densimeter_from_standard_input, "densimeter_from_standard_input",
     "option {option} needs a densimeter ({detail}) or a file of standards, not standard input",
     "option {option} needs a densimeter ({detail}), a file of standards or a "
     "quardo.Densimeter",
     "{option} needs a published densimeter ({detail}) or your standards"},
    {UsageCode::degree_needs_standards, "degree_needs_standards",
     "option {option} is the degree of a calibration from standards: give {@--densimeter} FILE",
     "option {option} is the degree of a calibration from standards: give {@--densimeter} "
     "a file of standards",
     "{option} is the degree of a calibration from your standards: choose my standards under "
     "{@--densimeter}"},
    {UsageCode::degree_of_published, "degree_of_published",
     "option {option} is the degree of a calibration from standards: a published densimeter "
     "has its own",
     "option {option} is the degree of a calibration from standards: a published "
     "densimeter has its own",
     "{option} is the degree of a calibration from your standards: a published densimeter has "
     "its own"},
    {UsageCode::deviation_needs_densimeter, "deviation_needs_densimeter",
     "option {option} is the standard deviation of raman_delta, which needs {@--densimeter}",
     "option {option} is the standard deviation of raman_delta, which needs "
     "{@--densimeter}",
     "{option} is the standard deviation of the Raman splittings, which need a choice under "
     "{@--densimeter}"},
};
// Names the last code of the enum: a code appended after it needs its entry above and its name
// here, or the count is compared with the wrong end.
static_assert(std::size(kUsageEntries) == std::size_t(UsageCode::deviation_needs_densimeter) + 1,
              "every usage code has its entry");

// The Python words are empty throughout this table, so words_of() gives Python the command line's.
// A text may use the keys that message_field() knows. For example, run_summary with value 3, other
// 2, detail 1 and an empty reason reads "3 rows, 2 used, 1 left out"; with value 1 it starts "1
// row". In observation_warning the two tests on `other` exclude each other: the place is written
// either after the inclusion's name or by the "field" snippet, not twice.
constexpr MessageEntry<MessageCode> kMessageEntries[] = {
    {MessageCode::no_header_row, "no_header_row", "no header row: the input holds no record", "",
     "The table is empty: paste rows under a line that names their columns, load an example "
     "or choose a file"},
    {MessageCode::header_unreadable, "header_unreadable", "the header row cannot be read: {reason}",
     "", "Line {line} of the table, its header, cannot be read: {reason}"},
    {MessageCode::missing_column, "missing_column",
     "the header has no column {name:q}{other? or {other:q}}; {value} reads the columns {detail}",
     "",
     "Line {line} of the table has no column {name}{other? or {other}}; the columns are {detail}"},
    {MessageCode::column_twice, "column_twice",
     "column {column}: the header names {name:q} a second time", "",
     "Line {line} of the table names the column {name} twice"},
    {MessageCode::cannot_read, "cannot_read", "cannot read {name}: {reason}", "",
     "The table cannot be read: {reason}"},
    {MessageCode::row_left_out, "row_left_out", "{%field}{reason}", "",
     "Line {line}{%field}: {reason}"},
    {MessageCode::needs_densimeter, "needs_densimeter", "{%field}{reason}", "",
     "Line {line}{%field}"
     ": {value:c}: a Raman splitting needs a densimeter: choose one under {@--densimeter}"},
    {MessageCode::model_refused, "model_refused", "{%field}{reason}", "",
     "Line {line}{%field}: {reason}"},
    {MessageCode::model_note, "model_note", "note: {%field}{reason}", "",
     "Note on line {line}{%field}: {reason}"},
    {MessageCode::observation_warning, "observation_warning",
     "warning: {other?inclusion {other:q}{column?, column {column}{name? ({name})}}: }"
     "{other!{%field}}{reason}",
     "", "Warning on line {line}{other? (inclusion {other:q})}{%field}: {reason}"},
    {MessageCode::run_summary, "run_summary",
     "{value} {value:row|rows}, {other} used, {detail} left out{reason}", "",
     "{value} {value:row|rows}: {other} used, {detail} left out{reason}"},
    {MessageCode::standards_not_read, "standards_not_read",
     "cannot read the densimeter's standards {name}: no file is read here; give the standards "
     "as text",
     "",
     "{@--densimeter}: {name:q} is no published densimeter; choose one, or paste your standards"},
    {MessageCode::cannot_read_standards, "cannot_read_standards",
     "cannot read the densimeter's standards {name}: {reason}", "",
     "Your standards cannot be read: {reason}"},
    {MessageCode::standards_no_header, "standards_no_header",
     "the densimeter's standards {name} hold no header row; {%forms}", "",
     "Your standards are empty: {%forms}, then comes one line per standard"},
    {MessageCode::standards_named_twice, "standards_named_twice",
     "the densimeter's standards {name}: the header names {value:q} twice", "",
     "The first line of your standards names {value} twice"},
    {MessageCode::standards_no_delta, "standards_no_delta",
     "the densimeter's standards {name}: the header has no column \"delta\"; {%forms}", "",
     "Your standards have no column delta: {%forms}"},
    {MessageCode::standards_rho_and_cell, "standards_rho_and_cell",
     "the densimeter's standards {name}: the header has both rho and a gas cell's T_C or "
     "P_bar; {%forms}",
     "", "Your standards have both rho and a gas cell's T_C or P_bar: {%forms}"},
    {MessageCode::standards_cell_incomplete, "standards_cell_incomplete",
     "the densimeter's standards {name}: a gas cell needs both T_C and P_bar; {%forms}", "",
     "Standards of a gas cell need both T_C and P_bar: {%forms}"},
    {MessageCode::standards_no_rho, "standards_no_rho",
     "the densimeter's standards {name}: the header has no column \"rho\"; {%forms}", "",
     "Your standards have no column rho: {%forms}"},
    {MessageCode::standards_row, "standards_row", "{other}:{line}: {%field}{reason}", "",
     "Line {line} of your standards{%field}: {reason}"},
    {MessageCode::standards_rows_refused, "standards_rows_refused",
     "the densimeter's standards {name}: {value} {value:row|rows} cannot be used, and a "
     "calibration takes them all",
     "",
     "{value} {value:line|lines} of your standards cannot be used, and a calibration takes "
     "them all"},
    {MessageCode::standards_too_few_distinct, "standards_too_few_distinct",
     "the densimeter's standards {name}: {value} different values of delta are too few: a "
     "polynomial of degree {other} needs at least {detail}",
     "",
     "Your standards have {value} different values of delta, too few: a polynomial of "
     "degree {other} needs at least {detail}"},
    {MessageCode::standards_too_few, "standards_too_few",
     "the densimeter's standards {name}: {value} {value:standard is|standards are} too few: a "
     "polynomial of degree {other} needs at least {detail}",
     "",
     "{value} {value:standard is|standards are} too few: a polynomial of degree {other} "
     "needs at least {detail}"},
};
// As for the usage table, this must name the enum's last code.
static_assert(std::size(kMessageEntries) == std::size_t(MessageCode::standards_too_few) + 1,
              "every message code has its entry");

template <class Code, std::size_t N>
constexpr bool in_order(const MessageEntry<Code> (&entries)[N]) {
    // The count alone would not notice two entries that changed places, and each would then be
    // shown for the other's code. Comparing every code with its position catches that when
    // compiling.
    for (std::size_t k = 0; k < N; ++k)
        if (std::size_t(entries[k].code) != k) return false;
    return true;
}
// code_name() and words_of() index the tables by code without searching, which holds only while
// these two checks do.
static_assert(in_order(kUsageEntries), "kUsageEntries in the order of UsageCode");
static_assert(in_order(kMessageEntries), "kMessageEntries in the order of MessageCode");

// The value of a key of a message, or none for a key it does not have.
using Field = std::function<std::optional<std::string>(std::string_view key)>;

// An option in the words of a front end: its name on the command line; its keyword in
// Python and its label on the page, as `options` has them, else the name without its
// dashes.
std::string option_words(std::string_view name, Words words,
                         std::span<const OptionInfo* const> options) {
    // The command line's own spelling needs no lookup, so `options` may be empty here.
    if (words == Words::command_line) return std::string(name);
    for (const OptionInfo* o : options)
        if (o->name == name)
            return words == Words::python ? option_keyword(*o) : std::string(o->label);
    // An option that `options` lacks. A name that is empty or all dashes gives npos from the
    // search, and substr() would throw for a start past the end; the minimum turns that into an
    // empty result.
    std::string bare(name.substr(std::min(name.find_first_not_of('-'), name.size())));
    // Python keywords cannot hold a dash: "--a-b" becomes "a_b" here, and stays "a-b" on the page.
    if (words == Words::python) std::replace(bare.begin(), bare.end(), '-', '_');
    return bare;
}

// The end of the braces that open at `open`, nested braces inside them counted; npos for none.
std::size_t closing(std::string_view t, std::size_t open) {
    // `open` must be the index of an opening brace, so that the depth is 1 before the first
    // closing one is counted down. In "{a?{b}}" from 0 the depth goes 1, 2 at index 3, 1 at 5 and
    // 0 at 6, and 6 is returned.
    std::size_t depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i] == '{') ++depth;
        if (t[i] == '}' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Copies the text to `out` and replaces each outermost brace group by what it stands for. Snippets
// and conditional parts are rendered by a recursive call with the same fields, so groups may nest.
// Values are appended as they are and not rendered again, so a brace in a file name or a cell
// stays an ordinary character. `out` is appended to, not cleared.
void render(std::string_view t, const Field& field, Words words,
            std::span<const OptionInfo* const> options, std::string& out) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '{') {
            out += t[i];
            continue;
        }
        const std::size_t end = closing(t, i);
        // A fault of the text, not of the user's input, hence a logic_error, as for the other
        // throws below.
        if (end == std::string_view::npos) throw std::logic_error("unclosed brace in message");
        const std::string_view inner = t.substr(i + 1, end - i - 1);
        // The loop's own increment then steps past the closing brace; `inner` still views the
        // group's contents.
        i = end;
        // An option named by the text itself, such as "{@--model}", where "{option}" takes the
        // name from the message.
        if (inner.starts_with('@')) {
            out += option_words(inner.substr(1), words, options);
            continue;
        }
        if (inner.starts_with('%')) {
            const auto s =
                std::find_if(std::begin(kSnippets), std::end(kSnippets),
                             [&](const Snippet& x) { return x.name == inner.substr(1); });
            // A misspelt snippet name is found only here, when an entry that uses it is rendered.
            if (s == std::end(kSnippets)) throw std::logic_error("no snippet in message");
            // The message's own keys work inside the snippet. A snippet must not name itself,
            // directly or through another, as nothing would end the recursion.
            render(words == Words::page ? s->page : s->command_line, field, words, options, out);
            continue;
        }
        // The first of the three marks ends the key, and later ones belong to the rest. So
        // "{other? (inclusion {other:q})}" is a test on `other`, though a colon follows. Without a
        // mark the whole group is the key.
        const std::size_t mark = std::min(inner.find_first_of(":?!"), inner.size());
        const std::string_view key = inner.substr(0, mark);
        const std::optional<std::string> value = field(key);
        // No value means the key does not exist for this kind of message. A key that exists but is
        // not filled in gives an empty string, which is what "?" and "!" test.
        if (!value) throw std::logic_error("no value " + std::string(key) + " in message");
        if (mark == inner.size()) {
            // The key "option" is put in the front end's words without being asked. Another key
            // that holds an option's name needs the form ":option", as in "{other:option}".
            out += key == "option" ? option_words(*value, words, options) : *value;
            continue;
        }
        const std::string_view rest = inner.substr(mark + 1);
        if (inner[mark] == '?' || inner[mark] == '!') {
            // "?" renders the rest when the value is not empty, "!" when it is empty. With other =
            // "" the two sides for "?" are true and false, so nothing is written. The part passed
            // over is not rendered, so a wrong key in it raises no error until the condition
            // holds.
            if (value->empty() == (inner[mark] == '!')) render(rest, field, words, options, out);
        } else if (rest == "q") {
            out += quoted_value(*value);
        } else if (rest == "c") {
            out += capped_value(*value);
        } else if (rest == "option") {
            out += option_words(*value, words, options);
        } else if (const std::size_t bar = rest.find('|'); bar != std::string_view::npos) {
            // Singular only for the exact text "1": "{value:row|rows}" gives "0 rows" and "2
            // rows". Both sides are copied as they are, so braces in them would not be expanded.
            // The forms q, c and option are tested before the bar is looked for.
            out += *value == "1" ? rest.substr(0, bar) : rest.substr(bar + 1);
        } else {
            throw std::logic_error("no form " + std::string(rest) + " in message");
        }
    }
}

template <class Code, std::size_t N>
std::string_view words_of(const MessageEntry<Code> (&entries)[N], Code code, Words words) {
    // The code is the index, with no check of its range; the compile-time checks on count and
    // order are what make the entry the right one.
    const MessageEntry<Code>& e = entries[std::size_t(code)];
    switch (words) {
        case Words::command_line:
            return e.command_line;
        case Words::python:
            // Empty Python words mean the same words as on the command line, so a change to those
            // reaches Python too.
            return e.python.empty() ? e.command_line : e.python;
        case Words::page:
            // The page has no such fallback: an entry with empty page words would show nothing.
            return e.page;
    }
    // Reached only for a value that is none of the three enumerators.
    return e.command_line;
}

// Zero stands for "no number" and becomes empty, so that a test such as "{column?...}" leaves its
// part out instead of writing "column 0".
std::string number(std::size_t n) { return n == 0 ? std::string() : std::to_string(n); }

// The function returned holds a reference to the message and not a copy, so it must not be used
// after `m` is gone. Each value is looked up when render() asks for it.
Field message_field(const Message& m) {
    return [&m](std::string_view key) -> std::optional<std::string> {
        // The line and column are numbers and lose their zero here; the other fields are texts and
        // pass unchanged, so a `value` of "0" counts as filled in.
        if (key == "line") return number(m.line);
        if (key == "column") return number(m.column);
        if (key == "name") return m.name;
        if (key == "value") return m.value;
        if (key == "other") return m.other;
        if (key == "detail") return m.detail;
        if (key == "reason") return m.reason;
        // Makes render() throw: a text that uses a key from outside this list, such as "{option}",
        // is wrong for a Message.
        return std::nullopt;
    };
}

}  // namespace

// A view of the constant table, in the order of the codes, so the index in it is the code's
// number.
std::span<const MessageEntry<UsageCode>> usage_entries() { return kUsageEntries; }
std::span<const MessageEntry<MessageCode>> message_entries() { return kMessageEntries; }

// The name is a string literal, so the view stays valid for the whole run.
std::string_view code_name(UsageCode code) { return kUsageEntries[std::size_t(code)].name; }
std::string_view code_name(MessageCode code) { return kMessageEntries[std::size_t(code)].name; }

// The caller passes the options because usage errors can concern different sets of them. They
// matter for Python and the page alone; an option that is not among them appears under its bare
// name.
std::string message_words(const UsageError& e, Words words,
                          std::span<const OptionInfo* const> options) {
    // A usage error has these four keys. It has no line, column, name or reason, so a usage text
    // with the snippet "{%field}" would throw.
    const Field field = [&e](std::string_view key) -> std::optional<std::string> {
        if (key == "option") return e.option;
        if (key == "value") return e.value;
        if (key == "other") return e.other;
        if (key == "detail") return e.detail;
        return std::nullopt;
    };
    std::string out;
    // The function captures `e` by reference, which is enough as rendering ends before this
    // returns.
    render(words_of(kUsageEntries, e.code, words), field, words, options, out);
    return out;
}

std::string message_words(const Message& m, Words words) {
    // Goes through render_words(), so the table's texts and a text given by a caller follow the
    // same rules.
    return render_words(words_of(kMessageEntries, m.code, words), m, words);
}

// Renders any text in the braces' notation with the fields of `m`. The text must be sound: an
// unclosed brace, an unknown key, form or snippet throws std::logic_error. Option names come from
// batch_options(), unlike those of a usage error, whose options the caller gives.
std::string render_words(std::string_view text, const Message& m, Words words) {
    std::string out;
    // The temporary Field lives until render() returns, and `m` outlives it.
    render(text, message_field(m), words, batch_options(), out);
    return out;
}

}  // namespace batch
