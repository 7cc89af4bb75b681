#pragma once
// The options of the batch programs, each described once in a table: its name, the kind of
// its value, its group, default, help and label, and the function that reads its value.
// From a program's table come the reading of its command line, the options' part of its
// --help, the option a mistyped name most likely stands for, the Python module's keywords
// and the web page's controls. What is wrong with a command line is a UsageError: a code and
// the values it names, worded for the command line in one place (usage_message).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modes/common/units.h"

namespace batch {

/// What is wrong with a command line. Each code says which members of UsageError it fills
/// (option is the option concerned, value the text given for it).
enum class UsageCode {
    // Reading the arguments.
    unknown_option,  // value: the argument; other: the option it most likely stands for, or ""
    given_twice,     // option
    takes_no_value,  // option
    needs_value,     // option; detail: what the value is ("a file name")
    // The arguments that are no options.
    mode_and_input_needed,
    inputs_needed,               // one or two input files
    both_inputs_standard_input,  // the two inputs are "-"
    unexpected_argument,         // value
    unknown_mode,                // value; detail: the modes
    // The value of one option.
    not_a_number,              // option; detail: the reader's reason
    step_below_resolution,     // option, value; other: the smallest step (C)
    temperature_out_of_range,  // option, value; other: the highest temperature (C), or ""
    at_absolute_zero,          // option, value
    pressure_not_positive,     // option, value
    not_positive,              // option, value
    negative_deviation,        // option, value
    bad_thread_count,          // option, value ("" for none); detail: the range ("from 1 to 4096")
    bad_whole_number,          // option, value; detail: the range
    bad_plot_size,             // option, value
    unknown_host,              // option, value; detail: the host minerals
    unknown_unit,              // option, value; detail: the units
    unknown_model,             // option, value; other: the mode; detail: its models
    no_modern_model,           // option; other: the mode; detail: its models
    plot_needs_file,           // the plot's name is "-"
    plot_format,               // value: the plot's file name
    // The rules between options.
    needs_modern_model,         // option
    mode_without_modern_model,  // option; other: the mode
    needs_plot,                 // option
    both_standard_output,       // option, other: the two options
    exclusive,                  // option, other: the two options
    needs_option,               // option; other: the option it needs
    // The Raman splittings of a co2 batch.
    densimeter_not_in_mode,          // option; other: the mode; detail: the modes that have them
    densimeter_from_standard_input,  // option; detail: the published densimeters
    degree_needs_standards,          // option: a degree without --densimeter
    degree_of_published,             // option: a degree with a published densimeter
    deviation_needs_densimeter,      // option
};

/// What is wrong with a command line: its code and the values the message names.
struct UsageError {
    UsageCode code;
    std::string option = {};
    std::string value = {};
    std::string other = {};
    std::string detail = {};
};

/// The message of a UsageError in the words of the command line (without the program's
/// name): "option --tstep: 0.001 is not at least 0.01 °C, the table's resolution". Values
/// given are cut after 40 characters.
std::string usage_message(const UsageError& error);

/// The value an option takes.
enum class OptionKind {
    flag,    // none: the option is given or not
    file,    // a file name
    text,    // words, such as a list of names
    choice,  // one of the option's choices
    number,  // a decimal number
    whole,   // a whole number
};

/// The front ends beside the command line that offer an option, as bits of
/// OptionInfo::front_ends: the Python module as a keyword, the web page as a control.
enum FrontEnd : unsigned {
    kCommandLineOnly = 0,
    kPython = 1u << 0,
    kPage = 1u << 1,
};

/// A choice of an option: its value, and how a form shows it.
struct Choice {
    std::string value;
    std::string text;
};

/// What the front ends know of an option.
struct OptionInfo {
    std::string_view name;        // "--tstep"
    std::string_view value = {};  // the value's name in the usage ("STEP"); "" for a flag
    OptionKind kind;
    std::string_view group;  // what it belongs to: "output", "plot", "model", ...
    /// The value it has when it is not given, as it would be typed; "" where there is none
    /// or it depends on other options (the help then says what it is).
    std::string_view default_value = {};
    /// The usage's description, which "(default ...)" follows; "{choices}" stands for the
    /// choices, written "a, b or c".
    std::string_view help;
    std::string_view needs = {};  // what an empty value lacks ("a file name"); "" where read says
    std::string_view label;       // the option as a form and the page's messages name it
    std::string_view hint = {};   // what a form says under its control; "" for nothing
    /// The Python keyword where it is not the one the name gives (--sd-th gives sd_th; --model
    /// has models); the page's control is the keyword in camel case (sdTh).
    std::string_view keyword = {};
    unsigned front_ends = kCommandLineOnly;
    /// What a form offers to choose from: every value of OptionKind::choice, or the common
    /// values of a list (--model: classic, modern, all); none where it takes what is typed.
    std::vector<Choice> (*choices)() = nullptr;
};

/// A group of options (OptionInfo::group) as a form shows it: its title, what it says under
/// the title ("" for nothing), and its place among the groups of a form, which puts what
/// changes the results before what only draws them.
struct OptionGroup {
    std::string_view name;
    std::string_view title;
    std::string_view hint = {};
    int form_place = 0;
};

/// An option of a program whose options are `Options`: what the front ends know of it, and
/// the function that reads its value (a flag's is "") into the options, giving a UsageError
/// for a value it cannot take.
template <class Options>
struct Option {
    OptionInfo info;
    std::optional<UsageError> (*read)(const std::string& value, Options& options);
};

/// The value of a unit option (--pressure-unit, --temperature-unit) read into `unit`: a
/// unit's name in any case, or a UsageError naming the units.
std::optional<UsageError> read_unit(std::string_view option, const std::string& value,
                                    modes::PressureUnit& unit);
std::optional<UsageError> read_unit(std::string_view option, const std::string& value,
                                    modes::TemperatureUnit& unit);

/// The choices of the unit options.
std::vector<Choice> pressure_unit_choices();
std::vector<Choice> temperature_unit_choices();

/// The Python keyword of an option: OptionInfo::keyword, or its name without the dashes in
/// front and with "_" for the others.
std::string option_keyword(const OptionInfo& option);

/// The page's name of an option: its keyword in camel case ("sd_th": "sdTh").
std::string page_key(const OptionInfo& option);

/// The option's help with its choices written in and its default after it.
std::string option_help(const OptionInfo& option);

/// A command line read against a table of options, before their values are read: --help or
/// --version, the first error of the reading, the arguments that are no options and the text
/// of each option given ("" for a flag), in the table's order.
struct ReadLine {
    bool help = false;
    bool version = false;
    std::optional<UsageError> error;
    std::vector<std::string> positional;
    std::vector<std::optional<std::string>> given;
};

/// Reads the arguments after the program's name as scan_arguments does: an option must be
/// one of `options`, given once, a flag without a value, another with a value unless its
/// `needs` is empty. An unknown option names the option it most likely stands for (at most
/// two edits away, --help and --version among them).
ReadLine read_line(std::span<const OptionInfo* const> options,
                   const std::vector<std::string>& args);

/// The option nearest to a mistyped name, at most two edits (insertions, deletions,
/// substitutions) away: "" for none.
std::string nearest_option(std::span<const OptionInfo* const> options, std::string_view name);

/// The words joined by commas, the last two by `last` (" and ", " or ").
std::string joined(std::span<const std::string> words, std::string_view last);

/// The words of a text, as its blanks separate them.
std::vector<std::string> words_of(std::string_view text);

/// Width of the usage texts.
inline constexpr std::size_t kUsageWidth = 86;

/// A text broken into lines of at most `width` characters at its blanks, each line after the
/// first starting with `indent` blanks.
std::string wrapped(std::string_view text, std::size_t width = kUsageWidth, std::size_t indent = 0);

/// `head`, then the words, in lines of at most `width` characters (a word longer than that
/// alone on its line), each line after the first starting with `indent` blanks; a blank
/// follows the head unless it ends in one.
std::string filled(std::string head, std::span<const std::string> words,
                   std::size_t width = kUsageWidth, std::size_t indent = 0);

/// An option as the usage's synopsis writes it: "--name VALUE", in brackets when `optional`.
std::string option_syntax(const OptionInfo& option, bool optional = true);

/// The usage's list of options: the options of each group of `groups` in turn, in the
/// table's order, their names and values in a column and their help wrapped beside it; then
/// --help and --version, whose help names `program`.
std::string options_usage(std::span<const OptionInfo* const> options,
                          std::span<const OptionGroup> groups, std::string_view program);

/// The front ends' view of a table: its entries' OptionInfo, in its order.
template <class Options>
std::vector<const OptionInfo*> option_infos(std::span<const Option<Options>> table) {
    std::vector<const OptionInfo*> infos;
    for (const Option<Options>& o : table) infos.push_back(&o.info);
    return infos;
}

/// Reads the value of every option `line` has, in the table's order, into `options`: the
/// first error, or none.
template <class Options>
std::optional<UsageError> read_values(std::span<const Option<Options>> table, const ReadLine& line,
                                      Options& options) {
    for (std::size_t k = 0; k < table.size() && k < line.given.size(); ++k) {
        if (!line.given[k]) continue;
        if (std::optional<UsageError> error = table[k].read(*line.given[k], options)) return error;
    }
    return std::nullopt;
}

}  // namespace batch
